#include "TMorvianDB.h"
#include "DataFolder.h"
#include "SqliteFunctions.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QTimeZone>
#include <sqlite3.h>

namespace morvian {

static QString uniqueQtName(const QString& name)
{
    static QAtomicInt counter;
    return QStringLiteral("morvian_%1_%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}

TMorvianDB::TMorvianDB(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_qtName(uniqueQtName(name))
{
}

TMorvianDB::~TMorvianDB()
{
    close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_qtName))
        QSqlDatabase::removeDatabase(m_qtName);
}

void TMorvianDB::setConnectionString(const ConnectionString& cs)
{
    if (cs.toString() == m_cs.toString())
        return;
    close();
    m_cs = cs;
    m_engine = cs.isPostgres() ? Engine::Postgres : Engine::Sqlite;
    if (m_side)
        m_side->setConnectionString(cs);
}

Engine TMorvianDB::engine() const { return m_engine; }

QString TMorvianDB::databaseName() const
{
    if (m_cs.isPostgres()) {
        const QString schema = m_cs.value(QStringLiteral("schema"));
        return m_cs.value(QStringLiteral("dbname")) + (schema.isEmpty() ? QString() : QLatin1Char('.') + schema);
    }
    return m_cs.value(QStringLiteral("file"));
}

bool TMorvianDB::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

bool TMorvianDB::open()
{
    if (isOpen())
        return true;
    if (beforeConnect)
        beforeConnect(*this);
    m_lastError = {};
    if (m_cs.isEmpty() || (!m_cs.isSqlite() && !m_cs.isPostgres())) {
        m_lastError = {SqlErrorClass::LostConnection, {}, QStringLiteral("Bağlantı bilgisi eksik (%1)").arg(m_name)};
        return false;
    }
    if (QSqlDatabase::contains(m_qtName)) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_qtName);
    }
    if (m_cs.isSqlite()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_qtName);
        QString file = m_cs.value(QStringLiteral("file"));
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!file.startsWith(QLatin1Char('/')) && file != QLatin1String(":memory:"))
            file = DataFolder::path(file);
        m_db.setDatabaseName(file);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_qtName);
        m_db.setHostName(m_cs.value(QStringLiteral("host")));
        const QString port = m_cs.value(QStringLiteral("port"));
        if (!port.isEmpty())
            m_db.setPort(port.toInt());
        m_db.setDatabaseName(m_cs.value(QStringLiteral("dbname")));
        m_db.setUserName(m_cs.value(QStringLiteral("user")));
        m_db.setPassword(m_cs.password());
        m_db.setConnectOptions(QStringLiteral("connect_timeout=45"));
    }
    if (!m_db.open()) {
        const QSqlError e = m_db.lastError();
        m_lastError = {SqlErrorClass::LostConnection, e.nativeErrorCode(), e.text()};
        return false;
    }
    if (m_cs.isSqlite()) {
        registerSqliteFunctions(m_db);
        run(QStringLiteral("PRAGMA foreign_keys = ON"), {}, false);
        run(QStringLiteral("PRAGMA journal_mode = WAL"), {}, false);
    } else {
        const QString schema = m_cs.value(QStringLiteral("schema"));
        if (!schema.isEmpty()) {
            if (!Dialect::isPlainIdentifier(schema)) {
                m_lastError = {SqlErrorClass::Other, {}, QStringLiteral("Geçersiz şema adı: %1").arg(schema)};
                close();
                return false;
            }
            run(QStringLiteral("SET search_path TO %1").arg(schema.toLower()), {}, false);
        }
        const QString tz = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        if (!tz.isEmpty())
            run(QStringLiteral("SET TIME ZONE ") + Dialect::quote(tz), {}, false);
    }
    m_timeout = -1;
    if (afterConnect)
        afterConnect(*this);
    return true;
}

void TMorvianDB::clearStatements()
{
    for (auto& q : m_statements)
        q->finish();
    m_statements.clear();
    m_columns.clear();
}

void TMorvianDB::close()
{
    clearStatements();
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    m_depth = 0;
    if (m_side)
        m_side->close();
}

