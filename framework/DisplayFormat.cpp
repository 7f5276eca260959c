#include "DisplayFormat.h"

#include "core/Dialect.h"
#include "core/Formats.h"
#include "core/TypedDate.h"

#include <QHash>
#include <QUuid>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace morvian {

namespace {

using schema::FieldKind;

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

QString generalNumber(double value)
{
    QString s = QString::number(value, 'g', 15);
    s.replace(u'.', ProcessFormats::DecimalSeparator);
    return s;
}

// ---- dates

int runLength(const QString& f, int i)
{
    const QChar l = f[i].toLower();
    int n = 1;
    while (i + n < f.size() && f[i + n].toLower() == l)
        ++n;
    return n;
}

QString pad(int v, int width) { return QString::number(v).rightJustified(width, u'0'); }

// formatShortDate's "dd.MM.yyyy" and "HH:mm", without reading a pattern for
// every cell.
QString shortDate(const QDate& d)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1000 || y > 9999)
        return formatShortDate(d);
    const QChar sep = ProcessFormats::DateSeparator;
    const QChar out[10] = {QChar(u'0' + day / 10), QChar(u'0' + day % 10), sep, QChar(u'0' + m / 10), QChar(u'0' + m % 10), sep,
                           QChar(u'0' + y / 1000), QChar(u'0' + y / 100 % 10), QChar(u'0' + y / 10 % 10), QChar(u'0' + y % 10)};
    return QString(out, 10);
}

QString hourMinute(const QTime& t)
{
    const int h = t.hour(), m = t.minute();
    const QChar out[5] = {QChar(u'0' + h / 10), QChar(u'0' + h % 10), QChar(u':'), QChar(u'0' + m / 10), QChar(u'0' + m % 10)};
    return QString(out, 5);
}

QString defaultDateTimeText(const QDate& d, const QTime& t)
{
    if (d == DisplayFormat::timeOfDayDate())
        return hourMinute(t);
    if (t == QTime(0, 0))
        return shortDate(d);
    return shortDate(d) + u' ' + hourMinute(t);
}

int digitsAt(const QString& s, int at, int n)
{
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The date codec's own text ("yyyy-MM-dd HH:mm:ss", or its date alone), read
// by position: showing it needs neither a parser nor the local time zone.
bool splitCodecText(const QString& s, QDate& d, QTime& t)
{
    if ((s.size() != 19 && s.size() != 10) || s[4] != u'-' || s[7] != u'-')
        return false;
    const int y = digitsAt(s, 0, 4), mo = digitsAt(s, 5, 2), da = digitsAt(s, 8, 2);
    if (y < 0 || mo < 0 || da < 0)
        return false;
    d = QDate(y, mo, da);
    if (!d.isValid())
        return false;
    if (s.size() == 10) {
        t = QTime(0, 0);
        return true;
    }
    if (s[10] != u' ' || s[13] != u':' || s[16] != u':')
        return false;
    const int h = digitsAt(s, 11, 2), mi = digitsAt(s, 14, 2), se = digitsAt(s, 17, 2);
    if (h < 0 || mi < 0 || se < 0)
        return false;
    t = QTime(h, mi, se);
    return t.isValid();
}

// A value's date and time as shown; false when it is no date.
bool splitDateTime(const QVariant& v, QDate& d, QTime& t)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        if (splitCodecText(v.toString(), d, t))
            return true;
        break;
    case QMetaType::QDate:
        d = v.toDate();
        t = QTime(0, 0);
        return d.isValid();
    case QMetaType::QTime:
        d = DisplayFormat::timeOfDayDate();
        t = v.toTime();
        return t.isValid();
    default:
        break;
    }
    const QDateTime dt = DisplayFormat::toDateTime(v);
    d = dt.date();
    t = dt.time();
    return dt.isValid();
}

QString dateTimeText(const QDate& d, const QTime& t, const QString& format);

} // namespace

QString DisplayFormat::number(double value, const QString& format)
{
    if (!std::isfinite(value))
        return {};
    if (format.trimmed().isEmpty())
        return generalNumber(value);
    const NumberFormat& nf = numberFormat(format);
    const QStringList& sections = nf.texts;
    const bool negative = value < 0;
    const double a = std::fabs(value);
    const bool ownNegative = negative && sections.size() > 1 && !sections[1].isEmpty();
    const NumberSection& s = nf.sections[ownNegative ? 1 : 0];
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
    if (allZero(ip) && allZero(fp)) {
        if (sections.size() > 2 && !sections[2].isEmpty())
            return nf.sections[2].render(0.0, false);
        return s.render(0.0, false); // never "-0,00"
    }
    return s.renderDigits(ip, fp, negative && !ownNegative);
}

