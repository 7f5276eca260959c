#pragma once
// A consistent copy of a SQLite database while desks go on working in it:
// the engine's online backup, page by page, into a new file.
#include <QString>
#include <functional>

namespace morvian {

class TMorvianDB;

struct BackupResult {
    QString file;       // the copy written
    int pages = 0;
    QString error;      // set when no copy was left
    bool ok() const { return error.isEmpty(); }
};

// Copies the connection's database into `outFile` (which must not exist).
// Writers on other connections may go on: a step that finds the database
// busy waits and tries again; the copy is whole as of its last step.
// `progress` hears the pages copied so far.
BackupResult BackupSqliteDatabase(TMorvianDB& db, const QString& outFile,
                                  const std::function<void(int done, int total)>& progress = {});

} // namespace morvian
