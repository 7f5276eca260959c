/*
 * Reads what the door needs to know about a member and writes entries and exits. ReadDoorState
 * collects the card, today's contracts, open visits, month counts and balances, then has each tile
 * decided. RecordDoorPass repeats that reading inside its transaction, so that what it writes
 * rests on current rows and not on an earlier look. Its order matters: lock, repeat check, state,
 * direction, write, commit. Outcomes are returned as values: a state carries an error text, a pass
 * is either done, refused with a reason, or a fault.
 */
#include "DoorService.h"

#include "members/card/MemberSearch.h"
#include "MemberVisits.h"
#include "core/AuditLog.h"
#include "core/Dialect.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TMorvianDB.h"

#include <QHash>
#include <QSet>

namespace morvian {

namespace {

// Keeps door writes of one member in turn on PostgreSQL ("DOOR" above the
// member's id); SQLite's write transaction does the same for the whole file.
constexpr qint64 kDoorLockSpace = qint64(0x444F4F52) << 32;

// Picks the name that signs the audit rows: the connection's user code, else the session's, cut to
// 15 characters. With neither, as at an unattended reader, the rows are signed KAPI.
QString actingUser(TMorvianDB& db)
{
    const QString user = !db.eUserCode.isEmpty() ? db.eUserCode : SessionOf(db).UserCode;
    return user.isEmpty() ? QStringLiteral("KAPI") : user.left(15);
}

// False has two meanings: a failed read sets the error, while a missing card leaves it empty and
// found false. RecordDoorPass needs the difference to answer with a fault or with an unknown card.
bool readMember(TMorvianDB& db, int uyeId, DoorState& s)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT UYEID, ADI, SOYADI, KARTNO, TCKIMLIKNO, GIRISMESAJ, AKTIF "
                                               "FROM UYEKART WHERE UYEID = ?"),
                                {uyeId});
    if (!r.ok()) {
        s.error = r.error.message;
        return false;
    }
    if (r.isEmpty())
        return false;
    const QVariantList& v = r.rows.first();
    s.found = true;
    s.member.uyeId = v.value(0).toInt();
    s.member.firstName = v.value(1).toString();
    s.member.lastName = v.value(2).toString();
    s.member.cardNumber = v.value(3).toString();
    s.member.identityNo = v.value(4).toString();
    s.member.entryMessage = v.value(5).toString();
    // Brought to trimmed upper case because readTiles compares it with "P"; a stored "p " is
    // passive too.
    s.member.active = v.value(6).toString().trimmed().toUpper();
    return true;
}

