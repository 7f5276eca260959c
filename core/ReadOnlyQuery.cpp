#include "ReadOnlyQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <sqlite3.h>

namespace morvian {

ReadOnlyScope::ReadOnlyScope(TMorvianDB& db) : m_db(db)
{
    // Inside another scope (a detail query under a report's cursor) the
    // connection is held to reading already, and stays so after this one.
    if (db.engine() == Engine::Sqlite && SqliteReadGuard::guards(db)) {
        m_guard = std::make_unique<SqliteReadGuard>(db);
        m_nested = true;
        m_active = true;
        return;
    }
    const Dialect& d = db.dialect();
    if (d.readOnlyLastsOneTransaction()) {
        if (!db.beginTransaction()) {
            m_error = db.lastError();
            return;
        }
        m_transaction = true;
    }
    const SqlResult r = db.exec(d.readOnlyOnSql());
    if (!r.ok()) {
        m_error = r.error;
        if (m_transaction)
            db.rollback();
        m_transaction = false;
        return;
    }
    // query_only stops writes to the database files, not what reaches
    // past them (attaching a file, a pragma that sets, loading a library):
    // the authorizer refuses everything but reading while the scope lives.
    if (db.engine() == Engine::Sqlite)
        m_guard = std::make_unique<SqliteReadGuard>(db);
    m_active = true;
}

ReadOnlyScope::~ReadOnlyScope()
{
    if (!m_active)
        return;
    m_guard.reset();
    if (m_nested)
        return;
    if (m_transaction)
        m_db.rollback();
    else
        m_db.exec(m_db.dialect().readOnlyOffSql());
}

namespace {

// The connection's handle as it is now, null when it is closed.
sqlite3* openSqliteHandle(TMorvianDB& db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant h = db.qdb().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

sqlite3* sqliteHandleOf(TMorvianDB& db)
{
    if (!db.isOpen() && !db.open())
        return nullptr;
    const QVariant h = db.qdb().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

// What the authorizer of a connection is doing: naming the tables a
// statement reads, refusing all but reading, or both.
struct AuthorizerState {
    int guarding = 0;   // read guards alive on the connection
    QStringList* reads = nullptr;
};

QHash<sqlite3*, AuthorizerState>& authorizerStates()
{
    static QHash<sqlite3*, AuthorizerState> states;
    return states;
}

// Functions that reach files or libraries, whatever a build of SQLite
// (or an extension loaded by someone else) may offer.
bool isFileFunction(const char* name)
{
    static const QSet<QByteArray> refused = {"load_extension", "writefile", "readfile", "edit",
                                             "fts3_tokenizer", "zipfile", "sqlar_compress", "sqlar_uncompress",
                                             "lsmode", "shell_add_schema", "sqlite_dbpage"};
    return name && refused.contains(QByteArray(name).toLower());
}

int authorize(void* data, int action, const char* a1, const char* a2, const char*, const char* view)
{
    const AuthorizerState* state = authorizerStates().contains(static_cast<sqlite3*>(data))
        ? &authorizerStates()[static_cast<sqlite3*>(data)]
        : nullptr;
    if (!state)
        return SQLITE_OK;
    if (action == SQLITE_READ && a1 && state->reads) {
        const QString name = QString::fromUtf8(view ? view : a1).toUpper();
        if (!state->reads->contains(name))
            *state->reads << name;
    }
    if (state->guarding <= 0)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // a2 is the function's name (a1 is unused).
        return isFileFunction(a2) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_PRAGMA:
        // A pragma given a value (or an argument) may set something.
        return a2 ? SQLITE_DENY : SQLITE_OK;
    default:
        // Writes, schema changes, ATTACH, DETACH, transactions and
        // savepoints (a COMMIT would end the caller's transaction).
        return SQLITE_DENY;
    }
}

void installAuthorizer(sqlite3* h)
{
    const AuthorizerState& s = authorizerStates()[h];
    if (s.guarding > 0 || s.reads)
        sqlite3_set_authorizer(h, authorize, h);
    else {
        sqlite3_set_authorizer(h, nullptr, nullptr);
        authorizerStates().remove(h);
    }
}

void collectRelations(const QJsonValue& v, QStringList& tables)
{
    if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            collectRelations(item, tables);
        return;
    }
    if (!v.isObject())
        return;
    const QJsonObject o = v.toObject();
    const QString relation = o.value(QLatin1String("Relation Name")).toString().toUpper();
    if (!relation.isEmpty() && !tables.contains(relation))
        tables << relation;
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it->isArray() || it->isObject())
            collectRelations(*it, tables);
}

ListableTableCheck& listableCheck()
{
    static ListableTableCheck check;
    return check;
}

} // namespace

