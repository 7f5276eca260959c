// Numbers as the forms' display formats show them: a format's sections
// parsed once, a value's digits rounded half away from zero (a double from
// its 15 significant digits, an amount from its exact digits) and written
// in the process's formats.
#include "DisplayFormat.h"

#include "core/Formats.h"

#include <QHash>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace morvian {

QString DisplayFormat::generalNumber(double value)
{
    QString s = QString::number(value, 'g', 15);
    s.replace(u'.', ProcessFormats::DecimalSeparator);
    return s;
}

namespace {

// ---- numbers

// The digits of a non-negative value rounded half away from zero to the
// given number of decimals. Starts from 15 significant digits: enough for
// every amount the desk handles and free of the binary noise that would
// otherwise round 2.675 down to 2.67. The integer part has no leading zeros
// (empty for values below one).
void roundedDigits(double a, int decimals, QString& intPart, QString& fracPart)
{
    // Worked in a byte buffer: a grid formats thousands of amounts a screen.
    char e[40];
    const auto written = std::to_chars(e, e + sizeof e - 1, a, std::chars_format::scientific, 14);
    *written.ptr = 0; // "d.dddddddddddddde+XX"
    const char* ePos = std::strchr(e, 'e');
    int point = std::atoi(ePos + 1) + 1; // digits before the decimal point
    std::string digits;
    digits.reserve(48);
    for (const char* c = e; c < ePos; ++c)
        if (*c != '.')
            digits += *c;
    if (point <= 0) {
        digits.insert(0, size_t(-point), '0');
        point = 0;
    }
    if (point > int(digits.size()))
        digits.append(size_t(point - int(digits.size())), '0');
    const int want = point + decimals;
    std::string whole = digits.substr(0, size_t(want));
    if (int(whole.size()) < want)
        whole.append(size_t(want - int(whole.size())), '0');
    const bool up = int(digits.size()) > want && digits[size_t(want)] >= '5';
    if (up) {
        int i = int(whole.size()) - 1;
        for (; i >= 0; --i) {
            if (whole[size_t(i)] == '9') {
                whole[size_t(i)] = '0';
            } else {
                ++whole[size_t(i)];
                break;
            }
        }
        if (i < 0) {
            whole.insert(whole.begin(), '1');
            ++point;
        }
    }
    int lead = 0;
    while (lead < point && whole[size_t(lead)] == '0')
        ++lead;
    intPart = QString::fromLatin1(whole.data() + lead, point - lead);
    fracPart = QString::fromLatin1(whole.data() + point, int(whole.size()) - point);
}

// The same digits into a byte buffer of at least 128 bytes, for the formats
// a grid shows in every row: begin points at the integer digits (intLen of
// them, no leading zeros), the decimals follow. False when they would not
// fit (very large values, very many decimals); roundedDigits then does it.
bool roundedDigitsInto(double a, int decimals, char* buf, const char*& begin, int& intLen, int& fracLen)
{
    if (decimals > 40)
        return false;
    char e[40];
    const auto written = std::to_chars(e, e + sizeof e - 1, a, std::chars_format::scientific, 14);
    *written.ptr = 0;
    const char* ePos = std::strchr(e, 'e');
    if (!ePos)
        return false;
    int point = std::atoi(ePos + 1) + 1;
    if (point > 40)
        return false;
    char digits[24];
    int nd = 0;
    for (const char* c = e; c < ePos && nd < int(sizeof digits); ++c)
        if (*c != '.')
            digits[nd++] = *c;
    // Below one the digits stand behind that many zeros.
    const int shift = point < 0 ? -point : 0;
    if (point < 0)
        point = 0;
    auto digitAt = [&](int k) {
        k -= shift;
        return k >= 0 && k < nd ? digits[k] : '0';
    };
    int want = point + decimals;
    char* whole = buf + 1; // room for a carry
    for (int k = 0; k < want; ++k)
        whole[k] = digitAt(k);
    if (digitAt(want) >= '5') {
        int i = want - 1;
        for (; i >= 0; --i) {
            if (whole[i] == '9') {
                whole[i] = '0';
            } else {
                ++whole[i];
                break;
            }
        }
        if (i < 0) {
            *--whole = '1';
            ++point;
            ++want;
        }
    }
    int lead = 0;
    while (lead < point && whole[lead] == '0')
        ++lead;
    begin = whole + lead;
    intLen = point - lead;
    fracLen = want - point;
    return true;
}

bool allZero(const char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (s[i] != '0')
            return false;
    return true;
}

bool allZero(const QString& s)
{
    for (QChar c : s)
        if (c != u'0')
            return false;
    return true;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ProcessFormats::ThousandsSeparator;
        out += digits[i];
    }
    return out;
}

// Splits at ';' outside quoted text.
QStringList splitSections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

