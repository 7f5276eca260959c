#include "TestDatabase.h"
#include "framework/Desk.h"
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "core/UiHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace morvian::test {

QString testEngine()
{
    const QString e = qEnvironmentVariable("MORVIAN_TEST_ENGINE", QStringLiteral("sqlite")).toLower();
    return e == QLatin1String("pg") ? e : QStringLiteral("sqlite");
}

bool isPostgresRun() { return testEngine() == QLatin1String("pg"); }

namespace {

QString newTag() { return QUuid::createUuid().toString(QUuid::Id128).left(12); }

QString testServer()
{
    const QString base = qEnvironmentVariable("MORVIAN_TEST_PG");
    if (base.isEmpty())
        qFatal("MORVIAN_TEST_PG is not set for a PostgreSQL test run");
    return base;
}

// A connection to the server's own database of the test run, for the
// statements that cannot run inside the database they concern.
void onServer(const QString& sql)
{
    TMorvianDB admin(QStringLiteral("admin"));
    admin.setConnectionString(ConnectionString::parse(testServer()));
    if (!admin.exec(sql).ok())
        qWarning("%s: %s", qPrintable(sql), qPrintable(admin.lastError().message));
}

// CREATE DATABASE words that give a new database the collation of the test
// run's own (the Turkish ICU one where the server has it).
QString sameCollationAsServer()
{
    TMorvianDB admin(QStringLiteral("admin"));
    admin.setConnectionString(ConnectionString::parse(testServer()));
    const SqlResult r = admin.exec(QStringLiteral(
        "SELECT datlocprovider, COALESCE(daticulocale, ''), datcollate, datctype FROM pg_database WHERE datname = current_database()"));
    if (!r.ok() || r.isEmpty())
        return QString();
    const QVariantList row = r.rows.first();
    // Catalog values, but pasted: only locale names pass.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.@-]*$"));
    for (const QVariant& v : row)
        if (!plain.match(v.toString()).hasMatch())
            return QString();
    QString words = QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE '%1' LC_CTYPE '%2'")
                        .arg(row.at(2).toString(), row.at(3).toString());
    if (row.at(0).toString() == QLatin1String("i"))
        words += QStringLiteral(" LOCALE_PROVIDER icu ICU_LOCALE '%1'").arg(row.at(1).toString());
    return words;
}

// Points the process at `home`: its data folder, key file and a scripted prompt.
void enterHome(const QString& home, const std::shared_ptr<ScriptedPrompt>& prompt)
{
    DataFolder::setHome(home);
    Secrets::setKeyFile(home + QStringLiteral("/morvian.key"));
    setPrompt(prompt);
    uiHooks() = UiHooks();
}

QString sqliteConnection(const QString& home)
{
    return QStringLiteral("driver=QSQLITE;file=") + home + QStringLiteral("/DB/TEST.sqlite");
}

// The database every test of this program starts from: made once by the
// program's own first start on an empty database, then copied (a file copy
// on SQLite, a template database on PostgreSQL), so that each test pays for
// a copy and a start on a known database rather than for a whole schema.
struct Template {
    QTemporaryDir home;
    QString database;        // PostgreSQL: the template database
    QString schema;          // PostgreSQL: the company schema inside it
    QString setupSchema;
    bool ok = false;

