#pragma once
#include <QList>
#include <QSqlDatabase>

struct sqlite3;

namespace morvian {
// Registers on an open SQLite connection the functions and collation that
// Turkish case rules need (TRUPPER, TRLOWER, collation TRNOCASE) and turns
// on extended result codes.
bool registerSqliteFunctions(QSqlDatabase& db);
// Lets go of the statements the functions keep on the connection; called
// before it closes (a connection with statements left cannot close).
void releaseSqliteFunctions(QSqlDatabase& db);
// Functions a domain folder adds to every SQLite connection (the spa's
// FN_HIZMETGOREVLI and the like, which report designs call); registered
// once at start, before connections open.
using SqliteFunctionRegistrar = bool (*)(sqlite3*);
QList<SqliteFunctionRegistrar>& sqliteFunctionRegistrars();
}
