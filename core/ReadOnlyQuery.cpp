#include "ReadOnlyQuery.h"
#include "SqliteStatement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <sqlite3.h>

namespace morvian {

ReadOnlyScope::ReadOnlyScope(TMorvianDB& db) : m_db(db)
{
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
    m_active = true;
}

ReadOnlyScope::~ReadOnlyScope()
{
    if (!m_active)
        return;
    if (m_transaction)
        m_db.rollback();
    else
        m_db.exec(m_db.dialect().readOnlyOffSql());
}

namespace {

struct SqliteReads {
    QStringList tables;
};

// Each column read names its table, or the view it was read through.
int collectReads(void* data, int action, const char* table, const char*, const char*, const char* view)
{
    if (action == SQLITE_READ && table) {
        auto* reads = static_cast<SqliteReads*>(data);
        const QString name = QString::fromUtf8(view ? view : table).toUpper();
        if (!reads->tables.contains(name))
            reads->tables << name;
    }
    return SQLITE_OK;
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
        SqliteReads reads;
        sqlite3_set_authorizer(h, collectReads, &reads);
        const SqlitePrepared p = prepareOneSqliteStatement(h, sql);
        sqlite3_set_authorizer(h, nullptr, nullptr);
        if (p.outcome == SqlitePrepared::Failed)
            error = {SqlErrorClass::Other, QString::number(p.code), sqliteMessage(h)};
        else if (p.outcome == SqlitePrepared::Several)
            error = {SqlErrorClass::Other, {}, p.refusal()};
        return error.isError() ? QStringList() : reads.tables;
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
QString refusalInScope(TMorvianDB& db, const QString& sql)
{
    SqlError error;
    if (!db.isSingleStatement(sql, error))
        return error.message;
    const QStringList tables = TablesReadBy(db, sql, error);
    if (error.isError())
        return error.message;
    for (const QString& table : tables)
        if (!MayListTable(table))
            return QStringLiteral("Bu tabloyu listeleme yetkiniz yok : ") + table;
    return QString();
}

} // namespace

QString RefusalForTablesOf(TMorvianDB& db, const QString& sql)
{
    ReadOnlyScope scope(db);
    if (!scope.active())
        return scope.error().message;
    return refusalInScope(db, sql);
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
