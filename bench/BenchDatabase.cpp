/*
 * Gives benchmarks a throwaway database on SQLite or PostgreSQL and fast ways to fill it.
 * BenchDatabase points the program's data folder, key file, prompt and global FSDM at temporary
 * ones, starts the data module on a fresh database, and takes it all down again in its destructor.
 * Because that state belongs to the whole process, two instances should not be alive together.
 * bareConnection opens a second, plain Qt connection to the same data, so the module must have
 * started first. insertFixtureRows feeds its rows to insertRows, which writes them in batches
 * inside one transaction.
 */
#include "BenchDatabase.h"
#include "framework/Desk.h"
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "core/UiHooks.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace morvian::bench {

QString engineTag(Engine engine) { return engine == Engine::Postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"); }

QString postgresServer() { return qEnvironmentVariable("MORVIAN_TEST_PG"); }

// Connects with the schema setting blanked, so the session is not tied to a schema it is about to
// remove. IF EXISTS lets a run that stopped before creating its schemas clean up too.
static void dropSchemas(const QString& cs, const QStringList& schemas)
{
    TMorvianDB admin(QStringLiteral("bench_admin"));
    ConnectionString c = ConnectionString::parse(cs);
    c.set(QStringLiteral("schema"), QString());
    admin.setConnectionString(c);
    // The server lists every dropped object otherwise.
    admin.exec(QStringLiteral("SET client_min_messages TO warning"));
    for (const QString& s : schemas)
        if (!s.isEmpty())
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
}

BenchDatabase::BenchDatabase(Engine engine) : m_engine(engine)
{
    if (!m_dir.isValid()) {
        m_failure = QStringLiteral("no temporary folder");
        return;
    }
    // Must come before ensureFolder and the data module, so that the DB folder is made inside the
    // temporary folder, where m_cs expects it.
    DataFolder::setHome(m_dir.path());
    Secrets::setKeyFile(m_dir.path() + QStringLiteral("/morvian.key"));
    m_prompt = std::make_shared<QuietPrompt>();
    setPrompt(m_prompt);
    uiHooks() = UiHooks();
    // Twelve hex digits keep the names of parallel runs apart. The b_ and bs_ prefixes let the
    // schema names begin with a letter, as an unquoted SQL name must, even when the tag begins
    // with a digit.
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (engine == Engine::Postgres) {
        const QString base = postgresServer();
        if (base.isEmpty()) {
            m_failure = QStringLiteral("MORVIAN_TEST_PG is not set");
            return;
        }
        m_schema = QStringLiteral("b_") + tag;
        m_setupSchema = QStringLiteral("bs_") + tag;
        ConnectionString c = ConnectionString::parse(base);
        c.set(QStringLiteral("schema"), m_schema);
        m_cs = c.toString();
    } else {
        m_cs = QStringLiteral("driver=QSQLITE;file=") + m_dir.path() + QStringLiteral("/DB/BENCH.sqlite");
        // SQLite creates a missing database file but not a missing folder.
        DataFolder::ensureFolder(QStringLiteral("DB"));
    }
    m_bareName = QStringLiteral("bench_bare_") + tag;
    m_fsdm = std::make_unique<TFSDM>();
    // FSDM is a plain pointer to the module that m_fsdm owns. It and the connection settings are
    // in place before DataModuleCreate runs.
    FSDM = m_fsdm.get();
    m_fsdm->explicitConnectionString = m_cs;
    if (!m_setupSchema.isEmpty())
        m_fsdm->setupSchema = m_setupSchema;
    m_started = m_fsdm->DataModuleCreate();
    if (!m_started)
        m_failure = QStringLiteral("data module did not start: ") + m_prompt->lastText;
}

// The order matters: both connections are closed before the schemas are dropped, since an open
// session could hold locks that keep DROP SCHEMA waiting.
BenchDatabase::~BenchDatabase()
{
    if (QSqlDatabase::contains(m_bareName)) {
        // The false keeps Qt from opening the connection just to close it. The handle is a
        // temporary, gone before removeDatabase, which warns about connections still in use.
        QSqlDatabase::database(m_bareName, false).close();
        QSqlDatabase::removeDatabase(m_bareName);
    }
    // Cleared only if it still points at this module, so a pointer set by someone else in the
    // meantime survives.
    if (FSDM == m_fsdm.get())
        FSDM = nullptr;
    m_fsdm.reset();
    if (m_engine == Engine::Postgres && !m_schema.isEmpty())
        dropSchemas(m_cs, {m_schema, m_setupSchema});
    setPrompt(nullptr);
}

// Opens the connection on the first call and finds it by name afterwards. On failure the reason
// goes into m_failure and the returned handle is not open, so callers should check it.
QSqlDatabase BenchDatabase::bareConnection()
{
    if (QSqlDatabase::contains(m_bareName))
        return QSqlDatabase::database(m_bareName);
    const ConnectionString cs = ConnectionString::parse(m_cs);
    QSqlDatabase db;
    if (m_engine == Engine::Postgres) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_bareName);
        db.setHostName(cs.value(QStringLiteral("host")));
        const QString port = cs.value(QStringLiteral("port"));
        if (!port.isEmpty())
            db.setPort(port.toInt());
        db.setDatabaseName(cs.value(QStringLiteral("dbname")));
        db.setUserName(cs.value(QStringLiteral("user")));
        db.setPassword(cs.password());
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_bareName);
        db.setDatabaseName(cs.value(QStringLiteral("file")));
        // Same waiting rule as the desk's connection, so that neither side
        // fails where the other would wait.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    }
    if (!db.open()) {
        m_failure = QStringLiteral("bare connection: ") + db.lastError().text();
        return db;
    }
    if (m_engine == Engine::Postgres) {
        QSqlQuery q(db);
        // The search path belongs to the session, so this connection needs its own for unqualified
        // table names to reach the benchmark's schema.
        q.exec(QStringLiteral("SET search_path TO ") + m_schema.toLower());
    }
    return db;
}

