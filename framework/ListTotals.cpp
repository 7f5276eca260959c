// Exact list totals: summed in ten-thousandths, read back as amounts.
#include "ListTotals.h"

namespace morvian {

QString TotalUnitsSql(const QString& quotedColumn)
{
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
    return Money::fromUnits(whole->units() / Money::Scale);
}

QString TotalText(const std::optional<Money>& total) { return total.value_or(Money()).format(2); }

} // namespace morvian
