#include "Schema.h"
#include "Clock.h"
#include "Messages.h"
#include "QueryOps.h"
#include "Settings.h"
#include "TFSDM.h"

namespace morvian {

static bool showSchemaFailures()
{
    // The settings table itself may be what is being created.
    if (!FSDM || !FSDM->DB.isOpen() || !FSDM->DB.tableExists(QStringLiteral("CONFIG")))
        return false;
    return ReadMachineConfigStr(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"),
                                QStringLiteral("0"))
        == QLatin1String("1");
}

bool RunSchemaStatement(const QString& sql, TMorvianDB& conn, bool reportFailures)
{
    if (reportFailures || showSchemaFailures())
        return OpenSql(sql, {}, &conn).ok();
    return ExecSqlQuiet(sql, {}, &conn).ok();
}

bool TableExists(const QString& table, TMorvianDB* conn)
{
    return (conn ? *conn : FSDM->DB).tableExists(table);
}

bool CreateTableIfMissing(const schema::TableDecl& table, TMorvianDB& conn)
{
    const Dialect& d = conn.dialect();
    bool ok = true;
    if (!conn.tableExists(table.name))
        ok = RunSchemaStatement(d.createTableSql(table), conn, false);
    for (const schema::IndexDecl& i : table.indexes)
        RunSchemaStatement(d.createIndexSql(table.name, i), conn, false);
    return ok;
}

void EnsureTables(const QList<schema::TableDecl>& tables, TMorvianDB& conn)
{
    for (const schema::TableDecl& t : tables)
        CreateTableIfMissing(t, conn);
}

QString VersionComment(const QString& version)
{
    const QString user = FSDM ? FSDM->session.UserCode : QString();
    return QStringLiteral("\n\n/* Ver No:%1  Created by %2 at %3 */")
        .arg(version, user, appClock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

static QString flagKey(const QString& name, const QString& version)
{
    return name + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
}

void InstallView(const QString& version, const QString& name, const QString& selectText, TMorvianDB& conn,
                 bool reportFailures)
{
    const QString key = flagKey(name, version);
    if (ReadConfigStr(QStringLiteral("Guncelleme"), key, QStringLiteral("0")) != QLatin1String("0")
        && conn.viewExists(name))
        return;
    ShowWait(name + QStringLiteral(" is being created..."));
    RunSchemaStatement(QStringLiteral("DROP VIEW IF EXISTS ") + name, conn, false);
    RunSchemaStatement(QStringLiteral("CREATE VIEW ") + name + QStringLiteral(" AS \n") + selectText
                           + VersionComment(version),
                       conn, reportFailures);
    CloseWait();
    WriteConfig(QStringLiteral("Guncelleme"), key, QStringLiteral("1"));
}

void InstallFunction(const QString& version, const QString& name, const QString& pgText, TMorvianDB& conn,
                     bool reportFailures)
{
    if (conn.engine() != Engine::Postgres)
        return;
    const QString key = flagKey(name, version);
    if (ReadConfigStr(QStringLiteral("Guncelleme"), key, QStringLiteral("0")) != QLatin1String("0"))
        return;
    RunSchemaStatement(QStringLiteral("CREATE OR REPLACE FUNCTION ") + name + QLatin1Char(' ') + pgText
                           + VersionComment(version),
                       conn, reportFailures);
    WriteConfig(QStringLiteral("Guncelleme"), key, QStringLiteral("1"));
}

} // namespace morvian
