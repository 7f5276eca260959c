/*
 * Fixed-point arithmetic for amounts and rates, both held as whole ten-thousandths. Text and
 * doubles are read by parseUnits, and variants are sent to the reader that suits their type; input
 * that is not a number or does not fit comes back as no value. Multiplying and dividing work in
 * 128 bits, round once in divideRounded and pass through checked, which throws MoneyOverflow when
 * the result does not fit. Text output goes through decimalText, either plain with a dot or with
 * the separators of ProcessFormats.
 */
#include "Money.h"
#include "Formats.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace morvian {

namespace {

using Wide = __int128;

// Magnitudes up to the largest 64-bit value, on both sides, so that a
// negation or an absolute value always fits.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

qint64 checked(Wide v)
{
    if (v > Wide(kMax) || v < -Wide(kMax))
        throw MoneyOverflow();
    return qint64(v);
}

// Does not check for overflow: n may be at most 18 for a 64-bit result.
constexpr qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// num / den rounded to a whole number by the mode (den != 0).
Wide divideRounded(Wide num, Wide den, Rounding mode)
{
    // The sign moves to the numerator, so that the remainder test below can work on magnitudes.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const Wide a = negative ? -num : num;
    Wide q = a / den;
    const Wide r = a % den;
    const Wide twice = r * 2;
    // A tie goes away from zero with HalfUp and to the even neighbour otherwise: 25 / 10 gives 3
    // or 2, 35 / 10 gives 4 either way, and -25 / 10 with HalfUp gives -3.
    if (twice > den || (twice == den && (mode == Rounding::HalfUp || q % 2 != 0)))
        ++q;
    return negative ? -q : q;
}

// Decimal text to ten-thousandths; false for anything that is not a plain
// number or does not fit.
bool parseUnits(QStringView text, Rounding mode, qint64& out)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return false;
    const qsizetype lastDot = text.lastIndexOf(u'.'), lastComma = text.lastIndexOf(u',');
    const qsizetype dots = text.count(u'.'), commas = text.count(u',');
    QChar decimalMark;
    // With both marks present the later one is the decimal mark, so "1.234,5" is 1234.5. A single
    // mark alone is taken as decimal, so "1.234" is a little over one, while "1.234.567" has no
    // decimal mark and is read as 1234567.
    if (dots > 0 && commas > 0)
        decimalMark = lastDot > lastComma ? u'.' : u',';
    else if (dots == 1)
        decimalMark = u'.';
    else if (commas == 1)
        decimalMark = u',';
    if (!decimalMark.isNull() && text.count(decimalMark) != 1)
        return false;
    const qsizetype markAt = decimalMark.isNull() ? text.size() : text.indexOf(decimalMark);
    Wide whole = 0;
    int digits = 0;
    for (qsizetype i = 0; i < markAt; ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            // Grouping marks stand between digits.
            if (i == 0 || i + 1 >= markAt)
                return false;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        whole = whole * 10 + (c.unicode() - u'0');
        ++digits;
        // Checked at each digit, so that a very long text is refused before the 128-bit value can
        // overflow.
        if (whole > Wide(kMax))
            return false;
    }
    Wide fraction = 0;
    int places = 0;
    int next = -1;        // the first digit past four places
    bool sticky = false;  // any non-zero digit after that one
    for (qsizetype i = markAt + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        const int d = c.unicode() - u'0';
        ++digits;
        if (places < Money::Decimals) {
            fraction = fraction * 10 + d;
            ++places;
        } else if (next < 0) {
            next = d;
        } else if (d != 0) {
            sticky = true;
        }
    }
    // Refuses a lone mark such as "."; ".5" and "5." both pass.
    if (digits == 0)
        return false;
    // Pads to four places: the fraction of "1.5" goes from 5 to 5000.
    while (places < Money::Decimals) {
        fraction *= 10;
        ++places;
    }
    Wide units = whole * Money::Scale + fraction;
    if (next >= 0) {
        // "0.00005" leaves units 0 and next 5: HalfUp gives 1, the other mode stays at the even 0.
        // In "0.000051" the last digit sets sticky, so it is more than a tie and both modes give
        // 1.
        const bool up = mode == Rounding::HalfUp ? next >= 5
                                                 : next > 5 || (next == 5 && (sticky || units % 2 != 0));
        if (up)
            ++units;
    }
    if (units > Wide(kMax))
        return false;
    out = qint64(negative ? -units : units);
    return true;
}

bool doubleUnits(double d, Rounding mode, qint64& out)
{
    // Beyond the range the shortest text is not needed to refuse it.
    if (!std::isfinite(d) || std::fabs(d) >= double(kMax) / double(Money::Scale))
        return false;
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // Rounding therefore sees 1.00005 as a decimal tie, not the slightly different binary value.
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (r.ec != std::errc())
        return false;
    return parseUnits(QString::fromLatin1(buf, int(r.ptr - buf)), mode, out);
}

bool variantUnits(const QVariant& v, Rounding mode, qint64& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType() == QMetaType::fromType<Money>()) {
        out = v.value<Money>().units();
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::Long: {
        const qint64 n = v.toLongLong();
        // The range is tested before multiplying, because the product is computed in 64 bits.
        if (n > kMax / Money::Scale || n < -(kMax / Money::Scale))
            return false;
        out = n * Money::Scale;
        return true;
    }
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::UChar:
    case QMetaType::ULong: {
        const quint64 n = v.toULongLong();
        if (n > quint64(kMax / Money::Scale))
            return false;
        out = qint64(n) * Money::Scale;
        return true;
    }
    case QMetaType::Bool: out = v.toBool() ? Money::Scale : 0; return true;
    case QMetaType::Double: case QMetaType::Float: return doubleUnits(v.toDouble(), mode, out);
    case QMetaType::QString: return parseUnits(*static_cast<const QString*>(v.constData()), mode, out);
    case QMetaType::QByteArray: return parseUnits(QString::fromLatin1(v.toByteArray()), mode, out);
    default: return v.canConvert<QString>() && parseUnits(v.toString(), mode, out);
    }
}

