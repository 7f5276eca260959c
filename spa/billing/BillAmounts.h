#pragma once
// The spa bill's amounts as plain functions: the discount the clerk gives
// in one of three ways, the net it leads to, and the items' new amounts,
// which add up to that net to the cent. No database, no window.
#include "core/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace morvian::spa {

// "%Ind": a percent; "&Tutar": an amount off; "&Son Tutar": the final amount.
enum class DiscountKind { Percent, Amount, FinalAmount };

struct Discount {
    Money percent;    // 0..100, four places
    Money net;        // the total after the discount
};

// The discount of a value typed for a total; nothing when the value lies
// outside what the kind allows, with the refusal ("En fazla girilebilecek
// değer : " and the maximum, or a negative value). An empty value is no
// discount ("&Son Tutar": the total).
std::optional<Discount> discountOf(DiscountKind kind, const std::optional<Money>& value, Money total,
                                   QString* refusal = nullptr);
// The largest value the kind takes for the total.
Money discountMaximum(DiscountKind kind, Money total);

// The items' amounts after the discount, in the bill's currency: each
// scaled by net / total and rounded to cents, the remainder on the last
// chargeable item, so that they add up to the net. A non-chargeable item
// (chargeable false) stays 0. A total of 0 leaves the amounts as they are.
QList<Money> discountedAmounts(const QList<Money>& amounts, const QList<bool>& chargeable, Money total, Money net);
// An item's own amount scaled by the discount (another currency than the
// bill's), rounded to cents.
Money scaled(Money amount, Money total, Money net);
// The accumulated discount percent of an item given p more:
// old + (100 - old) / 100 x p (10 % twice is 19 %).
Money accumulatedPercent(Money old, Money p);

} // namespace morvian::spa
