// Columns this module needs in tables of the branch's suite database (the
// hotel front office's accounting links), which the suite itself creates.
#include "TableDecl.h"

namespace morvian::schema {

const QList<ColumnDecl>& branchDatabaseColumns()
{
    static const QList<ColumnDecl> columns = {
        {"DEPGGMUH", intF("FHESAPID")},
        {"FATISL", intF("MASMERID")},
        {"PANDEPTGG", intF("FHESAPID")},
    };
    return columns;
}

} // namespace morvian::schema
