/*
 * Changes existing agenda rows: sets their state, takes a reservation off the plan, or marks a
 * sold item deleted. Un-planning and deleting write the row and its AJANDA_LOG entry in one
 * transaction, so neither is committed without the other. They stop with a refusal text for the
 * desk, whereas changeStates notes a row it may not change and carries on with the rest. The
 * user's right and the reason are checked before a transaction is opened.
 */
#include "AgendaChanges.h"

#include "AgendaRules.h"
#include "core/Dialect.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/TMorvianDB.h"

namespace morvian::spa {

namespace {

// Without a session there is no group whose rights could be asked, so the answer is no.
bool mayDelete(TMorvianDB& db, const QString& entry)
{
    const Session* s = db.session();
    return s && HasRight(db, s->GroupCode, entry, QLatin1Char('4'));
}

int userOf(TMorvianDB& db) { return db.session() ? db.session()->UserID : 0; }

// Runs inside the caller's transaction, and a false return must make the caller leave without
// commit(). kind is 0 for un-planning and 1 for a deletion; the reason is cut to 250 characters.
bool logRow(TMorvianDB& db, int id, int user, const QString& reason, int kind, const QDateTime& now, SqlError& error)
{
    const SqlResult r = db.exec(QStringLiteral("INSERT INTO AJANDA_LOG (AJANDAID, TARIHSAAT, USERID, NEDEN, TUR) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                                {id, Dialect::toDb(now), user, reason.left(250), kind});
    error = r.error;
    return r.ok();
}

} // namespace

// A refusal costs only its own row, but a database fault gives up the whole list, so changed is
// emptied before returning. For ids 4, 5 and 6 with 5 refused, changed holds 4 and 6; if the
// UPDATE of 6 fails, it holds nothing.
StateChangeResult changeStates(TMorvianDB& db, const QList<int>& ids, int state, const QDateTime& now)
{
    StateChangeResult out;
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError();
        return out;
    }
    for (int id : ids) {
        const SqlResult r =
            db.exec(QStringLiteral("SELECT DURUM, FOLYOCOUNTER, OPTIONS FROM AJANDA WHERE ID = ?"), {id});
        if (!r.ok()) {
            out.error = r.error;
            out.changed.clear();
            return out;
        }
        const int from = r.isEmpty() ? int(Deleted) : r.value(0, 0).toInt();
        QString why = r.isEmpty() ? QStringLiteral("Kayıt bulunamadı!!")
                                  : stateChangeRefusal(from, state, r.value(0, 1).toInt() != 0);
        // A missing row already has a reason by now, so OPTIONS is read only from a row that
        // exists.
        if (why.isEmpty() && r.value(0, 2).toInt() == kClosedBlock)
            why = QStringLiteral("Kapalı zamanın durumu olmaz.");
        if (!why.isEmpty()) {
            out.skipped << QStringLiteral("%1: %2").arg(id).arg(why);
            continue;
        }
        // Starting also stamps the day of the service, which loadAgenda prefers over START when it
        // picks the exchange rate.
        const SqlResult w =
            state == Started
                ? db.exec(QStringLiteral("UPDATE AJANDA SET DURUM = ?, ISLEMTARIH = ?, ISLEMSAAT = ? WHERE ID = ?"),
                          {state, Dialect::toDb(now.date()), Dialect::toDb(now), id})
                : db.exec(QStringLiteral("UPDATE AJANDA SET DURUM = ? WHERE ID = ?"), {state, id});
        if (!w.ok()) {
            out.error = w.error;
            out.changed.clear();
            return out;
        }
        out.changed << id;
    }
    if (!tx.commit()) {
        out.error = db.lastError();
        out.changed.clear();
    }
    return out;
}

AgendaWriteResult unplan(TMorvianDB& db, int id, const QString& reason, const QDateTime& now)
{
    AgendaWriteResult out;
    if (!mayDelete(db, QStringLiteral("Spa Rezervasyon Silme Yetkisi"))) {
        out.refusal = QStringLiteral("Rezervasyon silme yetkiniz yok!");
        return out;
    }
    if (reason.trimmed().isEmpty()) {
        out.refusal = QStringLiteral("Silme nedenini yazınız.");
        return out;
    }
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError();
        return out;
    }
    const SqlResult r = db.exec(QStringLiteral("SELECT DURUM, START, FOLYOCOUNTER FROM AJANDA WHERE ID = ?"), {id});
    if (!r.ok()) {
        out.error = r.error;
        return out;
    }
    const int state = r.value(0, 0).toInt();
    // A row with a NULL START is already waiting, so there is no plan to take back.
    if (r.isEmpty() || state == Deleted || r.value(0, 1).isNull()) {
        out.refusal = QStringLiteral("Planlama bulunamadı!");
        return out;
    }
    if (state == Started || state == Finished) {
        out.refusal = QStringLiteral("\"Başlamış\" veya \"Bitmiş\" olan rezervasyonları silemezsiniz!");
        return out;
    }
    // Clearing both times is what frees the slot, because bookedOn and loadAgenda filter on them
    // and NULL never matches. A state above Cancelled returns to Tentative; the others are kept.
    const SqlResult w = db.exec(QStringLiteral("UPDATE AJANDA SET DURUM = ?, START = NULL, FINISH = NULL WHERE ID = ?"),
                                {state > Cancelled ? int(Tentative) : state, id});
    if (!w.ok()) {
        out.error = w.error;
        return out;
    }
    if (!logRow(db, id, userOf(db), reason, 0, now, out.error))
        return out;
    if (!tx.commit())
        out.error = db.lastError();
    return out;
}

// Checks neither the right nor the reason itself; deleteSoldItem does both before calling it.
AgendaWriteResult SP_AJANDA_DELETE(TMorvianDB& db, int id, int userId, const QString& reason, const QDateTime& now)
{
    AgendaWriteResult out;
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError();
        return out;
    }
    // The conditions sit in the UPDATE, so check and write are one step. No affected row means it
    // is missing, already deleted, or carries a bill number or a billing date.
    const SqlResult w = db.exec(QStringLiteral("UPDATE AJANDA SET DURUM = 9 WHERE ID = ? AND COALESCE(DURUM, 0) <> 9 "
                                               "AND COALESCE(EVRAKNO, '') = '' AND ADSTARIH IS NULL"),
                                {id});
    if (!w.ok()) {
        out.error = w.error;
        return out;
    }
    if (w.rowsAffected != 1) {
        // Deleted or billed by another desk meanwhile.
        out.refusal = QStringLiteral("Kayıt bulunamadı!!");
        return out;
    }
    if (!logRow(db, id, userId, reason, 1, now, out.error))
        return out;
    if (!tx.commit())
        out.error = db.lastError();
    return out;
}

AgendaWriteResult deleteSoldItem(TMorvianDB& db, int id, const QString& reason, const QDateTime& now)
{
    if (!mayDelete(db, QStringLiteral("Spa Hizmet Silme Yetkisi")))
        return {QStringLiteral("Hizmet silme yetkiniz yok!"), {}};
    if (reason.trimmed().isEmpty())
        return {QStringLiteral("Silme nedenini yazınız."), {}};
    return SP_AJANDA_DELETE(db, id, userOf(db), reason, now);
}

} // namespace morvian::spa
