/*
 * Turns a typed discount into a percent and a net, then spreads that net over the items.
 * discountOf checks the value against discountMaximum first; its net is what discountedAmounts
 * takes, scaling each paying item through scaled. Nothing here keeps state, and the scaling goes
 * through mulDiv.
 */
#include "BillAmounts.h"

namespace morvian::spa {

namespace {

const Money kHundred = Money::fromInt(100);

// a x b / c rounded to four places; c not zero.
Money mulDiv(Money a, Money b, Money c)
{
    // The product is taken in 128 bits because two 64-bit unit counts can overflow when
    // multiplied; the scales of b and c cancel, so the result stays in a's units.
    return Money::fromUnits(
        qint64(DivideRounded(__int128(a.units()) * b.units(), __int128(c.units()), Rounding::HalfUp)));
}

} // namespace

Money discountMaximum(DiscountKind kind, Money total)
{
    return kind == DiscountKind::Percent ? kHundred : total;
}

std::optional<Discount> discountOf(DiscountKind kind, const std::optional<Money>& value, Money total, QString* refusal)
{
    if (!value)
        return Discount{Money(), total};
    if (value->isNegative()) {
        if (refusal)
            *refusal = QStringLiteral("İndirim eksi olamaz.");
        return std::nullopt;
    }
    if (*value > discountMaximum(kind, total)) {
        if (refusal)
            *refusal = QStringLiteral("En fazla girilebilecek değer : ") + discountMaximum(kind, total).format(2);
        return std::nullopt;
    }
    // Leaves before the divisions by total below, which a zero total would break.
    if (total.isZero() || total.isNegative())
        return Discount{kind == DiscountKind::Percent ? *value : Money(), total};
    switch (kind) {
    case DiscountKind::Percent:
        return Discount{*value, mulDiv(kHundred - *value, total, kHundred).roundedToCents()};
    case DiscountKind::Amount:
        // 50 off 200 is 25 percent and a net of 150.
        return Discount{mulDiv(*value, kHundred, total), total - *value};
    case DiscountKind::FinalAmount:
        return Discount{mulDiv(total - *value, kHundred, total), *value};
    }
    return std::nullopt;
}

Money scaled(Money amount, Money total, Money net)
{
    if (total.isZero())
        return amount;
    return mulDiv(amount, net, total).roundedToCents();
}

QList<Money> discountedAmounts(const QList<Money>& amounts, const QList<bool>& chargeable, Money total, Money net)
{
    QList<Money> out;
    int last = -1;
    Money given;
    for (int i = 0; i < amounts.size(); ++i) {
        const bool pays = chargeable.value(i, true);
        out << (pays ? scaled(amounts[i], total, net) : Money());
        if (pays) {
            last = i;
            given += out[i];
        }
    }
    // Three items of 10.00 with a net of 20.00 give 6.67 each, 20.01 together, so the last becomes
    // 6.66. With a zero total nothing was scaled, so nothing is corrected.
    if (last >= 0 && !total.isZero())
        out[last] += net - given;
    return out;
}

Money accumulatedPercent(Money old, Money p)
{
    return old + mulDiv(kHundred - old, p, kHundred);
}

} // namespace morvian::spa
