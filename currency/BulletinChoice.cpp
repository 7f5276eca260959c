/*
 * Picks the publication day for a wanted date and builds the bank addresses from it. The choice
 * carries both the day and whether to use the current page, and the address functions follow that
 * flag.
 */
#include "BulletinChoice.h"

#include "RateSettings.h"

#include <QTime>

namespace morvian {

namespace {

const QTime kPublication(15, 30);

QDate fridayIfWeekend(QDate d)
{
    if (d.dayOfWeek() == Qt::Saturday)
        return d.addDays(-1);
    if (d.dayOfWeek() == Qt::Sunday)
        return d.addDays(-2);
    return d;
}

QString xmlIf(bool xml, QString address)
{
    return xml ? address.replace(QStringLiteral(".html"), QStringLiteral(".xml")) : address;
}

} // namespace

BulletinChoice ChooseBulletin(const QDate& wanted, const QDateTime& now)
{
    const QDate today = now.date();
    const QTime clock = now.time();
    QDate d = wanted;
    // A past Monday steps back to Sunday and then, below, to Friday.
    if ((d == today && clock > kPublication) || d < today)
        d = d.addDays(-1);
    d = fridayIfWeekend(d);
    // Tested after the weekend step: on Friday at 10:00, a wanted Saturday becomes today, whose
    // bulletin is not out yet, so the current page with Thursday's day is chosen.
    if (d == today && clock < kPublication)
        return {fridayIfWeekend(today.addDays(-1)), true};
    return {d, false};
}

QString TcmbCurrentAddress(const RateSettings& s)
{
    return xmlIf(s.xmlMode, s.tcmbCurrentPage);
}

QString TcmbAddress(const RateSettings& s, const BulletinChoice& c)
{
    if (c.current)
        return TcmbCurrentAddress(s);
    // 15 March 2024 gives "202403/15032024.html" after the base address.
    return xmlIf(s.xmlMode, s.tcmbBaseUrl + c.day.toString(QStringLiteral("yyyyMM")) + QLatin1Char('/')
                                + c.day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".html"));
}

QString KktcAddress(const RateSettings& s, const BulletinChoice& c)
{
    if (c.current)
        return s.kktcCurrentPage;
    return s.kktcSite + QStringLiteral("/kur") + c.day.toString(QStringLiteral("yyyy")) + QStringLiteral("/kur")
           + c.day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xml");
}

} // namespace morvian
