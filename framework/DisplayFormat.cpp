// How a field's value is shown and typed: field kinds, dates and times,
// and reading typed text (numbers by their format: DisplayNumbers.cpp).
#include "DisplayFormat.h"

#include "core/Dialect.h"
#include "core/Formats.h"
#include "core/TypedDate.h"

#include <QUuid>

namespace morvian {

namespace {

using schema::FieldKind;

// ---- dates

int runLength(const QString& f, int i)
{
    // Letters are compared without case, so "Dd" is one run of two. The index must lie inside the
    // format.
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
    // The array below has room for exactly four year digits, so other years take the general
    // formatter. An invalid date also goes there, because getDate sets its year to 0.
    if (y < 1000 || y > 9999)
        return formatShortDate(d);
    const QChar sep = ProcessFormats::DateSeparator;
    // Each digit is cut out by division: for 2024, 2024 / 1000 is 2, 20 % 10 is 0, 202 % 10 is 2
    // and 2024 % 10 is 4.
    const QChar out[10] = {QChar(u'0' + day / 10), QChar(u'0' + day % 10), sep, QChar(u'0' + m / 10), QChar(u'0' + m % 10), sep,
                           QChar(u'0' + y / 1000), QChar(u'0' + y / 100 % 10), QChar(u'0' + y / 10 % 10), QChar(u'0' + y % 10)};
    return QString(out, 10);
}

QString hourMinute(const QTime& t)
{
    // Needs a valid time, since hour() and minute() give -1 for an invalid one and the digit
    // arithmetic would then yield wrong characters. Seconds are dropped.
    const int h = t.hour(), m = t.minute();
    const QChar out[5] = {QChar(u'0' + h / 10), QChar(u'0' + h % 10), QChar(u':'), QChar(u'0' + m / 10), QChar(u'0' + m % 10)};
    return QString(out, 5);
}

QString defaultDateTimeText(const QDate& d, const QTime& t)
{
    // The marker date is tested before midnight, so a time-only value of 00:00 shows as "00:00"
    // and not as the marker date.
    if (d == DisplayFormat::timeOfDayDate())
        return hourMinute(t);
    if (t == QTime(0, 0))
        return shortDate(d);
    return shortDate(d) + u' ' + hourMinute(t);
}

// A value's date and time as shown; false when it is no date.
bool splitDateTime(const QVariant& v, QDate& d, QTime& t)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        // The codec's own text is read without a parser or the time zone.
        if (Dialect::splitDbText(v.toString(), d, t))
            return true;
        // Text that splitDbText does not recognise still gets a second chance through toDateTime
        // below.
        break;
    case QMetaType::QDate:
        d = v.toDate();
        // A bare date gets midnight, which defaultDateTimeText takes to mean that there is no time
        // to show.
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

// Declared ahead because dateTime, which stands between the two unnamed namespace blocks, calls it
// before its definition.
QString dateTimeText(const QDate& d, const QTime& t, const QString& format);

} // namespace

QString DisplayFormat::dateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return {};
    return dateTimeText(value.date(), value.time(), format);
}

