#pragma once
#include <QSqlDatabase>

namespace morvian {
// Registers on an open SQLite connection the functions and collation that
// Turkish case rules need (TRUPPER, TRLOWER, collation TRNOCASE) and turns
// on extended result codes.
bool registerSqliteFunctions(QSqlDatabase& db);
}