QString DisplayFormat::dateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return {};
    return dateTimeText(value.date(), value.time(), format);
}

namespace {

QString dateTimeText(const QDate& d, const QTime& t, const QString& format)
{
    if (format.trimmed().isEmpty())
        return defaultDateTimeText(d, t);
    const QLocale loc = processLocale();
    const bool twelve = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
        || format.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
        || format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    const int hour = twelve ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    QString out;
    bool afterHour = false; // 'm' right after an hour means minutes
    int i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar l = c.toLower();
        if (c == u'\'' || c == u'"') {
            const int close = format.indexOf(c, i + 1);
            const int end = close < 0 ? format.size() : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (l == u'a') {
            const QString rest = format.mid(i);
            if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
                out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                i += 5;
            } else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
                out += t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
                i += 3;
            } else if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
                out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        const int n = runLength(format, i);
        switch (l.unicode()) {
        case 'd':
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += pad(d.day(), 2);
            else if (n == 3)
                out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += formatShortDate(d);
            else
                out += formatLongDate(d);
            afterHour = false;
            break;
        case 'm':
            if (afterHour)
                out += n == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            else if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += pad(d.month(), 2);
            else if (n == 3)
                out += loc.monthName(d.month(), QLocale::ShortFormat);
            else
                out += loc.monthName(d.month(), QLocale::LongFormat);
            afterHour = false;
            break;
        case 'y':
            out += n <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            afterHour = false;
            break;
        case 'h':
            out += n == 1 ? QString::number(hour) : pad(hour, 2);
            afterHour = true;
            break;
        case 'n':
            out += n == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            afterHour = false;
            break;
        case 's':
            out += n == 1 ? QString::number(t.second()) : pad(t.second(), 2);
            afterHour = false;
            break;
        case 'z':
            out += n < 3 ? QString::number(t.msec()) : pad(t.msec(), 3);
            afterHour = false;
            break;
        case 't':
            out += t.toString(n == 1 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
            afterHour = false;
            break;
        case 'c':
            out += formatShortDate(d);
            if (t != QTime(0, 0))
                out += u' ' + t.toString(QStringLiteral("HH:mm:ss"));
            afterHour = false;
            break;
        case '/':
            out += QString(n, ProcessFormats::DateSeparator);
            break;
        default:
            out += format.mid(i, n);
            break;
        }
        i += n;
    }
    return out;
}

} // namespace

double DisplayFormat::toDouble(const QVariant& value, bool* ok)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toDouble(ok); // C locale: "1234.5000"
    return value.toDouble(ok);
}

QDateTime DisplayFormat::toDateTime(const QVariant& value)
{
    if (value.typeId() == QMetaType::QTime)
        return QDateTime(timeOfDayDate(), value.toTime());
    return Dialect::dateTimeFromDb(value);
}

bool DisplayFormat::sameValue(const TField& field, const QVariant& a, const QVariant& b)
{
    const QVariant x = toFieldValue(field, a);
    const QVariant y = toFieldValue(field, b);
    if (!x.isValid() || !y.isValid())
        return x.isValid() == y.isValid();
    return x == y;
}

QString DisplayFormat::secretMask() { return QString(6, QChar(0x25CF)); }

QString DisplayFormat::defaultNumberFormat(const TField& field)
{
    // Money keeps four decimals: amounts show two, rates their own.
    return field.kind == FieldKind::Money ? QStringLiteral("#,##0.00##") : QString();
}

QString DisplayFormat::flagText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return toDouble(value) != 0 ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

