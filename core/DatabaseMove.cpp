/*
 * Fills an empty target database with the rows of a source, table by table, inside one transaction
 * of the target. CopyDatabaseInto first makes sure the target holds nothing and has the objects
 * made, then switches off triggers and clears seeded rows for all copied tables before it fills
 * the first one. For each table a Copier streams the source through a cursor into INSERTs of many
 * rows, the identity sequence is moved on, the triggers come back and both sides are counted. A
 * failed step returns before the commit, with the reason in the result.
 */
#include "DatabaseMove.h"
#include "SqlText.h"

#include "Dialect.h"
#include "TMorvianDB.h"

#include <QSet>

namespace morvian {

namespace {

// Rows per INSERT: fewer round trips, well under the engine's limit of
// bound values per statement.
constexpr int kMaxBoundValues = 20000;
constexpr int kMaxRowsPerInsert = 500;

QStringList tableColumns(TMorvianDB& db, const QString& table)
{
    QStringList columns;
    const SqlResult r = db.exec(db.dialect().tableColumnsSql(), {table.toUpper()});
    for (const QVariantList& row : r.rows)
        columns << row.value(0).toString().toUpper();
    return columns;
}

// error is written only on failure and never cleared, so one text can serve the counts of both
// sides and be tested once afterwards.
qint64 rowCount(TMorvianDB& db, const QString& table, QString* error)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT COUNT(*) FROM ") + db.dialect().id(table));
    if (!r.ok() && error)
        *error = r.error.message;
    return r.first().toLongLong();
}

// The columns copied: those declared that both sides have, never a
// computed one (each engine computes its own).
QStringList copiedColumns(const schema::TableDecl& t, const QStringList& inSource, const QStringList& inTarget)
{
    QStringList columns;
    for (const schema::FieldDecl& f : t.fields) {
        const QString name = f.name.toUpper();
        if (f.generatedSql.isEmpty() && inSource.contains(name) && inTarget.contains(name))
            columns << name;
    }
    return columns;
}

// Makes one group of placeholders per row: 2 rows of 3 columns take six bound values, all of the
// first row before those of the second.
QString insertSql(const Dialect& d, const QString& table, const QStringList& columns, int rows)
{
    QStringList ids;
    for (const QString& c : columns)
        ids << d.id(c);
    const QString one = QStringLiteral("(") + placeholders(columns.size()) + QStringLiteral(")");
    QStringList values(QList<QString>(rows, one));
    return QStringLiteral("INSERT INTO ") + d.id(table) + QStringLiteral(" (") + ids.join(',') + QStringLiteral(") VALUES ")
        + values.join(',');
}

class Copier {
public:
    Copier(TMorvianDB& source, TMorvianDB& target, const MoveProgress& progress)
        : m_source(source), m_target(target), m_progress(progress)
    {
    }

    bool copyTable(const schema::TableDecl& t, MovedTable& moved, QString& error)
    {
        const QStringList columns =
            copiedColumns(t, tableColumns(m_source, t.name), tableColumns(m_target, t.name));
        // With no shared column nothing is copied and this still counts as success; the row counts
        // in CopyDatabaseInto stop the move if the source table has rows.
        if (columns.isEmpty())
            return true;
        const Dialect& sd = m_source.dialect();
        const Dialect& td = m_target.dialect();
        QStringList selected;
        for (const QString& c : columns)
            selected << sd.id(c);
        SqlError openError;
        std::unique_ptr<SqlCursor> rows = m_source.openCursor(
            QStringLiteral("SELECT ") + selected.join(',') + QStringLiteral(" FROM ") + sd.id(t.name), {}, openError);
        if (!rows) {
            error = t.name + QStringLiteral(": ") + openError.message;
            return false;
        }
        // The smaller of the two limits counts: 12 columns allow 20000 / 12 = 1666 rows, so 500 is
        // used, while 60 columns allow only 333. qMax keeps at least one row for a table wider
        // than the limit of bound values.
        const int perInsert = qMax(1, qMin(kMaxRowsPerInsert, kMaxBoundValues / int(columns.size())));
        const QString fullInsert = insertSql(td, t.name, columns, perInsert);
        QVariantList binds;
        binds.reserve(perInsert * columns.size());
        int pending = 0;
        auto flush = [&]() -> bool {
            // True at the end of an empty table, or of one whose size is an exact multiple of
            // perInsert; an INSERT without rows would be a syntax error.
            if (pending == 0)
                return true;
            // Only a last, shorter batch needs a text of its own: 1200 rows at 500 each go in as
            // two full statements and one of 200.
            const QString sql = pending == perInsert ? fullInsert : insertSql(td, t.name, columns, pending);
            const SqlResult r = m_target.exec(sql, binds);
            binds.clear();
            pending = 0;
            if (!r.ok()) {
                error = t.name + QStringLiteral(": ") + r.error.message;
                return false;
            }
            return true;
        };
        while (rows->next()) {
            for (int c = 0; c < columns.size(); ++c)
                binds << rows->value(c);
            ++moved.sourceRows;
            if (++pending == perInsert && !flush())
                return false;
            if (moved.sourceRows % 100000 == 0 && m_progress)
                m_progress(QStringLiteral("%1: %2 rows").arg(t.name).arg(moved.sourceRows));
        }
        // next() gives false at the end and on a failed read alike; without this test a broken
        // read would pass for a short table.
        if (rows->lastError().isValid()) {
            error = t.name + QStringLiteral(": ") + rows->lastError().text();
            return false;
        }
        return flush();
    }

private:
    TMorvianDB& m_source;
    TMorvianDB& m_target;
    const MoveProgress& m_progress;
};

// The target's own triggers would judge copied rows as new entries (a
// freeze in a month already accrued) or recompute what the source holds.
bool setUserTriggers(TMorvianDB& target, const QString& table, bool on)
{
    if (target.engine() != Engine::Postgres)
        return true;
    // USER leaves PostgreSQL's internal triggers for foreign keys on, so those are still checked
    // during the copy.
    return target
        .exec(QStringLiteral("ALTER TABLE ") + target.dialect().id(table)
              + (on ? QStringLiteral(" ENABLE TRIGGER USER") : QStringLiteral(" DISABLE TRIGGER USER")))
        .ok();
}

bool moveIdentityPast(TMorvianDB& target, const schema::TableDecl& t)
{
    if (target.engine() != Engine::Postgres)
        return true;
    for (const schema::FieldDecl& f : t.fields)
        if (f.identity) {
            const Dialect& d = target.dialect();
            // The table is given as SQL would name it; the column as stored
            // (folded to lower case unless the dialect quotes it).
            const QString column = d.id(f.name.toUpper());
            // pg_get_serial_sequence takes the column name literally: a quoted "ID" loses its
            // quotes and stays ID, an unquoted ID becomes id.
            const QString stored = column.startsWith(QLatin1Char('"')) ? column.mid(1, column.size() - 2) : column.toLower();
            // With false as its third argument, setval makes the given number the next one handed
            // out: a highest key of 41 gives 42, an empty table gives 1.
            const SqlResult r = target.exec(
                QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%1), 0) + 1, false) FROM %2")
                    .arg(column, d.id(t.name.toUpper())),
                {d.id(t.name.toUpper()), stored});
            if (!r.ok())
                return false;
        }
    return true;
}

} // namespace

