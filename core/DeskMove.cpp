/*
 * Moves a desk's two SQLite databases into two schemas of one PostgreSQL database, then records
 * the server as the desk's choice. MoveDeskToServer checks the target and the desk, creates the
 * schemas over a connection of their own and starts the company copy. The setup copy runs as a
 * step inside that one, and redirecting the company rows runs as a step inside the setup copy, so
 * an error travels outwards through the callbacks. The choice is written last, once the copies
 * have succeeded.
 */
#include "DeskMove.h"

#include "Dialect.h"
#include "Schema.h"
#include "SchemaMaintenance.h"
#include "ServerChoice.h"
#include "TFSDM.h"
#include "schema/TableDecl.h"

#include <QFileInfo>

namespace morvian {

namespace {

// Marks the result as turned down by a rule; a plain r.error without this flag stands for
// something that failed.
QString refuse(DeskMoveResult& r, const QString& why)
{
    r.refused = true;
    r.error = why;
    return why;
}

// Connects to the server's database itself to make the schema, which a
// connection that names it cannot do for itself.
bool ensureSchema(const ConnectionString& target, const QString& schema, QString& error)
{
    ConnectionString plain = target;
    plain.set(QStringLiteral("schema"), QString());
    TMorvianDB admin(QStringLiteral("move-admin"));
    admin.setConnectionString(plain);
    if (!admin.open()) {
        error = admin.lastError().message;
        return false;
    }
    // IF NOT EXISTS lets a schema left by an earlier attempt pass. A name cannot be a bound value,
    // so it is joined into the statement in lower case.
    const SqlResult made = admin.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + schema.toLower());
    if (!made.ok())
        error = made.error.message;
    return made.ok();
}

// The company rows of the setup database that pointed at the moved file
// point at the server now.
bool pointCompaniesAt(TMorvianDB& setup, const ConnectionString& from, const QString& to, QString& error)
{
    const SqlResult rows = setup.exec(QStringLiteral("SELECT SIRKETID, SIRKETCS FROM SIRKETLER"));
    if (!rows.ok()) {
        error = rows.error.message;
        return false;
    }
    // Only the file name is compared, without folder or case: data/desk.sqlite matches DESK.SQLITE
    // elsewhere. Companies on a server or in other files keep their connection.
    const QString movedFile = QFileInfo(from.value(QStringLiteral("file"))).fileName();
    for (const QVariantList& row : rows.rows) {
        const ConnectionString cs = ConnectionString::parse(row.value(1).toString());
        if (!cs.isSqlite() || QFileInfo(cs.value(QStringLiteral("file"))).fileName().compare(movedFile, Qt::CaseInsensitive) != 0)
            continue;
        const SqlResult r = setup.exec(QStringLiteral("UPDATE SIRKETLER SET SIRKETCS = ? WHERE SIRKETID = ?"), {to, row.value(0)});
        if (!r.ok()) {
            error = r.error.message;
            return false;
        }
    }
    return true;
}

} // namespace

DeskMoveResult MoveDeskToServer(TFSDM& f, const ConnectionString& target, const MoveProgress& progress)
{
    DeskMoveResult r;
    const QString schema = target.value(QStringLiteral("schema"));
    if (!target.isPostgres()) {
        refuse(r, QStringLiteral("the target must be a PostgreSQL server (driver=QPSQL)"));
        return r;
    }
    // Fifty characters stay below the 63 bytes PostgreSQL keeps of a name.
    if (schema.isEmpty() || !Dialect::isPlainIdentifier(schema) || schema.size() > 50) {
        refuse(r, QStringLiteral("the target needs schema=NAME of letters, digits and underscores"));
        return r;
    }
    // Case is ignored because both names are lowered below; the two sets of tables would otherwise
    // share one schema.
    if (schema.compare(f.setupSchema, Qt::CaseInsensitive) == 0) {
        refuse(r, QStringLiteral("the company schema cannot be the setup schema ") + f.setupSchema);
        return r;
    }
    if (!f.DB.open() || !f.DBSetup.open()) {
        r.error = QStringLiteral("cannot open the desk's databases: ")
            + (f.DB.isOpen() ? f.DBSetup.lastError().message : f.DB.lastError().message);
        return r;
    }
    if (!f.DB.connectionString().isSqlite()) {
        refuse(r, QStringLiteral("this desk works on a server already: ") + f.DB.connectionString().toMaskedString());
        return r;
    }
    ConnectionString company = target;
    company.set(QStringLiteral("schema"), schema.toLower());
    ConnectionString setup = target;
    setup.set(QStringLiteral("schema"), f.setupSchema.toLower());
    QString error;
    // The schemas are made on a separate connection, outside the copy's transaction, so they
    // remain if the copy fails.
    if (!ensureSchema(target, company.value(QStringLiteral("schema")), error)
        || !ensureSchema(target, setup.value(QStringLiteral("schema")), error)) {
        r.error = error;
        return r;
    }

    TMorvianDB companyDb(QStringLiteral("move-company"));
    companyDb.setConnectionString(company);
    TMorvianDB setupDb(QStringLiteral("move-setup"));
    setupDb.setConnectionString(setup);
    // The new objects read and seed settings as the desk's own would.
    SettingsCache cache;
    companyDb.bindDesk(&f.session, &cache);
    setupDb.bindDesk(&f.session, &cache, &companyDb);

    // This copy, with its password sealed, is the text written into the company rows; the company
    // string itself is left as it is for connecting.
    ConnectionString stored = company;
    stored.sealPassword();
    const QList<schema::TableDecl> companyTables = schema::stdTables() + schema::spaTables();
    if (progress)
        progress(QStringLiteral("company database %1 -> %2").arg(f.DB.databaseName(), company.toMaskedString()));
    r.company = CopyDatabaseInto(
        f.DB, companyDb, companyTables, [](TMorvianDB& db) { MaintainDatabaseAtStart(db); }, progress,
        [&](QString& setupError) {
            // The setup database inside the company's transaction: both
            // commit, or neither.
            if (progress)
                progress(QStringLiteral("setup database %1 -> %2").arg(f.DBSetup.databaseName(), setup.toMaskedString()));
            r.setup = CopyDatabaseInto(
                f.DBSetup, setupDb, schema::setupTables(),
                [](TMorvianDB& db) { EnsureTables(schema::setupTables(), db); }, progress,
                [&](QString& pointError) { return pointCompaniesAt(setupDb, f.DB.connectionString(), stored.toString(), pointError); });
            setupError = r.setup.error.isEmpty() ? QString() : QStringLiteral("setup database: ") + r.setup.error;
            return r.setup.ok();
        });
    if (!r.company.ok()) {
        // A refusal in the setup copy reaches the company copy as a mere error text, so both flags
        // are asked.
        r.refused = r.company.refused || r.setup.refused;
        r.error = r.company.error;
        return r;
    }
    ServerChoice choice = ServerChoiceOf(company);
    // Keeps the schema as the target spelled it, where ServerChoiceOf was given the lowered form.
    choice.company = schema;
    if (!WriteServerChoice(f.session.ModuleCode, choice, f.session.InstanceWord))
        r.error = QStringLiteral("the data was moved, but Database.ini could not be written");
    return r;
}

} // namespace morvian
