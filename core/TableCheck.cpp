#include "TableCheck.h"
#include "Counters.h"
#include "Messages.h"
#include "Schema.h"

namespace morvian {

namespace {

// Restarts a counter from the highest key in use (the next number drawn is
// that key + 1), never moving it back.
void reseedCounter(const QString& table, const QString& field, TMorvianDB& conn)
{
    SqlError error;
    if (!RaiseCounterToKeys(conn, table, {{table, field}}, 1, nullptr, error))
        ReportSchemaFailure(conn, error.message);
}

} // namespace

bool CheckTable(const schema::TableDecl& table, TMorvianDB& conn)
{
    if (table.name.isEmpty() || table.fields.isEmpty() || !Dialect::isPlainIdentifier(table.name))
        return false;
    ShowWait(table.name + QStringLiteral(" is checked now..."));
    const bool existed = conn.tableExists(table.name);
    bool ok = existed || CreateTableIfMissing(table, conn);
    const schema::FieldDecl& first = table.fields.first();
    if (ok && first.kind == schema::FieldKind::Integer && !first.identity && first.generatedSql.isEmpty())
        reseedCounter(table.name, first.name, conn);
    // A table just made has its indexes; an older one may lack newer ones.
    if (existed)
        EnsureIndexes(table, conn);
    ok = AddMissingColumns(table, conn) && ok;
    ok = WidenShortColumns(table, conn) && ok;
    return ok;
}

} // namespace morvian
