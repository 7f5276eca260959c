#pragma once
// SQLite statement handles with one owner each: a handle is finalized when
// its owner goes, on every path out, so no early return can leak one.
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace morvian {

class SqliteStmt {
public:
    SqliteStmt() = default;
    explicit SqliteStmt(sqlite3_stmt* st) : m_st(st) {}
    ~SqliteStmt() { reset(); }
    SqliteStmt(SqliteStmt&& other) noexcept : m_st(other.release()) {}
    SqliteStmt& operator=(SqliteStmt&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    SqliteStmt(const SqliteStmt&) = delete;
    SqliteStmt& operator=(const SqliteStmt&) = delete;

    sqlite3_stmt* get() const { return m_st; }
    explicit operator bool() const { return m_st != nullptr; }
    // Finalizes the handle held (if any) and takes the one given.
    void reset(sqlite3_stmt* st = nullptr);
    // Gives the handle up without finalizing it.
    sqlite3_stmt* release()
    {
        sqlite3_stmt* st = m_st;
        m_st = nullptr;
        return st;
    }

private:
    sqlite3_stmt* m_st = nullptr;
};

// The outcome of preparing a text that must hold exactly one statement.
struct SqlitePrepared {
    enum Outcome {
        Prepared,  // `statement` holds it
        Failed,    // the engine refused: `code`, and its message on the handle
        Several,   // more than one statement
        Empty      // nothing but blanks or comments
    };
    Outcome outcome = Failed;
    int code = 0;
    SqliteStmt statement;

    bool ok() const { return outcome == Prepared; }
    // The text the other outcomes are reported with, as Qt's driver words
    // them ("Unable to execute multiple statements at a time", "No query").
    QString refusal() const;
};

// Prepares the one statement of `sql`. `persistent` tells the engine the
// statement is kept for many runs (SQLITE_PREPARE_PERSISTENT).
SqlitePrepared prepareOneSqliteStatement(sqlite3* h, const QString& sql, bool persistent = false);
// The engine's last message on the handle.
QString sqliteMessage(sqlite3* h);

} // namespace morvian