int TMorvianDB::extendedErrorCode()
{
    if (!m_cs.isSqlite() || !isOpen())
        return 0;
    const QVariant v = m_db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return 0;
    auto* h = *static_cast<sqlite3* const*>(v.data());
    return h ? sqlite3_extended_errcode(h) : 0;
}

static bool isDdl(const QString& sql)
{
    const QStringView head = QStringView(sql).trimmed();
    return head.startsWith(u"CREATE", Qt::CaseInsensitive) || head.startsWith(u"ALTER", Qt::CaseInsensitive)
        || head.startsWith(u"DROP", Qt::CaseInsensitive);
}

SqlResult TMorvianDB::exec(const QString& sql, const QVariantList& binds) { return run(sql, binds, true); }

SqlResult TMorvianDB::run(const QString& sql, const QVariantList& binds, bool notify)
{
    SqlResult r;
    if (!isOpen() && !open()) {
        r.error = m_lastError;
        return r;
    }
    notify = notify && !m_inListener;
    if (notify) {
        m_inListener = true;
        for (auto& l : m_listeners)
            if (l.second.willExecute)
                l.second.willExecute(*this, sql);
        m_inListener = false;
    }
    QElapsedTimer timer;
    timer.start();

    if (isDdl(sql))
        clearStatements();
    std::shared_ptr<QSqlQuery> q;
    bool ok;
    if (binds.isEmpty()) {
        q = std::make_shared<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        ok = q->exec(sql);
    } else {
        q = m_statements.value(sql);
        if (!q) {
            q = std::make_shared<QSqlQuery>(m_db);
            q->setForwardOnly(true);
            if (!q->prepare(sql)) {
                const QSqlError e = q->lastError();
                r.error = {dialect().classify(e, extendedErrorCode()), e.nativeErrorCode(), e.text()};
                q.reset();
            } else if (m_statements.size() < 200) {
                m_statements.insert(sql, q);
            }
        }
        ok = false;
        if (q) {
            for (int i = 0; i < binds.size(); ++i)
                q->bindValue(i, binds[i]);
            ok = q->exec();
        }
    }
    if (q && ok) {
        if (q->isSelect()) {
            // A cached statement keeps its upper-cased column names.
            QStringList* cached = binds.isEmpty() ? nullptr : &m_columns[sql];
            if (cached && !cached->isEmpty()) {
                r.columns = *cached;
            } else {
                const QSqlRecord rec = q->record();
                for (int i = 0; i < rec.count(); ++i)
                    r.columns << rec.fieldName(i).toUpper();
                if (cached)
                    *cached = r.columns;
            }
            const int n = int(r.columns.size());
            while (q->next()) {
                QVariantList row;
                row.reserve(n);
                for (int i = 0; i < n; ++i)
                    row << q->value(i);
                r.rows << row;
            }
        }
        r.rowsAffected = q->numRowsAffected();
        if (q->lastError().type() != QSqlError::NoError) {
            const QSqlError e = q->lastError();
            r.error = {dialect().classify(e, extendedErrorCode()), e.nativeErrorCode(), e.text()};
        }
    } else if (q) {
        const QSqlError e = q->lastError();
        r.error = {dialect().classify(e, extendedErrorCode()), e.nativeErrorCode(), e.text()};
        if (r.error.kind == SqlErrorClass::None)
            r.error.kind = SqlErrorClass::Other;
    }
    if (q)
        q->finish();
    m_lastError = r.error;

    if (r.error.kind == SqlErrorClass::LostConnection) {
        // The next statement reconnects.
        close();
    }
    if (notify) {
        const qint64 ms = timer.elapsed();
        m_inListener = true;
        for (auto& l : m_listeners)
            if (l.second.executed)
                l.second.executed(*this, sql, ms, r.error);
        m_inListener = false;
    }
    return r;
}