namespace {

QString dateTimeText(const QDate& d, const QTime& t, const QString& format)
{
    // A blank format selects the short default text. Otherwise the format is walked from left to
    // right, one run of equal letters at a time, and the length of the run picks the form.
    if (format.trimmed().isEmpty())
        return defaultDateTimeText(d, t);
    const QLocale loc = processLocale();
    // The whole format is searched first, because an hour code usually stands before the AM/PM
    // mark that decides how it is shown.
    const bool twelve = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
        || format.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
        || format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    // On the twelve-hour clock both 0 and 12 show as 12, and 13 shows as 1.
    const int hour = twelve ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    QString out;
    bool afterHour = false; // 'm' right after an hour means minutes
    int i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar l = c.toLower();
        if (c == u'\'' || c == u'"') {
            // Quoted text is copied without its quotes. If the closing quote is absent, the rest
            // of the format is literal and i moves past the end, which stops the loop.
            const int close = format.indexOf(c, i + 1);
            const int end = close < 0 ? format.size() : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // The AM/PM marks are matched as whole words before runs are counted; otherwise the "m" in
        // them would be read as a month or minute code. Any other "a" is copied as it stands.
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
            // In "hh:mm dd.mm.yyyy" the hour sets the flag, the colon leaves it alone, and the
            // first "mm" gives minutes and clears it, so the second "mm" gives the month.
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
            // One or two letters give the last two digits, so 2024 becomes "24"; three or more
            // give at least four digits.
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
            // Midnight is left out, so a pure date shows no time.
            if (t != QTime(0, 0))
                out += u' ' + t.toString(QStringLiteral("HH:mm:ss"));
            afterHour = false;
            break;
        case '/':
            out += QString(n, ProcessFormats::DateSeparator);
            break;
        default:
            // Separators and unknown letters are copied from the format itself, which keeps their
            // case. They do not clear afterHour, and "hh:mm" depends on that.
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
    // A bare time has no day, so it is given the marker date that defaultDateTimeText recognises
    // as time only.
    if (value.typeId() == QMetaType::QTime)
        return QDateTime(timeOfDayDate(), value.toTime());
    return Dialect::dateTimeFromDb(value);
}

bool DisplayFormat::sameValue(const TField& field, const QVariant& a, const QVariant& b)
{
    // Both sides are brought to the field's type first, so the text "5" equals the number 5 in an
    // integer field. Null and values that do not convert become invalid, and two invalid values
    // count as the same. In a text field an empty string stays a value and so differs from null.
    const QVariant x = toFieldValue(field, a);
    const QVariant y = toFieldValue(field, b);
    if (!x.isValid() || !y.isValid())
        return x.isValid() == y.isValid();
    return x == y;
}

// The mask is six characters long whatever the value, so it does not show the secret's length.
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
    // Any number other than zero means yes; text that is not a number reads as 0 and therefore as
    // no.
    return toDouble(value) != 0 ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

QString DisplayFormat::text(const TField& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // The null test comes first, so a secret field with no value shows blank instead of the mask.
    if (field.secret)
        return secretMask();
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::BigInt:
        if (field.displayFormat.isEmpty())
            return QString::number(value.toLongLong());
        return number(toDouble(value), field.displayFormat);
    case FieldKind::Money:
        // An amount shows its exact digits.
        if (const std::optional<Money> amount = Money::fromVariant(value))
            return DisplayFormat::amount(*amount, field.displayFormat.isEmpty() ? defaultNumberFormat(field)
                                                                                 : field.displayFormat);
        // A value that Money cannot take is shown by the floating-point rules instead.
        [[fallthrough]];
    case FieldKind::Float: {
        bool ok = false;
        const double v = toDouble(value, &ok);
        // Text that is not a number is shown as it stands, not as a zero.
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
        // Only a memo with a line break gets the ellipsis: "a", a break and "b" show as "a …".
        return eol < 0 ? s : s.left(eol).trimmed() + QStringLiteral(" …");
    }
    case FieldKind::Text:
        break;
    }
    return value.toString();
}

// Gives the text an editor starts with, so the field's displayFormat is ignored and numbers carry
// no grouping pattern. A secret field starts empty, which keeps its stored value out of the
// editor.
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
        if (const std::optional<Money> amount = Money::fromVariant(value))
            return DisplayFormat::amount(*amount, QStringLiteral("0.00##"));
        return number(toDouble(value), QStringLiteral("0.00##"));
    case FieldKind::Float:
        return generalNumber(toDouble(value));
    case FieldKind::DateTime: {
        const QDateTime dt = toDateTime(value);
        if (!dt.isValid())
            return {};
        // Seconds are written only when they are not zero: 08:30:00 gives "08:30", 08:30:15 gives
        // "08:30:15".
        const QString time = dt.time().second() ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
        // Time-only values are tested before midnight for the same reason as in
        // defaultDateTimeText.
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
    // Ordinary and no-break spaces may both stand between digit groups, and the conversions that
    // follow accept neither there.
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    if (s.contains(ProcessFormats::DecimalSeparator)) {
        s.remove(ProcessFormats::ThousandsSeparator);
        s.replace(ProcessFormats::DecimalSeparator, u'.');
        return s;
    }
    if (s.count(u'.') == 1) {
        const int dot = s.indexOf(u'.');
        // "12.5" has one digit after the dot and is returned unchanged; "1.234" has three, so its
        // dot is removed below and it reads as 1234. With two or more dots, as in "1.234.567", all
        // of them are grouping.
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
    // Text is returned untrimmed, and an empty string stays an empty string here instead of
    // becoming null.
    if (field.isText() || field.kind == FieldKind::Blob)
        return text;
    const QString s = text.trimmed();
    // A blank entry is a valid way to clear the field: the result is an invalid variant while ok
    // stays true.
    if (s.isEmpty())
        return {};
    bool good = false;
    QVariant out;
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt: {
        // "1.234" is read as 1234, but "12.5" keeps its dot and is refused, as is a number outside
        // the range of int.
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
        // The QUuid only tests the entry; the trimmed text itself is what is returned.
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
    // A failed entry and a blank one both return an invalid variant, so a caller that must tell
    // them apart has to pass ok.
    return good ? out : QVariant();
}

QVariant DisplayFormat::toFieldValue(const TField& field, const QVariant& value, bool* ok)
{
    if (ok)
        *ok = true;
    if (!value.isValid() || value.isNull())
        return {};
    // Strings follow the rules for typed text, including the one for blank entries; the switch
    // below sees only values that already have another type.
    if (value.typeId() == QMetaType::QString)
        return parse(field, value.toString(), ok);
    bool good = true;
    QVariant out;
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
        // Booleans are stored as 1 or 0, the form in which flagText can read them back as numbers.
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
    // As in parse, a failed conversion gives an invalid variant, and only ok sets it apart from
    // null.
    return good ? out : QVariant();
}

} // namespace morvian
