#include "TMorvianDB.h"
#include "QueryValue.h"

#include <atomic>
#include "DataFolder.h"
#include "SqliteFunctions.h"
#include "SqliteStatement.h"
#include "SqliteValues.h"
#include "TMorvianDBCount.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimeZone>
#include <QUuid>
#include <QDateTime>
#include <QFileInfo>
#include <utility>
#include <libpq-fe.h>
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
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000");
        // A file its owner made read-only is opened so, whoever runs the
        // program; the check below then refuses it with the engine's reason.
        const QFileInfo info(file);
        if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        m_db.setConnectOptions(options);
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_qtName);
        m_db.setHostName(m_cs.value(QStringLiteral("host")));
        const QString port = m_cs.value(QStringLiteral("port"));
        if (!port.isEmpty())
            m_db.setPort(port.toInt());
        m_db.setDatabaseName(m_cs.value(QStringLiteral("dbname")));
        m_db.setUserName(m_cs.value(QStringLiteral("user")));
        m_db.setPassword(m_cs.password());
        // A connection string may ask for a shorter wait (the hotel's
        // database: a desk must hear soon that it cannot be reached). The
        // server's notices ("already exists, skipping") are not the desk's
        // business: libpq would print them on standard error of every job
        // and command. Warnings and errors still come through.
        const int wait = m_cs.value(QStringLiteral("timeout")).toInt();
        m_db.setConnectOptions(QStringLiteral("connect_timeout=%1;options='-c client_min_messages=warning'")
                                   .arg(wait > 0 ? wait : 45));
    }
    if (!m_db.open()) {
        const QSqlError e = m_db.lastError();
        SqlErrorClass kind = dialect().classify(e, 0);
        if (kind != SqlErrorClass::DatabaseFile)
            kind = SqlErrorClass::LostConnection;
        m_lastError = {kind, e.nativeErrorCode(), kind == SqlErrorClass::DatabaseFile ? fileError(e.databaseText()) : e.text()};
        return false;
    }
    if (m_cs.isSqlite()) {
        // SQLite opens any file lazily: one that is no database, damaged,
        // unreadable or read-only is found here, before anything (the
        // journal mode included) could write to it, and named.
        if (!checkSqliteFile()) {
            const SqlError e = m_lastError;
            close();
            m_lastError = e;
            return false;
        }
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

QString TMorvianDB::fileError(const QString& reason) const
{
    return QStringLiteral("Veritabanı dosyası kullanılamıyor: %1 (%2)").arg(m_db.databaseName(), reason);
}

bool TMorvianDB::checkSqliteFile()
{
    // Read-only first: reading a file in WAL mode would create its
    // companion files.
    if (sqlite3* h = sqliteHandle(); h && sqlite3_db_readonly(h, "main") == 1) {
        m_lastError = {SqlErrorClass::DatabaseFile, QString::number(SQLITE_READONLY),
                       fileError(QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)))};
        return false;
    }
    const SqlResult r = run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), {}, false);
    if (!r.ok()) {
        sqlite3* h = sqliteHandle();
        const QString reason = h ? QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(h))) : r.error.message;
        m_lastError = {r.error.kind == SqlErrorClass::DatabaseFile ? SqlErrorClass::DatabaseFile : r.error.kind,
                       r.error.nativeCode, r.error.kind == SqlErrorClass::DatabaseFile ? fileError(reason) : r.error.message};
        return false;
    }
    return true;
}

void TMorvianDB::clearStatements()
{
    for (auto& q : m_statements)
        q->finish();
    m_statements.clear();
    m_columns.clear();
    m_sqliteStatements.clear();
}

void TMorvianDB::close()
{
    if (isOpen() && cursorsHoldConnection())
        drainCursors();
    m_drains.clear();
    releaseSqliteCursors();
    clearStatements();
    m_catalog.reset();
    releaseSqliteFunctions(m_db);
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    // Closed inside a transaction, the connection has lost its work: the
    // transaction stays open, failed, until its outermost end.
    m_lost = m_depth > 0;
    if (m_side)
        m_side->close();
}

bool TMorvianDB::usable()
{
    if (m_lost) {
        m_lastError = lostInTransaction();
        return false;
    }
    if (isOpen())
        return true;
    if (m_depth > 0) {
        // The connection went away under an open transaction: its work is
        // gone, and a new connection must not carry on as if it were not.
        connectionLost();
        m_lastError = lostInTransaction();
        return false;
    }
    return open();
}

SqlError TMorvianDB::lostInTransaction() const
{
    return {SqlErrorClass::LostConnection, {},
            QStringLiteral("Veritabanı bağlantısı işlem sırasında koptu; işlem geri alındı.")};
}

