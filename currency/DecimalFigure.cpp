/*
 * Rounds decimal figures half to even without binary floats, in two ways. ReadFigure works on the
 * digits of a text and hands the rounded text to Money::parse; ScaledFigure works on Money units
 * in 128-bit integers. Both clamp the decimals to what Money can hold and return nothing instead
 * of a wrong number.
 */
#include "DecimalFigure.h"

#include <QRegularExpression>

#include <limits>

namespace morvian {

namespace {

using Wide = __int128;

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Adds one to the last digit of a string of digits, carrying to the left.
QString incremented(QString digits)
{
    int i = digits.size() - 1;
    while (i >= 0 && digits[i] == u'9')
        digits[i--] = u'0';
    // All digits were nines: 999 has become 000, and the leading 1 makes the string one digit
    // longer.
    if (i < 0)
        return QStringLiteral("1") + digits;
    digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

} // namespace

int RateDecimals(const QString& setting)
{
    bool ok = false;
    const int n = setting.trimmed().toInt(&ok);
    if (!ok)
        return 4;
    return qBound(0, n, Money::Decimals);
}

std::optional<Money> ReadFigure(const QString& text, int decimals)
{
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    t.replace(u',', u'.');
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    decimals = qBound(0, decimals, Money::Decimals);
    QString whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    const QString fraction = m.captured(3);
    QString kept = fraction.left(decimals).leftJustified(decimals, u'0');
    const QString rest = fraction.mid(decimals);
    bool up = false;
    if (!rest.isEmpty() && rest[0] > u'5')
        up = true;
    else if (!rest.isEmpty() && rest[0] == u'5') {
        const bool beyondHalf = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // An exact half looks at the last kept digit: to two places 2.345 stays 2.34 (4 is even)
        // and 2.355 becomes 2.36. With no decimals kept, the last whole digit decides.
        const QChar last = kept.isEmpty() ? whole.back() : kept.back();
        up = beyondHalf || (last.digitValue() % 2 != 0);
    }
    if (up) {
        // Whole and kept digits are joined so that a carry can cross the mark: 9.996 to two places
        // gives 999, then 1000, split again into 10 and 00.
        const QString joined = incremented(whole + kept);
        whole = joined.left(joined.size() - decimals);
        kept = joined.right(decimals);
    }
    const QString rounded = m.captured(1) + whole + (decimals > 0 ? QStringLiteral(".") + kept : QString());
    return Money::parse(rounded);
}

std::optional<Money> ScaledFigure(Money value, qint64 num, qint64 den, int decimals)
{
    if (den == 0)
        return std::nullopt;
    decimals = qBound(0, decimals, Money::Decimals);
    // value.units() are ten-thousandths; the quotient is wanted in units of
    // 10^-decimals.
    const Wide q = DivideRounded(Wide(value.units()) * num * pow10(decimals), Wide(den) * Money::Scale,
                                 Rounding::HalfEven);
    // Back to ten-thousandths: 10 * 100 / 103 to two places gives q = 971, and 971 * 100 = 97100
    // units, which is 9.71.
    const Wide units = q * pow10(Money::Decimals - decimals);
    if (units > Wide(std::numeric_limits<qint64>::max()) || units < -Wide(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return Money::fromUnits(qint64(units));
}

} // namespace morvian