QString DisplayFormat::text(const TField& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (field.secret)
        return secretMask();
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::BigInt:
        if (field.displayFormat.isEmpty())
            return QString::number(value.toLongLong());
        return number(toDouble(value), field.displayFormat);
    case FieldKind::Float:
    case FieldKind::Money: {
        bool ok = false;
        const double v = toDouble(value, &ok);
        if (!ok)
            return value.toString();
        return number(v, field.displayFormat.isEmpty() ? defaultNumberFormat(field) : field.displayFormat);
    }
    case FieldKind::DateTime: {
        QDate d;
        QTime t;
        if (!splitDateTime(value, d, t))
            return {};
        return dateTimeText(d, t, field.displayFormat);
    }
    case FieldKind::Guid:
        return value.typeId() == QMetaType::QUuid ? value.toUuid().toString(QUuid::WithoutBraces) : value.toString();
    case FieldKind::Blob:
        return QStringLiteral("(BLOB)");
    case FieldKind::LongText: {
        // A memo shows its first line in a cell.
        const QString s = value.toString();
        const int eol = s.indexOf(u'\n');
        return eol < 0 ? s : s.left(eol).trimmed() + QStringLiteral(" …");
    }
    case FieldKind::Text:
        break;
    }
    return value.toString();
}

QString DisplayFormat::editText(const TField& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull() || field.secret)
        return {};
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::BigInt:
        return QString::number(value.toLongLong());
    case FieldKind::Money:
        return number(toDouble(value), QStringLiteral("0.00##"));
    case FieldKind::Float:
        return generalNumber(toDouble(value));
    case FieldKind::DateTime: {
        const QDateTime dt = toDateTime(value);
        if (!dt.isValid())
            return {};
        const QString time = dt.time().second() ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
        if (isTimeOfDay(dt))
            return dt.time().toString(time);
        if (dt.time() == QTime(0, 0))
            return formatShortDate(dt.date());
        return dt.toString(ProcessFormats::shortDateFormat() + u' ' + time);
    }
    case FieldKind::Guid:
        return value.typeId() == QMetaType::QUuid ? value.toUuid().toString(QUuid::WithoutBraces) : value.toString();
    default:
        return value.toString();
    }
}

namespace {

// "1.234,5" and "1234,5" are decimal ',' with '.' grouping; a lone '.' that is
// not followed by exactly three digits ("12.5") is taken as a decimal point,
// since nobody groups like that.
QString normaliseNumberText(QString s)
{
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    if (s.contains(ProcessFormats::DecimalSeparator)) {
        s.remove(ProcessFormats::ThousandsSeparator);
        s.replace(ProcessFormats::DecimalSeparator, u'.');
        return s;
    }
    if (s.count(u'.') == 1) {
        const int dot = s.indexOf(u'.');
        if (s.size() - dot - 1 != 3)
            return s;
    }
    s.remove(u'.');
    return s;
}

} // namespace

QVariant DisplayFormat::parse(const TField& field, const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    if (field.isText() || field.kind == FieldKind::Blob)
        return text;
    const QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    bool good = false;
    QVariant out;
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt: {
        const int v = normaliseNumberText(s).toInt(&good);
        out = v;
        break;
    }
    case FieldKind::BigInt: {
        const qlonglong v = normaliseNumberText(s).toLongLong(&good);
        out = v;
        break;
    }
    case FieldKind::Float:
    case FieldKind::Money: {
        const double v = normaliseNumberText(s).toDouble(&good);
        out = v;
        break;
    }
    case FieldKind::DateTime: {
        const QDateTime dt = ParseTypedDate(s);
        good = dt.isValid();
        out = dt;
        break;
    }
    case FieldKind::Guid: {
        const QUuid u(s);
        good = !u.isNull();
        out = s;
        break;
    }
    default:
        good = true;
        out = s;
        break;
    }
    if (ok)
        *ok = good;
    return good ? out : QVariant();
}

QVariant DisplayFormat::toFieldValue(const TField& field, const QVariant& value, bool* ok)
{
    if (ok)
        *ok = true;
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return parse(field, value.toString(), ok);
    bool good = true;
    QVariant out;
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
        out = value.typeId() == QMetaType::Bool ? (value.toBool() ? 1 : 0) : value.toInt(&good);
        break;
    case FieldKind::BigInt:
        out = value.toLongLong(&good);
        break;
    case FieldKind::Float:
    case FieldKind::Money:
        out = value.toDouble(&good);
        break;
    case FieldKind::DateTime: {
        const QDateTime dt = toDateTime(value);
        good = dt.isValid();
        out = dt;
        break;
    }
    default:
        out = value.toString();
        break;
    }
    if (ok)
        *ok = good;
    return good ? out : QVariant();
}

} // namespace morvian
