#pragma once
// Branches (SUBELER) without windows: the connection strings kept on a
// branch row, the check that a branch is still named by accounting entries
// or invoices, a test of a connection and of a branch's network address,
// and the session's copy of the signed-in user's branch row.
#include "core/ConnectionString.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morvian {

class TMorvianDB;
class TFSDM;

// The columns of SUBELER that hold connection strings.
const QStringList& BranchConnectionColumns();
// The e-invoice and e-archive passwords of SUBELER.
const QStringList& BranchPasswordColumns();

// The form a connection string is stored in: the password inside it sealed.
// A text sealed as a whole (or a plain one from an older installation) is
// opened first. Empty stays empty.
QString SealConnectionString(const QString& text);
// A stored connection string, ready to connect (the password still sealed
// inside; TMorvianDB opens it when connecting).
ConnectionString OpenStoredConnectionString(const QString& stored);
// A secret read back later (e-invoice passwords): sealed unless it already is.
QString SealSecretValue(const QString& value);

// Whether accounting entries (QMUH_HESAPISL) or invoices (FATURA) name the
// branch. A table that does not exist in this database names nothing.
bool BranchInUse(TMorvianDB& db, int branchId);

// Connects to the database the string names and runs one statement; empty
// when that worked, else the reason. A SQLite file must exist already (the
// test never creates one).
QString TestConnectionString(const ConnectionString& cs);

// Opens a TCP connection to a branch's network address. The address may
// carry its port ("host:port"); port 80 otherwise.
bool CanReachBranch(const QString& address, int timeoutMs = 3000);

// The signed-in user's branch row as the session sees it.
struct SessionBranchRow {
    int id = 0;                 // 0: no branch
    QString code;
    QString name;
    ConnectionString hotel, personnel, accounting;
    QByteArray logo;
};
const SessionBranchRow& SessionBranch();
// Reads the user's branch row again (after the branch window saved) and
// drops the branch database connection so that its next use connects with
// the strings now on the row.
void ReloadSessionBranch(TFSDM& fsdm);

} // namespace morvian
