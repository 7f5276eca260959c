/*
 * Finds table declarations by name, ignoring case. Lists are scanned in order and the first match
 * wins; the returned pointer refers to the element inside the list.
 */
#include "TableDecl.h"

namespace morvian::schema {

const TableDecl* findTable(const QList<TableDecl>& tables, const QString& name)
{
    for (const TableDecl& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const TableDecl* findDeclaredTable(const QString& name)
{
    for (const QList<TableDecl>* module : {&stdTables(), &spaTables(), &setupTables()})
        if (const TableDecl* t = findTable(*module, name))
            return t;
    return nullptr;
}

} // namespace morvian::schema