void TMorvianDB::connectionLost()
{
    // Outside a transaction the next statement reconnects. Inside one the
    // whole unit of work has failed: everything up to the end of the
    // outermost transaction fails too, then the connection is made anew.
    close();
}

int TMorvianDB::extendedErrorCode()
{
    if (m_cs.isPostgres() && m_db.isValid() && m_db.driver()) {
        // Qt's driver counts a connection whose status went bad as closed.
        const QVariant v = m_db.driver()->handle();
        const QByteArray type = QByteArray(v.typeName()).replace(' ', "");
        PGconn* conn = v.isValid() && (type == "PGconn*" || type == "pg_conn*") ? *static_cast<PGconn* const*>(v.data())
                                                                               : nullptr;
        return conn && PQstatus(conn) == CONNECTION_BAD ? Dialect::kServerConnectionGone : 0;
    }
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

// A statement after which the connection sees another schema.
static bool movesSchema(const QString& sql)
{
    return QStringView(sql).trimmed().startsWith(u"SET search_path", Qt::CaseInsensitive);
}

static std::atomic<quint64> s_statementsRun{0};

static TMorvianDB::StatementTap s_tap;

void countStatement(const QString& sql, const QVariantList& binds)
{
    s_statementsRun.fetch_add(1, std::memory_order_relaxed);
    if (s_tap)
        s_tap(sql, binds);
}

quint64 TMorvianDB::statementsRun() { return s_statementsRun.load(std::memory_order_relaxed); }

void TMorvianDB::setStatementTap(StatementTap tap) { s_tap = std::move(tap); }

SqlResult TMorvianDB::exec(const QString& sql, const QVariantList& binds) { return run(sql, binds, true); }

SqlResult TMorvianDB::run(const QString& sql, const QVariantList& binds, bool notify)
{
    SqlResult r = runOnce(sql, binds, notify);
    // An SQLite cursor left open holds a read lock. A write outside a
    // transaction (or the begin of one) that needs the write lock while
    // another desk writes could deadlock, so the engine refuses at once
    // instead of waiting its turn: the open cursors are read in (their rows
    // stay with their datasets) and the statement then waits like any other.
    if (!r.ok() && r.error.kind == SqlErrorClass::Busy && m_engine == Engine::Sqlite && m_depth == 0
        && !m_drains.isEmpty()) {
        drainCursors();
        r = runOnce(sql, binds, notify);
    }
    // Kept statements live as long as the connection; one that another
    // desk's change of a table outdated is let go and prepared anew. Inside
    // a transaction the error has spoilt the transaction, so the statement
    // runs again only on its own.
    if (!r.ok() && dialect().isOutdatedStatement(r.error) && m_statements.remove(sql)) {
        m_columns.remove(sql);
        if (m_depth == 0)
            r = runOnce(sql, binds, notify);
    }
    return r;
}

SqlResult TMorvianDB::runOnce(const QString& sql, const QVariantList& binds, bool notify)
{
    countStatement(sql, binds);
    SqlResult r;
    if (!usable()) {
        r.error = m_lastError;
        return r;
    }
    if (cursorsHoldConnection())
        drainCursors();
    notify = notify && !m_inListener;
    if (notify) {
        m_inListener = true;
        for (auto& l : m_listeners)
            if (l.second.willExecute)
                l.second.willExecute(*this, sql);
        m_inListener = false;
    }
    QElapsedTimer timer;
    if (notify && !m_listeners.isEmpty())
        timer.start();

    if (isDdl(sql)) {
        clearStatements();
        m_catalog.reset();
    } else if (movesSchema(sql)) {
        m_catalog.reset();
    }
    std::shared_ptr<QSqlQuery> q;
    bool ok;
    if (!binds.isEmpty() && m_engine == Engine::Sqlite && runSqlite(sql, binds, r)) {
        ok = !r.error.isError(); // done on the engine's handle, q stays empty
    } else if (binds.isEmpty()) {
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
                    row << queryValue(*q, i);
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
    if (q) {
        q->finish();
        if (m_engine == Engine::Sqlite)
            if (sqlite3* h = sqliteHandle())
                m_lastInsertRowId = sqlite3_last_insert_rowid(h);
    }
    m_lastError = r.error;

    if (r.error.kind == SqlErrorClass::LostConnection)
        connectionLost();
    if (notify) {
        const qint64 ms = timer.isValid() ? timer.elapsed() : 0;
        m_inListener = true;
        for (auto& l : m_listeners)
            if (l.second.executed)
                l.second.executed(*this, sql, ms, r.error);
        m_inListener = false;
    }
    return r;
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

// The statement with its "?" marks numbered ($1, $2, ...) as the server's
// parse step wants them; marks inside quotes and comments are text.
static QString numberedPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    int n = 0;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = sql.indexOf(c, i + 1);
            const int stop = end < 0 ? int(sql.size()) : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? int(sql.size()) : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? int(sql.size()) : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

bool TMorvianDB::isSingleStatement(const QString& sql, SqlError& error)
{
    error = {};
    if (!usable()) {
        error = m_lastError;
        return false;
    }
    drainCursors();
    if (m_engine == Engine::Sqlite) {
        sqlite3* h = sqliteHandle();
        const SqlitePrepared p = prepareOneSqliteStatement(h, sql);
        if (p.outcome == SqlitePrepared::Failed)
            error = {SqlErrorClass::Other, QString::number(p.code), sqliteMessage(h)};
        else if (!p.ok()) // an empty text is no statement either
            error = {SqlErrorClass::Other, {}, QStringLiteral("Unable to execute multiple statements at a time")};
        return !error.isError();
    }
    // The extended protocol's parse step takes one statement only; Qt's own
    // prepare goes through a PREPARE text, which would run whatever follows.
    const QVariant v = m_db.driver()->handle();
    const QByteArray type = QByteArray(v.typeName()).replace(' ', "");
    PGconn* conn = v.isValid() && (type == "PGconn*" || type == "pg_conn*") ? *static_cast<PGconn* const*>(v.data())
                                                                           : nullptr;
    if (!conn) {
        error = {SqlErrorClass::Other, {}, QStringLiteral("no connection handle (%1)").arg(QString::fromLatin1(v.typeName()))};
        return false;
    }
    PGresult* res = PQprepare(conn, "", numberedPlaceholders(sql).toUtf8().constData(), 0, nullptr);
    if (PQresultStatus(res) != PGRES_COMMAND_OK) {
        const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        error = {SqlErrorClass::Other, QString::fromLatin1(state ? state : ""),
                 QString::fromUtf8(PQresultErrorMessage(res)).trimmed()};
        if (PQstatus(conn) != CONNECTION_OK) {
            error.kind = SqlErrorClass::LostConnection;
            connectionLost();
        }
    }
    PQclear(res);
    return !error.isError();
}

const TMorvianDB::Catalog* TMorvianDB::heldCatalog()
{
    if (m_catalogHolds <= 0)
        return nullptr;
    // Connecting first: a new connection may ask questions of its own.
    if (!m_catalog && usable() && !m_catalog) {
        const SqlResult r = run(dialect().catalogSql(), {}, false);
        if (!r.ok())
            return nullptr;
        auto c = std::make_unique<Catalog>();
        c->schema = false;
        for (const QVariantList& row : r.rows) {
            const QString kind = row.value(0).toString();
            const QString name = row.value(1).toString();
            if (kind == QLatin1String("S")) {
                c->schema = true;
            } else if (kind == QLatin1String("I")) {
                c->indexes[row.value(2).toString()].insert(name);
            } else {
                c->tables.insert(name);
                if (kind == QLatin1String("V"))
                    c->views.insert(name);
            }
        }
        m_catalog = std::move(c);
    }
    return m_catalog.get();
}

bool TMorvianDB::tableExists(const QString& name)
{
    if (const Catalog* c = heldCatalog())
        return c->tables.contains(name.toUpper());
    const SqlResult r = run(dialect().tableExistsSql(), {name.toUpper()}, false);
    return r.ok() && !r.isEmpty();
}

bool TMorvianDB::viewExists(const QString& name)
{
    if (const Catalog* c = heldCatalog())
        return c->views.contains(name.toUpper());
    const SqlResult r = run(dialect().viewExistsSql(), {name.toUpper()}, false);
    return r.ok() && !r.isEmpty();
}

bool TMorvianDB::tableNames(QSet<QString>& names)
{
    names.clear();
    if (const Catalog* c = heldCatalog()) {
        names = c->tables;
        return true;
    }
    const SqlResult r = run(dialect().listTablesSql(), {}, false);
    for (const QVariantList& row : r.rows)
        names.insert(row.value(0).toString().toUpper());
    return r.ok();
}

QSet<QString> TMorvianDB::tableIndexes(const QString& table)
{
    if (const Catalog* c = heldCatalog())
        return c->indexes.value(table.toUpper());
    QSet<QString> present;
    const SqlResult r = run(dialect().tableIndexesSql(), {table.toUpper()}, false);
    for (const QVariantList& row : r.rows)
        present.insert(row.value(0).toString().toUpper());
    return present;
}

bool TMorvianDB::schemaExists()
{
    if (const Catalog* c = heldCatalog())
        return c->schema;
    const QString sql = dialect().currentSchemaExistsSql();
    if (sql.isEmpty())
        return true;
    const SqlResult r = run(sql, {}, false);
    // A catalog that cannot be read says nothing against the schema.
    return !r.ok() || !r.isEmpty();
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
    m_side->bindDesk(m_session, m_settingsCache, &settingsHome());
    return *m_side;
}

} // namespace morvian
