#pragma once
// The rules of the main window's lists, as plain functions over a database
// and a date: the open-visit list with the members' balances (those of
// MemberBalances), how a balance is written and its caption, which colour a row gets, the
// important-days list, and the rows an empty database starts with.
#include "members/account/MemberBalances.h"
#include "core/BoundFilter.h"
#include "core/ListFilter.h"
#include "core/Money.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>

namespace morvian {

class TMorvianDB;
class Dialect;

// The open visits (CIKISSAAT null), newest first, with the member's card
// fields and balances (MemberBalanceColumns: TOPLAMBORCU, EXTRABORCU and
// BAKIYE); rowFilter (over those columns) narrows them.
BoundFilter VisitListQuery(const QDate& today, const BoundFilter& rowFilter = {});

// What a clerk types under a column of the visit list, as a condition: an
// optional leading comparison ("=", "<>", "<", "<=", ">", ">="), then the
// value as written; a range "a..b" for numbers, dates and times; a partial
// date stands for its days: "dd.MM" a day of this year, "MM.yyyy" a month,
// "yyyy" a year. Values stay as typed for the filter builder, which reads
// them by the column's kind. Empty text gives no condition.
std::optional<FilterCondition> TypedVisitCondition(const FilterFieldInfo& column, const QString& typed,
                                                   const QDate& today);

enum class VisitColour { None, Debt, Wedding, Birthday, MembershipEnd };
// First rule that holds wins: a balance, a wedding day, a birthday (day and
// month as written, so 29 February is only met in leap years).
VisitColour VisitRowColour(const QVariant& balance, const QVariant& weddingDate, const QVariant& birthDate,
                           const QDate& today);
// Important days: wedding, birthday, membership ending today.
VisitColour ImportantDayColour(const QVariant& weddingDate, const QVariant& birthDate, const QVariant& endDate,
                               const QDate& today);

enum class ImportantDays { All, MembershipEnded, MembershipEnding, Birthdays, WeddingDays };
QStringList ImportantDaysCaptions();   // in the order of the enum, from MembershipEnded
// The members of a line. Without the contracts view the list is read
// without its dates, and `missingView` says so.
BoundFilter ImportantDaysQuery(TMorvianDB& db, ImportantDays line, const QDateTime& now, bool* missingView);

// KRGUN and ISLEMTIP rows of an empty database; tables that have rows are
// left alone. Returns the rows written.
int SeedStartTables(TMorvianDB& db);

} // namespace morvian
