// TFdmSPATable: the spa and fitness tables of the company database. Each
// table joins the list with the window that owns it; a table another window
// will own later is declared with the columns in use so far, and the columns
// that window adds arrive as missing columns at the next start.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& spaTables()
{
    static const QList<TableDecl> own = {
        // Week days (0: no day off).
        {"KRGUN", {fieldOf("GUNID", FieldKind::Integer), textF("GUN", 20)}, {{"KRGUN_GUNID_UX", {"GUNID"}, true}}},
    };
    static const QList<TableDecl> tables = own + memberCardTables() + membershipTables() + contractTables() + visitTables()
                                               + accountTables()
                                               + spaResourceTables() + agendaTables();
    return tables;
}

} // namespace morvian::schema
