/*
 * Converts between old and new lira amounts on Money values, using no database.
 */
#include "LiraConverter.h"

namespace morvian {

namespace {
constexpr qint64 kFactor = 1000000;
}

std::optional<Money> NewLiraOf(Money oldLira)
{
    const qint64 units = oldLira.units();
    const qint64 whole = units / Money::Scale;
    const qint64 rounded = oldLira.rounded(0, Rounding::HalfEven).units() / Money::Scale;
    const qint64 r = rounded % 10000;
    // 1,235,678 has r = 5678: the base is 1,230,000 / 1,000,000 = 1.23, and 100 units (0.01) make
    // it 1.24; 1,234,567 stays 1.23.
    const auto base = Money::fromInt(whole - r).dividedBy(kFactor, Rounding::HalfEven);
    if (!base)
        return std::nullopt;
    return r > 4999 ? *base + Money::fromUnits(100) : *base;
}

std::optional<Money> OldLiraOf(Money newLira)
{
    try {
        return newLira * kFactor;
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

} // namespace morvian
