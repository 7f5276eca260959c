/*
 * Compiles one SQLite statement from a text and hands it back inside its owner, or the reason
 * there is none. An engine error is told by `code`, the other refusals by `outcome`.
 */
#include "SqliteStatement.h"

#include <QStringView>
#include <sqlite3.h>

namespace morvian {

void SqliteStmt::reset(sqlite3_stmt* st)
{
    // Given the handle it already holds, it must not finalize it, or the owner would keep a dead
    // one.
    if (m_st && m_st != st)
        sqlite3_finalize(m_st);
    m_st = st;
}

QString SqlitePrepared::refusal() const
{
    switch (outcome) {
    case Several: return QStringLiteral("Unable to execute multiple statements at a time");
    case Empty: return QStringLiteral("No query");
    default: return QString();
    }
}

SqlitePrepared prepareOneSqliteStatement(sqlite3* h, const QString& sql, bool persistent)
{
    SqlitePrepared p;
    if (!h) {
        p.code = SQLITE_MISUSE;
        return p;
    }
    sqlite3_stmt* st = nullptr;
    const void* tail = nullptr;
    p.code = sqlite3_prepare16_v3(h, sql.utf16(), int(sql.size() * sizeof(QChar)),
                                  persistent ? SQLITE_PREPARE_PERSISTENT : 0, &st, &tail);
    // Owned before any test, so each return below finalizes it.
    p.statement.reset(st);
    if (p.code != SQLITE_OK) {
        p.statement.reset();
        return p;
    }
    // SQLITE_OK without a handle means there was nothing to compile.
    if (!p.statement) {
        p.outcome = SqlitePrepared::Empty;
        return p;
    }
    const QChar* end = sql.constData() + sql.size();
    // "SELECT 1; " leaves only a blank and passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and is
    // refused.
    if (tail && !QStringView(static_cast<const QChar*>(tail), end).trimmed().isEmpty()) {
        p.statement.reset();
        p.outcome = SqlitePrepared::Several;
        return p;
    }
    p.outcome = SqlitePrepared::Prepared;
    return p;
}

QString sqliteMessage(sqlite3* h)
{
    return h ? QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(h))) : QStringLiteral("no connection");
}

} // namespace morvian
