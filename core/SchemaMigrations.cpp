#include "SchemaMigrations.h"
#include "Clock.h"
#include "Messages.h"
#include "QueryOps.h"
#include "Schema.h"
#include "TableCheck.h"

#include <QSet>
#include <optional>

namespace morvian {

namespace {

// The version the database has; a database without the table gets it (the
// start-up's table check normally has made it already).
std::optional<int> readVersion(TMorvianDB& conn)
{
    const SqlResult r = conn.exec(QStringLiteral("SELECT MAX(VERSION) FROM SCHEMA_VERSION"));
    if (r.ok())
        return r.first().toInt();
    const schema::TableDecl* t = schema::findTable(schema::stdTables(), QStringLiteral("SCHEMA_VERSION"));
    if (t && !conn.tableExists(t->name) && CreateTableIfMissing(*t, conn))
        return 0;
    return std::nullopt;
}

// Sets every listed USER column to 1 where it is null.
bool setUserFlags(TMorvianDB& conn, const QStringList& columns)
{
    const QString users = conn.dialect().id(QStringLiteral("USER"));
    for (const QString& c : columns)
        if (!conn.exec(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %2 IS NULL").arg(users, c)).ok())
            return false;
    return true;
}

} // namespace

const QList<SchemaMigration>& SchemaMigrations()
{
    // One note a step, with the versions it goes between.
    static const QList<SchemaMigration> steps = {
        // 0 → 1: USER has its declared columns; users from before the module
        // rights may enter every module.
        {1, QStringLiteral("USER gets its declared columns; older users may enter every module"),
         [](TMorvianDB& c) {
             const schema::TableDecl* users = schema::findTable(schema::userTables(), QStringLiteral("USER"));
             return users && CheckTable(*users, c)
                 && setUserFlags(c, {QStringLiteral("QRV"), QStringLiteral("ONBURO"), QStringLiteral("PERSONEL"),
                                     QStringLiteral("MUHASEBE")});
         }},
        // 1 → 2: users from before the several-desks right keep working on
        // several desks.
        {2, QStringLiteral("older users may work on several desks at once (USER.COKLUCALISMA)"),
         [](TMorvianDB& c) { return setUserFlags(c, {QStringLiteral("COKLUCALISMA")}); }},
    };
    return steps;
}

int SchemaVersion(TMorvianDB& conn)
{
    return readVersion(conn).value_or(0);
}

int RunSchemaMigrations(TMorvianDB& conn, const QList<SchemaMigration>& steps)
{
    const std::optional<int> known = readVersion(conn);
    if (!known)
        return 0;
    int version = *known;
    for (const SchemaMigration& step : steps) {
        if (step.version <= version)
            continue;
        TransactionGuard tx(conn);
        if (!tx.active())
            break;
        // The row first: a desk that finds it taken (another desk did the
        // step meanwhile) leaves the step alone.
        const SqlResult claim = conn.exec(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, DESCRIPTION, APPLIED) "
                                                         "VALUES (?, ?, ?) ON CONFLICT (VERSION) DO NOTHING"),
                                          {step.version, step.description.left(200), Dialect::toDb(appClock().now())});
        if (!claim.ok()) {
            tx.rollback();
            TraceSql(QStringLiteral("***********************          Hata : ") + claim.error.message, true);
            break;
        }
        if (claim.rowsAffected == 0) {
            tx.rollback();
            version = step.version;
            continue;
        }
        bool ok = false;
        try {
            ok = !step.run || step.run(conn);
        } catch (const AbortFlowException&) {
            ok = false;
        }
        if (!ok || !tx.commit()) {
            tx.rollback();
            TraceSql(QStringLiteral("***********************          Hata : ") + QString::number(step.version) + QLatin1Char(' ')
                         + step.description,
                     true);
            break;
        }
        version = step.version;
    }
    return version;
}

void EnsureDeclaredColumns(const QList<schema::ColumnDecl>& columns, TMorvianDB& conn)
{
    static QSet<QString> looked;
    const QString where = conn.connectionString().toMaskedString();
    if (!where.isEmpty() && looked.contains(where))
        return;
    QHash<QString, QHash<QString, int>> present;
    for (const schema::ColumnDecl& c : columns) {
        const QString table = c.table.toUpper();
        if (!present.contains(table))
            present.insert(table, TableColumns(table, conn));
        const QHash<QString, int>& have = present[table];
        // An empty list: the table is not there, so there is nothing to extend.
        if (have.isEmpty() || have.contains(c.field.name.toUpper()))
            continue;
        RunSchemaStatement(conn.dialect().addColumnSql(table, c.field), conn, false);
    }
    if (!where.isEmpty())
        looked.insert(where);
}

} // namespace morvian
