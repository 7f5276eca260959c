#pragma once
// The few date expressions and work-table statements the contract batches,
// views and trigger need and that the engines write differently, under the
// names the contract code uses; the texts are the dialect's. Everything else
// in their SQL is the portable subset.
#include "core/TMorvianDB.h"

#include <QString>

namespace morvian::contracts {

bool onPostgres(const TMorvianDB& db);
// The day of a date column as a whole number of days (since 2000-01-01), so
// that spans are plain integer arithmetic on both engines.
QString dayNumber(const TMorvianDB& db, const QString& expr);
// The date column moved on by a whole number of days.
QString plusDays(const TMorvianDB& db, const QString& dateExpr, const QString& daysExpr);
// Year x 12 + month - 1 of a date column: months apart by subtraction.
QString monthIndex(const TMorvianDB& db, const QString& expr);
// The day of the month of a date column.
QString dayOfMonth(const TMorvianDB& db, const QString& expr);
// A bound date where the engine cannot tell its type from the place
// (a select list feeding an insert).
QString dateParam(const TMorvianDB& db);
// A temporary work table of the running transaction: the statements that
// make it (dropping a leftover first) and the one that ends it (none on
// PostgreSQL, where it goes with the transaction).
QStringList createWorkTable(const TMorvianDB& db, const QString& name, const QString& columns);
QStringList dropWorkTable(const TMorvianDB& db, const QString& name);
// Settings of a transaction that sends a few statements over many rows:
// PostgreSQL leaves out compiling them to machine code, which the planner's
// estimate for correlated look-ups triggers and which costs more than a
// whole batch saves.
QStringList bulkTransactionSettings(const TMorvianDB& db);
// Statistics for a filled work table (PostgreSQL never analyses a temporary
// table on its own; SQLite plans its joins without them).
QStringList analyzeWorkTable(const TMorvianDB& db, const QString& name);
// "Today" as the engine sees it in the desk's time zone (views only: they
// cannot take the program's clock as a value).
QString todayExpr(const TMorvianDB& db);
// The same day number computed in C++ for values bound into the SQL.
int dayNumberOf(const QDate& d);

} // namespace morvian::contracts
