/*
 * Turns what is chosen in a list window (a tree of filter conditions, sort columns, a date period,
 * a group tab) into SQL text with bound values. BuildGridFilter walks the tree with Builder: the
 * context describes the column of each condition, operator and values are normalized, and the
 * method for the column's kind writes the SQL. Names enter the text after an isPlainIdentifier
 * check, while values travel as parameters in the order of their "?". An empty BoundFilter means
 * no condition; it is also the answer to a value that cannot be read as the column's kind.
 */
#include "ListFilter.h"
#include "Dialect.h"
#include "TypedDate.h"

#include <QLocale>
#include <QTime>
#include <QUuid>

namespace morvian {

using schema::FieldKind;

namespace {

// The sort, period and tab helpers are given no dialect, so they take their name quoting from this
// one.
const Dialect& portable() { return Dialect::of(Engine::Sqlite); }

// Zero and false are values, not blanks; text of nothing but spaces is a blank.
bool isBlank(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().isEmpty();
    return false;
}

bool isNumberKind(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::SmallInt || k == FieldKind::BigInt || k == FieldKind::Float
        || k == FieldKind::Money;
}

bool isWholeKind(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::SmallInt || k == FieldKind::BigInt;
}

QString opText(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Equal: return QStringLiteral("=");
    case FilterOperator::NotEqual: return QStringLiteral("<>");
    case FilterOperator::Less: return QStringLiteral("<");
    case FilterOperator::LessEqual: return QStringLiteral("<=");
    case FilterOperator::Greater: return QStringLiteral(">");
    case FilterOperator::GreaterEqual: return QStringLiteral(">=");
    case FilterOperator::Like: return QStringLiteral("LIKE");
    case FilterOperator::NotLike: return QStringLiteral("NOT LIKE");
    case FilterOperator::Between: return QStringLiteral("BETWEEN");
    case FilterOperator::NotBetween: return QStringLiteral("NOT BETWEEN");
    }
    return QStringLiteral("=");
}

bool isRange(FilterOperator op) { return op == FilterOperator::Between || op == FilterOperator::NotBetween; }

// LIKE means equality for values that are not text.
FilterOperator withoutLike(FilterOperator op)
{
    if (op == FilterOperator::Like)
        return FilterOperator::Equal;
    if (op == FilterOperator::NotLike)
        return FilterOperator::NotEqual;
    return op;
}

// A range with one end left open is a one-sided comparison.
struct Operands {
    FilterOperator op;
    QVariant value;
    QVariant value2;
    bool ok = true;
};

// A range with only its first value 5 becomes ">= 5", or "< 5" when negated; with only its last
// value 9 it becomes "<= 9", or "> 9". That last value moves into `value`, because the one-sided
// branches read nothing else. With both ends blank, ok turns false and no condition results.
Operands normalizeRange(const FilterCondition& c)
{
    Operands o{c.op, c.value, c.value2};
    if (!isRange(c.op))
        return o;
    const bool first = !isBlank(c.value), last = !isBlank(c.value2);
    const bool between = c.op == FilterOperator::Between;
    if (first && !last)
        o.op = between ? FilterOperator::GreaterEqual : FilterOperator::Less;
    else if (!first && last) {
        o.op = between ? FilterOperator::LessEqual : FilterOperator::Greater;
        o.value = c.value2;
    } else if (!first && !last)
        o.ok = false;
    return o;
}

// A number as typed: "1,5" and "1.234,5" are read with a decimal comma.
std::optional<QVariant> numberValue(const QVariant& v, FieldKind kind)
{
    double d = 0;
    bool ok = false;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        QString s = v.toString().trimmed();
        s.remove(QLatin1Char(' '));
        // The thousands dots must go before the comma turns into a dot: "1.234,5" becomes "1234,5"
        // and then "1234.5". Without a comma a dot is the decimal point, so "1.5" stays 1.5.
        if (s.contains(QLatin1Char(',')))
            s = s.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        d = QLocale::c().toDouble(s, &ok);
    } else if (v.typeId() == QMetaType::Bool) {
        d = v.toBool() ? 1 : 0;
        ok = true;
    } else {
        d = v.toDouble(&ok);
    }
    if (!ok)
        return std::nullopt;
    // A whole value for a whole-number column is bound as an integer; 1,5 typed for such a column
    // stays a fraction and is compared as one.
    if (isWholeKind(kind) && d == qlonglong(d))
        return QVariant(qlonglong(d));
    return QVariant(d);
}

