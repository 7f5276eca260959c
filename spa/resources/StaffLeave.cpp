/*
 * Reads and writes staff leave as rows of the agenda table AJANDA. The planner's week starts at
 * weekMonday, leaveOfWeek loads the blocks touching it, and the add, change and remove calls each
 * write one row directly. Reading, changing and removing share one row condition, which addLeave's
 * fixed values satisfy. Where a caller passes an error pointer, it receives the outcome of the
 * statement run.
 */
#include "StaffLeave.h"

#include "core/Dialect.h"
#include "core/QueryOps.h"
#include "core/TMorvianDB.h"

namespace morvian::spa {

namespace {

// What marks an agenda row as leave. Since changes and removals add it to the id, the id of
// another kind of agenda row leaves that row untouched. It must agree with the values addLeave
// inserts.
const char* kLeaveRows = "OPTIONS = 2 AND TYPE = 0";

void note(SqlError* error, const SqlError& e)
{
    // Also copied after a success, so a variable reused by the caller does not keep an older
    // error.
    if (error)
        *error = e;
}

} // namespace

// Qt counts Monday as 1, so Wednesday (3) goes back 2 days and Sunday (7) goes back 6, to the
// Monday before it.
QDate weekMonday(const QDate& day) { return day.addDays(1 - day.dayOfWeek()); }

QList<LeaveBlock> leaveOfWeek(TMorvianDB& db, const QDate& monday, SqlError* error)
{
    const QDateTime from(monday, QTime(0, 0));
    const QDateTime to(monday.addDays(7), QTime(0, 0));
    // Overlap, not containment: a block must start before the next Monday 00:00 and finish after
    // this Monday 00:00. Leave from Sunday to Tuesday therefore shows in both weeks, while one
    // finishing exactly at Monday 00:00 belongs only to the earlier week. The end of the week is
    // bound first, to match the order of the placeholders.
    const SqlResult r = db.exec(QStringLiteral("SELECT ID, GOREVLIID, CAPTION, LOCATION, START, FINISH FROM AJANDA "
                                               "WHERE %1 AND START < ? AND FINISH > ? ORDER BY START, ID")
                                    .arg(QLatin1String(kLeaveRows)),
                                {Dialect::toDb(to), Dialect::toDb(from)});
    note(error, r.error);
    QList<LeaveBlock> out;
    for (const QVariantList& row : r.rows)
        out << LeaveBlock{row.value(0).toInt(), row.value(1).toInt(), row.value(2).toString(), row.value(3).toString(),
                          Dialect::dateTimeFromDb(row.value(4)), Dialect::dateTimeFromDb(row.value(5))};
    return out;
}

QSet<int> staffOnLeave(const QList<LeaveBlock>& blocks)
{
    QSet<int> out;
    for (const LeaveBlock& b : blocks)
        out.insert(b.staffId);
    return out;
}

QString leaveLocationText(const LeaveBlock& block)
{
    return block.location.trimmed().isEmpty() ? QStringLiteral("Kapalı Zaman") : block.location;
}

int addLeave(TMorvianDB& db, int staffId, const QString& name, const QDateTime& start, const QDateTime& finish,
             SqlError* error)
{
    const int id = SPREADID2(db, QStringLiteral("AJANDA"), QStringLiteral("ID"));
    // Without a new number nothing is inserted and error is not written, so the caller must test
    // for 0.
    if (id <= 0)
        return 0;
    const SqlResult r = db.exec(QStringLiteral("INSERT INTO AJANDA (ID, OPTIONS, TYPE, LOCATION, CAPTION, GOREVLIID, "
                                               "START, FINISH, DURUM) VALUES (?, 2, 0, 'Off', ?, ?, ?, ?, 0)"),
                                {id, name.left(250), staffId, Dialect::toDb(start), Dialect::toDb(finish)});
    note(error, r.error);
    return r.ok() ? id : 0;
}

bool changeLeave(TMorvianDB& db, int id, const QDateTime& start, const QDateTime& finish, SqlError* error)
{
    // Only the times are written; person, caption and location stay as they are.
    const SqlResult r = db.exec(
        QStringLiteral("UPDATE AJANDA SET START = ?, FINISH = ? WHERE ID = ? AND %1").arg(QLatin1String(kLeaveRows)),
        {Dialect::toDb(start), Dialect::toDb(finish), id});
    note(error, r.error);
    return r.ok();
}

bool removeLeave(TMorvianDB& db, int id, SqlError* error)
{
    const SqlResult r =
        db.exec(QStringLiteral("DELETE FROM AJANDA WHERE ID = ? AND %1").arg(QLatin1String(kLeaveRows)), {id});
    note(error, r.error);
    return r.ok();
}

} // namespace morvian::spa
