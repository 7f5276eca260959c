/*
 * Brings a database's tables, columns, indexes, views, functions and triggers to their declared
 * form on SQLite or PostgreSQL. The table routines compare a declaration with what the database
 * holds on each call. The once-only routines instead ask flagDue, do their work and call markDone,
 * with the flag kept in the settings of the connection's settingsHome. Object flags carry a
 * version in their key, so a new version makes the object due again. Where an altered object may
 * have views standing on it, those are set aside first and put back afterwards.
 */
#include "Schema.h"
#include "Clock.h"
#include "DependentViews.h"
#include "Messages.h"
#include "Procedures.h"
#include "QueryOps.h"
#include "Settings.h"
#include "Session.h"

#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace morvian {

namespace {

// Both section names begin with "Guncelle", which the LIKE pattern in PreloadSchemaFlags relies
// on; a section named otherwise would not be preloaded.
const QString kObjects = QStringLiteral("Guncelleme");
const QString kColumns = QStringLiteral("Guncelleme YeniAlanlar");

// The flags live with the desk's settings, whichever connection the object
// itself is made on.
bool flagDue(TMorvianDB& conn, const QString& section, const QString& key)
{
    // A flag that was not yet written reads as "0" and so counts as due; any other value counts as
    // done.
    return ReadConfigStr(conn.settingsHome(), section, key, QStringLiteral("0")) == QLatin1String("0");
}

void markDone(TMorvianDB& conn, const QString& section, const QString& key)
{
    WriteConfig(conn.settingsHome(), section, key, QStringLiteral("1"));
}

bool isPostgres(const TMorvianDB& conn) { return conn.engine() == Engine::Postgres; }

// The version comment as PostgreSQL keeps it: views and functions do not
// keep the text they were created with, so the comment goes to the catalog.
QString catalogComment(const TMorvianDB& conn, const QString& version)
{
    // Trimming drops the two line breaks VersionComment puts in front to part the comment from
    // statement text.
    return VersionComment(conn, version).trimmed();
}

} // namespace

// ---------------------------------------------------------------- running

