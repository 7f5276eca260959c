/*
 * Writes planner changes and closed-time blocks to AJANDA, each inside one TransactionGuard. A
 * change first passes checks on its times alone; then the stored row is read and compared with
 * what the planner loaded, each resource involved is locked and searched for overlaps, and the
 * UPDATE comes last. The lock has to precede the overlap query, because its answer holds only
 * while other desks are kept off that resource. Once the transaction is open, every early return
 * leaves without commit().
 */
#include "AgendaBooking.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"

namespace morvian::spa {

namespace {

// Each resource kind has a key space of its own for the row lock.
constexpr qint64 kAgendaLockSpace = qint64(0x414A4E44) << 32;

// The result is pasted into SQL text through arg() or concatenation, so it must stay one of these
// fixed column names. The return after the switch catches a value that no case names and treats it
// as staff.
QString resourceColumn(Grouping g)
{
    switch (g) {
    case Grouping::Staff: return QStringLiteral("GOREVLIID");
    case Grouping::Room: return QStringLiteral("MEKANID");
    case Grouping::Equipment: return QStringLiteral("ALETID");
    }
    return QStringLiteral("GOREVLIID");
}

// Call this inside an open transaction. The key is the lock space plus kind * 100000000 plus id,
// so ids below 100 million cannot meet across kinds: a kind with enum value 1 and id 7 gives the
// space plus 100000007.
bool lockResource(TMorvianDB& db, Grouping g, int id, SqlError& error)
{
    const QString lock = db.dialect().transactionLockSql();
    if (lock.isEmpty())
        return true;   // SQLite: the write transaction already excludes other writers
    const SqlResult r = db.exec(lock, {kAgendaLockSpace + qint64(int(g)) * 100000000 + id});
    error = r.error;
    return r.ok();
}

struct Row {
    bool found = false;
    QDateTime start, finish;
    int state = 0;
    int staff = 0, secondStaff = 0;
    bool billed = false, posted = false;
};

// found stays false both for a missing row and for a failed query, so the caller has to look at
// error first. A NULL state or therapist id is read as 0.
Row readRow(TMorvianDB& db, int id, SqlError& error)
{
    Row row;
    const SqlResult r = db.exec(QStringLiteral("SELECT START, FINISH, DURUM, GOREVLIID, GOREVLIID2, EVRAKNO, ADSTARIH, "
                                               "FOLYOCOUNTER FROM AJANDA WHERE ID = ?"),
                                {id});
    error = r.error;
    if (!r.ok() || r.isEmpty())
        return row;
    row.found = true;
    row.start = Dialect::dateTimeFromDb(r.value(0, 0));
    row.finish = Dialect::dateTimeFromDb(r.value(0, 1));
    row.state = r.value(0, 2).toInt();
    row.staff = r.value(0, 3).toInt();
    row.secondStaff = r.value(0, 4).toInt();
    row.billed = !r.value(0, 5).toString().isEmpty() || !r.value(0, 6).isNull();
    row.posted = r.value(0, 7).toInt() != 0;
    return row;
}

// A room without a row or with a NULL capacity holds one booking, and a stored 0 or negative
// number is raised to 1.
int roomCapacity(TMorvianDB& db, int room)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT KAPASITE FROM KRMEKAN WHERE MEKANID = ?"), {room});
    return r.isEmpty() || r.first().isNull() ? 1 : std::max(1, r.first().toInt());
}

QString collisionText(const Collision& c)
{
    return c.closedTime ? QStringLiteral("Bu zaman aralığı kullanıma kapalı.")
                        : QStringLiteral("Bu zaman aralığında başka bir rezervasyon var.");
}

// The collision of the interval on one resource, from the database.
bool checkResource(TMorvianDB& db, Grouping g, int resource, int rowId, const QDateTime& start,
                   const QDateTime& finish, BookingResult& out)
{
    // An id of 0 means no resource is set: nothing can collide, so it passes without a lock.
    // applyChange relies on this when a reservation has no second therapist.
    if (resource <= 0)
        return true;
    // Taken before the read, since another desk could otherwise book the slot between this query
    // and the caller's UPDATE. The lock is not released here, as the caller still has to write.
    if (!lockResource(db, g, resource, out.error))
        return false;
    const QList<Booked> rows = bookedOn(db, g, resource, start, finish, &out.error);
    if (out.error.isError())
        return false;
    // The row's own id goes along because its present booking may be among the rows just read.
    // Only rooms have a capacity to look up; staff and equipment are tested with 1.
    const Collision c = collision(rows, rowId, start, finish, g == Grouping::Room ? roomCapacity(db, resource) : 1);
    if (!c.free)
        out.refusal = collisionText(c);
    return c.free;
}

} // namespace

