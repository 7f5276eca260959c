#pragma once
// How values go to and come from the SQLite engine's own handle: bound and
// read exactly as Qt's SQLite driver does, so that what is stored and read
// does not depend on the path a statement took.
#include <QMetaType>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace morvian {

// A null of any kind, as Qt's drivers take it (a null text, date, time...).
bool isNullValue(const QVariant& v);
// Binds parameter i (1-based); the engine's result code.
int bindSqlite(sqlite3_stmt* st, int i, const QVariant& v);
QVariant readSqlite(sqlite3_stmt* st, int c);
QMetaType::Type declaredSqliteType(const QString& declared);

} // namespace morvian
