#pragma once
// The totals under a list (its footer and its group footers), summed
// exactly: the engine adds whole ten-thousandths, never floating amounts,
// and the total comes back as a fixed-point amount.
#include "core/Money.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace morvian {

// The SQL total of a column (its quoted name) in ten-thousandths, as a whole
// number on both engines.
QString TotalUnitsSql(const QString& quotedColumn);
// A total read back from TotalUnitsSql; nothing when the column held no value.
std::optional<Money> TotalFromUnits(const QVariant& units);
// The text a footer cell shows for a total: cents, "0,00" for no value.
QString TotalText(const std::optional<Money>& total);

} // namespace morvian
