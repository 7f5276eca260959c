#pragma once
// Views that stand on a table or another view. PostgreSQL refuses to drop a
// view, or change the type of a column, that other views use; SQLite refuses
// to drop a column a view names. Such views are set aside, the change is
// made, and they are put back from their recorded text.
#include "TMorvianDB.h"

#include <QList>
#include <QString>

namespace morvian {

struct SavedView {
    QString name;        // upper-cased plain name
    QString sqlName;     // as written in statements (schema-qualified on PostgreSQL)
    int depth = 1;       // 1 for a direct dependent, 2 for one standing on it, ...
    QString createSql;   // recreates it as it was
    QString commentSql;  // restores its comment (PostgreSQL keeps no text of its own)
};

// Records the views that depend on the object, directly or through other
// views, and drops them deepest first (never with CASCADE).
QList<SavedView> SetAsideDependentViews(TMorvianDB& conn, const QString& object);
// Recreates the views set aside, shallowest first. A view whose recorded text
// no longer fits is recreated from the text it was last installed with by
// this program, when known.
void PutBackViews(TMorvianDB& conn, const QList<SavedView>& views);
// The statement a view was last installed with (InstallView keeps it).
void RememberViewText(const QString& name, const QString& createSql);

} // namespace morvian
