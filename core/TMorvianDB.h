#pragma once
// A database connection of ours over Qt SQL. It carries the signed-in user's
// identity down to the dataset layer, owns the engine's dialect, connects on
// first use and reports every statement to listeners (trace, slow-statement
// log, transaction log).
#include "ConnectionString.h"
#include "Dialect.h"
#include "SqlResult.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <memory>

struct sqlite3;

namespace morvian {

struct Session;

// Settings read once per session, keyed by section and key.
struct SettingsCache {
    bool on = true;
    QHash<QString, QString> values;
};

// A forward-only result read row by row: the rows of a table dataset.
class SqlCursor {
public:
    virtual ~SqlCursor() = default;
    // Moves to the next row; false at the end or on failure (lastError()).
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    virtual int columnCount() const = 0;
    // The column's name as the engine gives it.
    virtual QString columnName(int column) const = 0;
    // The kind of value the column holds, as Qt's driver reports it.
    virtual QMetaType columnType(int column) const = 0;
    virtual QSqlError lastError() const = 0;
    // Lets go of the rows not read.
    virtual void finish() = 0;
};

class TMorvianDB : public QObject {
    Q_OBJECT
public:
    explicit TMorvianDB(const QString& name, QObject* parent = nullptr);
    ~TMorvianDB() override;

    // Session fields set by the login.
    QString eUserCode;  // non-empty switches the change log on
    QString eUserLang;
    QString eSUBEID;
    int eUserID = 0;    // non-zero switches the audit columns on

    const QString& name() const { return m_name; }

    // The session and settings cache of the desk this connection belongs
    // to, bound by the data module that owns it. Services given a
    // connection reach the session through it; null for a bare connection.
    Session* session() const { return m_session; }
    SettingsCache* settingsCache() const { return m_settingsCache; }
    // Where the desk keeps its settings (CONFIG): the company connection,
    // also for the desk's other connections; itself when unbound.
    TMorvianDB& settingsHome() { return m_settingsHome ? *m_settingsHome : *this; }
    void bindDesk(Session* session, SettingsCache* cache, TMorvianDB* settingsHome = nullptr)
    {
        m_session = session;
        m_settingsCache = cache;
        m_settingsHome = settingsHome == this ? nullptr : settingsHome;
    }

    void setConnectionString(const ConnectionString& cs);
    void setConnectionString(const QString& text) { setConnectionString(ConnectionString::parse(text)); }
    const ConnectionString& connectionString() const { return m_cs; }

    // Called before every connect; may set the connection string, or throw
    // AbortFlowException.
    std::function<void(TMorvianDB&)> beforeConnect;
    std::function<void(TMorvianDB&)> afterConnect;

    bool open();                 // connects when needed; false with lastError() on failure
    void close();
    bool isOpen() const;
    const SqlError& lastError() const { return m_lastError; }
    Engine engine() const;       // from the connection string (SQLite when unknown)
    const Dialect& dialect() const { return Dialect::of(engine()); }
    // Database name for messages: the file name or the PostgreSQL database/schema.
    QString databaseName() const;
    QSqlDatabase& qdb() { return m_db; }

    // Runs one statement with bound values. Rows are fetched when the
    // statement returns any. Never throws.
    SqlResult exec(const QString& sql, const QVariantList& binds = {});
    // Runs a result-returning statement and leaves its rows to be read in
    // chunks by the caller (the table dataset). Null on failure, with error.
    // The cursor is forward-only. On PostgreSQL its rows come off the
    // connection one by one as they are read, and nothing else can run on
    // the connection meanwhile: a caller that keeps such a cursor open
    // registers a drain (below), or another statement cuts its rows off.
    // On SQLite the cursor reads the engine's handle directly.
    std::unique_ptr<SqlCursor> openCursor(const QString& sql, const QVariantList& binds, SqlError& error);
    // True when cursors hold the connection while they have rows to read.
    bool cursorsHoldConnection() const { return engine() == Engine::Postgres; }
    // A drain reads what is left of one open cursor into its owner's memory
    // and lets the cursor go; it must run no statement itself. Where cursors
    // hold the connection, every registered drain runs, once, right before
    // the next other statement (or cursor) goes to the engine, and before the
    // connection closes. On SQLite the drains run only when a writing
    // statement cannot get its write lock while they hold their read lock.
    int addCursorDrain(std::function<void()> drain);
    void removeCursorDrain(int id);
    // The row id the last insert on this SQLite connection was given (-1 on
    // other engines or when closed).
    qint64 lastInsertRowId();
    // Statement time-out in seconds for the following statements (0 = none).
    void setStatementTimeout(int seconds);

    // Transactions: the outermost begin starts a write transaction, inner
    // ones take a savepoint. Each begin is matched by commit or rollback.
    bool beginTransaction();
    bool commit();
    bool rollback();
    // A connection lost inside a transaction fails the whole unit of work:
    // every statement, begin and commit fails until the outermost
    // transaction has been ended (commit or rollback), then the next
    // statement connects anew.
    bool inTransaction() const { return m_depth > 0; }
    int transactionDepth() const { return m_depth; }
    // Begins a transaction unless one is open; returns 0.
    int StartTrans();

    // Asks the engine to parse a text coming from data without running it;
    // false (error set) unless it is exactly one valid statement.
    bool isSingleStatement(const QString& sql, SqlError& error);

