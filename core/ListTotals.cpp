// Exact list totals: summed in ten-thousandths, read back as amounts.
#include "ListTotals.h"

#include "core/TDDSet.h"
#include "core/TMorvianDB.h"

#include <QStringList>

namespace morvian {

// Blanks eTop and eOrder only while the text is taken, then puts the saved values back, so the
// list keeps its own limit and order.
QString UnlimitedSelectOf(TDDSet& ds, QVariantList& params)
{
    const QString top = ds.eTop, order = ds.eOrder;
    ds.eTop.clear();
    ds.eOrder.clear();
    const QString sql = ds.sqlFromProperties() ? ds.buildSelect(&params) : ds.sqlText();
    if (!ds.sqlFromProperties())
        params = ds.sqlParams();
    ds.eTop = top;
    ds.eOrder = order;
    return sql;
}

QString AmountUnitsSql(const QString& quotedColumn)
{
    // Without COALESCE a null on one side would make the whole debit minus credit null in
    // BalanceSums; 12.5 becomes 125000.
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * %2) AS BIGINT)").arg(quotedColumn).arg(Money::Scale);
}

QString TotalUnitsSql(const QString& quotedColumn)
{
    // SUM skips nulls, and a column of nothing but nulls stays null, which TotalFromUnits reports
    // as no value.
    return QStringLiteral("SUM(CAST(ROUND(%1 * %2) AS BIGINT))").arg(quotedColumn).arg(Money::Scale);
}

std::optional<Money> TotalFromUnits(const QVariant& units)
{
    if (!units.isValid() || units.isNull())
        return std::nullopt;
    // PostgreSQL's sum of whole numbers is a NUMERIC, which comes as text.
    const std::optional<Money> whole = Money::fromVariant(units);
    if (!whole)
        return std::nullopt;
    // fromVariant takes the sum for a whole amount and scales it again, so one Scale is divided
    // out: 125000 is read as 1250000000 units and ends as 125000, that is 12.5.
    return Money::fromUnits(whole->units() / Money::Scale);
}

QString TotalText(const std::optional<Money>& total) { return total.value_or(Money()).format(2); }

std::optional<QList<Money>> BalanceSums(TMorvianDB& db, const QString& from, const QVariantList& fromBinds,
                                        const QList<BalanceTerm>& terms, SqlError* error)
{
    QStringList parts;
    QVariantList binds;
    for (const BalanceTerm& t : terms) {
        QString amount = t.debit.isEmpty() ? QStringLiteral("0") : AmountUnitsSql(t.debit);
        if (!t.credit.isEmpty())
            amount += QStringLiteral(" - ") + AmountUnitsSql(t.credit);
        if (t.condition.isEmpty()) {
            parts << QStringLiteral("SUM(%1)").arg(amount);
        } else {
            parts << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(t.condition, amount);
            binds += t.binds;
        }
    }
    if (parts.isEmpty())
        return QList<Money>();
    // The terms' conditions stand before FROM in the text, so their binds go first to match the
    // order of the placeholders.
    const SqlResult r = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(parts.join(QStringLiteral(", ")), from),
                                binds + fromBinds);
    if (error)
        *error = r.error;
    if (!r.ok() || r.isEmpty())
        return std::nullopt;
    QList<Money> out;
    // SUM over no rows is null, which becomes zero here.
    for (int i = 0; i < terms.size(); ++i)
        out << TotalFromUnits(r.value(0, i)).value_or(Money()).roundedToCents();
    return out;
}

} // namespace morvian