SqliteReadGuard::SqliteReadGuard(TMorvianDB& db) : m_db(db), m_handle(sqliteHandleOf(db))
{
    if (!m_handle)
        return;
    ++authorizerStates()[m_handle].guarding;
    installAuthorizer(m_handle);
}

SqliteReadGuard::~SqliteReadGuard()
{
    if (!m_handle || !authorizerStates().contains(m_handle))
        return;
    // A connection closed meanwhile took its handle (and authorizer) along.
    if (openSqliteHandle(m_db) != m_handle) {
        authorizerStates().remove(m_handle);
        return;
    }
    --authorizerStates()[m_handle].guarding;
    installAuthorizer(m_handle);
}

bool SqliteReadGuard::guards(TMorvianDB& db)
{
    sqlite3* h = openSqliteHandle(db);
    return h && authorizerStates().value(h).guarding > 0;
}

QStringList TablesReadBy(TMorvianDB& db, const QString& sql, SqlError& error)
{
    error = {};
    if (db.engine() == Engine::Sqlite) {
        sqlite3* h = sqliteHandleOf(db);
        if (!h) {
            error = db.lastError();
            if (!error.isError())
                error = {SqlErrorClass::Other, {}, QStringLiteral("no connection")};
            return {};
        }
        QStringList reads;
        authorizerStates()[h].reads = &reads;
        installAuthorizer(h);
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, &tail);
        authorizerStates()[h].reads = nullptr;
        installAuthorizer(h);
        if (rc != SQLITE_OK)
            error = {SqlErrorClass::Other, QString::number(rc), QString::fromUtf8(sqlite3_errmsg(h))};
        else if (tail && !QByteArray(tail).trimmed().isEmpty())
            error = {SqlErrorClass::Other, {}, QStringLiteral("Unable to execute multiple statements at a time")};
        else if (st && !sqlite3_stmt_readonly(st))
            error = {SqlErrorClass::Other, {}, QStringLiteral("Yalnız okuyan bir sorgu çalıştırılabilir")};
        if (st)
            sqlite3_finalize(st);
        return error.isError() ? QStringList() : reads;
    }
    // The plan names every relation the statement would read; planning
    // runs nothing.
    const SqlResult r = db.exec(QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql);
    if (!r.ok()) {
        error = r.error;
        return {};
    }
    QString json;
    for (const QVariantList& row : r.rows)
        json += row.value(0).toString();
    QStringList tables;
    collectRelations(QJsonDocument::fromJson(json.toUtf8()).array(), tables);
    return tables;
}

void setListableTableCheck(ListableTableCheck check) { listableCheck() = std::move(check); }

bool MayListTable(const QString& table) { return !listableCheck() || listableCheck()(table); }

namespace {

// Inside a read-only scope: on PostgreSQL a failed parse or plan then
// spoils only the scope's own savepoint or transaction, not the caller's.
QString refusalInScope(TMorvianDB& db, const QString& sql, bool checkRights = true)
{
    SqlError error;
    if (!db.isSingleStatement(sql, error))
        return error.message;
    const QStringList tables = TablesReadBy(db, sql, error);
    if (error.isError())
        return error.message;
    for (const QString& table : tables)
        if (checkRights && !MayListTable(table))
            return QStringLiteral("Bu tabloyu listeleme yetkiniz yok : ") + table;
    return QString();
}

} // namespace

QString RefusalForTablesOf(TMorvianDB& db, const QString& sql, bool checkRights)
{
    ReadOnlyScope scope(db);
    if (!scope.active())
        return scope.error().message;
    return refusalInScope(db, sql, checkRights);
}

SqlResult ExecReadOnlySelect(TMorvianDB& db, const QString& sql, const QVariantList& binds)
{
    SqlResult r;
    ReadOnlyScope scope(db);
    if (!scope.active()) {
        r.error = scope.error();
        return r;
    }
    const QString refusal = refusalInScope(db, sql);
    if (!refusal.isEmpty()) {
        r.error = {SqlErrorClass::Other, {}, refusal};
        return r;
    }
    return db.exec(sql, binds);
}

} // namespace morvian
