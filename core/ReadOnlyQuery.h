#pragma once
// Statements that come from data rather than from the program (a saved tab
// query, the table list's SELECT) run held to reading by the engine itself,
// and only over tables the signed-in user may list. No look at the text
// decides what a statement may do: the engine refuses any write, and the
// engine names the tables it reads.
#include "TMorvianDB.h"

#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3;

namespace morvian {

// While it lives, SQLite's authorizer on the connection lets statements
// only read: no write, no schema change, no ATTACH or DETACH, no
// transaction or savepoint, no pragma given a value, no function that
// reaches files or loads a library. Statements are refused when they are
// prepared. Nothing on PostgreSQL, whose read-only transaction does this.
class SqliteReadGuard {
public:
    explicit SqliteReadGuard(TMorvianDB& db);
    ~SqliteReadGuard();
    // Whether a guard holds the connection now.
    static bool guards(TMorvianDB& db);
    SqliteReadGuard(const SqliteReadGuard&) = delete;
    SqliteReadGuard& operator=(const SqliteReadGuard&) = delete;

private:
    TMorvianDB& m_db;
    sqlite3* m_handle = nullptr;
};

// Holds the connection to reading while it lives: PRAGMA query_only and
// the read guard above on SQLite, a read-only transaction (or savepoint) on
// PostgreSQL that is rolled back at the end. Every statement that comes
// from data (report designs and their detail queries, the list layouts'
// embedded SQL, saved tab queries, query reports) runs inside one.
class ReadOnlyScope {
public:
    explicit ReadOnlyScope(TMorvianDB& db);
    ~ReadOnlyScope();
    bool active() const { return m_active; }
    const SqlError& error() const { return m_error; }
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

private:
    TMorvianDB& m_db;
    bool m_active = false;
    bool m_transaction = false;
    bool m_nested = false;
    SqlError m_error;
    std::unique_ptr<SqliteReadGuard> m_guard;
};

// The tables a statement reads, as the engine resolves it without running
// it (a view read on SQLite is named as the view). Upper case, no repeats.
QStringList TablesReadBy(TMorvianDB& db, const QString& sql, SqlError& error);

// Whether the signed-in user may list a table; installed by the rights
// layer. Without one every table may be listed.
using ListableTableCheck = std::function<bool(const QString& table)>;
void setListableTableCheck(ListableTableCheck check);
bool MayListTable(const QString& table);

// Empty when the statement is one query that only reads, over tables the
// user may list; else the refusal to show (the first table that may not be
// listed, or why the engine could not say: a statement that is no query,
// such as COMMIT or SAVEPOINT, is refused too). Without checkRights every
// table may be read (commands, which run as the data folder's owner).
QString RefusalForTablesOf(TMorvianDB& db, const QString& sql, bool checkRights = true);

// Runs a SELECT that came from data: its tables checked, held to reading.
SqlResult ExecReadOnlySelect(TMorvianDB& db, const QString& sql, const QVariantList& binds = {});

} // namespace morvian