// Needs the member filled in by readMember. A failed read returns false with the error set, and
// tiles added before it stay in the list undecided, so the error has to be looked at before the
// tiles.
bool readTiles(TMorvianDB& db, DoorState& s, const QDate& today)
{
    const int id = s.member.uyeId;
    // Valid today: from BTARIH through the actual end (the planned one while
    // no freeze moved it), both days included, whatever time a day carries.
    const SqlResult c = db.exec(
        QStringLiteral("SELECT C.UUYELIKID, C.UTIPID, C.AKTIF, C.GIRISCIKISACK, C.UYEID, T.UYELIKTIPI, T.ACIKLAMA, "
                       "T.GIRISSAYISI FROM KRUYEUYELIK C LEFT JOIN UYELIKTIP T ON T.UTIPID = C.UTIPID "
                       "WHERE (C.UYEID = ? OR C.DOUBLE_UYEID = ?) AND C.BTARIH < ? "
                       "AND COALESCE(C.FIILI_BTARIH, C.STARIH) >= ? "
                       "ORDER BY CASE WHEN C.UYEID = ? THEN 0 ELSE 1 END, C.UUYELIKID LIMIT %1")
            .arg(kDoorTileLimit),
        {id, id, Dialect::toDb(today.addDays(1)), Dialect::toDb(today), id});
    if (!c.ok()) {
        s.error = c.error.message;
        return false;
    }
    // No contract today is a normal outcome: the member is found but has no tiles. The visit
    // queries are skipped, so the open key is not filled in either.
    if (c.isEmpty())
        return true;
    // The member's own open entries, latest first: the first on a contract
    // decides it; the very first gives the key box its key.
    const SqlResult open = db.exec(QStringLiteral("SELECT UYEGELISID, UUYELIKID, ANAHTARNO FROM UYEGELIS "
                                                  "WHERE UYEID = ? AND TIP = ? AND CIKISSAAT IS NULL "
                                                  "ORDER BY TARIH DESC, SAAT DESC, UYEGELISID DESC"),
                                   {id, kVisitEntry});
    // The month runs from its first day up to, but not including, the first of the next, so an
    // entry stamped with a time on the last day still counts. addMonths also carries December into
    // the new year.
    const QDate first(today.year(), today.month(), 1);
    const SqlResult month = db.exec(QStringLiteral("SELECT UUYELIKID, COUNT(*) FROM UYEGELIS WHERE UYEID = ? AND TIP = ? "
                                                   "AND TARIH >= ? AND TARIH < ? GROUP BY UUYELIKID"),
                                    {id, kVisitEntry, Dialect::toDb(first), Dialect::toDb(first.addMonths(1))});
    for (const SqlResult* r : {&open, &month})
        if (!r->ok()) {
            s.error = r->error.message;
            return false;
        }
    // Rows come latest first, so only the first one seen for a contract is kept. If visits 42 and
    // 17 are both open on it, 42 being the later, the tile gets 42 and an exit closes that one.
    QHash<int, QVariant> openOn;
    for (const QVariantList& v : open.rows)
        if (!openOn.contains(v.value(1).toInt()))
            openOn.insert(v.value(1).toInt(), v.value(0));
    if (!open.isEmpty())
        s.member.openKey = open.rows.first().value(2).toString();
    QHash<int, int> entries;
    for (const QVariantList& v : month.rows)
        entries.insert(v.value(0).toInt(), v.value(1).toInt());
    // Contracts of the same type share their permission rows, so these are read once per type and
    // not once per tile.
    QHash<int, QList<PermissionRow>> rowsOfType;
    for (const QVariantList& v : c.rows) {
        DoorTile t;
        t.contractId = v.value(0).toInt();
        t.typeId = v.value(1).toInt();
        // A null flag counts as inactive, although a fresh tile starts out active.
        t.contractActive = !v.value(2).isNull() && v.value(2).toInt() != 0;
        t.note = v.value(3).toString();
        t.doubleMember = v.value(4).toInt() != id;
        t.typeName = v.value(5).toString();
        t.typeDescription = v.value(6).toString();
        // A null limit, also the result of the left join when the type row is missing, becomes 0
        // and so means unlimited.
        t.monthlyLimit = v.value(7).toInt();
        t.cardPassive = s.member.active == QLatin1String("P");
        // A contract absent from the hashes gets their default values: a null visit, which means
        // the member is outside, and a count of 0.
        t.openVisit = openOn.value(t.contractId);
        t.entriesThisMonth = entries.value(t.contractId);
        if (!rowsOfType.contains(t.typeId)) {
            QString error;
            const std::optional<QList<PermissionRow>> rows = PermissionRowsOf(db, t.typeId, &error);
            if (!rows) {
                s.error = error;
                return false;
            }
            rowsOfType.insert(t.typeId, *rows);
        }
        t.permissionRows = rowsOfType.value(t.typeId);
        s.tiles << t;
    }
    return true;
}

