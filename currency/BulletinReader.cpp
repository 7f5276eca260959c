/*
 * Fetches one day's bulletin, parses it and compares its own date with the chosen day. One
 * BulletinRead travels through the steps: the choice is stored first, fetch() fills address and
 * page, a parser fills the bulletin, and check() records a refusal. The failure starts as None and
 * changes only when a step objects, so ok() means something only after the reader function has
 * returned.
 */
#include "BulletinReader.h"

#include "HttpClient.h"
#include "RateSettings.h"
#include "core/Messages.h"

namespace morvian {

namespace {

const QString kDayFormat = QStringLiteral("dd.MM.yyyy");

bool fetch(HttpClient& http, const QString& address, BulletinRead& r)
{
    r.address = address;
    const HttpResponse answer = http.get(QUrl(address));
    // A second fetch overwrites address and page, so after the fallback the message of
    // unreachable() names the current page, not the dated one.
    r.page = answer.body;
    return answer.ok();
}

void unreachable(BulletinRead& r)
{
    r.failure = ReadFailure::Unreachable;
    r.message = FormatMessage(translateMessage(QStringLiteral("<%s> Sayfa Açılamadı.")), {r.address});
}

// The parsed bulletin must be the one chosen.
void check(BulletinRead& r)
{
    if (!r.bulletin.ok()) {
        r.failure = ReadFailure::Malformed;
        r.message = r.bulletin.error + QLatin1Char(' ') + r.address;
    } else if (r.bulletin.date != r.choice.day) {
        // A current page dated 05.03 that was read for a choice of 04.03 ends here; its figures
        // stay in r.bulletin, so callers must test ok() before using them.
        r.failure = ReadFailure::WrongDay;
        r.message = FormatMessage(
            translateMessage(QStringLiteral("Merkez Bankası %s tarihli bülteni verdi, %s tarihli bülten gerekiyor. "
                                            "Kurlar aktarılmadı.")),
            {r.bulletin.date.toString(kDayFormat), r.choice.day.toString(kDayFormat)});
    }
}

} // namespace

BulletinRead ReadTcmbBulletin(HttpClient& http, const RateSettings& s, const QDate& wanted, const QDateTime& now)
{
    BulletinRead r;
    r.choice = ChooseBulletin(wanted, now);
    const QString address = TcmbAddress(s, r.choice);
    bool reached = fetch(http, address, r);
    // A dated bulletin that is not there: the current page, whose own day
    // is then checked like any other.
    if (!reached && !address.contains(QStringLiteral("today.")))
        reached = fetch(http, TcmbCurrentAddress(s), r);
    if (!reached) {
        unreachable(r);
        return r;
    }
    r.bulletin = s.xmlMode ? ParseTcmbXml(r.page) : ParseTcmbPageText(QString::fromUtf8(r.page), s);
    check(r);
    return r;
}

BulletinRead ReadKktcBulletin(HttpClient& http, const RateSettings& s, const QDate& wanted, const QDateTime& now)
{
    BulletinRead r;
    r.choice = ChooseBulletin(wanted, now);
    // Unlike the TCMB reader, this one has no second address: one failed fetch ends the read.
    if (!fetch(http, KktcAddress(s, r.choice), r)) {
        unreachable(r);
        return r;
    }
    r.bulletin = ParseKktcXml(r.page);
    check(r);
    return r;
}

BulletinRead ReadBulletin(HttpClient& http, const RateSettings& s, const QDate& wanted, const QDateTime& now)
{
    return s.northernCyprus ? ReadKktcBulletin(http, s, wanted, now) : ReadTcmbBulletin(http, s, wanted, now);
}

} // namespace morvian
