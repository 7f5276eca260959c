#include "TMorvianDB.h"

#include <atomic>
#include "DataFolder.h"
#include "SqliteFunctions.h"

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
        m_db.setConnectOptions(QStringLiteral("connect_timeout=45"));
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

struct TMorvianDB::SqliteStatement {
    sqlite3_stmt* stmt = nullptr;
    QStringList columns; // upper case
    ~SqliteStatement()
    {
        if (stmt)
            sqlite3_finalize(stmt);
    }
};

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

static std::atomic<quint64> s_statementsRun{0};

quint64 TMorvianDB::statementsRun() { return s_statementsRun.load(std::memory_order_relaxed); }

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
    return r;
}

SqlResult TMorvianDB::runOnce(const QString& sql, const QVariantList& binds, bool notify)
{
    s_statementsRun.fetch_add(1, std::memory_order_relaxed);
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

    if (isDdl(sql))
        clearStatements();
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

// A value bound the way Qt's SQLite driver binds it, so that what is stored
// does not depend on the path the statement took.
static bool isNullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    // A null text, date or time is a null too, as Qt's drivers take it.
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}

static int bindSqlite(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (isNullValue(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int: case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt: case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime: {
        const QString t = v.toDateTime().toString(Qt::ISODateWithMs);
        return sqlite3_bind_text16(st, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    case QMetaType::QTime: {
        const QString t = v.toTime().toString(u"hh:mm:ss.zzz");
        return sqlite3_bind_text16(st, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        // The bound values outlive the statement's run (bindings are
        // cleared before it returns).
        const QString* t = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(st, i, t->utf16(), int(t->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default: {
        const QString t = v.toString();
        return sqlite3_bind_text16(st, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

// A column read the way Qt's SQLite driver reads it.
static QVariant readSqlite(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, c));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char* b = static_cast<const char*>(sqlite3_column_blob(st, c));
        return QVariant(QByteArray(b, sqlite3_column_bytes(st, c)));
    }
    default: {
        // Read as stored (UTF-8): asking for UTF-16 would have the engine
        // convert into a buffer of its own first.
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return QVariant(QString::fromUtf8(t ? t : "", sqlite3_column_bytes(st, c)));
    }
    }
}

sqlite3* TMorvianDB::sqliteHandle()
{
    if (m_engine != Engine::Sqlite || !m_db.isValid() || !m_db.driver())
        return nullptr;
    const QVariant h = m_db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

bool TMorvianDB::runSqlite(const QString& sql, const QVariantList& binds, SqlResult& r)
{
    sqlite3* db = sqliteHandle();
    if (!db)
        return false;
    auto fail = [&](int code, const char* what = "Unable to execute statement") {
        const int ext = sqlite3_extended_errcode(db);
        const QSqlError e(QString::fromLatin1(what),
                          QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db))), QSqlError::StatementError,
                          QString::number(code));
        r.error = {dialect().classify(e, ext), e.nativeErrorCode(), e.text()};
        if (r.error.kind == SqlErrorClass::None)
            r.error.kind = SqlErrorClass::Other;
    };
    std::shared_ptr<SqliteStatement> s = m_sqliteStatements.value(sql);
    if (!s) {
        s = std::make_shared<SqliteStatement>();
        const void* tail = nullptr;
        const int rc = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &s->stmt, &tail);
        if (rc != SQLITE_OK) {
            fail(rc);
            return true;
        }
        if (tail && !QStringView(static_cast<const QChar*>(tail), sql.constData() + sql.size()).trimmed().isEmpty()) {
            r.error = {SqlErrorClass::Other, {}, QStringLiteral("Unable to execute multiple statements at a time")};
            return true;
        }
        if (!s->stmt) { // nothing but blanks or a comment
            return true;
        }
        const int n = sqlite3_column_count(s->stmt);
        for (int c = 0; c < n; ++c)
            s->columns << QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(s->stmt, c))).remove(u'"').toUpper();
        if (m_sqliteStatements.size() < 200)
            m_sqliteStatements.insert(sql, s);
    }
    sqlite3_stmt* st = s->stmt;
    if (sqlite3_bind_parameter_count(st) != binds.size()) {
        sqlite3_reset(st);
        r.error = {SqlErrorClass::Other, {}, QStringLiteral("Parameter count mismatch")};
        return true;
    }
    for (int i = 0; i < binds.size(); ++i) {
        const int rc = bindSqlite(st, i + 1, binds[i]);
        if (rc != SQLITE_OK) {
            fail(rc, "Unable to bind parameters");
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            return true;
        }
    }
    const int n = int(s->columns.size());
    r.columns = s->columns;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (r.rows.isEmpty() && sqlite3_column_count(st) != n) {
            // Prepared again by the engine after another desk changed the table.
            s->columns.clear();
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                s->columns << QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(st, c))).remove(u'"').toUpper();
            r.columns = s->columns;
        }
        const int n = int(r.columns.size());
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << readSqlite(st, c);
        r.rows << std::move(row);
    }
    if (rc != SQLITE_DONE) {
        // The step's own code is the general one; reset gives the extended one.
        const int code = sqlite3_reset(st);
        fail(code != SQLITE_OK ? code : rc, "Unable to fetch row");
        r.columns.clear();
        r.rows.clear();
    } else {
        r.rowsAffected = sqlite3_changes(db);
        // Taken now: a listener told of this statement may run others.
        m_lastInsertRowId = sqlite3_last_insert_rowid(db);
        sqlite3_reset(st);
    }
    sqlite3_clear_bindings(st);
    return true;
}