    // Catalog helpers (names in any case). While a CatalogSnapshot of the
    // connection lives they are answered from one read of the catalog, kept
    // until this connection changes the schema or rolls work back; without
    // one each asks the engine.
    bool tableExists(const QString& name); // tables and views
    bool viewExists(const QString& name);
    // Upper-cased names of the tables and views of the connection's schema;
    // false when the catalog could not be read.
    bool tableNames(QSet<QString>& names);
    // Upper-cased names of a table's indexes (none when it cannot be read).
    QSet<QString> tableIndexes(const QString& table);
    // Whether the schema the connection works in exists (PostgreSQL; a
    // SQLite database always has its own).
    bool schemaExists();

    // Statement and transaction listeners.
    struct Listener {
        std::function<void(TMorvianDB&, const QString& sql)> willExecute;
        std::function<void(TMorvianDB&, const QString& sql, qint64 elapsedMs, const SqlError&)> executed;
        std::function<void(TMorvianDB&)> transactionBegun;
        std::function<void(TMorvianDB&, bool committed, const SqlError&)> transactionEnded;
    };
    int addListener(Listener l);
    void removeListener(int id);
    // Listeners are skipped while a listener itself runs statements.
    bool inListener() const { return m_inListener; }
    // Statements (and cursors) sent by every connection of the process, for
    // the start-up measurements.
    static quint64 statementsRun();
    // Sees the text of every statement (and cursor) any connection of the
    // process sends, for tests and measurements that count what a piece of
    // work sends; none by default. Not for use while statements run on
    // other threads.
    using StatementTap = std::function<void(const QString& sql, const QVariantList& binds)>;
    static void setStatementTap(StatementTap tap);

    // A second connection to the same database, opened on demand; counters
    // are drawn there while this connection holds a long transaction on
    // PostgreSQL.
    TMorvianDB& sideConnection();

private:
    Session* m_session = nullptr;
    SettingsCache* m_settingsCache = nullptr;
    TMorvianDB* m_settingsHome = nullptr;
    friend class CatalogSnapshot;
    struct Catalog {
        bool schema = true;
        QSet<QString> tables; // and views
        QSet<QString> views;
        QHash<QString, QSet<QString>> indexes;
    };
    // The catalog as read once for a CatalogSnapshot; null when none is
    // held or the read failed.
    const Catalog* heldCatalog();
    std::unique_ptr<Catalog> m_catalog;
    int m_catalogHolds = 0;
    SqlResult run(const QString& sql, const QVariantList& binds, bool notify);
    SqlResult runOnce(const QString& sql, const QVariantList& binds, bool notify);
    bool runSqlite(const QString& sql, const QVariantList& binds, SqlResult& r);
    void drainCursors();
    void clearStatements();
    int extendedErrorCode();
    // False (with lastError() naming the file and the engine's reason) when
    // the SQLite file just opened cannot serve as the database.
    bool checkSqliteFile();
    // Opens when needed; false (lastError set) when the connection cannot
    // serve a statement, also while a lost transaction is being unwound.
    bool usable();
    void connectionLost();
    SqlError lostInTransaction() const;
    bool endLostLevel(bool result);
    QString fileError(const QString& reason) const;
    void notifyTransaction(bool begun, bool committed, const SqlError& e);

    QString m_name;
    QString m_qtName;
    ConnectionString m_cs;
    QSqlDatabase m_db;
    SqlError m_lastError;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QHash<QString, QStringList> m_columns;
    // Statements with bound values on SQLite, prepared once on the engine's
    // own handle (Qt's driver rebuilds a result's field list on every run).
    struct SqliteStatement;
    class SqliteCursor;
    friend class SqliteCursor;
    // The engine's handle of an open SQLite connection (null otherwise).
    ::sqlite3* sqliteHandle();
    void releaseSqliteCursors();
    std::unique_ptr<SqlCursor> openSqliteCursor(const QString& sql, const QVariantList& binds, SqlError& error);
    // Cursors on the engine's handle, let go of when the connection closes.
    QList<SqliteCursor*> m_sqliteCursors;
    QHash<QString, std::shared_ptr<SqliteStatement>> m_sqliteStatements;
    Engine m_engine = Engine::Sqlite;
    qint64 m_lastInsertRowId = -1;
    int m_depth = 0;
    bool m_lost = false; // the connection was lost inside the open transaction
    int m_timeout = -1;
    bool m_inListener = false;
    QList<QPair<int, Listener>> m_listeners;
    int m_nextListener = 1;
    std::unique_ptr<TMorvianDB> m_side;
    QList<QPair<int, std::function<void()>>> m_drains;
    int m_nextDrain = 1;
};

// Work that asks the catalog many questions in a row (a start-up) holds one
// of these: the connection then answers its catalog questions from one
// query. Other desks' changes of the schema meanwhile are not seen, so it is
// held only as long as that work.
class CatalogSnapshot {
public:
    explicit CatalogSnapshot(TMorvianDB& db) : m_db(db) { ++m_db.m_catalogHolds; }
    ~CatalogSnapshot()
    {
        if (--m_db.m_catalogHolds == 0)
            m_db.m_catalog.reset();
    }
    CatalogSnapshot(const CatalogSnapshot&) = delete;
    CatalogSnapshot& operator=(const CatalogSnapshot&) = delete;

private:
    TMorvianDB& m_db;
};

// Rolls back on scope exit unless committed; nests through savepoints.
class TransactionGuard {
public:
    explicit TransactionGuard(TMorvianDB& db) : m_db(db), m_active(db.beginTransaction()) {}
    ~TransactionGuard()
    {
        if (m_active)
            m_db.rollback();
    }
    bool active() const { return m_active; }
    bool commit()
    {
        if (!m_active)
            return false;
        m_active = false;
        return m_db.commit();
    }
    void rollback()
    {
        if (m_active) {
            m_active = false;
            m_db.rollback();
        }
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

private:
    TMorvianDB& m_db;
    bool m_active;
};

} // namespace morvian