    Template()
    {
        auto prompt = std::make_shared<ScriptedPrompt>();
        enterHome(home.path(), prompt);
        QString cs;
        if (isPostgresRun()) {
            const QString tag = newTag();
            database = QStringLiteral("mt_") + tag;
            schema = QStringLiteral("t_") + tag;
            setupSchema = QStringLiteral("s_") + tag;
            onServer(QStringLiteral("CREATE DATABASE %1").arg(database) + sameCollationAsServer());
            ConnectionString c = ConnectionString::parse(testServer());
            c.set(QStringLiteral("dbname"), database);
            c.set(QStringLiteral("schema"), schema);
            cs = c.toString();
        } else {
            DataFolder::ensureFolder(QStringLiteral("DB"));
            cs = sqliteConnection(home.path());
        }
        {
            TFSDM fsdm;
            FSDM = &fsdm;
            fsdm.explicitConnectionString = cs;
            if (!setupSchema.isEmpty())
                fsdm.setupSchema = setupSchema;
            ok = fsdm.DataModuleCreate();
            FSDM = nullptr;
        }
        if (!ok)
            qWarning("the template database did not start: %s", qPrintable(prompt->texts().join(QLatin1Char('\n'))));
        setPrompt(nullptr);
    }
    // Runs while the application still exists (a post routine).
    void drop()
    {
        if (!database.isEmpty())
            onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        database.clear();
    }

    // Copies what the first start left in the data folder (the databases and
    // the key that sealed their secrets) into `to`.
    void copyFilesTo(const QString& to) const
    {
        const QDir from(home.path());
        QFile::copy(from.filePath(QStringLiteral("morvian.key")), to + QStringLiteral("/morvian.key"));
        QDir().mkpath(to + QStringLiteral("/DB"));
        const QDir db(from.filePath(QStringLiteral("DB")));
        for (const QString& f : db.entryList(QDir::Files))
            QFile::copy(db.filePath(f), to + QStringLiteral("/DB/") + f);
    }
};

Template& sharedTemplate()
{
    static Template t;
    static const bool dropAtExit = [] {
        qAddPostRoutine([] { sharedTemplate().drop(); });
        return true;
    }();
    Q_UNUSED(dropAtExit);
    return t;
}

} // namespace

TestDatabase::TestDatabase(Start start)
{
    const bool copy = start == Start::FromCopy && sharedTemplate().ok;
    if (copy)
        sharedTemplate().copyFilesTo(m_dir.path());
    m_prompt = std::make_shared<ScriptedPrompt>();
    enterHome(m_dir.path(), m_prompt);
    if (isPostgresRun()) {
        ConnectionString c = ConnectionString::parse(testServer());
        const QString tag = newTag();
        if (copy) {
            m_database = QStringLiteral("mt_") + tag;
            onServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_database, sharedTemplate().database));
            c.set(QStringLiteral("dbname"), m_database);
            m_schema = sharedTemplate().schema;
            m_setupSchema = sharedTemplate().setupSchema;
        } else {
            m_schema = QStringLiteral("t_") + tag;
            m_setupSchema = QStringLiteral("s_") + tag;
        }
        c.set(QStringLiteral("schema"), m_schema);
        m_cs = c.toString();
    } else {
        m_cs = sqliteConnection(m_dir.path());
        DataFolder::ensureFolder(QStringLiteral("DB"));
    }
    m_fsdm = std::make_unique<TFSDM>();
    FSDM = m_fsdm.get();
    m_fsdm->explicitConnectionString = m_cs;
    if (!m_setupSchema.isEmpty())
        m_fsdm->setupSchema = m_setupSchema;
    m_started = m_fsdm->DataModuleCreate();
}

ConnectionString TestDatabase::server() const
{
    ConnectionString c = ConnectionString::parse(m_cs);
    c.set(QStringLiteral("schema"), QString());
    return c;
}

bool TestDatabase::terminateServerSession()
{
    const int pid = db().exec(QStringLiteral("SELECT pg_backend_pid()")).first().toInt();
    TMorvianDB admin(QStringLiteral("admin"));
    admin.setConnectionString(m_cs);
    return pid > 0 && admin.exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).ok();
}

TestDatabase::~TestDatabase()
{
    if (FSDM == m_fsdm.get())
        FSDM = nullptr;
    m_fsdm.reset();
    if (!m_database.isEmpty()) {
        onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
    } else if (isPostgresRun()) {
        TMorvianDB admin(QStringLiteral("admin"));
        admin.setConnectionString(server());
        for (const QString& s : {m_schema, m_setupSchema})
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
    }
    setPrompt(nullptr);
}

} // namespace morvian::test