QList<Booked> bookedOn(TMorvianDB& db, Grouping g, int resourceId, const QDateTime& start, const QDateTime& finish,
                       SqlError* error)
{
    // A therapist can hold a row in either of two columns, so staff needs two placeholders and the
    // id bound twice.
    const QString where = g == Grouping::Staff ? QStringLiteral("(GOREVLIID = ? OR GOREVLIID2 = ?)")
                                               : resourceColumn(g) + QStringLiteral(" = ?");
    QVariantList binds{resourceId};
    if (g == Grouping::Staff)
        binds << resourceId;
    // The order follows the placeholders: finish belongs to START < ? and start to FINISH > ?.
    binds << Dialect::toDb(finish) << Dialect::toDb(start);
    // Two intervals overlap when each begins before the other ends. Both comparisons are strict,
    // so a booking from 10:00 to 11:00 does not block one from 11:00 to 12:00. Unplanned rows have
    // NULL times and never match.
    const SqlResult r = db.exec(QStringLiteral("SELECT ID, START, FINISH, OPTIONS FROM AJANDA WHERE %1 AND START < ? "
                                               "AND FINISH > ? AND COALESCE(DURUM, 0) <> 9")
                                    .arg(where),
                                binds);
    if (error)
        *error = r.error;
    QList<Booked> out;
    for (const QVariantList& row : r.rows)
        out << Booked{row.value(0).toInt(), Dialect::dateTimeFromDb(row.value(1)), Dialect::dateTimeFromDb(row.value(2)),
                      row.value(3).toInt() == kClosedBlock};
    return out;
}

