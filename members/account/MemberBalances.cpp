/*
 * Works out what a member owes by building SQL sums over UYEISLEM and formats the result for
 * display. The due and extra parts are each built once as a text with its binds, then used both
 * for a single member and as columns of a list, which keeps the two in step. Sums travel as whole
 * ten-thousandths and are rounded to cents per part, before the parts are added. Open claims are
 * worked out here in memory, by spreading the desk's surplus payments over the claims by date.
 */
#include "MemberBalances.h"

#include "core/Dialect.h"
#include "core/Formats.h"
#include "core/TMorvianDB.h"
#include "core/ListTotals.h"

#include <QStringList>

namespace morvian {

namespace {

const QString kClaim = QStringLiteral("Ödeme");

// The kinds of row that contracts and their tracking window write; every
// other kind is the desk's.
QVariantList contractKinds()
{
    // deskRow writes four "?" for these kinds, so adding or removing one here means changing its
    // text too.
    return {kClaim, QStringLiteral("Gelir"), QStringLiteral("Tahakkuk"), QStringLiteral("Fatura")};
}

// One part of the balance as SQL over UYEISLEM rows named by `a` ("" or
// "I."): a sum in whole ten-thousandths, with its binds.
struct PartSql {
    QString units;
    QVariantList binds;
};

QString unitsOf(const QString& a, const char* column) { return AmountUnitsSql(a + QLatin1String(column)); }

QString deskRow(const QString& a, const char* type)
{
    // COALESCE turns a NULL ISLEM into an empty text, so such a row counts as the desk's; NOT IN
    // on a NULL would drop it.
    return QStringLiteral("%1ISLEMTIPI %2 AND COALESCE(%1ISLEM, '') NOT IN (?, ?, ?, ?)").arg(a, QLatin1String(type));
}

QString sold(const QString& a) { return unitsOf(a, "GELIR") + QStringLiteral(" - ") + unitsOf(a, "TAHSILAT"); }

PartSql duePart(const QString& a, const QDate& today)
{
    // The binds follow the "?" in the text: the claim kind, the day, then the contract kinds. With
    // tomorrow as the exclusive limit, an open claim of 100 dated today counts whatever its time,
    // and one dated tomorrow does not. A membership sale of 300 with 200 paid adds another 100.
    // The claim kind is among the contract kinds, so no row fits both branches.
    return {QStringLiteral("SUM(CASE WHEN %1ISLEM = ? AND COALESCE(%1GERCEK, 0) = 0 AND %1TARIH < ? THEN %2 "
                           "WHEN %3 THEN %4 ELSE 0 END)")
                .arg(a, unitsOf(a, "TAHSILAT"), deskRow(a, "<> 0"), sold(a)),
            QVariantList{kClaim, Dialect::toDb(today.addDays(1))} + contractKinds()};
}

PartSql extraPart(const QString& a)
{
    return {QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(deskRow(a, "= 0"), sold(a)), contractKinds()};
}

Money cents(const QVariant& units) { return TotalFromUnits(units).value_or(Money()).roundedToCents(); }

// A part of the member on the outer query's row, in whole cents (rounded
// half away from zero, as Money rounds: u / 100.0 is exact at the halves).
QString centsOf(const PartSql& p, const QString& memberColumn)
{
    // Units are ten-thousandths, so dividing by 100 gives cents: 10050 units are 100.5 and round
    // to 101 cents. A member without rows has a NULL sum, which becomes 0.
    return QStringLiteral("ROUND(COALESCE((SELECT %1 FROM UYEISLEM I WHERE I.UYEID = %2), 0) / 100.0)")
        .arg(p.units, memberColumn);
}

} // namespace

std::optional<MemberBalances> MemberBalancesOf(TMorvianDB& db, int uyeId, const QDate& today, SqlError* error)
{
    const PartSql due = duePart(QString(), today), extra = extraPart(QString());
    // The binds must be joined in the order the parts stand in the select list, with the member's
    // id last.
    const SqlResult r = db.exec(QStringLiteral("SELECT %1, %2, SUM(%3) FROM UYEISLEM WHERE UYEID = ?")
                                    .arg(due.units, extra.units, unitsOf(QString(), "BONUS")),
                                due.binds + extra.binds + QVariantList{uyeId});
    if (error)
        *error = r.error;
    // A sum without GROUP BY yields one row even for a member with no entries, so an empty result
    // is treated as a failed read.
    if (!r.ok() || r.isEmpty())
        return std::nullopt;
    return MemberBalances{cents(r.value(0, 0)), cents(r.value(0, 1)), cents(r.value(0, 2))};
}

MemberBalances BalancesOf(TMorvianDB& db, int uyeId, const QDate& today)
{
    return MemberBalancesOf(db, uyeId, today).value_or(MemberBalances{});
}

BoundFilter MemberBalanceColumns(const QString& memberColumn, const QDate& today)
{
    const PartSql due = duePart(QStringLiteral("I."), today), extra = extraPart(QStringLiteral("I."));
    const QString d = centsOf(due, memberColumn), e = centsOf(extra, memberColumn);
    // Both parts appear twice in the text, once alone and once inside BAKIYE, so their binds are
    // given twice in that same order. BAKIYE adds the rounded parts and therefore matches the two
    // columns beside it.
    return {QStringLiteral("%1 / 100.0 AS TOPLAMBORCU, %2 / 100.0 AS EXTRABORCU, (%1 + %2) / 100.0 AS BAKIYE").arg(d, e),
            due.binds + extra.binds + due.binds + extra.binds};
}

std::optional<QHash<qint64, Money>> OpenClaims(TMorvianDB& db, int uyeId, SqlError* error)
{
    // Sales less payments on the membership, whatever their date; it is negative when the desk
    // took more than it sold.
    const SqlResult paid = db.exec(QStringLiteral("SELECT SUM(CASE WHEN %1 THEN %2 ELSE 0 END) FROM UYEISLEM WHERE UYEID = ?")
                                       .arg(deskRow(QString(), "<> 0"), sold(QString())),
                                   contractKinds() + QVariantList{uyeId});
    // When the first query fails, its result stands in for this one, so a single check below
    // covers both errors.
    const SqlResult claims = paid.ok() ? db.exec(QStringLiteral("SELECT UYEISLEMID, TAHSILAT FROM UYEISLEM WHERE UYEID = ? "
                                                                "AND ISLEM = ? AND COALESCE(GERCEK, 0) = 0 "
                                                                "ORDER BY TARIH, UYEISLEMID"),
                                                 {uyeId, kClaim})
                                       : paid;
    if (error)
        *error = claims.error;
    if (!claims.ok())
        return std::nullopt;
    // What the desk took on the membership beyond what it sold there.
    Money cover = -cents(paid.first());
    QHash<qint64, Money> open;
    // With a cover of 150 and three claims of 100, the open parts become 0, 50 and 100. The date
    // order of the query decides which claims are covered first. A cover of zero or less leaves
    // each claim open in full.
    for (const QVariantList& row : claims.rows) {
        const Money amount = Money::fromVariant(row.value(1)).value_or(Money());
        const Money covered = cover > Money() ? qMin(cover, amount) : Money();
        cover = cover - covered;
        open.insert(row.value(0).toLongLong(), amount - covered);
    }
    return open;
}

QString FormatBalance(Money value, bool extraBalance)
{
    if (value.isZero())
        return QStringLiteral("-");
    if (value > Money())
        return value.format() + QStringLiteral(" (B)");
    // A credit loses its minus sign because the mark already tells it: -25 shows as 25.00 (A).
    return extraBalance ? QStringLiteral("-") : value.abs().format() + QStringLiteral(" (A)");
}

QString BalanceCaption(Money value)
{
    return value.isNegative() && !value.isZero() ? QStringLiteral("Bakiye Alacak : ") : QStringLiteral("Bakiye Borç : ");
}

QString FormatBalance(double value, bool extraBalance)
{
    // Beyond any amount the type holds: shown as it is, never as zero.
    const auto m = Money::fromDouble(value);
    if (!m)
        return formatAmount(value) + (value > 0 ? QStringLiteral(" (B)") : QStringLiteral(" (A)"));
    return FormatBalance(*m, extraBalance);
}

} // namespace morvian