struct DateValue {
    QDateTime at;
    bool hasTime = false;
};

std::optional<DateValue> dateValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<DateValue>({Dialect::wallClock(v.toDate()), false}) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return std::nullopt;
        // Midnight counts as no time given, so such a value stands for the whole day.
        return DateValue{dt, dt.time() != QTime(0, 0)};
    }
    const auto typed = ParseTypedDateTime(v.toString());
    // A typed time without a date cannot be placed on a day and is refused.
    if (!typed || !typed->hasDate)
        return std::nullopt;
    return DateValue{typed->at, typed->at.time() != QTime(0, 0)};
}

std::optional<QTime> timeValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().isValid() ? std::optional<QTime>(v.toTime()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? std::optional<QTime>(v.toDateTime().time()) : std::nullopt;
    if (const auto typed = ParseTypedDateTime(v.toString()))
        return typed->at.time();
    return std::nullopt;
}

std::optional<bool> flagValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        // Of typed text just these four spellings are understood; a number from the grid is yes
        // when it is not 0, so 5 is yes but the text "5" gives no answer.
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
            return false;
        return std::nullopt;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<bool>(d != 0) : std::nullopt;
}

class Builder {
public:
    // Only references are kept, so the context must outlive the builder and its dialect must not
    // be null; BuildGridFilter checks the latter.
    explicit Builder(const GridFilterContext& ctx) : m_ctx(ctx), m_d(*ctx.dialect) {}