QString VersionComment(const TMorvianDB& conn, const QString& version, bool procedure)
{
    // The comment goes into statement text: the user code keeps only its
    // letters and digits, so that nothing in it can end the comment.
    QString user;
    for (const QChar c : SessionOf(conn).UserCode)
            if (c.isLetterOrNumber())
                user += c;
    // The four values go in through one arg call, which fills the places in a single pass; a
    // percent sign in the version is therefore not taken for a place of its own.
    return QStringLiteral("\n\n/* Ver No:%1%2Created by %3 at %4 */")
        .arg(version, procedure ? QStringLiteral(" ") : QStringLiteral("  "), user,
             appClock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

// ---------------------------------------------------------------- tables

bool TableExists(TMorvianDB& conn, const QString& table) { return conn.tableExists(table); }

// The result speaks of the table alone: an index that could not be made does not turn it false.
static bool createTable(const schema::TableDecl& table, TMorvianDB& conn)
{
    const bool ok = RunSchemaStatement(conn.dialect().createTableSql(table), conn, false);
    if (ok)
        EnsureIndexes(table, conn);
    return ok;
}

// A table that exists is left as it is; neither its columns nor its indexes are compared here.
bool CreateTableIfMissing(const schema::TableDecl& table, TMorvianDB& conn)
{
    if (conn.tableExists(table.name))
        return true;
    return createTable(table, conn);
}

// Returns only the tables made by this call; one that was present already and one whose creation
// failed are both absent from the list.
QStringList EnsureTables(const QList<schema::TableDecl>& tables, TMorvianDB& conn)
{
    QStringList created;
    QSet<QString> present;
    // One listing of names normally replaces a query per table; when it cannot be read, each table
    // is asked for singly.
    if (!conn.tableNames(present)) {
        for (const schema::TableDecl& t : tables)
            if (!conn.tableExists(t.name) && createTable(t, conn))
                created << t.name;
        return created;
    }
    for (const schema::TableDecl& t : tables)
        if (!present.contains(t.name.toUpper()) && createTable(t, conn))
            created << t.name;
    return created;
}

// Indexes are matched by name only, so a changed declaration under an old name leaves the existing
// index alone.
void EnsureIndexes(const schema::TableDecl& table, TMorvianDB& conn)
{
    if (table.indexes.isEmpty())
        return;
    const QSet<QString> present = conn.tableIndexes(table.name);
    for (const schema::IndexDecl& i : table.indexes)
        if (!present.contains(i.name.toUpper()))
            RunSchemaStatement(conn.dialect().createIndexSql(table.name, i), conn, false);
}

QStringList ReferencingTables(TMorvianDB& conn, const QString& table)
{
    QStringList out;
    const SqlResult r = conn.exec(conn.dialect().referencingTablesSql(), {table.toUpper()});
    // Only the part after the last dot is kept: "public.ORDERS" gives "ORDERS".
    for (const QVariantList& row : r.rows)
        out << row.value(0).toString().section(QLatin1Char('.'), -1);
    return out;
}

// True when nothing was missing or every attempted column was added. A table name that is not
// plain gives false, while a missing column with such a name is passed over without changing the
// result.
bool AddMissingColumns(const schema::TableDecl& table, TMorvianDB& conn)
{
    if (!Dialect::isPlainIdentifier(table.name))
        return false;
    if (!conn.tableExists(table.name))
        return CreateTableIfMissing(table, conn);
    const QHash<QString, int> present = TableColumns(table.name, conn);
    bool ok = true;
    for (const schema::FieldDecl& f : table.fields) {
        if (present.contains(f.name.toUpper()) || !Dialect::isPlainIdentifier(f.name))
            continue;
        schema::FieldDecl column = f;
        // A table that exists has its key already; a late key column is a
        // plain one. Existing rows cannot fill a NOT NULL column without a
        // default, so the dataset layer's required check stands in for it.
        column.identity = false;
        column.primaryKey = false;
        if (column.notNull && column.defaultSql.isEmpty())
            column.notNull = false;
        // The statement stands left of && so that it runs for the remaining columns even after one
        // has failed.
        ok = RunSchemaStatement(conn.dialect().addColumnSql(table.name, column), conn, true) && ok;
    }
    return ok;
}

// Only lengthens, and only on PostgreSQL: SQLite does not enforce a declared text length, so there
// is nothing to do there and the answer is true.
bool WidenShortColumns(const schema::TableDecl& table, TMorvianDB& conn)
{
    if (!isPostgres(conn) || !Dialect::isPlainIdentifier(table.name))
        return true;
    const QHash<QString, int> present = TableColumns(table.name, conn);
    QList<schema::FieldDecl> shortOnes;
    for (const schema::FieldDecl& f : table.fields) {
        if (f.kind != schema::FieldKind::Text || f.size <= 0 || !f.generatedSql.isEmpty())
            continue;
        // A column that is absent or has no recorded length gives 0 and is skipped. With a
        // declared size of 50, a column of 30 is widened and one of 80 stays.
        const int now = present.value(f.name.toUpper(), 0);
        if (now > 0 && now < f.size)
            shortOnes << f;
    }
    // Leaving here spares the views from being dropped and remade when no column is short.
    if (shortOnes.isEmpty())
        return true;
    // PostgreSQL refuses to change a column a view reads.
    const QList<SavedView> views = SetAsideDependentViews(conn, table.name);
    bool ok = true;
    for (const schema::FieldDecl& f : shortOnes)
        ok = RunSchemaStatement(conn.dialect().alterColumnTypeSql(table.name, f), conn, true) && ok;
    // Runs after failed alterations too, since the views were taken away before the first one.
    PutBackViews(conn, views);
    return ok;
}

// The flag's key has no version: once set, the column is not looked for again, even if it has
// since been dropped.
void AddColumnIfMissing(const QString& table, const schema::FieldDecl& column, TMorvianDB& conn)
{
    const QString key = ColumnFlagKey(table, column.name);
    if (!flagDue(conn, kColumns, key))
        return;
    // Returns without setting the flag, so the column is still due once the table exists.
    if (!conn.tableExists(table))
        return;
    if (!TableColumns(table, conn).contains(column.name.toUpper()))
        RunSchemaStatement(conn.dialect().addColumnSql(table, column), conn, false);
    markDone(conn, kColumns, key);
}

// Drops the column if it is there and adds it again from its declaration, since the expression of
// a generated column is replaced as a whole. A missing table counts as success, as there is
// nothing to replace.
bool ReplaceGeneratedColumn(const QString& table, const schema::FieldDecl& column, TMorvianDB& conn,
                            bool reportFailures)
{
    if (!conn.tableExists(table))
        return true;
    const Dialect& d = conn.dialect();
    // Both engines refuse to drop a column a view names.
    const QList<SavedView> views = SetAsideDependentViews(conn, table);
    bool ok = true;
    if (TableColumns(table, conn).contains(column.name.toUpper()))
        ok = RunSchemaStatement(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                    .arg(d.id(table.toUpper()), d.id(column.name.toUpper())),
                                conn, reportFailures);
    // Skipped after a failed drop, because the old column would still hold the name.
    if (ok)
        ok = RunSchemaStatement(d.addColumnSql(table, column), conn, reportFailures);
    PutBackViews(conn, views);
    return ok;
}

// ------------------------------------------------------ once-only objects

QString ObjectFlagKey(const QString& name, const QString& version)
{
    // For name "X" and version "2" the key is "X 2 Olusturuldu". These texts are stored in the
    // settings, so changing their wording would make finished work due again.
    return name + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
}

QString TriggerFlagKey(const QString& table, const QString& name, const QString& version)
{
    return table + QLatin1Char('_') + name + QLatin1Char(' ') + version + QStringLiteral(" Trigger Olusturuldu");
}

QString RunOnceFlagKey(const QString& name, const QString& version)
{
    return name + QLatin1Char(' ') + version + QStringLiteral(".Kez Yapildi");
}

QString ColumnFlagKey(const QString& table, const QString& column)
{
    return table + QLatin1Char(' ') + column + QStringLiteral(" Eklendi");
}

// Only asks; the flag stays unset until the matching install routine has run.
bool ObjectDue(TMorvianDB& conn, const QString& name, const QString& version)
{
    return flagDue(conn, kObjects, ObjectFlagKey(name, version));
}

// Reads the flags of both sections in one query, so that later flagDue calls can be met from the
// settings cache instead of each reading its own row.
void PreloadSchemaFlags(TMorvianDB& conn)
{
    TMorvianDB& home = conn.settingsHome();
    // Without a cache switched on, the rows read would have nowhere to go.
    if (!home.settingsCache() || !home.settingsCache()->on)
        return;
    const SqlResult r = home.exec(QStringLiteral("SELECT SECTIONSTR, KEYNAME, VALUESTR FROM CONFIG "
                                                 "WHERE PROGNAME = ? AND SECTIONSTR LIKE 'Guncelle%'"),
                                  {SessionOf(home).ModuleName});
    if (!r.ok())
        return;
    for (const QVariantList& row : r.rows)
        ConfigCacheAdd(home, row.value(0).toString(), row.value(1).toString(), row.value(2).toString());
}

void InstallView(const QString& version, const QString& name, const QString& selectText, TMorvianDB& conn,
                 bool reportFailures)
{
    const QString key = ObjectFlagKey(name, version);
    if (!flagDue(conn, kObjects, key))
        return;
    const QString text = selectText + VersionComment(conn, version);
    ShowWait(name + QStringLiteral(" is being created..."));
    const bool pg = isPostgres(conn);
    // PostgreSQL keeps views that stand on this one from dropping it: they
    // are set aside and put back after the new text is in place.
    const QList<SavedView> dependents = pg ? SetAsideDependentViews(conn, name) : QList<SavedView>();
    // True as well when there was no such view, so false means one thing: the view exists and its
    // drop was refused.
    const bool dropped = !conn.viewExists(name)
        || RunSchemaStatement(QStringLiteral("DROP VIEW IF EXISTS ") + name, conn, false);
    const QString create = QStringLiteral("CREATE VIEW ") + name + QStringLiteral(" AS \n") + text;
    // The plain CREATE text is what is remembered, even when the view is then replaced in place.
    RememberViewText(name, create);
    // A view something else still holds on to can only be replaced in place.
    const bool ok = RunSchemaStatement(pg && !dropped ? QStringLiteral("CREATE OR REPLACE VIEW ") + name
                                                            + QStringLiteral(" AS \n") + text
                                                      : create,
                                       conn, reportFailures);
    // SQLite keeps the version comment inside the view's stored text; PostgreSQL needs this
    // separate statement, which makes sense only once the view is there.
    if (ok && pg)
        RunSchemaStatement(QStringLiteral("COMMENT ON VIEW ") + name + QStringLiteral(" IS ")
                               + Dialect::quote(catalogComment(conn, version)),
                           conn, false);
    if (pg)
        PutBackViews(conn, dependents);
    // Also when the creation failed quietly: only the general maintenance retries.
    markDone(conn, kObjects, key);
}

// PostgreSQL only: SQLite's functions live in the program.
static bool functionExists(TMorvianDB& conn, const QString& name)
{
    const QString sql = conn.dialect().functionExistsSql();
    if (sql.isEmpty())
        return false;
    const SqlResult r = conn.exec(sql, {name.toUpper()});
    // A failed lookup counts as existing: the drop that follows says IF EXISTS, so trying it for
    // nothing does no harm.
    return !r.ok() || !r.isEmpty();
}

// On SQLite only the flag is set. Dropping first matters on PostgreSQL when the return type
// changes, which CREATE OR REPLACE refuses.
void InstallFunction(const QString& version, const QString& name, const QString& pgText, TMorvianDB& conn,
                     bool dropFirst, bool reportFailures)
{
    const QString key = ObjectFlagKey(name, version);
    if (!flagDue(conn, kObjects, key))
        return;
    if (isPostgres(conn)) {
        ShowWait(name + QStringLiteral(" is being created..."));
        // A function a view uses cannot be dropped; it is then replaced in place.
        if (dropFirst && functionExists(conn, name))
            RunSchemaStatement(QStringLiteral("DROP FUNCTION IF EXISTS ") + name, conn, false);
        const bool ok = RunSchemaStatement(QStringLiteral("CREATE OR REPLACE FUNCTION ") + name + QStringLiteral("  \n")
                                               + pgText + VersionComment(conn, version),
                                           conn, reportFailures);
        if (ok)
            RunSchemaStatement(QStringLiteral("COMMENT ON FUNCTION ") + name + QStringLiteral(" IS ")
                                   + Dialect::quote(catalogComment(conn, version)),
                               conn, false);
    }
    markDone(conn, kObjects, key);
}

// No statement is run: the answer is whether the program has the procedure registered, whatever
// the flag says.
bool InstallProcedure(const QString& version, const QString& name, TMorvianDB& conn)
{
    const QString key = ObjectFlagKey(name, version);
    if (flagDue(conn, kObjects, key))
        markDone(conn, kObjects, key);
    return ProcedureRegistered(name);
}

// Fills in the events and a single condition with its message; timing and the engine bodies keep
// the defaults of TriggerDef.
TriggerDef GuardTrigger(const QStringList& events, const QString& condition, const QString& message)
{
    TriggerDef def;
    def.events = events;
    def.guards = {{condition, message}};
    return def;
}

static bool triggerExists(TMorvianDB& conn, const QString& name)
{
    const SqlResult r = conn.exec(conn.dialect().triggerExistsSql(), {name.toUpper()});
    // Unlike functionExists, a failed lookup counts as missing, so InstallDeclaredTrigger does not
    // report a trigger it could not confirm.
    return r.ok() && !r.isEmpty();
}

// Asks no flag: each call drops and remakes the trigger. One declaration may become several
// statements and several named triggers, so success needs every create to run and every name to be
// found afterwards.
bool InstallDeclaredTrigger(const schema::TriggerDecl& trigger, TMorvianDB& conn, const QString& comment,
                            bool reportFailures)
{
    ShowWait(trigger.name + QStringLiteral(" is being created..."));
    const Dialect::TriggerSql sql = conn.dialect().triggerSql(trigger, comment);
    for (const QString& drop : sql.drop)
        RunSchemaStatement(drop, conn, false);
    bool made = true;
    for (const QString& create : sql.create)
        made = RunSchemaStatement(create, conn, reportFailures) && made;
    bool found = true;
    for (const QString& name : sql.names)
        found = triggerExists(conn, name) && found;
    return made && found;
}

void InstallTrigger(const QString& version, const QString& name, const QString& table, const TriggerDef& def,
                    TMorvianDB& conn, bool reportFailures)
{
    const QString key = TriggerFlagKey(table, name, version);
    // Without events there is nothing to create, and the flag is left unset.
    if (!flagDue(conn, kObjects, key) || def.events.isEmpty())
        return;
    // Table "T" and name "N" make the trigger "T_N", the same joining TriggerFlagKey uses.
    schema::TriggerDecl trigger{table + QLatin1Char('_') + name, table, def.timing, {}, {}};
    // The statements the caller wrote for each engine.
    const bool pg = conn.dialect().isPostgres();
    // Each event gets the same guards and the same body, the body chosen by engine.
    for (const QString& event : def.events)
        trigger.events << schema::TriggerEventDecl{event, def.guards, pg ? def.pgBody : def.sqliteBody};
    // The flag is set only when the trigger was made and found, so a failed one is tried again at
    // the next call.
    if (InstallDeclaredTrigger(trigger, conn, VersionComment(conn, version), reportFailures)) {
        if (pg)
            RunSchemaStatement(QStringLiteral("COMMENT ON TRIGGER %1 ON %2 IS %3")
                                   .arg(trigger.name, conn.dialect().id(table.toUpper()),
                                        Dialect::quote(catalogComment(conn, version))),
                               conn, false);
        markDone(conn, kObjects, key);
    }
}

// An empty statement runs nothing but still sets the flag.
void RunOnce(const QString& version, const QString& name, const QString& statement, TMorvianDB& conn,
             bool reportFailures)
{
    const QString key = RunOnceFlagKey(name, version);
    if (!flagDue(conn, kObjects, key))
        return;
    if (!statement.isEmpty())
        RunSchemaStatement(statement, conn, reportFailures);
    markDone(conn, kObjects, key);
}

// Shares its keys with the statement form above, so a name and version used in one are no longer
// due in the other.
void RunOnce(const QString& version, const QString& name, const std::function<void(TMorvianDB&)>& action,
             TMorvianDB& conn)
{
    const QString key = RunOnceFlagKey(name, version);
    if (!flagDue(conn, kObjects, key))
        return;
    if (action)
        action(conn);
    // Reached only when the action returns; if it throws, the step stays due.
    markDone(conn, kObjects, key);
}

} // namespace morvian