namespace {

// The rows of Qt's own query, for engines read through the driver.
class QueryCursor final : public SqlCursor {
public:
    explicit QueryCursor(std::unique_ptr<QSqlQuery> q) : m_q(std::move(q)), m_record(m_q->record()) {}
    bool next() override { return m_q->next(); }
    QVariant value(int column) const override { return m_q->value(column); }
    int columnCount() const override { return m_record.count(); }
    QString columnName(int column) const override { return m_record.fieldName(column); }
    QMetaType columnType(int column) const override { return m_record.field(column).metaType(); }
    QSqlError lastError() const override { return m_q->lastError(); }
    void finish() override { m_q->finish(); }

private:
    std::unique_ptr<QSqlQuery> m_q;
    QSqlRecord m_record;
};

// The kind Qt's SQLite driver gives a declared column type.
QMetaType::Type declaredSqliteType(const QString& declared)
{
    const QString t = declared.toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("int"))
        return QMetaType::Int;
    if (t == QLatin1String("double") || t == QLatin1String("float") || t == QLatin1String("real")
        || t.startsWith(QLatin1String("numeric")))
        return QMetaType::Double;
    if (t == QLatin1String("blob"))
        return QMetaType::QByteArray;
    if (t == QLatin1String("boolean") || t == QLatin1String("bool"))
        return QMetaType::Bool;
    return QMetaType::QString;
}

} // namespace

// A statement of its own on the engine's handle, stepped as the rows are
// read. Values come out as Qt's driver gives them, without its row cache
// and without converting texts to UTF-16 twice.
class TMorvianDB::SqliteCursor final : public SqlCursor {
public:
    SqliteCursor(TMorvianDB* owner, sqlite3_stmt* st) : m_owner(owner), m_stmt(st) { m_owner->m_sqliteCursors.append(this); }
    ~SqliteCursor() override { finish(); }

