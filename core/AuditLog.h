#pragma once
// The one writer of audit rows (table LOG). The dataset's change log, the
// audit service WriteLog and the slow-statement log of the data module
// each fill the columns they know; this writer dates the row by the clock,
// cuts each text to its column, keeps secrets out of the texts and writes
// it with the dialect's quoting, the same on both engines.
#include "SqlError.h"

#include <QString>

namespace morvian {

class TMorvianDB;

struct AuditRow {
    QString user;       // USER
    QString operation;  // ISLEM
    QString table;      // TABLE
    QString recordNo;   // KAYITNO
    QString change;     // DEGISIKLIK
    QString contents;   // ICERIK1 (null when empty)
};

// Writes the row on the connection. Inside a transaction it runs under a
// savepoint, so a failed audit row leaves the caller's work alone. Returns
// the failure, if any; showing it is the caller's business.
SqlError WriteAuditRow(TMorvianDB& db, const AuditRow& row);

} // namespace morvian
