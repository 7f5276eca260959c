#pragma once
// Amounts as fixed-point numbers of four decimal places, and rates (exchange
// rates, discount factors) of four decimal places. Sums and differences are
// exact; products and quotients round to four places by an explicit mode;
// amounts shown or posted round to cents. Text is read and written as
// decimal digits, never through a binary float. A result that does not fit
// is refused (MoneyOverflow), never wrapped.
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <optional>
#include <stdexcept>

namespace morvian {

// How a value is cut to fewer decimals: HalfUp takes an exact half away
// from zero (2.345 -> 2.35, -2.345 -> -2.35), the rule for amounts;
// HalfEven takes it to the even neighbour (2.345 -> 2.34, 2.355 -> 2.36).
enum class Rounding { HalfUp, HalfEven };

struct MoneyOverflow : std::overflow_error {
    MoneyOverflow() : std::overflow_error("amount out of range") {}
};

class Rate;

// num / den rounded to a whole number by the mode (den != 0): the one
// rounding step of every fixed-point quotient, also for scales other than
// four places.
__int128 DivideRounded(__int128 num, __int128 den, Rounding mode);

class Money {
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    // A number of ten-thousandths.
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static Money fromInt(qint64 whole);
    // Decimal text: an optional sign, digits and one decimal mark ('.' or
    // ','). When both marks occur the last is the decimal mark and the other
    // groups thousands ("1.234,56", "1,234.56"); one mark repeated groups
    // ("1.234.567"). Digits beyond four places are rounded by the mode.
    // Anything else, or a value out of range, gives nothing.
    static std::optional<Money> parse(QStringView text, Rounding mode = Rounding::HalfUp);
    // A value as an engine or a widget holds it (integer, floating, decimal
    // text, a Money). A double is read through its shortest decimal text, so
    // 0.1 + 0.2 becomes 0.3000. Null, empty or unreadable gives nothing.
    static std::optional<Money> fromVariant(const QVariant& v, Rounding mode = Rounding::HalfUp);
    static std::optional<Money> fromDouble(double d, Rounding mode = Rounding::HalfUp);

    constexpr qint64 units() const { return m_units; }
    // Nearest double: for the engine and for widgets, never for arithmetic.
    double toDouble() const { return double(m_units) / double(Scale); }
    // "-1234.5000": C decimal text with the given places (rounded half-up).
    QString toString(int decimals = Decimals) const;
    // "1.234,56" in the process's formats, rounded half-up.
    QString format(int decimals = 2) const;
    // What a column of the engine is given: the double when its shortest
    // text is exactly this amount, else the decimal text.
    QVariant toDbValue() const;

    // Below half a cent counts as zero (a remainder of rounding).
    bool isZero() const { return m_units > -50 && m_units < 50; }
    constexpr bool isNegative() const { return m_units < 0; }
    Money rounded(int decimals, Rounding mode = Rounding::HalfUp) const;
    Money roundedToCents(Rounding mode = Rounding::HalfUp) const { return rounded(2, mode); }
    Money abs() const;

    Money operator-() const;
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    Money operator*(qint64 count) const;
    // A product with a rate, rounded to four places.
    Money times(const Rate& rate, Rounding mode = Rounding::HalfUp) const;
    // Quotients, rounded to four places; nothing for a zero divisor.
    std::optional<Money> dividedBy(const Rate& rate, Rounding mode = Rounding::HalfUp) const;
    std::optional<Money> dividedBy(qint64 count, Rounding mode = Rounding::HalfUp) const;

    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

// A rate of four decimal places (34.5678); read and written like an amount.
class Rate {
public:
    constexpr Rate() = default;
    static constexpr Rate fromUnits(qint64 units) { return Rate(units); }
    static std::optional<Rate> parse(QStringView text, Rounding mode = Rounding::HalfUp);
    static std::optional<Rate> fromVariant(const QVariant& v, Rounding mode = Rounding::HalfUp);
    constexpr qint64 units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    double toDouble() const { return double(m_units) / double(Money::Scale); }
    QString toString() const;
    constexpr auto operator<=>(const Rate&) const = default;

private:
    constexpr explicit Rate(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

} // namespace morvian

Q_DECLARE_METATYPE(morvian::Money)