// "-1234.5000" of a number of ten-thousandths cut to the places given.
QString decimalText(qint64 units, int decimals, QChar mark, QChar group)
{
    // The callers keep decimals between 0 and 4; outside that range the powers of ten would be
    // wrong.
    const qint64 factor = pow10(Money::Decimals - decimals);
    const Wide cut = divideRounded(units, factor, Rounding::HalfUp);
    // The sign is taken after rounding, so -0.001 at two places is "0.00" and not "-0.00".
    const bool negative = cut < 0;
    const quint64 a = quint64(negative ? -cut : cut);
    const quint64 scale = quint64(pow10(decimals));
    QString whole = QString::number(a / scale);
    // Works from the right, so the positions still to come do not shift: "1234567" is split at 4
    // and then at 1.
    if (!group.isNull())
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, group);
    QString text = negative ? QStringLiteral("-") + whole : whole;
    // The fraction is padded with zeros on the left, so 5 hundredths come out as "05".
    if (decimals > 0)
        text += mark + QStringLiteral("%1").arg(a % scale, decimals, 10, QLatin1Char('0'));
    return text;
}

// A value read by one of the readers above, as an amount or a rate.
template <typename T, typename Reader, typename Input>
std::optional<T> readAs(Reader reader, const Input& input, Rounding mode)
{
    qint64 u = 0;
    return reader(input, mode, u) ? std::optional<T>(T::fromUnits(u)) : std::nullopt;
}

} // namespace

__int128 DivideRounded(__int128 num, __int128 den, Rounding mode)
{
    // The result is not passed through checked, so it may exceed 64 bits; den must not be zero.
    return divideRounded(num, den, mode);
}

Money Money::fromInt(qint64 whole) { return Money(checked(Wide(whole) * Scale)); }

std::optional<Money> Money::parse(QStringView text, Rounding mode)
{
    return readAs<Money>(parseUnits, text, mode);
}

std::optional<Money> Money::fromDouble(double d, Rounding mode)
{
    return readAs<Money>(doubleUnits, d, mode);
}

std::optional<Money> Money::fromVariant(const QVariant& v, Rounding mode)
{
    return readAs<Money>(variantUnits, v, mode);
}

QString Money::toString(int decimals) const
{
    return decimalText(m_units, qBound(0, decimals, Decimals), u'.', QChar());
}

QString Money::format(int decimals) const
{
    return decimalText(m_units, qBound(0, decimals, Decimals), ProcessFormats::DecimalSeparator,
                       ProcessFormats::ThousandsSeparator);
}

QVariant Money::toDbValue() const
{
    // Fifteen significant digits or fewer survive the double's shortest text.
    constexpr qint64 exact = pow10(15);
    // Below 10^15 units, that is 100 billion, the amount goes out as a double; from there on as
    // text with four decimals.
    if (m_units > -exact && m_units < exact)
        return toDouble();
    return toString();
}

Money Money::rounded(int decimals, Rounding mode) const
{
    const qint64 factor = pow10(Decimals - qBound(0, decimals, Decimals));
    // Scaling back keeps the unit: 1.2345 at two places is 12345 / 100 = 123, then 12300. Rounding
    // up near the limit can leave the range, hence the check.
    return Money(checked(divideRounded(m_units, factor, mode) * factor));
}

Money Money::abs() const { return Money(m_units < 0 ? -m_units : m_units); }

Money Money::operator-() const { return Money(-m_units); }

Money Money::operator+(Money other) const { return Money(checked(Wide(m_units) + other.m_units)); }

Money Money::operator-(Money other) const { return Money(checked(Wide(m_units) - other.m_units)); }

Money Money::operator*(qint64 count) const { return Money(checked(Wide(m_units) * count)); }

Money Money::times(const Rate& rate, Rounding mode) const
{
    // Both factors carry the scale, so one is divided out: 12.5 times 0.18 is 125000 * 1800 /
    // 10000 = 22500, that is 2.25.
    return Money(checked(divideRounded(Wide(m_units) * rate.units(), Scale, mode)));
}

std::optional<Money> Money::dividedBy(const Rate& rate, Rounding mode) const
{
    if (rate.isZero())
        return std::nullopt;
    // Scaling up before the division keeps four decimals: 10 / 3 is 100000 * 10000 / 30000,
    // rounded to 33333. Only a zero rate gives no value; a result out of range throws.
    return Money(checked(divideRounded(Wide(m_units) * Scale, rate.units(), mode)));
}

std::optional<Money> Money::dividedBy(qint64 count, Rounding mode) const
{
    if (count == 0)
        return std::nullopt;
    // A count carries no scale, so the units are divided directly.
    return Money(checked(divideRounded(m_units, count, mode)));
}

std::optional<Rate> Rate::parse(QStringView text, Rounding mode)
{
    return readAs<Rate>(parseUnits, text, mode);
}

std::optional<Rate> Rate::fromVariant(const QVariant& v, Rounding mode)
{
    return readAs<Rate>(variantUnits, v, mode);
}

QString Rate::toString() const { return decimalText(m_units, Money::Decimals, u'.', QChar()); }

} // namespace morvian
