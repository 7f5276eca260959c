#pragma once
// Running schema statements (each in a savepoint, failures reported as the
// workstation asks) and the column lists of tables, kept until the schema
// changes.
#include "TMorvianDB.h"

#include <QHash>
#include <QString>

namespace morvian {

// Upper-cased names of the table's columns with their text sizes (0 when
// not a sized text); empty when the table does not exist.
QHash<QString, int> TableColumns(const QString& table, TMorvianDB& conn);

// TableColumns kept per connection (its connection string) and table, for
// readers that ask on every window: a list window checks its design row's
// column names against it. Every statement of the schema layer (tables and
// columns created, added or altered, views, maintenance) clears what is
// kept; a table that did not exist is asked again next time.
QHash<QString, int> CachedTableColumns(const QString& table, TMorvianDB& conn);

// Forgets the kept column lists: for a table changed outside the schema layer.
void ForgetTableColumns();

// Runs a schema statement: failures shown when asked or when the workstation
// setting says so, traced otherwise. Inside a transaction it runs under a
// savepoint, so a failure does not spoil the transaction.
bool RunSchemaStatement(const QString& sql, TMorvianDB& conn, bool reportFailures);

// Whether the workstation wants schema failures shown.
bool ShowSchemaFailures(TMorvianDB& conn);

// A failure schema work goes on from: reported when the workstation asks to
// see them (ShowSchemaFailures), else only traced.
void ReportSchemaFailure(TMorvianDB& conn, const QString& text);

} // namespace morvian