    // Steps to the first row, as the driver's exec does, so that a failing
    // statement fails to open. False with lastError() set.
    bool start()
    {
        m_firstPending = step();
        if (m_error.type() != QSqlError::NoError)
            return false;
        const int n = m_stmt ? sqlite3_column_count(m_stmt) : m_columnCountAtEnd;
        for (int c = 0; c < n && m_stmt; ++c) {
            m_names << QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(m_stmt, c))).remove(u'"');
            const QString declared = QString(reinterpret_cast<const QChar*>(sqlite3_column_decltype16(m_stmt, c)));
            QMetaType::Type type = QMetaType::UnknownType;
            if (!declared.isEmpty())
                type = declaredSqliteType(declared);
            else if (m_firstPending) {
                switch (sqlite3_column_type(m_stmt, c)) {
                case SQLITE_INTEGER: type = QMetaType::Int; break;
                case SQLITE_FLOAT: type = QMetaType::Double; break;
                case SQLITE_BLOB: type = QMetaType::QByteArray; break;
                case SQLITE_TEXT: type = QMetaType::QString; break;
                default: break;
                }
            }
            m_types << QMetaType(type);
        }
        return true;
    }

    bool next() override
    {
        if (m_firstPending) {
            m_firstPending = false;
            return true;
        }
        return m_stmt && step();
    }
    QVariant value(int column) const override
    {
        return m_stmt && column >= 0 && column < m_names.size() ? readSqlite(m_stmt, column) : QVariant();
    }
    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int column) const override { return m_names.value(column); }
    QMetaType columnType(int column) const override { return m_types.value(column); }
    QSqlError lastError() const override { return m_error; }
    void finish() override
    {
        if (m_owner)
            m_owner->m_sqliteCursors.removeOne(this);
        m_owner = nullptr;
        release();
    }
    // The connection closes: the statement goes, the cursor stays empty.
    void release()
    {
        m_firstPending = false;
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }

private:
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        m_columnCountAtEnd = sqlite3_column_count(m_stmt);
        if (rc != SQLITE_DONE) {
            // The step's own code is the general one; reset gives the extended one.
            sqlite3* db = sqlite3_db_handle(m_stmt);
            const int code = sqlite3_reset(m_stmt);
            m_error = QSqlError(QStringLiteral("Unable to fetch row"),
                                QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db))), QSqlError::StatementError,
                                QString::number(code != SQLITE_OK ? code : rc));
            m_extendedCode = sqlite3_extended_errcode(db);
        }
        if (m_names.isEmpty() && rc == SQLITE_DONE) {
            // An empty result still names its columns.
            for (int c = 0; c < sqlite3_column_count(m_stmt); ++c) {
                m_names << QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(m_stmt, c))).remove(u'"');
                const QString declared = QString(reinterpret_cast<const QChar*>(sqlite3_column_decltype16(m_stmt, c)));
                m_types << QMetaType(declared.isEmpty() ? QMetaType::UnknownType : declaredSqliteType(declared));
            }
        }
        finish();
        return false;
    }

public:
    int extendedCode() const { return m_extendedCode; }

private:
    TMorvianDB* m_owner;
    sqlite3_stmt* m_stmt;
    bool m_firstPending = false;
    int m_columnCountAtEnd = 0;
    int m_extendedCode = 0;
    QStringList m_names;
    QList<QMetaType> m_types;
    QSqlError m_error;
};

qint64 TMorvianDB::lastInsertRowId() { return m_engine == Engine::Sqlite ? m_lastInsertRowId : -1; }

void TMorvianDB::releaseSqliteCursors()
{
    // Cursors on the engine's handle end with the connection, as the
    // driver's own would.
    for (SqliteCursor* c : std::exchange(m_sqliteCursors, {}))
        c->release();
}