// Writes count rows in one transaction; a failing prepare or insert rolls back the lot and leaves
// the reason in error. The row callback must append exactly one value per column, in the order of
// columns.
bool insertRows(QSqlDatabase& db, const QString& table, const QStringList& columns, int count,
                const std::function<void(int, QVariantList&)>& row, QString& error)
{
    // A full batch binds 400 values per column, so 12 columns make 4800 placeholders; a larger
    // batch or a wide table must stay within the engine's parameter limit.
    constexpr int batch = 400;
    // For two columns a and b and two rows this gives INSERT INTO t (a,b) VALUES (?,?),(?,?).
    // Table and column names go in as they are, unquoted.
    auto statement = [&](int rows) {
        const QString one = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))
            + QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')))
            + QStringList(rows, one).join(QLatin1Char(','));
    };
    if (!db.transaction()) {
        error = db.lastError().text();
        return false;
    }
    QSqlQuery full(db);
    if (!full.prepare(statement(batch))) {
        error = full.lastError().text();
        db.rollback();
        return false;
    }
    QVariantList values;
    // With count 1000 the passes write 400, 400 and 200 rows. The first two reuse the prepared
    // full statement; the last prepares a shorter one.
    for (int done = 0; done < count;) {
        const int n = qMin(batch, count - done);
        QSqlQuery tail(db);
        QSqlQuery* q = &full;
        if (n < batch) {
            if (!tail.prepare(statement(n))) {
                error = tail.lastError().text();
                db.rollback();
                return false;
            }
            q = &tail;
        }
        values.clear();
        for (int i = 0; i < n; ++i)
            row(done + i, values);
        // Positions run on across rows: with three columns, the second row's first value is bound
        // at 3.
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values[i]);
        if (!q->exec()) {
            error = q->lastError().text();
            db.rollback();
            return false;
        }
        done += n;
    }
    if (!db.commit()) {
        error = db.lastError().text();
        return false;
    }
    return true;
}

// Initialize takes the library's own flags out of argv, so whatever is left counts as unknown and
// ends the run with 1. The release callback, which may be empty, runs after the last benchmark.
int RunRegisteredBenchmarks(int argc, char** argv, const std::function<void()>& release)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (release)
        release();
    return 0;
}

// The first row supplies the table and column list for all of them, so every row must have the
// same columns in the same order. A count of zero or less succeeds without calling row.
bool insertFixtureRows(QSqlDatabase& db, int count, const std::function<test::FixtureRow(int)>& row, QString& error)
{
    if (count <= 0)
        return true;
    const test::FixtureRow first = row(0);
    const QStringList columns = first.columns();
    return insertRows(
        db, first.table(), columns, count,
        [&](int i, QVariantList& values) {
            // Row 0 was already made above and is reused, so the callback is called once per
            // index.
            const QVariantList v = i == 0 ? first.values() : row(i).values();
            Q_ASSERT(v.size() == columns.size());
            values << v;
        },
        error);
}

} // namespace morvian::bench
