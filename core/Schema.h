#pragma once
// Creating and upgrading the database objects the program needs, as it
// runs: tables and columns from the declarations of schema/, views,
// functions, procedures (C++ services), triggers and one-off statements.
// Each object is guarded by a once-only flag in CONFIG (program ModuleName):
//   section "Guncelleme":             name + " " + version + " Olusturuldu"
//                                     table + "_" + name + " " + version + " Trigger Olusturuldu"
//                                     name + " " + version + ".Kez Yapildi"
//   section "Guncelleme YeniAlanlar": table + " " + column + " Eklendi"
// with "0" (due, the default) or "1" (done). A failed object is still marked
// done; only the general maintenance, which clears the flags, retries it.
// Schema statements fail silently unless the workstation setting
// "Database Islemleri"/"Teknik Hata Mesajlarini Uyar" is "1".
#include "SchemaStatements.h"
#include "TMorvianDB.h"
#include "schema/TableDecl.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace morvian {

// ---------------------------------------------------------------- tables

bool TableExists(TMorvianDB& conn, const QString& table);
// Creates the table with its declared indexes when it is missing.
bool CreateTableIfMissing(const schema::TableDecl& table, TMorvianDB& conn);
// Creates the missing tables of the list (one catalog query for the list).
// Returns the names of the tables it created.
QStringList EnsureTables(const QList<schema::TableDecl>& tables, TMorvianDB& conn);
// Creates the declared indexes the table lacks.
void EnsureIndexes(const schema::TableDecl& table, TMorvianDB& conn);
// Adds the declared columns the table lacks (creating the table when it is
// missing). False when a statement failed.
bool AddMissingColumns(const schema::TableDecl& table, TMorvianDB& conn);
// Gives text columns shorter than declared their declared size (PostgreSQL;
// SQLite does not enforce sizes, so there is nothing to do). Views that use
// the table are set aside and put back. False when a statement failed.
bool WidenShortColumns(const schema::TableDecl& table, TMorvianDB& conn);
// Tables whose foreign keys point at the table, upper case.
QStringList ReferencingTables(TMorvianDB& conn, const QString& table);

// Adds one column once (flag table + " " + column + " Eklendi"); a missing
// table leaves the flag due.
void AddColumnIfMissing(const QString& table, const schema::FieldDecl& column, TMorvianDB& conn);
// Drops a computed column when present and adds it again with its declared
// expression. False when a statement failed.
bool ReplaceGeneratedColumn(const QString& table, const schema::FieldDecl& column, TMorvianDB& conn,
                            bool reportFailures = false);

// ------------------------------------------------------ once-only objects

QString ObjectFlagKey(const QString& name, const QString& version);
QString TriggerFlagKey(const QString& table, const QString& name, const QString& version);
QString RunOnceFlagKey(const QString& name, const QString& version);
QString ColumnFlagKey(const QString& table, const QString& column);
// True when the object's flag is still "0".
bool ObjectDue(TMorvianDB& conn, const QString& name, const QString& version);
// Reads every once-only flag of the program into the settings cache with
// one statement, so that a start that finds nothing due stays cheap.
void PreloadSchemaFlags(TMorvianDB& conn);

// Replaces the view (views that stand on it are set aside and put back).
void InstallView(const QString& version, const QString& name, const QString& selectText, TMorvianDB& conn,
                 bool reportFailures = false);
// A function of the PostgreSQL connection; pgText is everything after the
// name. SQLite registers its functions on every connection (see
// SqliteFunctions), so there only the version is marked.
void InstallFunction(const QString& version, const QString& name, const QString& pgText, TMorvianDB& conn,
                     bool dropFirst = false, bool reportFailures = false);
// Marks the version of a procedure whose body is a C++ service (Procedures.h).
// Returns whether a body is registered under the name.
bool InstallProcedure(const QString& version, const QString& name, TMorvianDB& conn);

// A trigger with the same guards on every event: refusals, then statements
// the caller writes for each engine (from the dialect where it can).
struct TriggerDef {
    QString timing = QStringLiteral("BEFORE"); // BEFORE or AFTER
    QStringList events;                        // INSERT, UPDATE, DELETE
    QList<schema::TriggerGuard> guards;
    QString sqliteBody;  // statements between BEGIN and END, each ending with ';'
    QString pgBody;      // PL/pgSQL statements of the trigger function, ending with a RETURN
};
// Refuses the row with the message when the condition (portable SQL over
// NEW and OLD) holds: RAISE(ABORT, message) on SQLite, RAISE EXCEPTION on
// PostgreSQL. Both are classified as trigger errors.
TriggerDef GuardTrigger(const QStringList& events, const QString& condition, const QString& message);
// Replaces a declared trigger (Dialect::triggerSql). True when every
// statement went through and the catalog then finds it.
bool InstallDeclaredTrigger(const schema::TriggerDecl& trigger, TMorvianDB& conn, const QString& comment = QString(),
                            bool reportFailures = false);
// The trigger is named table + "_" + name; SQLite gets one trigger per event
// (name + "_INS"/"_UPD"/"_DEL" when there are several). The flag is set only
// when the catalog then finds the trigger.
void InstallTrigger(const QString& version, const QString& name, const QString& table, const TriggerDef& def,
                    TMorvianDB& conn, bool reportFailures = false);

// Runs a statement once per flag name + " " + version + ".Kez Yapildi"; an
// empty statement only marks it (for what one engine has no need of).
void RunOnce(const QString& version, const QString& name, const QString& statement, TMorvianDB& conn,
             bool reportFailures = false);
// The same for work done in C++; the action reports its own failures.
void RunOnce(const QString& version, const QString& name, const std::function<void(TMorvianDB&)>& action,
             TMorvianDB& conn);

// The comment that ends every installed object's text (procedures have one
// blank before "Created by").
QString VersionComment(const TMorvianDB& conn, const QString& version, bool procedure = false);

} // namespace morvian
