#pragma once
// How a package's price is shared among its items: in the package's
// currency, weighted by the items' list prices in the local currency,
// each share rounded to cents and the remainder on the last item, so that
// the shares add up to the package price exactly. A package whose items
// are all priced 0 is split equally.
#include "core/Money.h"

#include <QList>

namespace morvian::spa {

QList<Money> packageShares(Money packagePrice, const QList<Money>& localWeights);

} // namespace morvian::spa
