#pragma once
// The search keys of the member cards: UYEKART.SOYADI_SEARCH (the surname)
// and UYEKART.ADISOYADI_SEARCH ("first last"), each trimmed and upper-cased
// by Turkish rules, kept by a trigger of the database on every insert and on
// every update of the names (or of the keys themselves, so a stale key
// cannot be written), and each with an index in code-point order.
//
// The trigger is the database's: PostgreSQL upper-cases with the ICU
// Turkish collation on the server, whoever writes the row. On SQLite the
// trigger calls TRUPPER, which only connections of this program register
// (SqliteFunctions): a row written by any other program (the sqlite3 shell,
// say) is refused with "no such function: TRUPPER" rather than stored with
// a missing or wrong key. Rows are written through the program, so the
// keys are always right.
#include <QString>

namespace morvian {

class TMorvianDB;

struct MemberSearchColumns {
    static QString surname() { return QStringLiteral("SOYADI_SEARCH"); }
    static QString fullName() { return QStringLiteral("ADISOYADI_SEARCH"); }
};

// Makes sure of the columns, the trigger, the keys of the rows written
// before the trigger and the two indexes. True when all are in place.
bool EnsureMemberSearchColumns(TMorvianDB& db);

} // namespace morvian
