// The SQLite engine's own statements and cursors: statements run and rows
// read on the engine's handle, without the driver's row cache.
#include "SqliteStatement.h"
#include "SqliteValues.h"
#include "TMorvianDB.h"

#include <QSqlDriver>
#include <QSqlError>
#include <utility>
#include <sqlite3.h>

namespace morvian {

// A prepared statement kept per connection, with its column names.
struct TMorvianDB::SqliteStatement {
    SqliteStmt stmt;
    QStringList columns; // upper case
};

// Gives the engine's own handle out of Qt's driver, or null when the engine is not SQLite or the
// connection has no driver. Callers take null as "not handled here".
sqlite3* TMorvianDB::sqliteHandle()
{
    if (m_engine != Engine::Sqlite || !m_db.isValid() || !m_db.driver())
        return nullptr;
    const QVariant h = m_db.driver()->handle();
    // The cast below is right only for a variant that holds a sqlite3*, so the type name is
    // checked first. data() points at the stored pointer, hence the extra dereference.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

// Returns false only when there is no handle, so nothing was run. True means the statement was
// dealt with here, and a failure is then in r.error.
bool TMorvianDB::runSqlite(const QString& sql, const QVariantList& binds, SqlResult& r)
{
    sqlite3* db = sqliteHandle();
    if (!db)
        return false;
    // Reads the message and extended code from the connection, so it has to run before another
    // call on the handle replaces them.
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
        SqlitePrepared p = prepareOneSqliteStatement(db, sql);
        if (p.outcome == SqlitePrepared::Failed) {
            fail(p.code);
            return true;
        }
        if (p.outcome == SqlitePrepared::Several)
            r.error = {SqlErrorClass::Other, {}, p.refusal()};
        // A text with nothing to run returns true with r.error left as it was, unlike in
        // openSqliteCursor, which refuses it.
        if (!p.ok()) // several statements, or nothing but blanks or a comment
            return true;
        s = std::make_shared<SqliteStatement>();
        s->stmt = std::move(p.statement);
        const int n = sqlite3_column_count(s->stmt.get());
        for (int c = 0; c < n; ++c)
            s->columns << QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(s->stmt.get(), c))).remove(u'"').toUpper();
        // Statements are kept by their exact text. Once 200 are held, a new text is still run, but
        // its statement lives only as long as s and is prepared again next time.
        if (m_sqliteStatements.size() < 200)
            m_sqliteStatements.insert(sql, s);
    }
    sqlite3_stmt* st = s->stmt.get();
    if (sqlite3_bind_parameter_count(st) != binds.size()) {
        sqlite3_reset(st);
        r.error = {SqlErrorClass::Other, {}, QStringLiteral("Parameter count mismatch")};
        return true;
    }
    // SQLite numbers parameters from 1, so binds[0] goes to parameter 1.
    for (int i = 0; i < binds.size(); ++i) {
        const int rc = bindSqlite(st, i + 1, binds[i]);
        if (rc != SQLITE_OK) {
            fail(rc, "Unable to bind parameters");
            sqlite3_reset(st);
            // The statement may stay in the cache, and a reset alone keeps the bindings, so the
            // values bound before the failure are cleared too.
            sqlite3_clear_bindings(st);
            return true;
        }
    }
    const int n = int(s->columns.size());
    r.columns = s->columns;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // The engine prepares again during the first step, so checking at the first row is enough.
        // If a SELECT * kept with 3 columns now yields 4, the names are rebuilt in the cached
        // statement as well as in r.
        if (r.rows.isEmpty() && sqlite3_column_count(st) != n) {
            // Prepared again by the engine after another desk changed the table.
            s->columns.clear();
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                s->columns << QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(st, c))).remove(u'"').toUpper();
            r.columns = s->columns;
        }
        // Counted from r.columns, because the outer n still holds the count from before the names
        // were rebuilt.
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
        // A failure part way drops the rows already read: an error on the third step leaves no
        // rows, not two.
        r.columns.clear();
        r.rows.clear();
    } else {
        r.rowsAffected = sqlite3_changes(db);
        // Taken now: a listener told of this statement may run others.
        m_lastInsertRowId = sqlite3_last_insert_rowid(db);
        // Without the reset the kept statement would refuse new bindings on its next run.
        sqlite3_reset(st);
    }
    sqlite3_clear_bindings(st);
    return true;
}

// A statement of its own on the engine's handle, stepped as the rows are
// read. Values come out as Qt's driver gives them, without its row cache
// and without converting texts to UTF-16 twice.
class TMorvianDB::SqliteCursor final : public SqlCursor {
public:
    SqliteCursor(TMorvianDB* owner, SqliteStmt st) : m_owner(owner), m_handle(std::move(st)), m_stmt(m_handle.get())
    {
        // The connection holds plain pointers and does not own its cursors. finish() takes this
        // one out again, at the latest from the destructor.
        m_owner->m_sqliteCursors.append(this);
    }
    ~SqliteCursor() override { finish(); }