struct NumberSection {
    enum Kind { Literal, Zero, Hash, Point };
    struct Token {
        Kind kind;
        QString text;
        bool fraction = false;
    };
    QList<Token> tokens;
    bool thousands = false;
    int intPlaces = 0;  // digit places before the decimal point
    int minInt = 0;     // from the first '0' on they are always shown
    int maxFrac = 0;
    int minFrac = 0;
    // Digit places, an optional point and decimals, nothing else: written
    // straight from the digits.
    bool plain = false;

    bool hasDigits() const { return intPlaces + maxFrac > 0; }

    static NumberSection parse(const QString& text)
    {
        NumberSection s;
        bool inFraction = false;
        int firstZero = -1;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'\'' || c == u'"') {
                const int close = text.indexOf(c, i + 1);
                const int end = close < 0 ? text.size() : close;
                s.tokens.append(Token{Literal, text.mid(i + 1, end - i - 1)});
                i = end;
            } else if (c == u'0' || c == u'#') {
                s.tokens.append(Token{c == u'0' ? Zero : Hash, {}, inFraction});
                if (inFraction) {
                    ++s.maxFrac;
                    if (c == u'0')
                        s.minFrac = s.maxFrac;
                } else {
                    if (c == u'0' && firstZero < 0)
                        firstZero = s.intPlaces;
                    ++s.intPlaces;
                }
            } else if (c == u'.' && !inFraction) {
                inFraction = true;
                s.tokens.append(Token{Point, {}});
            } else if (c == u',') {
                s.thousands = true;
            } else {
                s.tokens.append(Token{Literal, QString(c)});
            }
        }
        s.minInt = firstZero < 0 ? 0 : s.intPlaces - firstZero;
        s.plain = s.intPlaces > 0;
        for (const Token& t : s.tokens)
            if (t.kind == Literal)
                s.plain = false;
        return s;
    }

    // renderDigits for a plain section: the sign, the integer digits
    // (grouped when the format groups), the decimal separator and decimals.
    QString renderPlain(const char* ip, int ipLen, const char* fp, int fpLen, bool negative) const
    {
        while (fpLen > minFrac && fp[fpLen - 1] == '0')
            --fpLen;
        const int pad = ipLen < minInt ? minInt - ipLen : 0;
        const int digits = ipLen + pad;
        const int groups = thousands && digits > 0 ? (digits - 1) / 3 : 0;
        QString out((negative ? 1 : 0) + digits + groups + (fpLen > 0 ? 1 + fpLen : 0), Qt::Uninitialized);
        QChar* o = out.data();
        if (negative)
            *o++ = u'-';
        for (int i = 0; i < digits; ++i) {
            if (thousands && i > 0 && (digits - i) % 3 == 0)
                *o++ = ProcessFormats::ThousandsSeparator;
            *o++ = QChar(char16_t(i < pad ? '0' : ip[i - pad]));
        }
        if (fpLen > 0) {
            *o++ = ProcessFormats::DecimalSeparator;
            for (int i = 0; i < fpLen; ++i)
                *o++ = QChar(char16_t(fp[i]));
        }
        return out;
    }

    bool roundsToZero(double a) const
    {
        QString ip, fp;
        roundedDigits(a, maxFrac, ip, fp);
        return allZero(ip) && allZero(fp);
    }

    QString render(double a, bool negative) const
    {
        QString ip, fp;
        roundedDigits(a, maxFrac, ip, fp);
        return renderDigits(ip, fp, negative);
    }

    QString renderDigits(QString ip, QString fp, bool negative) const
    {
        while (fp.size() > minFrac && fp.endsWith(u'0'))
            fp.chop(1);
        if (ip.size() < minInt)
            ip.prepend(QString(minInt - ip.size(), u'0'));
        if (thousands)
            ip = groupThousands(ip);

        QString out;
        bool signDone = !negative;
        auto sign = [&] {
            if (!signDone) {
                out += u'-';
                signDone = true;
            }
        };
        int intIndex = 0;
        int fracIndex = 0;
        for (const Token& t : tokens) {
            switch (t.kind) {
            case Literal:
                out += t.text;
                break;
            case Point:
                if (!fp.isEmpty()) {
                    sign();
                    out += ProcessFormats::DecimalSeparator;
                }
                break;
            case Zero:
            case Hash:
                if (t.fraction) {
                    if (fracIndex < fp.size())
                        out += fp[fracIndex];
                    ++fracIndex;
                    break;
                }
                sign();
                if (thousands) {
                    // Grouped digits go out as one block at the first place.
                    if (intIndex == 0)
                        out += ip;
                } else if (intIndex == 0) {
                    // The leftmost place takes every digit the others leave.
                    const int surplus = ip.size() - (intPlaces - 1);
                    if (surplus > 0)
                        out += ip.left(surplus);
                } else {
                    const int pos = ip.size() - (intPlaces - intIndex);
                    if (pos >= 0)
                        out += ip[pos];
                }
                ++intIndex;
                break;
            }
        }
        return out;
    }
};

