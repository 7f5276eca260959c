/*
 * Splits one price over weighted items by integer arithmetic on money units, taking the last share
 * by subtraction instead of by its weight.
 */
#include "PackageShares.h"

namespace morvian::spa {

QList<Money> packageShares(Money packagePrice, const QList<Money>& localWeights)
{
    QList<Money> shares;
    const int n = int(localWeights.size());
    if (n == 0)
        return shares;
    __int128 total = 0;
    // A negative weight counts as 0, here and in the loop below.
    for (const Money& w : localWeights)
        total += w.isNegative() ? 0 : w.units();
    Money given;
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) {
            shares << packagePrice - given;
            break;
        }
        // With total 0, 100.00 over three items gives 33.33, 33.33, then 33.34.
        const __int128 weight = total > 0 ? (localWeights[i].isNegative() ? 0 : localWeights[i].units()) : 1;
        const __int128 of = total > 0 ? total : n;
        const Money share =
            Money::fromUnits(qint64(DivideRounded(__int128(packagePrice.units()) * weight, of, Rounding::HalfUp)))
                .roundedToCents();
        shares << share;
        given += share;
    }
    return shares;
}

} // namespace morvian::spa
