#pragma once
// What the user does on a list — the grid's filter row and filter box, its
// sort order, the date bar and the group tabs — turned into SQL for the list
// dataset. Rows are never filtered or sorted in memory. Every value arrives
// bound; names reach the text only after a check.
#include "BoundFilter.h"
#include "Dialect.h"
#include "schema/TableDecl.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace morvian {

enum class FilterOperator { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like, NotLike, Between, NotBetween };

struct FilterCondition {
    QString field;
    FilterOperator op = FilterOperator::Equal;
    QVariant value;
    QVariant value2;  // second value of a range
};

struct FilterGroup {
    bool orJoin = false;   // items joined by OR instead of AND
    bool negated = false;  // "NOT AND" / "NOT OR"
    struct Item;           // a condition or a nested group
    QList<Item> items;

    FilterGroup& add(const FilterCondition& condition);
    FilterGroup& add(const QString& field, FilterOperator op, const QVariant& value, const QVariant& value2 = {});
    FilterGroup& addGroup(const FilterGroup& group);
    bool isEmpty() const { return items.isEmpty(); }
};

struct FilterGroup::Item {
    bool isGroup = false;
    FilterCondition condition;
    FilterGroup group;
};

inline FilterGroup& FilterGroup::add(const FilterCondition& condition)
{
    Item i;
    i.condition = condition;
    items.append(i);
    return *this;
}
inline FilterGroup& FilterGroup::add(const QString& field, FilterOperator op, const QVariant& value,
                                     const QVariant& value2)
{
    return add(FilterCondition{field, op, value, value2});
}
inline FilterGroup& FilterGroup::addGroup(const FilterGroup& group)
{
    Item i;
    i.isGroup = true;
    i.group = group;
    items.append(i);
    return *this;
}

// What the builder knows about a column of the list.
struct FilterFieldInfo {
    QString field;                      // column name (checked: plain identifier)
    schema::FieldKind kind = schema::FieldKind::Text;
    bool flag = false;                  // a yes/no column (0/1)
    QString displayFormat;              // "HH:MM": compare the time of day
    // A lookup column filters through its lookup table.
    QString keyFields, lookupTable, lookupKeyFields, lookupResultField;
};

struct GridFilterContext {
    const Dialect* dialect = nullptr;
    // Unknown field -> nullopt: its conditions are left out.
    std::function<std::optional<FilterFieldInfo>(const QString& field)> fieldInfo;
    // "Rezervasyon"/"Misafir adi filtresinde otomatik iceren aramasi kullan":
    // guest names and voucher numbers are searched anywhere in the text.
    bool containsSearch = true;
};

// The grid's condition tree as one condition; an empty tree gives an empty
// filter.
BoundFilter BuildGridFilter(const FilterGroup& root, const GridFilterContext& ctx);

struct SortColumn {
    QString field;
    bool descending = false;
    bool isData = true;  // calculated and lookup columns are not sorted by
};
// "A,B DESC"; columns that are not data or not plain names are skipped; empty
// when nothing is left (the caller then keeps the previous order).
QString BuildSortText(const QList<SortColumn>& columns);

enum class DatePeriod { Today, ThisWeek, ThisMonth, LastMonth, ThisYear };
QStringList DatePeriodCaptions();  // "Bugün", "Bu Hafta", "Bu Ay", "Geçen Ay", "Bu Yıl"
std::optional<DatePeriod> DatePeriodFromCaption(const QString& caption);
// First and last day, inclusive; weeks start on Monday.
QPair<QDate, QDate> PeriodRange(DatePeriod p, const QDate& today);
// The design row's default period: 1 today, 2 this month, 3 this year,
// 4 today to the end of the month; any other code leaves the dates empty.
std::optional<QPair<QDate, QDate>> DefaultPeriodRange(int tag, const QDate& today);
// A first date after the last one moves the last one with it.
QDate LastDateAfterFirstChanged(const QDate& first, const QDate& last);
// The date bar's condition, half-open so that a date-time column keeps the
// whole last day: "(F >= ? AND F < ?)" with the first day and the day after
// the last. An unusable name or date gives an empty filter.
BoundFilter DateRangeCondition(const QString& field, const QDate& first, const QDate& last);

// Group tabs. The caption "&3 ABC: description" stands for the value "ABC".
QString TabValueOfCaption(const QString& caption);
// "&0 HEPSI"/"ALL..." -> empty filter; the column "TARIH" -> that day; a
// caption with "::" -> a number; otherwise text equality.
BoundFilter TabCondition(const QString& caption, const QString& column);

} // namespace morvian