// A format's sections, parsed once: a grid shows the same few formats in
// every row.
struct NumberFormat {
    QStringList texts;
    QList<NumberSection> sections;
};

const NumberFormat& numberFormat(const QString& format)
{
    static thread_local QHash<QString, NumberFormat> cache;
    const auto it = cache.constFind(format);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 256)
        cache.clear();
    NumberFormat f;
    f.texts = splitSections(format);
    for (const QString& t : f.texts)
        f.sections << NumberSection::parse(t);
    return *cache.insert(format, f);
}

} // namespace

namespace {

// What number() and amount() share once the digits are known: the zero
// section for a value that rounds to zero (never "-0,00"), else the section
// the value took.
QString renderRounded(const NumberFormat& nf, const NumberSection& s, const QString& ip, const QString& fp,
                      bool negative)
{
    if (allZero(ip) && allZero(fp)) {
        if (nf.texts.size() > 2 && !nf.texts[2].isEmpty())
            return nf.sections[2].render(0.0, false);
        return s.render(0.0, false);
    }
    return s.renderDigits(ip, fp, negative);
}

// The section a value takes: the negative one when the format has it.
const NumberSection& sectionFor(const NumberFormat& nf, bool negative, bool& ownNegative)
{
    ownNegative = negative && nf.texts.size() > 1 && !nf.texts[1].isEmpty();
    return nf.sections[ownNegative ? 1 : 0];
}

// The digits of an amount without its sign, rounded half-up to the given
// decimals: the integer part without leading zeros (empty below one), the
// decimals padded with zeros.
void amountDigits(const Money& a, int decimals, QString& ip, QString& fp)
{
    const Money r = a.abs().rounded(qMin(decimals, Money::Decimals));
    const qint64 whole = r.units() / Money::Scale;
    ip = whole > 0 ? QString::number(whole) : QString();
    fp = QString::number(r.units() % Money::Scale).rightJustified(Money::Decimals, u'0').left(decimals);
    if (fp.size() < decimals)
        fp += QString(decimals - fp.size(), u'0');
}

} // namespace

QString DisplayFormat::number(double value, const QString& format)
{
    if (!std::isfinite(value))
        return {};
    if (format.trimmed().isEmpty())
        return generalNumber(value);
    const NumberFormat& nf = numberFormat(format);
    const bool negative = value < 0;
    const double a = std::fabs(value);
    bool ownNegative = false;
    const NumberSection& s = sectionFor(nf, negative, ownNegative);
    if (s.tokens.isEmpty())
        return generalNumber(value);
    if (s.plain) {
        char buf[128];
        const char* digits = nullptr;
        int intLen = 0, fracLen = 0;
        if (roundedDigitsInto(a, s.maxFrac, buf, digits, intLen, fracLen) && !allZero(digits, intLen + fracLen))
            return s.renderPlain(digits, intLen, digits + intLen, fracLen, negative && !ownNegative);
    }
    QString ip, fp;
    roundedDigits(a, s.maxFrac, ip, fp);
    return renderRounded(nf, s, ip, fp, negative && !ownNegative);
}

QString DisplayFormat::amount(const Money& value, const QString& format)
{
    if (format.trimmed().isEmpty())
        return generalNumber(value.toDouble());
    const NumberFormat& nf = numberFormat(format);
    const bool negative = value.isNegative();
    bool ownNegative = false;
    const NumberSection& s = sectionFor(nf, negative, ownNegative);
    if (s.tokens.isEmpty())
        return generalNumber(value.toDouble());
    if (s.plain && s.maxFrac <= 40) {
        // The grid's formats, straight from the digits.
        const Money r = value.abs().rounded(qMin(s.maxFrac, Money::Decimals));
        const qint64 whole = r.units() / Money::Scale;
        char buf[96];
        char* end = whole > 0 ? std::to_chars(buf, buf + 24, whole).ptr : buf;
        const int intLen = int(end - buf);
        char frac[44];
        qint64 rest = r.units() % Money::Scale;
        for (int i = Money::Decimals - 1; i >= 0; --i, rest /= 10)
            frac[i] = char('0' + rest % 10);
        for (int i = Money::Decimals; i < s.maxFrac; ++i)
            frac[i] = '0';
        if (!allZero(buf, intLen) || !allZero(frac, s.maxFrac))
            return s.renderPlain(buf, intLen, frac, s.maxFrac, negative && !ownNegative);
    }
    QString ip, fp;
    amountDigits(value, s.maxFrac, ip, fp);
    return renderRounded(nf, s, ip, fp, negative && !ownNegative);
}

} // namespace morvian