// The member's last entry or exit: the latest of the entries' moments
// (TARIH with SAAT) and of the exit times. Invalid when there is none.
bool lastMovement(TMorvianDB& db, int uyeId, QDateTime& last, QString& error)
{
    const SqlResult entry = db.exec(QStringLiteral("SELECT TARIH, SAAT FROM UYEGELIS WHERE UYEID = ? AND TIP = ? "
                                                   "ORDER BY TARIH DESC, SAAT DESC LIMIT 1"),
                                    {uyeId, kVisitEntry});
    const SqlResult exit = db.exec(QStringLiteral("SELECT MAX(CIKISSAAT) FROM UYEGELIS WHERE UYEID = ?"), {uyeId});
    for (const SqlResult* r : {&entry, &exit})
        if (!r->ok()) {
            error = r->error.message;
            return false;
        }
    last = {};
    // An entry keeps its day in TARIH and its time of day in SAAT, so the moment is put together
    // from both. An exit holds its full moment in one column.
    if (!entry.isEmpty())
        last = QDateTime(Dialect::dateTimeFromDb(entry.rows.first().value(0)).date(),
                         Dialect::dateTimeFromDb(entry.rows.first().value(1)).time());
    const QDateTime left = Dialect::dateTimeFromDb(exit.first());
    // The later of the two wins. Entered at 10:00 and left at 11:30 gives 11:30; a new entry at
    // 12:00 then gives 12:00.
    if (left.isValid() && (!last.isValid() || left > last))
        last = left;
    return true;
}

DoorPass fault(const QString& message)
{
    DoorPass p;
    p.kind = DoorPassKind::Fault;
    p.message = message;
    return p;
}

DoorPass refused(DoorReason reason, const QString& message)
{
    DoorPass p;
    p.kind = DoorPassKind::Refused;
    p.reason = reason;
    p.message = message;
    return p;
}

// Keyed by the contract, since a refused entry has no visit row to point to. The action name
// separates a plain refusal from one that was overridden.
SqlError auditRefusal(TMorvianDB& db, const DoorMember& m, const DoorTile& t, bool overridden)
{
    const QString what = QStringLiteral("UYEID:%1 %2 %3").arg(m.uyeId).arg(DoorReasonCode(t.reason), t.text);
    return WriteAuditRow(db, {actingUser(db), overridden ? QStringLiteral("GIRIS IZNI") : QStringLiteral("GIRIS RED"),
                              QStringLiteral("UYEGELIS"), QString::number(t.contractId), what,
                              QStringLiteral("%1 (%2): %3").arg(m.name(), m.cardNumber, what)});
}

} // namespace

// Only the clock moves here. Open visits, month counts and flags stay as they were read, so a
// change made elsewhere shows only after a new ReadDoorState.
void DoorState::decideAt(const QDateTime& now)
{
    at = now;
    for (DoorTile& t : tiles)
        DecideDoorTile(t, now);
}

// Exits count as well as entries, because a tile with the member inside is allowed.
int DoorState::allowedCount() const
{
    int n = 0;
    for (const DoorTile& t : tiles)
        n += t.allowed ? 1 : 0;
    return n;
}

// Gives -1 for a contract that is not listed, so the result has to be tested before it is used as
// an index.
int DoorState::tileOf(int contractId) const
{
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles[i].contractId == contractId)
            return i;
    return -1;
}

DoorState ReadDoorState(TMorvianDB& db, int uyeId, const QDateTime& now)
{
    DoorState s;
    s.at = now;
    // Balances and decisions follow only when both reads succeed. An unknown member therefore
    // comes back without an error, with found false and no tiles.
    if (!readMember(db, uyeId, s) || !readTiles(db, s, now.date()))
        return s;
    s.balances = BalancesOf(db, uyeId, now.date());
    s.decideAt(now);
    return s;
}

