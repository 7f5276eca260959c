#pragma once
// Old and new Turkish lira (1,000,000 TL = 1 YTL), converted in memory.
#include "core/Money.h"

#include <optional>

namespace morvian {

// The old amount's whole part less its last four digits (rounded), in new
// lira, plus one kuruş when those digits make 5,000 or more.
std::optional<Money> NewLiraOf(Money oldLira);
// The new amount times 1,000,000; nothing when it does not fit.
std::optional<Money> OldLiraOf(Money newLira);

} // namespace morvian