std::unique_ptr<QSqlQuery> TMorvianDB::openCursor(const QString& sql, const QVariantList& binds, SqlError& error)
{
    error = {};
    if (!isOpen() && !open()) {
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
    auto q = std::make_unique<QSqlQuery>(m_db);
    // On PostgreSQL a forward-only query streams its rows one by one, and any
    // other statement on the connection throws the rest away; the whole
    // result is taken in at once instead (rows still become values in chunks).
    q->setForwardOnly(engine() != Engine::Postgres);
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
            close();
        return nullptr;
    }
    return q;
}

void TMorvianDB::setStatementTimeout(int seconds)
{
    if (seconds == m_timeout || !isOpen())
        return;
    const QString sql = dialect().statementTimeoutSql(seconds);
    if (!sql.isEmpty())
        run(sql, {}, false);
    m_timeout = seconds;
}

void TMorvianDB::notifyTransaction(bool begun, bool committed, const SqlError& e)
{
    if (m_inListener)
        return;
    m_inListener = true;
    for (auto& l : m_listeners) {
        if (begun && l.second.transactionBegun)
            l.second.transactionBegun(*this);
        if (!begun && l.second.transactionEnded)
            l.second.transactionEnded(*this, committed, e);
    }
    m_inListener = false;
}

bool TMorvianDB::beginTransaction()
{
    if (m_depth == 0) {
        const SqlResult r = run(dialect().beginWriteSql(), {}, false);
        if (!r.ok())
            return false;
        m_depth = 1;
        notifyTransaction(true, false, {});
        return true;
    }
    const SqlResult r = run(QStringLiteral("SAVEPOINT SP%1").arg(m_depth), {}, false);
    if (!r.ok())
        return false;
    ++m_depth;
    return true;
}

bool TMorvianDB::commit()
{
    if (m_depth <= 0)
        return false;
    if (m_depth == 1) {
        clearStatements();
        const SqlResult r = run(QStringLiteral("COMMIT"), {}, false);
        if (!r.ok()) {
            run(QStringLiteral("ROLLBACK"), {}, false);
            m_depth = 0;
            notifyTransaction(false, false, r.error);
            return false;
        }
        m_depth = 0;
        notifyTransaction(false, true, {});
        return true;
    }
    --m_depth;
    return run(QStringLiteral("RELEASE SAVEPOINT SP%1").arg(m_depth), {}, false).ok();
}

bool TMorvianDB::rollback()
{
    if (m_depth <= 0)
        return false;
    if (m_depth == 1) {
        clearStatements();
        const SqlResult r = run(QStringLiteral("ROLLBACK"), {}, false);
        m_depth = 0;
        notifyTransaction(false, false, m_lastError);
        return r.ok();
    }
    --m_depth;
    run(QStringLiteral("ROLLBACK TO SAVEPOINT SP%1").arg(m_depth), {}, false);
    return run(QStringLiteral("RELEASE SAVEPOINT SP%1").arg(m_depth), {}, false).ok();
}

int TMorvianDB::StartTrans()
{
    if (m_depth == 0)
        beginTransaction();
    return 0;
}

bool TMorvianDB::tableExists(const QString& name)
{
    const SqlResult r = run(dialect().tableExistsSql(), {name.toUpper()}, false);
    return r.ok() && !r.isEmpty();
}

bool TMorvianDB::viewExists(const QString& name)
{
    const SqlResult r = run(dialect().viewExistsSql(), {name.toUpper()}, false);
    return r.ok() && !r.isEmpty();
}

int TMorvianDB::addListener(Listener l)
{
    const int id = m_nextListener++;
    m_listeners.append({id, std::move(l)});
    return id;
}

void TMorvianDB::removeListener(int id)
{
    for (int i = 0; i < m_listeners.size(); ++i)
        if (m_listeners[i].first == id) {
            m_listeners.removeAt(i);
            return;
        }
}

TMorvianDB& TMorvianDB::sideConnection()
{
    if (!m_side) {
        m_side = std::make_unique<TMorvianDB>(m_name + QStringLiteral("_side"));
        m_side->setConnectionString(m_cs);
    }
    return *m_side;
}

} // namespace morvian
