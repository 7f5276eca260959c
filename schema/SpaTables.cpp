// TFdmSPATable: the spa and fitness tables of the company database. Each
// table joins the list with the window that owns it.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& spaTables()
{
    static const QList<TableDecl> tables = {};
    return tables;
}

} // namespace morvian::schema