MoveResult CopyDatabaseInto(TMorvianDB& source, TMorvianDB& target, const QList<schema::TableDecl>& tables,
                            const std::function<void(TMorvianDB&)>& makeObjects, const MoveProgress& progress,
                            const std::function<bool(QString& error)>& beforeCommit)
{
    MoveResult result;
    // The target is tried only once the source is open, so an open source in the message below
    // means that the target failed.
    if (!source.open() || !target.open()) {
        result.error = QStringLiteral("cannot connect: ")
            + (source.isOpen() ? target.lastError().message : source.lastError().message);
        return result;
    }
    // Asked before makeObjects runs, which would itself put tables there.
    const SqlResult existing = target.exec(target.dialect().listTablesSql());
    if (!existing.ok()) {
        result.error = existing.error.message;
        return result;
    }
    if (!existing.isEmpty()) {
        result.refused = true;
        result.error = QStringLiteral("the target %1 already holds %2 tables or views; a move needs an empty one")
                           .arg(target.databaseName())
                           .arg(existing.rows.size());
        return result;
    }

    // From here on a return without commit leaves it to the guard to roll back the objects and
    // rows made so far.
    TransactionGuard tx(target);
    if (!tx.active()) {
        result.error = target.lastError().message;
        return result;
    }
    if (makeObjects)
        makeObjects(target);
    QString error;
    QSet<QString> seen;
    QList<const schema::TableDecl*> copied;
    for (const schema::TableDecl& t : tables) {
        // A name declared twice, in whatever case, is taken once; a second pass would insert its
        // rows again.
        if (seen.contains(t.name.toUpper()) || !source.tableExists(t.name) || !target.tableExists(t.name))
            continue;
        seen.insert(t.name.toUpper());
        copied << &t;
    }
    // What the new objects seeded gives way to the desk's own rows.
    for (const schema::TableDecl* t : copied) {
        // Off before the DELETE, so that delete triggers stay quiet too.
        if (!setUserTriggers(target, t->name, false)) {
            result.error = t->name + QStringLiteral(": ") + target.lastError().message;
            return result;
        }
        const SqlResult cleared = target.exec(QStringLiteral("DELETE FROM ") + target.dialect().id(t->name));
        if (!cleared.ok()) {
            result.error = t->name + QStringLiteral(": ") + cleared.error.message;
            return result;
        }
    }
    Copier copier(source, target, progress);
    for (const schema::TableDecl* t : copied) {
        MovedTable moved;
        moved.table = t->name.toUpper();
        if (!copier.copyTable(*t, moved, error) || !moveIdentityPast(target, *t)
            || !setUserTriggers(target, t->name, true)) {
            // Of the three steps only copyTable fills error; after the other two the reason is in
            // the target's last error.
            result.error = error.isEmpty() ? t->name + QStringLiteral(": ") + target.lastError().message : error;
            return result;
        }
        QString countError;
        // Replaces copyTable's running count with the database's own figure, so both sides are
        // measured alike.
        moved.sourceRows = rowCount(source, t->name, &countError);
        moved.targetRows = rowCount(target, t->name, &countError);
        if (!countError.isEmpty()) {
            result.error = t->name + QStringLiteral(": ") + countError;
            return result;
        }
        if (progress)
            progress(QStringLiteral("%1: %2 rows").arg(moved.table).arg(moved.targetRows));
        // Added before the comparison, so on a mismatch the result also lists the table that
        // differs.
        result.tables << moved;
        if (moved.sourceRows != moved.targetRows) {
            result.error = QStringLiteral("%1: %2 rows in the source, %3 after the copy")
                               .arg(moved.table)
                               .arg(moved.sourceRows)
                               .arg(moved.targetRows);
            return result;
        }
    }
    if (beforeCommit && !beforeCommit(error)) {
        result.error = error;
        return result;
    }
    if (!tx.commit()) {
        result.error = target.lastError().message;
        return result;
    }
    return result;
}

} // namespace morvian