BookingResult applyChange(TMorvianDB& db, const ProposedChange& c, const QDateTime& now, const TimeRules& rules,
                          int fromStaff)
{
    BookingResult out;
    // An end equal to the start is refused too, so no zero-length booking reaches the overlap
    // test.
    if (!c.start.isValid() || !c.finish.isValid() || c.finish <= c.start) {
        out.refusal = QStringLiteral("Geçersiz zaman aralığı.");
        return out;
    }
    if (!islemZamaniUygun(c.start, c.finish, now, rules)) {
        out.refusal = QStringLiteral("Bu zaman için planlama yapılamaz.");
        return out;
    }
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError();
        return out;
    }
    const Row row = readRow(db, c.agendaId, out.error);
    if (out.error.isError())
        return out;
    if (!row.found || row.state == Deleted) {
        out.refusal = QStringLiteral("Planlama bulunamadı!");
        return out;
    }
    // What the planner loaded must still be what the database holds.
    const bool wasPlanned = row.start.isValid();
    // Both sides must agree on whether the row was planned, and times are compared only when it
    // was. Loaded 10:00-11:00 against stored 10:30-11:30 is refused; two unplanned sides pass.
    if (wasPlanned != c.loadedStart.isValid() || (wasPlanned && (row.start != c.loadedStart || row.finish != c.loadedFinish))) {
        out.refusal = QStringLiteral("Bu kayıt başka bir masada değiştirildi; plan yenilendikten sonra tekrar deneyin.");
        return out;
    }
    // Depends on the numeric order of the states: Started and anything above it is frozen. A folio
    // posting freezes the row in whatever state it is, and its message wins when both apply.
    if (row.state >= Started || row.posted) {
        out.refusal = row.posted ? QStringLiteral("Folyoya İşlenmiş Kayıt Değiştirilemez.")
                                 : QStringLiteral("\"Başlamış\" veya \"Bitmiş\" olan rezervasyonlar değiştirilemez.");
        return out;
    }
    int staff = row.staff, second = row.secondStaff;
    QString set;
    QVariantList binds{Dialect::toDb(c.start), Dialect::toDb(c.finish)};
    // With staff 3 and second 5, a drag from column 5 to 8 gives 3 and 8, while a drag from column
    // 3 to 8 gives 8 and 5. Dropping from column 3 onto 5 is refused, because one therapist would
    // fill both places.
    if (c.grouping == Grouping::Staff) {
        // The therapist whose column the row left is the one replaced.
        if (fromStaff > 0 && fromStaff == second && c.resourceId != second) {
            if (c.resourceId == staff) {
                out.refusal = QStringLiteral("Bu görevli bu rezervasyonda zaten var.");
                return out;
            }
            second = c.resourceId;
        } else {
            if (c.resourceId == second && second > 0) {
                out.refusal = QStringLiteral("Bu görevli bu rezervasyonda zaten var.");
                return out;
            }
            staff = c.resourceId;
        }
        // Locks are taken in one order, so two desks never wait on each other.
        for (int s : {std::min(staff, second), std::max(staff, second)})
            if (!checkResource(db, Grouping::Staff, s, c.agendaId, c.start, c.finish, out))
                return out;
        // The two therapist columns and the combined RESOURCESID are written together so that they
        // cannot disagree. An empty place is stored as NULL, not 0.
        set = QStringLiteral("GOREVLIID = ?, GOREVLIID2 = ?, RESOURCESID = ?");
        binds << (staff > 0 ? QVariant(staff) : QVariant()) << (second > 0 ? QVariant(second) : QVariant())
              << resourceList(staff, second);
    } else {
        if (!checkResource(db, c.grouping, c.resourceId, c.agendaId, c.start, c.finish, out))
            return out;
        set = resourceColumn(c.grouping) + QStringLiteral(" = ?");
        binds << c.resourceId;
    }
    // The id comes last because WHERE follows the SET list; the binds before it are the two times
    // and then the resource columns.
    binds << c.agendaId;
    const SqlResult w = db.exec(QStringLiteral("UPDATE AJANDA SET START = ?, FINISH = ?, %1 WHERE ID = ?").arg(set), binds);
    if (!w.ok()) {
        out.error = w.error;
        return out;
    }
    if (!tx.commit())
        out.error = db.lastError();
    return out;
}

BookingResult addClosedTime(TMorvianDB& db, Grouping g, int resourceId, const QDateTime& start,
                            const QDateTime& finish, const QString& kind, const QString& caption, int newId)
{
    BookingResult out;
    if (!start.isValid() || finish <= start) {
        out.refusal = QStringLiteral("Geçersiz zaman aralığı.");
        return out;
    }
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError();
        return out;
    }
    // The same lock key as in applyChange, so a block and a booking on one resource are written
    // one after the other.
    if (!lockResource(db, g, resourceId, out.error))
        return out;
    // With DURUM 0 the block is found by bookedOn like a booking. kind goes into LOCATION, which
    // displayText shows as the label of a closed block. The resource column is last in both the
    // column list and the binds.
    const SqlResult w = db.exec(QStringLiteral("INSERT INTO AJANDA (ID, TYPE, OPTIONS, START, FINISH, LOCATION, CAPTION, "
                                               "DURUM, %1) VALUES (?, 0, 2, ?, ?, ?, ?, 0, ?)")
                                    .arg(resourceColumn(g)),
                                {newId, Dialect::toDb(start), Dialect::toDb(finish), kind, caption, resourceId});
    if (!w.ok()) {
        out.error = w.error;
        return out;
    }
    if (!tx.commit())
        out.error = db.lastError();
    return out;
}

} // namespace morvian::spa
