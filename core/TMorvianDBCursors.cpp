// Cursors: a statement's rows read as they are wanted, on Qt's query or on
// the SQLite engine's handle; the drains that let them go when the
// connection is needed for something else.
#include "TMorvianDB.h"
#include "TMorvianDBCount.h"
#include "QueryValue.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlField>
#include <QSqlError>
#include <utility>

namespace morvian {

namespace {

// The rows of Qt's own query, for engines read through the driver.
class QueryCursor final : public SqlCursor {
public:
    explicit QueryCursor(std::unique_ptr<QSqlQuery> q) : m_q(std::move(q)), m_record(m_q->record()) {}
    bool next() override { return m_q->next(); }
    QVariant value(int column) const override { return queryValue(*m_q, column); }
    int columnCount() const override { return m_record.count(); }
    QString columnName(int column) const override { return m_record.fieldName(column); }
    QMetaType columnType(int column) const override { return m_record.field(column).metaType(); }
    QSqlError lastError() const override { return m_q->lastError(); }
    void finish() override { m_q->finish(); }

private:
    std::unique_ptr<QSqlQuery> m_q;
    QSqlRecord m_record;
};

} // namespace

std::unique_ptr<SqlCursor> TMorvianDB::openCursor(const QString& sql, const QVariantList& binds, SqlError& error)
{
    countStatement();
    error = {};
    if (!usable()) {
        error = m_lastError;
        return nullptr;
    }
    if (!m_inListener) {
        m_inListener = true;
        for (auto& l : m_listeners)
            if (l.second.willExecute)
                l.second.willExecute(*this, sql);
        m_inListener = false;
    }
    if (cursorsHoldConnection())
        drainCursors();
    if (m_engine == Engine::Sqlite) {
        SqlError e;
        if (auto c = openSqliteCursor(sql, binds, e))
            return c;
        if (e.isError()) {
            error = e;
            m_lastError = error;
            return nullptr;
        }
    }
    auto q = std::make_unique<QSqlQuery>(m_db);
    // Forward-only: on PostgreSQL the rows then stream (the first ones arrive
    // before the engine has read the last), instead of the whole result
    // being taken in before the first row can be shown.
    q->setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        // A prepared statement is run by PostgreSQL's EXECUTE, which gathers
        // every row on the server before sending the first one.
        ok = q->exec(sql);
    } else {
        ok = q->prepare(sql);
        if (ok) {
            for (int i = 0; i < binds.size(); ++i)
                q->bindValue(i, binds[i]);
            ok = q->exec();
        }
    }
    if (!ok) {
        const QSqlError e = q->lastError();
        error = {dialect().classify(e, extendedErrorCode()), e.nativeErrorCode(), e.text()};
        if (error.kind == SqlErrorClass::None)
            error.kind = SqlErrorClass::Other;
        m_lastError = error;
        if (error.kind == SqlErrorClass::LostConnection)
            connectionLost();
        return nullptr;
    }
    return std::make_unique<QueryCursor>(std::move(q));
}

int TMorvianDB::addCursorDrain(std::function<void()> drain)
{
    const int id = m_nextDrain++;
    m_drains.append({id, std::move(drain)});
    return id;
}

void TMorvianDB::removeCursorDrain(int id)
{
    for (int i = 0; i < m_drains.size(); ++i)
        if (m_drains[i].first == id) {
            m_drains.removeAt(i);
            return;
        }
}

void TMorvianDB::drainCursors()
{
    // Taken out first: a drain lets its cursor go and unregisters itself.
    while (!m_drains.isEmpty()) {
        const auto drains = std::exchange(m_drains, {});
        for (const auto& d : drains)
            d.second();
    }
}

} // namespace morvian
