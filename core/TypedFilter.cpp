/*
 * Turns the text of a filter cell into one condition or a message for the user. ParseTypedFilter
 * first splits off a leading comparison, then picks a reader by the column's lookup, kind, flag
 * and display format. The readers for numbers, dates and times look for an "a..b" range before a
 * single value, and only when no comparison was typed. Each result is built by condition() or
 * mistake(), so the two never come together.
 */
#include "TypedFilter.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace morvian {

using schema::FieldKind;

namespace {

bool isNumberKind(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::SmallInt || k == FieldKind::BigInt || k == FieldKind::Float
        || k == FieldKind::Money;
}

bool isTimeColumn(const FilterFieldInfo& info)
{
    // Time columns share the DateTime kind and are told apart by their display format: "HH:mm"
    // counts as a time, "HH:mm dd.MM.yyyy" as a date because of its "d".
    return info.kind == FieldKind::DateTime && info.displayFormat.trimmed().startsWith(QLatin1String("HH"), Qt::CaseInsensitive)
        && !info.displayFormat.contains(QLatin1Char('d'), Qt::CaseInsensitive);
}

// "12", "-3", "12,5", "1.234,5", "1234.5", "12," (a number being typed).
std::optional<double> typedNumber(QString s)
{
    s.remove(QLatin1Char(' '));
    // Only one trailing mark is dropped, so the cell stays readable between typing "12," and
    // "12,5".
    if (s.endsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s.isEmpty())
        return std::nullopt;
    // The comma decides what the points mean. "1.234,5" becomes 1234.5 and "1.234.567" becomes
    // 1234567, but a single point without a comma is a decimal point, so "1.234" is read as 1.234.
    if (s.contains(QLatin1Char(','))) {
        // A decimal comma; points are thousands.
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (s.count(QLatin1Char('.')) > 1) {
        s.remove(QLatin1Char('.'));   // "1.234.567"
    }
    // Keeps out forms the conversion below would accept, such as exponents, and a second decimal
    // comma, which has become a second point by now.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!plain.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The C locale matches the point put in above, whatever the desk's own locale is.
    const double d = QLocale::c().toDouble(s, &ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}


std::optional<QTime> typedTime(const QString& s)
{
    // Minutes may be left out or follow a point: "9" is 09:00 and "9.30" is 09:30. Seconds are not
    // accepted.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})(?:[:.](\\d{2}))?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

std::optional<bool> typedFlag(const QString& s)
{
    // This lower-casing is not Turkish: "HAYIR" becomes "hayir" with a dotted i, which is why that
    // spelling is in the list beside "hayır".
    const QString l = s.toLower();
    for (const char* yes : {"evet", "e", "1", "true", "yes", "x", "var"})
        if (l == QString::fromUtf8(yes))
            return true;
    for (const char* no : {"hayır", "hayir", "h", "0", "false", "no", "yok"})
        if (l == QString::fromUtf8(no))
            return false;
    return std::nullopt;
}

// A comparison cut from the front of the text. explicitOp separates a typed "=" from none at all,
// since op is Equal in both cases.
struct Split {
    FilterOperator op = FilterOperator::Equal;
    bool explicitOp = false;
    QString rest;
};

Split splitOperator(const QString& typed)
{
    // The two-character marks must come first; otherwise ">=5" would match ">" and leave "=5" as
    // the value.
    static const QList<QPair<QString, FilterOperator>> ops{
        {QStringLiteral("<>"), FilterOperator::NotEqual}, {QStringLiteral("!="), FilterOperator::NotEqual},
        {QStringLiteral(">="), FilterOperator::GreaterEqual}, {QStringLiteral("<="), FilterOperator::LessEqual},
        {QStringLiteral(">"), FilterOperator::Greater},       {QStringLiteral("<"), FilterOperator::Less},
        {QStringLiteral("="), FilterOperator::Equal}};
    Split s;
    s.rest = typed.trimmed();
    for (const auto& [mark, op] : ops)
        if (s.rest.startsWith(mark)) {
            s.op = op;
            s.explicitOp = true;
            s.rest = s.rest.mid(mark.size()).trimmed();
            // The rest has just been shortened, so going on could strip a second mark from the
            // value.
            break;
        }
    return s;
}

// "a..b" -> {a, b}; nullopt without "..".
std::optional<QPair<QString, QString>> splitRange(const QString& text)
{
    const int at = text.indexOf(QLatin1String(".."));
    if (at < 0)
        return std::nullopt;
    return QPair<QString, QString>(text.left(at).trimmed(), text.mid(at + 2).trimmed());
}

TypedFilter mistake(const QString& text)
{
    TypedFilter t;
    t.mistake = text;
    return t;
}

TypedFilter condition(const QString& field, FilterOperator op, const QVariant& v, const QVariant& v2 = {})
{
    TypedFilter t;
    t.condition = FilterCondition{field, op, v, v2};
    return t;
}

TypedFilter readNumber(const QString& field, const Split& s)
{
    // Either end may be left open and is passed on as a null value: "10.." gives Between with 10
    // and null. An end that was typed but cannot be read is a mistake, and so is ".." alone.
    if (const auto range = splitRange(s.rest); range && !s.explicitOp) {
        const auto a = range->first.isEmpty() ? std::optional<double>() : typedNumber(range->first);
        const auto b = range->second.isEmpty() ? std::optional<double>() : typedNumber(range->second);
        if ((!range->first.isEmpty() && !a) || (!range->second.isEmpty() && !b) || (!a && !b))
            return mistake(QStringLiteral("Sayı olarak okunamadı"));
        return condition(field, FilterOperator::Between, a ? QVariant(*a) : QVariant(), b ? QVariant(*b) : QVariant());
    }
    const auto n = typedNumber(s.rest);
    if (!n)
        return mistake(QStringLiteral("Sayı olarak okunamadı"));
    return condition(field, s.op, *n);
}

TypedFilter readDate(const QString& field, const Split& s, const QDate& today)
{
    if (const auto range = splitRange(s.rest); range && !s.explicitOp) {
        const auto a = range->first.isEmpty() ? std::optional<QPair<QDate, QDate>>() : TypedDateSpan(range->first, today);
        const auto b = range->second.isEmpty() ? std::optional<QPair<QDate, QDate>>() : TypedDateSpan(range->second, today);
        if ((!range->first.isEmpty() && !a) || (!range->second.isEmpty() && !b) || (!a && !b))
            return mistake(QStringLiteral("Tarih olarak okunamadı"));
        // The range runs from the first day of the left span to the last day of the right one:
        // "2025..2026" covers 01.01.2025 to 31.12.2026.
        return condition(field, FilterOperator::Between, a ? QVariant(a->first) : QVariant(),
                         b ? QVariant(b->second) : QVariant());
    }
    const auto span = TypedDateSpan(s.rest, today);
    if (!span)
        return mistake(QStringLiteral("Tarih olarak okunamadı"));
    // A date stands for every day it covers.
    switch (s.op) {
    // Which edge of the span counts depends on the comparison. For "12.2026", ">" starts after
    // 31.12.2026 and ">=" at 01.12.2026, while "<" ends before 01.12.2026 and "<=" at 31.12.2026.
    case FilterOperator::Greater: return condition(field, FilterOperator::Greater, span->second);
    case FilterOperator::GreaterEqual: return condition(field, FilterOperator::GreaterEqual, span->first);
    case FilterOperator::Less: return condition(field, FilterOperator::Less, span->first);
    case FilterOperator::LessEqual: return condition(field, FilterOperator::LessEqual, span->second);
    case FilterOperator::NotEqual: return condition(field, FilterOperator::NotBetween, span->first, span->second);
    default: return condition(field, FilterOperator::Between, span->first, span->second);
    }
}

TypedFilter readTime(const QString& field, const Split& s)
{
    if (const auto range = splitRange(s.rest); range && !s.explicitOp) {
        const auto a = typedTime(range->first), b = typedTime(range->second);
        // Unlike numbers and dates, a time range needs both ends, since typedTime refuses empty
        // text.
        if (!a || !b)
            return mistake(QStringLiteral("Saat olarak okunamadı"));
        return condition(field, FilterOperator::Between, *a, *b);
    }
    const auto t = typedTime(s.rest);
    if (!t)
        return mistake(QStringLiteral("Saat olarak okunamadı"));
    return condition(field, s.op, *t);
}

} // namespace


TypedFilter ParseTypedFilter(const QString& typed, const FilterFieldInfo& info, const QDate& today)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // The comparison is taken off before the column's kind is looked at. Text columns need to know
    // whether one was typed: "abc" searches with Like, "=abc" with Equal. They do not know ranges,
    // so "a..b" is searched as written.
    const Split s = splitOperator(text);
    // "=" or "<>" alone asks for empty or filled cells.
    if (s.rest.isEmpty()) {
        if (s.op == FilterOperator::Equal || s.op == FilterOperator::NotEqual)
            return condition(info.field, s.op, QVariant());
        return mistake(QStringLiteral("Karşılaştırılacak değer yazılmamış"));
    }
    // A lookup column is searched by the text it shows.
    if (!info.lookupTable.isEmpty() || info.kind == FieldKind::Text || info.kind == FieldKind::LongText
        || info.kind == FieldKind::Guid)
        return condition(info.field, s.explicitOp ? s.op : FilterOperator::Like, s.rest);
    // Must stay ahead of the number kinds, so that a flag kept in a number column reads "1" as yes
    // and refuses "5". An order such as ">" has no meaning for yes and no.
    if (info.flag) {
        const auto yes = typedFlag(s.rest);
        if (!yes || (s.op != FilterOperator::Equal && s.op != FilterOperator::NotEqual))
            return mistake(QStringLiteral("Evet ya da Hayır yazınız"));
        return condition(info.field, s.op, *yes);
    }
    if (info.kind == FieldKind::DateTime)
        return isTimeColumn(info) ? readTime(info.field, s) : readDate(info.field, s, today);
    if (isNumberKind(info.kind))
        return readNumber(info.field, s);
    return condition(info.field, s.op, s.rest);
}

} // namespace morvian
