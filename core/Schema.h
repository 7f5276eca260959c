#pragma once
// Creating the tables and installing the views and functions the program
// needs, each guarded by a once-only flag in CONFIG ("Guncelleme").
#include "TMorvianDB.h"
#include "schema/TableDecl.h"

namespace morvian {

bool TableExists(const QString& table, TMorvianDB* conn = nullptr);
// Creates the table with its indexes when missing; makes sure the declared
// indexes exist on an existing table. Failures are quiet unless the
// workstation asks to see them.
bool CreateTableIfMissing(const schema::TableDecl& table, TMorvianDB& conn);
void EnsureTables(const QList<schema::TableDecl>& tables, TMorvianDB& conn);
void InstallView(const QString& version, const QString& name, const QString& selectText, TMorvianDB& conn,
                 bool reportFailures = false);
// A function of the PostgreSQL connection (SQLite registers its functions on
// every connection instead). pgText is everything after the name.
void InstallFunction(const QString& version, const QString& name, const QString& pgText, TMorvianDB& conn,
                     bool reportFailures = false);
// The comment that ends every installed object's text.
QString VersionComment(const QString& version);
// Runs a schema statement: shown failures when asked, quiet otherwise.
bool RunSchemaStatement(const QString& sql, TMorvianDB& conn, bool reportFailures);

} // namespace morvian