// The member whose card number matches the text comes first, followed by the name matches in name
// order. The set of seen ids keeps someone found both ways from being listed twice.
QList<DoorMatch> SearchDoorMembers(TMorvianDB& db, const QString& text, int limit, QString* error)
{
    QList<DoorMatch> out;
    QSet<int> seen;
    // Returns false only for a failed read; reaching the limit is a success. The card match
    // already takes one place, so with a limit of 10 the name query may bring 10 more rows, and
    // the loop stops once the list holds 10.
    auto add = [&](const SqlResult& r) {
        if (!r.ok()) {
            if (error)
                *error = r.error.message;
            return false;
        }
        for (const QVariantList& v : r.rows) {
            if (out.size() >= limit)
                break;
            const int id = v.value(0).toInt();
            if (seen.contains(id))
                continue;
            seen.insert(id);
            out << DoorMatch{id, v.value(1).toString(), v.value(2).toString(), v.value(3).toString(),
                             v.value(4).toString()};
        }
        return true;
    };
    const QString columns = QStringLiteral("SELECT UYEID, ADI, SOYADI, TCKIMLIKNO, KARTNO FROM UYEKART");
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        const QVariant byCard = MemberIdOfCardNumber(db, trimmed);
        if (!byCard.isNull() && !add(db.exec(columns + QStringLiteral(" WHERE UYEID = ?"), {byCard})))
            return out;
    }
    const BoundFilter names = MemberNameContainsFilter(trimmed);
    // Text that yields no name condition ends the search here. Without this return the query would
    // run with no WHERE and list members unrelated to the text.
    if (!trimmed.isEmpty() && names.isEmpty())
        return out;
    const QString where = names.isEmpty() ? QString() : QStringLiteral(" WHERE ") + names.condition;
    // A limit of zero or less still gives a valid LIMIT 1; the loop in add then stops before
    // taking the row.
    add(db.exec(columns + where + QStringLiteral(" ORDER BY ADI, SOYADI, UYEID LIMIT %1").arg(qMax(1, limit)),
                names.params));
    return out;
}