    BoundFilter group(const FilterGroup& g) const
    {
        QStringList parts;
        QVariantList params;
        for (const FilterGroup::Item& item : g.items) {
            BoundFilter part;
            if (item.isGroup) {
                part = group(item.group);
                // A nested group needs its own parentheses, or its OR would mix with the AND
                // around it. A negated group already comes back as "NOT (...)".
                if (!part.isEmpty() && !item.group.negated)
                    part.condition = QLatin1Char('(') + part.condition + QLatin1Char(')');
            } else {
                part = condition(item.condition);
            }
            // A part without a condition is skipped together with its parameters, so no stray AND
            // or OR is left and the remaining parts still apply.
            if (part.isEmpty())
                continue;
            parts << part.condition;
            // Parameters are appended in the same order as the parts, which keeps every value with
            // its own "?".
            params += part.params;
        }
        if (parts.isEmpty())
            return {};
        QString text = parts.join(g.orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
        if (g.negated)
            text = QStringLiteral("NOT (") + text + QLatin1Char(')');
        return {text, params};
    }

private:
    BoundFilter condition(const FilterCondition& c) const
    {
        if (!m_ctx.fieldInfo)
            return {};
        const std::optional<FilterFieldInfo> info = m_ctx.fieldInfo(c.field);
        if (!info)
            return {};
        if (!info->lookupTable.isEmpty())
            return lookup(c, *info);
        if (!Dialect::isPlainIdentifier(info->field))
            return {};
        return column(c, *info, m_d.id(info->field.toUpper()));
    }

    // A lookup column is filtered through its table: the rows whose key is
    // among the keys of the lookup rows that match.
    BoundFilter lookup(const FilterCondition& c, const FilterFieldInfo& info) const
    {
        // All four names go into the SQL text, so one that is not a plain identifier drops the
        // condition. A list of several key fields does not pass either.
        for (const QString& name : {info.keyFields, info.lookupTable, info.lookupKeyFields, info.lookupResultField})
            if (!Dialect::isPlainIdentifier(name))
                return {};
        // Blank values are tested on the key of the list's own row, not inside the lookup table:
        // "= nothing" finds the rows that have no key at all.
        const QString key = m_d.id(info.keyFields.toUpper());
        if (const auto empty = emptyValueTest(c, key))
            return *empty;
        // The text the column shows, whatever the type of its key.
        FilterFieldInfo result;
        // The result field's name goes along too, so text() can still recognize the columns that
        // are searched anywhere.
        result.field = info.lookupResultField;
        result.kind = FieldKind::Text;
        const BoundFilter inner = column(c, result, m_d.id(info.lookupResultField.toUpper()));
        if (inner.isEmpty())
            return {};
        // One arg() call fills all four places in a single pass, so a "%" sequence inside a name
        // or the inner condition is not taken for a place marker.
        return {QStringLiteral("(%1 IN (SELECT %2 FROM %3 WHERE %4))")
                    .arg(key, m_d.id(info.lookupKeyFields.toUpper()), m_d.id(info.lookupTable.toUpper()),
                         inner.condition),
                inner.params};
    }

    // A comparison with nothing: "=" asks for empty rows, "<>" for filled
    // ones; any other operator adds nothing.
    static std::optional<BoundFilter> emptyValueTest(const FilterCondition& c, const QString& f)
    {
        // A range is blank only when both ends are; one open end is left to normalizeRange.
        const bool blank = isRange(c.op) ? isBlank(c.value) && isBlank(c.value2) : isBlank(c.value);
        if (!blank)
            return std::nullopt;
        if (c.op == FilterOperator::Equal)
            return BoundFilter(QStringLiteral("(%1 IS NULL)").arg(f));
        if (c.op == FilterOperator::NotEqual)
            return BoundFilter(QStringLiteral("(%1 IS NOT NULL)").arg(f));
        return BoundFilter();
    }

    BoundFilter column(const FilterCondition& c, const FilterFieldInfo& info, const QString& f) const
    {
        if (const auto empty = emptyValueTest(c, f))
            return *empty;
        const Operands o = normalizeRange(c);
        if (!o.ok)
            return {};
        // The flag is tested before the kind, otherwise a yes/no column kept as a number would be
        // compared by its exact value and miss a yes stored as something other than 1.
        if (info.flag)
            return flag(o, f);
        if (info.kind == FieldKind::DateTime) {
            if (info.displayFormat.trimmed().compare(QLatin1String("HH:MM"), Qt::CaseInsensitive) == 0)
                return timeOfDay(o, f);
            return date(o, f);
        }
        if (isNumberKind(info.kind))
            return number(o, f, info.kind);
        if (info.kind == FieldKind::Guid)
            return guid(o, f);
        if (info.kind == FieldKind::Text || info.kind == FieldKind::LongText)
            return text(o, f, info.field);
        return {};
    }

    // Yes/no columns are tested per value; any value other than 0 is yes.
    static BoundFilter flag(const Operands& o, const QString& f)
    {
        const FilterOperator op = withoutLike(o.op);
        if (op != FilterOperator::Equal && op != FilterOperator::NotEqual)
            return {};
        const std::optional<bool> want = flagValue(o.value);
        if (!want)
            return {};
        // Four cases fold into two tests: "= yes" and "<> no" both give "<> 0", while "= no" and
        // "<> yes" give "= 0". A NULL matches neither.
        const bool yes = *want == (op == FilterOperator::Equal);
        return BoundFilter(yes ? QStringLiteral("(%1 <> 0)").arg(f) : QStringLiteral("(%1 = 0)").arg(f));
    }

    // Days are half-open ranges, so that a date-time column keeps the whole
    // day: "= d" is ">= d AND < d+1", "<= d" is "< d+1", "> d" is ">= d+1".
    static BoundFilter date(const Operands& o, const QString& f)
    {
        const auto first = dateValue(o.value);
        if (!first)
            return {};
        const FilterOperator op = withoutLike(o.op);
        if (isRange(op)) {
            const auto last = dateValue(o.value2);
            if (!last)
                return {};
            // Each end decides for itself whether it is a day or a moment. From 1 March to 3 March
            // 14:00 gives ">= 1 March AND <= 3 March 14:00"; without the time the upper end is "<
            // 4 March". The negated form uses the exact opposites, joined by OR.
            const QVariant from = first->hasTime ? Dialect::toDb(first->at) : Dialect::toDb(first->at.date());
            const QVariant to = last->hasTime ? Dialect::toDb(last->at) : Dialect::toDb(last->at.date().addDays(1));
            const QString upper = last->hasTime ? QStringLiteral("<=") : QStringLiteral("<");
            const QString upperNot = last->hasTime ? QStringLiteral(">") : QStringLiteral(">=");
            if (op == FilterOperator::Between)
                return {QStringLiteral("(%1 >= ? AND %1 %2 ?)").arg(f, upper), {from, to}};
            return {QStringLiteral("(%1 < ? OR %1 %2 ?)").arg(f, upperNot), {from, to}};
        }
        // A value with a time is compared as that very moment, without widening it to the day.
        if (first->hasTime)
            return {QStringLiteral("(%1 %2 ?)").arg(f, opText(op)), {Dialect::toDb(first->at)}};
        const QDate d = first->at.date();
        const QVariant day = Dialect::toDb(d), next = Dialect::toDb(d.addDays(1));
        switch (op) {
        case FilterOperator::Equal: return {QStringLiteral("(%1 >= ? AND %1 < ?)").arg(f), {day, next}};
        case FilterOperator::NotEqual: return {QStringLiteral("(%1 < ? OR %1 >= ?)").arg(f), {day, next}};
        case FilterOperator::Less: return {QStringLiteral("(%1 < ?)").arg(f), {day}};
        case FilterOperator::LessEqual: return {QStringLiteral("(%1 < ?)").arg(f), {next}};
        case FilterOperator::Greater: return {QStringLiteral("(%1 >= ?)").arg(f), {next}};
        case FilterOperator::GreaterEqual: return {QStringLiteral("(%1 >= ?)").arg(f), {day}};
        default: return {};
        }
    }

    // A column shown as "HH:MM" compares the time of day as text; midnight
    // is what an empty time box holds and adds nothing.
    BoundFilter timeOfDay(const Operands& o, const QString& f) const
    {
        const auto t = timeValue(o.value);
        if (!t)
            return {};
        const QString expr = m_d.timeOfDayExpr(f);
        // Two-digit hours and minutes make text order equal time order: "08:30" sorts before
        // "17:00".
        const auto hhmm = [](const QTime& x) { return QVariant(x.toString(QStringLiteral("HH:mm"))); };
        const FilterOperator op = withoutLike(o.op);
        if (isRange(op)) {
            const auto t2 = timeValue(o.value2);
            if (!t2)
                return {};
            return {QStringLiteral("(%1 %2 ? AND ?)").arg(expr, opText(op)), {hhmm(*t), hhmm(*t2)}};
        }
        // This test stands after the range branch, so a full range may start at midnight: 00:00 to
        // 08:00 is a valid filter.
        if (*t == QTime(0, 0))
            return {};
        return {QStringLiteral("(%1 %2 ?)").arg(expr, opText(op)), {hhmm(*t)}};
    }

    static BoundFilter number(const Operands& o, const QString& f, FieldKind kind)
    {
        const auto first = numberValue(o.value, kind);
        if (!first)
            return {};
        const FilterOperator op = withoutLike(o.op);
        if (isRange(op)) {
            const auto last = numberValue(o.value2, kind);
            if (!last)
                return {};
            return {QStringLiteral("(%1 %2 ? AND ?)").arg(f, opText(op)), {*first, *last}};
        }
        return {QStringLiteral("(%1 %2 ?)").arg(f, opText(op)), {*first}};
    }

    static BoundFilter guid(const Operands& o, const QString& f)
    {
        const FilterOperator op = withoutLike(o.op);
        // Text that is no identifier gives a null id and adds nothing. The id is bound in one
        // spelling, without braces, however it was typed.
        const QUuid id = QUuid::fromString(o.value.toString().trimmed());
        if (id.isNull() || (op != FilterOperator::Equal && op != FilterOperator::NotEqual))
            return {};
        return {QStringLiteral("(%1 %2 ?)").arg(f, opText(op)), {id.toString(QUuid::WithoutBraces)}};
    }

    // Text is searched as a beginning and without regard to case (Turkish
    // rules on both engines): a value gets "%" appended, and a value ending
    // in "%" is a LIKE pattern whatever the operator, except "<>" and
    // NOT LIKE. Guest names and voucher numbers may be searched anywhere.
    BoundFilter text(const Operands& o, const QString& f, const QString& name) const
    {
        // The column and the parameter go through the same upper-case expression; converting only
        // one side would make the comparison depend on case again.
        const QString col = m_d.upperExpr(f);
        const QString par = m_d.upperExpr(QStringLiteral("?"));
        // Range ends are compared as they are, without an added "%". The pattern uses %3 twice,
        // which gives one "?" for each of the two values.
        if (isRange(o.op))
            return {QStringLiteral("(%1 %2 %3 AND %3)").arg(col, opText(o.op), par),
                    {o.value.toString(), o.value2.toString()}};
        QString value = o.value.toString();
        if (o.op == FilterOperator::NotEqual)
            return {QStringLiteral("(%1 <> %2)").arg(col, par), {value}};
        // "ali" becomes "ali%" and finds what begins with it. A "%" or "_" inside the typed text
        // keeps its wildcard meaning.
        if (!value.endsWith(QLatin1Char('%')))
            value += QLatin1Char('%');
        const bool contains = m_ctx.containsSearch
            && (name.compare(QLatin1String("MADI1"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("VNO"), Qt::CaseInsensitive) == 0);
        // Both "ali" and "ali%" end up as "%ali%" here; a value that already starts with "%" is
        // left alone.
        if (contains && !value.startsWith(QLatin1Char('%')))
            value.prepend(QLatin1Char('%'));
        const QString op = o.op == FilterOperator::NotLike ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE");
        return {QStringLiteral("(%1 %2 %3)").arg(col, op, par), {value}};
    }

    const GridFilterContext& m_ctx;
    const Dialect& m_d;
};

} // namespace

BoundFilter BuildGridFilter(const FilterGroup& root, const GridFilterContext& ctx)
{
    if (!ctx.dialect || root.isEmpty())
        return {};
    return Builder(ctx).group(root);
}

QString BuildSortText(const QList<SortColumn>& columns)
{
    QStringList parts;
    for (const SortColumn& c : columns) {
        // Columns that hold no data, or whose name is no plain identifier, are left out; the
        // others keep their order, which is the sort priority.
        if (!c.isData || !Dialect::isPlainIdentifier(c.field))
            continue;
        // Reserved words are quoted the same way on both engines.
        QString part = portable().id(c.field.toUpper());
        if (c.descending)
            part += QStringLiteral(" DESC");
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

QStringList DatePeriodCaptions()
{
    // DatePeriodFromCaption turns a position in this list into a DatePeriod, so the order has to
    // match the enum's values.
    return {QStringLiteral("Bugün"), QStringLiteral("Bu Hafta"), QStringLiteral("Bu Ay"), QStringLiteral("Geçen Ay"),
            QStringLiteral("Bu Yıl")};
}

std::optional<DatePeriod> DatePeriodFromCaption(const QString& caption)
{
    // The "&" of a menu shortcut is removed before comparing; the rest has to match a caption
    // exactly, including case.
    const QString c = QString(caption).remove(QLatin1Char('&')).trimmed();
    const int i = DatePeriodCaptions().indexOf(c);
    if (i < 0)
        return std::nullopt;
    return static_cast<DatePeriod>(i);
}

QPair<QDate, QDate> PeriodRange(DatePeriod p, const QDate& today)
{
    // Month arithmetic starts from the first of the month, so short months do not shift it: for 31
    // March, last month runs from 1 February to the day before 1 March.
    const QDate monthStart(today.year(), today.month(), 1);
    switch (p) {
    case DatePeriod::Today: return {today, today};
    case DatePeriod::ThisWeek: {
        // dayOfWeek() is 1 on Monday and 7 on Sunday, so a Wednesday goes back 1 - 3 = -2 days and
        // a Sunday still belongs to the week that began six days earlier.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case DatePeriod::ThisMonth: return {monthStart, monthStart.addMonths(1).addDays(-1)};
    case DatePeriod::LastMonth: return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    case DatePeriod::ThisYear: return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    return {today, today};
}

std::optional<QPair<QDate, QDate>> DefaultPeriodRange(int tag, const QDate& today)
{
    switch (tag) {
    case 1: return PeriodRange(DatePeriod::Today, today);
    case 2: return PeriodRange(DatePeriod::ThisMonth, today);
    case 3: return PeriodRange(DatePeriod::ThisYear, today);
    // Runs from today to the end of the month, unlike tag 2, which starts on the first.
    case 4: return QPair<QDate, QDate>(today, PeriodRange(DatePeriod::ThisMonth, today).second);
    default: return std::nullopt;
    }
}

QDate LastDateAfterFirstChanged(const QDate& first, const QDate& last)
{
    // The last date is pulled up to the first when it is missing or earlier, so the range never
    // runs backwards; an invalid first date leaves it as it is.
    if (first.isValid() && (!last.isValid() || first > last))
        return first;
    return last;
}

BoundFilter DateRangeCondition(const QString& field, const QDate& first, const QDate& last)
{
    if (!Dialect::isPlainIdentifier(field) || !first.isValid() || !last.isValid())
        return {};
    // The upper bound is the day after the last one, exclusive, so rows with a time on the last
    // day are included: 1 to 3 May gives ">= 1 May AND < 4 May".
    return {QStringLiteral("(%1 >= ? AND %1 < ?)").arg(portable().id(field.toUpper())),
            {Dialect::toDb(first), Dialect::toDb(last.addDays(1))}};
}

QString TabValueOfCaption(const QString& caption)
{
    // "&3 ABC: description": the "&" and number prefix goes up to the first
    // blank, the description starts at ":: " or ": ".
    QString v = caption;
    // Whatever stands before the first blank is dropped, so a value with blanks in it needs the
    // prefix: "&3 ABC: description" leaves "ABC: description" here and "ABC" in the end.
    const int blank = v.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        v = v.mid(blank + 1);
    else if (v.startsWith(QLatin1Char('&')))
        v = v.mid(1);
    // The double colon is looked for first; a search for ": " alone would hit its second colon and
    // leave "5:" from "5:: Open".
    int cut = v.indexOf(QLatin1String(":: "));
    if (cut < 0)
        cut = v.indexOf(QLatin1String(": "));
    if (cut >= 0)
        v = v.left(cut);
    return v.trimmed();
}

BoundFilter TabCondition(const QString& caption, const QString& column)
{
    const QString value = TabValueOfCaption(caption);
    // Comparing only the first four letters lets "Hepsi" and "HEPSİ" both match, whichever capital
    // the last letter gets. Such a tab shows all rows.
    const QString upper = value.toUpper();
    if (upper.startsWith(QLatin1String("HEPS")) || upper.startsWith(QLatin1String("ALL")))
        return {};
    if (!Dialect::isPlainIdentifier(column))
        return {};
    // A date tab covers the whole day, so rows that carry a time are found as well.
    if (column.compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0) {
        const auto d = dateValue(value);
        if (!d)
            return {};
        return DateRangeCondition(column, d->at.date(), d->at.date());
    }
    const QString f = portable().id(column.toUpper());
    // The double colon marks a numeric value and is looked for in the caption, as it is already
    // cut from the value: "&2 15:: Open" binds the number 15, "&2 15: Open" the text "15".
    if (caption.contains(QLatin1String("::"))) {
        const auto n = numberValue(value, FieldKind::BigInt);
        if (!n)
            return {};
        return {QStringLiteral("%1 = ?").arg(f), {*n}};
    }
    return {QStringLiteral("%1 = ?").arg(f), {value}};
}

} // namespace morvian