    // Steps to the first row, as the driver's exec does, so that a failing
    // statement fails to open. False with lastError() set.
    bool start()
    {
        // The first row is already fetched here, and m_firstPending makes next() hand it out
        // without stepping past it.
        m_firstPending = step();
        if (m_error.type() != QSqlError::NoError)
            return false;
        // With no first row, step() has already filled the names and let the statement go. m_stmt
        // is then null and the loop adds nothing.
        const int n = m_stmt ? sqlite3_column_count(m_stmt) : m_columnCountAtEnd;
        for (int c = 0; c < n && m_stmt; ++c) {
            m_names << QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(m_stmt, c))).remove(u'"');
            const QString declared = QString(reinterpret_cast<const QChar*>(sqlite3_column_decltype16(m_stmt, c)));
            QMetaType::Type type = QMetaType::UnknownType;
            // An expression such as COUNT(*) has no declared type, so the first row's value
            // decides: an integer gives Int, while a NULL leaves the type unknown.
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
        // m_stmt is null after the last row or an error, so further calls keep returning false.
        // Stepping a finished statement could run it again.
        return m_stmt && step();
    }
    QVariant value(int column) const override
    {
        // Reads the statement's current row directly, so a value must be fetched before the next
        // call of next(). After the end, or for a column out of range, it is an invalid QVariant.
        return m_stmt && column >= 0 && column < m_names.size() ? readSqlite(m_stmt, column) : QVariant();
    }
    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int column) const override { return m_names.value(column); }
    QMetaType columnType(int column) const override { return m_types.value(column); }
    QSqlError lastError() const override { return m_error; }
    // Can be called repeatedly, since m_owner is null after the first time. Names, types and the
    // last error stay readable.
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
        m_handle.reset();
        m_stmt = nullptr;
    }

private:
    // True while there is a row. At the end or on an error it saves what is still needed from the
    // statement, then finishes the cursor, so m_stmt must not be used after a false result.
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
            // Kept here because the statement is about to go and later calls on the connection
            // change its error state. openSqliteCursor classifies a failed start with it.
            m_extendedCode = sqlite3_extended_errcode(db);
        }
        // The names are still empty only when the very first step ended the statement. There is no
        // row to look at, so a column without a declared type stays unknown.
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
    // Must stay declared before m_stmt, whose initializer reads it.
    SqliteStmt m_handle;
    sqlite3_stmt* m_stmt; // m_handle's statement while it has one
    bool m_firstPending = false;
    int m_columnCountAtEnd = 0;
    int m_extendedCode = 0;
    QStringList m_names;
    QList<QMetaType> m_types;
    QSqlError m_error;
};

// The value runSqlite stored after its last successful statement; an insert run through
// openSqliteCursor does not change it.
qint64 TMorvianDB::lastInsertRowId() { return m_engine == Engine::Sqlite ? m_lastInsertRowId : -1; }

void TMorvianDB::releaseSqliteCursors()
{
    // Cursors on the engine's handle end with the connection, as the
    // driver's own would.
    for (SqliteCursor* c : std::exchange(m_sqliteCursors, {}))
        c->release();
}

// Null with no error set means there is no handle, and openCursor then goes on with Qt's query.
// Null with an error set ends the attempt.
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
    // Prepared anew rather than taken from m_sqliteStatements: a cursor rests between rows, and a
    // runSqlite of the same text would rebind and reset a shared statement under it.
    SqlitePrepared p = prepareOneSqliteStatement(db, sql);
    if (p.outcome == SqlitePrepared::Failed) {
        fail(p.code, "Unable to execute statement");
        return nullptr;
    }
    if (!p.ok()) {
        error = {SqlErrorClass::Other, {}, p.refusal()};
        return nullptr;
    }
    sqlite3_stmt* st = p.statement.get();
    if (sqlite3_bind_parameter_count(st) != binds.size()) {
        error = {SqlErrorClass::Other, {}, QStringLiteral("Parameter count mismatch")};
        return nullptr;
    }
    // Texts are bound as copies: the cursor outlives the caller's values.
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        int brc;
        if (!isNullValue(v) && v.typeId() == QMetaType::QString) {
            const QString* t = static_cast<const QString*>(v.constData());
            // The length is in bytes: "abc" is 3 QChars, so 6. SQLITE_TRANSIENT makes SQLite take
            // its own copy during the call.
            brc = sqlite3_bind_text16(st, i + 1, t->utf16(), int(t->size() * sizeof(QChar)), SQLITE_TRANSIENT);
        } else {
            brc = bindSqlite(st, i + 1, v);
        }
        if (brc != SQLITE_OK) {
            fail(brc, "Unable to bind parameters");
            return nullptr;
        }
    }
    // Until this move p owns the statement, so the early returns above release it.
    auto cursor = std::make_unique<SqliteCursor>(this, std::move(p.statement));
    if (!cursor->start()) {
        const QSqlError e = cursor->lastError();
        error = {dialect().classify(e, cursor->extendedCode()), e.nativeErrorCode(), e.text()};
        if (error.kind == SqlErrorClass::None)
            error.kind = SqlErrorClass::Other;
        return nullptr;
    }
    return cursor;
}

} // namespace morvian
