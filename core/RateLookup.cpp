/*
 * Finds a currency's exchange rate for a day in DOVIZISL. RateColumnOfKind turns the caller's rate
 * kind into a column and readRate reads it. The public lookups differ in what a missing rate
 * becomes: CheckedRate returns a message, while GetRate and LatestRate fall back to 1.0000, and
 * LatestRate also accepts an earlier day.
 */
#include "RateLookup.h"

#include "Messages.h"
#include "Session.h"
#include "Settings.h"
#include "TMorvianDB.h"

namespace morvian {

namespace {

const QString kDayFormat = QStringLiteral("dd.MM.yyyy");

QString standardKind(TMorvianDB& db)
{
    return ReadConfigStr(db, QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR3"));
}

QString localCurrency(const TMorvianDB& db) { return SessionOf(db).LocalCurrencyCode; }

QString badKindMessage(const QString& kind)
{
    return FormatMessage(translateMessage(QStringLiteral("Geçersiz kur tipi: %s")), {kind});
}

// Failed means the statement gave an error, Missing that it gave no usable rate; the callers here
// treat both as not found.
enum class Lookup { Found, Missing, Failed };

enum class Days { Exactly, OnOrBefore };

// Writes out only when the answer is Found. Exactly takes the range from day up to the next day,
// so a row of 5 March at 14:30 counts for 5 March, and the lowest ID wins. OnOrBefore takes the
// latest row before the next day, the highest ID on a tie.
Lookup readRate(TMorvianDB& db, const QString& column, const QString& code, const QDate& day, Rate& out,
                Days days = Days::Exactly)
{
    // The column comes from the fixed list of rate columns only.
    const SqlResult r = days == Days::Exactly
        ? db.exec(QStringLiteral("SELECT %1 AS SONUC FROM DOVIZISL WHERE TARIH >= ? AND TARIH < ? "
                                 "AND KODU = ? ORDER BY ID LIMIT 1")
                      .arg(column),
                  {Dialect::toDb(day), Dialect::toDb(day.addDays(1)), code})
        : db.exec(QStringLiteral("SELECT %1 AS SONUC FROM DOVIZISL WHERE TARIH < ? AND KODU = ? "
                                 "ORDER BY TARIH DESC, ID DESC LIMIT 1")
                      .arg(column),
                  {Dialect::toDb(day.addDays(1)), code});
    if (!r.ok())
        return Lookup::Failed;
    if (r.isEmpty())
        return Lookup::Missing;
    const std::optional<Rate> rate = Rate::fromVariant(r.first());
    // A stored zero counts as no rate, and so does one that rounds to it, such as 0.00004.
    if (!rate || rate->isZero())
        return Lookup::Missing;
    out = *rate;
    return Lookup::Found;
}

} // namespace

// An empty kind gives KUR3 whatever the standard is. A kind not starting with KUR gives way to the
// standard, so "abc" with standard "kur5" gives MBDOVSATIS. "KUR9" does not fall back and gives an
// empty string.
QString RateColumnOfKind(const QString& kind, const QString& standardKind)
{
    QString k = kind.trimmed().toUpper();
    if (k.isEmpty())
        k = QStringLiteral("KUR3");
    if (!k.startsWith(QStringLiteral("KUR")))
        k = standardKind.trimmed().toUpper();
    if (k == QStringLiteral("KUR5"))
        return QStringLiteral("MBDOVSATIS");
    if (k == QStringLiteral("KUR6"))
        return QStringLiteral("MBEFALIS");
    if (k == QStringLiteral("KUR7"))
        return QStringLiteral("MBEFSATIS");
    static const QStringList columns = {QStringLiteral("KUR1"),       QStringLiteral("KUR2"),
                                        QStringLiteral("KUR3"),       QStringLiteral("KUR4"),
                                        QStringLiteral("MBDOVSATIS"), QStringLiteral("MBEFALIS"),
                                        QStringLiteral("MBEFSATIS")};
    // readRate puts the column into the SQL text, so only names from this list may leave here.
    return columns.contains(k) ? k : QString();
}

RateAnswer CheckedRate(TMorvianDB& db, const QString& code, const QString& kind, const QDate& day)
{
    // Tested before the kind, so the local currency gets 1.0000 even when the kind is invalid.
    if (code.trimmed().isEmpty() || code.compare(localCurrency(db), Qt::CaseInsensitive) == 0)
        return {Rate::fromUnits(Money::Scale), {}};
    const QString column = RateColumnOfKind(kind, standardKind(db));
    if (column.isEmpty())
        return {std::nullopt, badKindMessage(kind)};
    Rate rate;
    if (readRate(db, column, code, day, rate) == Lookup::Found)
        return {rate, {}};
    return {std::nullopt, FormatMessage(translateMessage(QStringLiteral("%s için %s tarihli kur bulunamadı.")),
                                        {code, day.toString(kDayFormat)})};
}

Rate GetRate(TMorvianDB& db, const QString& code, const QString& kind, const QDate& day)
{
    const Rate one = Rate::fromUnits(Money::Scale);
    if (code.isEmpty())
        return one;
    const QString column = RateColumnOfKind(kind, standardKind(db));
    if (column.isEmpty())
        ShowError(badKindMessage(kind));
    Rate rate;
    return readRate(db, column, code, day, rate) == Lookup::Found ? rate : one;
}

Rate LatestRate(TMorvianDB& db, const QString& code, const QString& kind, const QDate& day, bool* found)
{
    const Rate one = Rate::fromUnits(Money::Scale);
    // Set first so that the early return for the local currency counts as found; the lookup
    // overwrites it.
    if (found)
        *found = true;
    if (code.trimmed().isEmpty() || code.compare(localCurrency(db), Qt::CaseInsensitive) == 0)
        return one;
    const QString column = RateColumnOfKind(kind, standardKind(db));
    if (column.isEmpty())
        ShowError(badKindMessage(kind));
    Rate rate;
    const bool read = readRate(db, column, code, day, rate, Days::OnOrBefore) == Lookup::Found;
    if (found)
        *found = read;
    return read ? rate : one;
}

} // namespace morvian
