#include "TestDatabase.h"
#include "framework/Desk.h"
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "core/UiHooks.h"

#include <QUuid>

namespace morvian::test {

QString testEngine()
{
    const QString e = qEnvironmentVariable("MORVIAN_TEST_ENGINE", QStringLiteral("sqlite")).toLower();
    return e == QLatin1String("pg") ? e : QStringLiteral("sqlite");
}

bool isPostgresRun() { return testEngine() == QLatin1String("pg"); }

static void dropSchemas(const QString& cs, const QStringList& schemas)
{
    TMorvianDB admin(QStringLiteral("admin"));
    ConnectionString c = ConnectionString::parse(cs);
    c.set(QStringLiteral("schema"), QString());
    admin.setConnectionString(c);
    for (const QString& s : schemas)
        if (!s.isEmpty())
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
}

TestDatabase::TestDatabase()
{
    DataFolder::setHome(m_dir.path());
    Secrets::setKeyFile(m_dir.path() + QStringLiteral("/morvian.key"));
    m_prompt = std::make_shared<ScriptedPrompt>();
    setPrompt(m_prompt);
    uiHooks() = UiHooks();
    if (isPostgresRun()) {
        const QString base = qEnvironmentVariable("MORVIAN_TEST_PG");
        if (base.isEmpty())
            qFatal("MORVIAN_TEST_PG is not set for a PostgreSQL test run");
        const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        m_schema = QStringLiteral("t_") + tag;
        m_setupSchema = QStringLiteral("s_") + tag;
        ConnectionString c = ConnectionString::parse(base);
        c.set(QStringLiteral("schema"), m_schema);
        m_cs = c.toString();
    } else {
        m_cs = QStringLiteral("driver=QSQLITE;file=") + m_dir.path() + QStringLiteral("/DB/TEST.sqlite");
        DataFolder::ensureFolder(QStringLiteral("DB"));
    }
    m_fsdm = std::make_unique<TFSDM>();
    FSDM = m_fsdm.get();
    m_fsdm->explicitConnectionString = m_cs;
    if (!m_setupSchema.isEmpty())
        m_fsdm->setupSchema = m_setupSchema;
    m_started = m_fsdm->DataModuleCreate();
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
    if (isPostgresRun())
        dropSchemas(m_cs, {m_schema, m_setupSchema});
    setPrompt(nullptr);
}

} // namespace morvian::test
