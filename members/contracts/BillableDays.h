#pragma once
// The days of a month a contract is billed for, and its accrual amounts:
// the rule the monthly accrual batch writes with set-based SQL, kept here as
// plain functions so that it can be read and tested as a table.
#include "core/Money.h"

#include <QDate>
#include <QList>

namespace morvian {

struct DaySpan {
    QDate from;   // first day
    QDate to;     // last day, included
};

// The days of [max(start, first of month), min(actual end, last of month)]
// that no freeze covers; 0 when the contract does not reach into the month.
int BillableDays(const DaySpan& contract, const QList<DaySpan>& freezes, int year, int month);

// One month's accrual of a contract.
struct MonthAccrual {
    int year = 0;
    int month = 0;
    int days = 0;
    Money amount;
};

// Every month of the contract from its start to its actual end: amount =
// total / (planned end - start + 1) x billable days, rounded to cents; the
// month holding the actual end gets the total minus all other months, so
// that the months sum exactly to the total.
QList<MonthAccrual> AccrualPlan(const QDate& start, const QDate& plannedEnd, const QDate& actualEnd,
                                const QList<DaySpan>& freezes, Money total);

} // namespace morvian
