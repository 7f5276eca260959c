#pragma once
// Statements that come from data rather than from the program (a saved tab
// query, the table list's SELECT) run held to reading by the engine itself,
// and only over tables the signed-in user may list. No look at the text
// decides what a statement may do: the engine refuses any write, and the
// engine names the tables it reads.
#include "TMorvianDB.h"

#include <QStringList>
#include <functional>

namespace morvian {

// Holds the connection to reading while it lives: PRAGMA query_only on
// SQLite, a read-only transaction (or savepoint) on PostgreSQL that is
// rolled back at the end.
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
    SqlError m_error;
};

// The tables a statement reads, as the engine resolves it without running
// it (a view read on SQLite is named as the view). Upper case, no repeats.
QStringList TablesReadBy(TMorvianDB& db, const QString& sql, SqlError& error);

// Whether the signed-in user may list a table; installed by the rights
// layer. Without one every table may be listed.
using ListableTableCheck = std::function<bool(const QString& table)>;
void setListableTableCheck(ListableTableCheck check);
bool MayListTable(const QString& table);

// Empty when the statement reads only tables the user may list; else the
// refusal to show (the first table that may not be listed, or why the
// engine could not say).
QString RefusalForTablesOf(TMorvianDB& db, const QString& sql);

// Runs a SELECT that came from data: its tables checked, held to reading.
SqlResult ExecReadOnlySelect(TMorvianDB& db, const QString& sql, const QVariantList& binds = {});

} // namespace morvian