std::unique_ptr<SqlCursor> TMorvianDB::openSqliteCursor(const QString& sql, const QVariantList& binds, SqlError& error)
{
    sqlite3* db = sqliteHandle();
    if (!db)
        return nullptr;
    auto fail = [&](int code, const char* what) {
        const QSqlError e(QString::fromLatin1(what), QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db))),
                          QSqlError::StatementError, QString::number(code));
        error = {dialect().classify(e, sqlite3_extended_errcode(db)), e.nativeErrorCode(), e.text()};
        if (error.kind == SqlErrorClass::None)
            error.kind = SqlErrorClass::Other;
    };
    sqlite3_stmt* st = nullptr;
    const void* tail = nullptr;
    const int rc = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &st, &tail);
    if (rc != SQLITE_OK) {
        fail(rc, "Unable to execute statement");
        if (st)
            sqlite3_finalize(st);
        return nullptr;
    }
    if (!st || (tail && !QStringView(static_cast<const QChar*>(tail), sql.constData() + sql.size()).trimmed().isEmpty())) {
        if (st)
            sqlite3_finalize(st);
        error = {SqlErrorClass::Other, {}, st ? QStringLiteral("Unable to execute multiple statements at a time")
                                              : QStringLiteral("No query")};
        return nullptr;
    }
    if (sqlite3_bind_parameter_count(st) != binds.size()) {
        sqlite3_finalize(st);
        error = {SqlErrorClass::Other, {}, QStringLiteral("Parameter count mismatch")};
        return nullptr;
    }
    // Texts are bound as copies: the cursor outlives the caller's values.
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        int brc;
        if (!isNullValue(v) && v.typeId() == QMetaType::QString) {
            const QString* t = static_cast<const QString*>(v.constData());
            brc = sqlite3_bind_text16(st, i + 1, t->utf16(), int(t->size() * sizeof(QChar)), SQLITE_TRANSIENT);
        } else {
            brc = bindSqlite(st, i + 1, v);
        }
        if (brc != SQLITE_OK) {
            fail(brc, "Unable to bind parameters");
            sqlite3_finalize(st);
            return nullptr;
        }
    }
    auto cursor = std::make_unique<SqliteCursor>(this, st);
    if (!cursor->start()) {
        const QSqlError e = cursor->lastError();
        error = {dialect().classify(e, cursor->extendedCode()), e.nativeErrorCode(), e.text()};
        if (error.kind == SqlErrorClass::None)
            error.kind = SqlErrorClass::Other;
        return nullptr;
    }
    return cursor;
}

std::unique_ptr<SqlCursor> TMorvianDB::openCursor(const QString& sql, const QVariantList& binds, SqlError& error)
{
    s_statementsRun.fetch_add(1, std::memory_order_relaxed);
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

bool TMorvianDB::endLostLevel(bool result)
{
    if (--m_depth <= 0) {
        m_depth = 0;
        m_lost = false;
        notifyTransaction(false, false, lostInTransaction());
    }
    return result;
}

bool TMorvianDB::beginTransaction()
{
    if (m_lost) {
        m_lastError = lostInTransaction();
        return false;
    }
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
    if (m_lost) {
        m_lastError = lostInTransaction();
        return endLostLevel(false);
    }
    if (m_depth == 1) {
        clearStatements();
        const SqlResult r = run(QStringLiteral("COMMIT"), {}, false);
        if (!r.ok()) {
            run(QStringLiteral("ROLLBACK"), {}, false);
            m_depth = 0;
            m_lost = false;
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
    if (m_lost)
        return endLostLevel(true); // the engine has rolled the work back
    if (m_depth == 1) {
        clearStatements();
        const SqlResult r = run(QStringLiteral("ROLLBACK"), {}, false);
        m_depth = 0;
        m_lost = false;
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
        sqlite3_stmt* st = nullptr;
        const void* tail = nullptr;
        const int rc = h ? sqlite3_prepare16_v2(h, sql.utf16(), int(sql.size() * sizeof(QChar)), &st, &tail) : SQLITE_MISUSE;
        if (rc != SQLITE_OK)
            error = {SqlErrorClass::Other, QString::number(rc),
                     h ? QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(h))) : QStringLiteral("no connection")};
        else if (!st || (tail && !QStringView(static_cast<const QChar*>(tail), sql.constData() + sql.size()).trimmed().isEmpty()))
            error = {SqlErrorClass::Other, {}, QStringLiteral("Unable to execute multiple statements at a time")};
        if (st)
            sqlite3_finalize(st);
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
    PGresult* res = PQprepare(conn, "", sql.toUtf8().constData(), 0, nullptr);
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
    m_side->bindDesk(m_session, m_settingsCache, &settingsHome());
    return *m_side;
}

} // namespace morvian
