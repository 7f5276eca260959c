#pragma once
// Taking a desk's data along to a PostgreSQL server: every row of every
// declared table of a database copied into an empty schema, keys, counters
// and blobs as they are, in one transaction, with the rows counted on both
// sides before it commits.
#include "schema/TableDecl.h"

#include <QList>
#include <QString>
#include <functional>

namespace morvian {

class TMorvianDB;

struct MovedTable {
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
};

struct MoveResult {
    QList<MovedTable> tables;   // in the order they were copied
    QString error;              // set when nothing was committed
    bool refused = false;       // the rules refused (a target holding tables), not a fault
    bool ok() const { return error.isEmpty(); }
};

using MoveProgress = std::function<void(const QString& line)>;

// Copies `source` into the schema `target` connects to, which must hold no
// table or view. In one transaction of the target: `makeObjects` makes the
// tables, views and triggers there (as the schema maintenance does for a
// new database), the rows it seeds are removed, every table of `tables`
// that the source has is copied with the target's own triggers held off,
// identity numbering moved past the copied keys, and the rows of each
// table counted on both sides; any difference rolls everything back.
// `beforeCommit` runs last inside the transaction; false (with the error
// set) rolls it back too, so that two databases moved together commit
// together.
MoveResult CopyDatabaseInto(TMorvianDB& source, TMorvianDB& target, const QList<schema::TableDecl>& tables,
                            const std::function<void(TMorvianDB&)>& makeObjects, const MoveProgress& progress,
                            const std::function<bool(QString& error)>& beforeCommit = {});

} // namespace morvian