// The key is cut to 15 characters just as RecordDoorPass stores it, so a longer one still matches
// its own row. A failed read also returns false, and only the error text tells it from a free key.
bool DoorKeyInUse(TMorvianDB& db, const QString& key, QString* error)
{
    const QString k = key.left(15);
    if (k.isEmpty())
        return false;
    const SqlResult r = db.exec(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE ANAHTARNO = ? AND CIKISSAAT IS NULL"), {k});
    if (!r.ok() && error)
        *error = r.error.message;
    return r.ok() && r.first().toInt() > 0;
}

QString DoorKeyInUseMessage() { return QStringLiteral("Bu Anahtar Kullanılmakta "); }

QString DoorQuotaMessage() { return QStringLiteral("Toplam giriş sayınız dolmuş."); }

SqlError LogDoorRefusal(TMorvianDB& db, const DoorMember& member, const DoorTile& tile)
{
    return auditRefusal(db, member, tile, false);
}

int DoorRepeatGuardSeconds(TMorvianDB& db)
{
    // A negative setting is raised to 0.
    return qMax(0, ReadConfigInt(db, QStringLiteral("Giris"), QStringLiteral("Kart Tekrar Okuma Suresi (sn)"), 30));
}

// The one moment passed in decides the tile and stamps the row. An override lifts only the tile's
// own refusal; a repeated read, an unknown card, an unlisted contract or a changed tile still
// refuses.
DoorPass RecordDoorPass(TMorvianDB& db, const DoorPassRequest& request, const QDateTime& now)
{
    TransactionGuard tx(db);
    if (!tx.active())
        return fault(db.lastError().message);
    // Taken before the first read: otherwise two readers could both see the member outside and
    // both write an entry. The lock space fills the upper 32 bits and the member's id the lower
    // ones, so different members do not wait for each other. An empty statement means there is no
    // lock to take.
    if (const QString lock = db.dialect().transactionLockSql(); !lock.isEmpty()) {
        const SqlResult locked = db.exec(lock, {kDoorLockSpace + request.uyeId});
        if (!locked.ok())
            return fault(locked.error.message);
    }
    // A reader's burst: every read after the first finds its pass, however
    // the reads interleave, since the pass is looked for under the lock.
    if (request.repeatGuardSeconds) {
        QDateTime last;
        QString error;
        if (!lastMovement(db, request.uyeId, last, error))
            return fault(error);
        // With a guard of 30 and a last movement at 10:00:00, a read at 10:00:29 is refused and
        // one at 10:00:30 goes on. A last movement later than now gives a negative difference and
        // is refused too.
        if (last.isValid() && last.secsTo(now) < qMax(1, *request.repeatGuardSeconds))
            return refused(DoorReason::RepeatedRead, QStringLiteral("Bu kart az önce okutuldu; biraz sonra tekrar okutun."));
    }
    const DoorState s = ReadDoorState(db, request.uyeId, now);
    if (!s.ok())
        return fault(s.error);
    if (!s.found)
        return refused(DoorReason::UnknownCard, QStringLiteral("Üye kartı bulunamadı."));
    const int index = s.tileOf(request.contractId);
    if (index < 0)
        return refused(DoorReason::InactiveContract, QStringLiteral("Bu üyelik bugün geçerli değil."));
    const DoorTile& tile = s.tiles[index];
    const bool wantsExit = request.direction == DoorDirection::Exit;
    // Any takes whichever direction the tile calls for. A stated direction must fit the tile,
    // otherwise an entry asked for twice would close the visit it had just opened.
    if (request.direction != DoorDirection::Any && wantsExit != tile.inside())
        return refused(DoorReason::TileChanged, tile.inside() ? QStringLiteral("Üye bu üyelikle zaten içeride.")
                                                              : QStringLiteral("Üyenin bu üyelikte açık girişi yok."));
    DoorPass done;
    if (tile.inside()) {
        // Only a visit still open is closed: a second exit finds no row.
        const SqlResult u = db.exec(QStringLiteral("UPDATE UYEGELIS SET CIKISSAAT = ?, TOPLAMBORCU = ?, EXTRABORCU = ? "
                                                   "WHERE UYEGELISID = ? AND CIKISSAAT IS NULL"),
                                    {Dialect::toDb(now), s.balances.due.toDbValue(), s.balances.extra.toDbValue(),
                                     tile.openVisit});
        if (!u.ok())
            return fault(u.error.message);
        if (u.rowsAffected == 0)
            return refused(DoorReason::TileChanged, QStringLiteral("Üyenin bu üyelikte açık girişi yok."));
        done.kind = DoorPassKind::Left;
        done.visitId = tile.openVisit;
    } else {
        if (!tile.allowed) {
            // An override is logged in the same transaction as the entry it permits, so both are
            // committed together, and a failed log stops the entry. A plain refusal stays a
            // refusal even when its trace could not be written.
            const SqlError logged = auditRefusal(db, s.member, tile, request.overrideRefusal);
            if (!request.overrideRefusal) {
                // The refusal's trace is all this transaction keeps.
                if (!logged.isError())
                    tx.commit();
                return refused(tile.reason, tile.text);
            }
            if (logged.isError())
                return fault(logged.message);
        }
        // SAAT is written on a fixed date with only the time of day taken from now; lastMovement
        // joins it with TARIH again. A blank key is stored as null, and the balances are those
        // read in this transaction.
        const SqlResult ins = db.exec(
            QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, ANAHTARNO, KARTNO, ADISOYADI, UUYELIKID, "
                           "TOPLAMBORCU, EXTRABORCU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING UYEGELISID"),
            {s.member.uyeId, Dialect::toDb(now.date()), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), now.time())),
             kVisitEntry, request.key.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(request.key.left(15)),
             s.member.cardNumber.left(50), s.member.name().left(150), tile.contractId, s.balances.due.toDbValue(),
             s.balances.extra.toDbValue()});
        if (!ins.ok())
            return fault(ins.error.message);
        done.kind = DoorPassKind::Entered;
        done.visitId = ins.first();
    }
    // Entry and exit both count only once this succeeds; a failed commit returns a fault although
    // the result was already filled in.
    if (!tx.commit())
        return fault(db.lastError().message);
    return done;
}

} // namespace morvian
