/*
 * Finds the cards that could be set passive and sets the chosen ones passive. The first function
 * only reads; the ids picked from its rows go to the second, which works in chunks inside a single
 * transaction and logs each mark that changes.
 */
#include "PassivationReview.h"

#include "core/AuditLog.h"

#include "ContractFreezes.h"
#include "core/Dialect.h"

namespace morvian {

SqlResult PassivationCandidates(TMorvianDB& db, const QDate& today)
{
    // A contract runs through its last day: its actual (else planned) end is
    // today or later.
    return db.exec(QStringLiteral("SELECT U.UYEID, U.ADI, U.SOYADI, U.TCKIMLIKNO, U.KARTNO, U.TEL, U.CEP, U.CINSIYETI, "
                                  "U.MESLEK, U.EMAIL FROM UYEKART U WHERE (U.AKTIF = 'A' OR U.AKTIF IS NULL) "
                                  "AND NOT EXISTS (SELECT 1 FROM KRUYEUYELIK K WHERE (K.UYEID = U.UYEID OR "
                                  "K.DOUBLE_UYEID = U.UYEID) AND K.AKTIF = 1 AND COALESCE(K.FIILI_BTARIH, K.STARIH) >= ?) "
                                  "ORDER BY U.ADI, U.SOYADI, U.UYEID"),
                   {Dialect::toDb(today)});
}

CardsPassivated PassivateCards(TMorvianDB& db, const QList<int>& memberIds)
{
    CardsPassivated out;
    // An empty choice is a success with count 0 and opens no transaction.
    if (memberIds.isEmpty())
        return out;
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError().message;
        return out;
    }
    constexpr int kChunk = 500;
    // 1200 ids make chunks of 500, 500 and 200, which bounds the number of bound values per
    // statement.
    for (int at = 0; at < memberIds.size(); at += kChunk) {
        const QList<int> part = memberIds.mid(at, kChunk);
        QVariantList binds;
        for (int id : part)
            binds << id;
        // One question mark per id, so the same binds serve the SELECT and the UPDATE.
        const QString marks = QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','));
        // The marks before, for the audit rows.
        const SqlResult before = db.exec(
            QStringLiteral("SELECT UYEID, AKTIF FROM UYEKART WHERE UYEID IN (%1) AND (AKTIF IS NULL OR AKTIF <> 'P')")
                .arg(marks),
            binds);
        // The old marks must be read before this UPDATE, because afterwards every card of the
        // chunk is 'P'. A failed read is passed on as the result and skips the UPDATE.
        const SqlResult r = before.ok()
            ? db.exec(QStringLiteral("UPDATE UYEKART SET AKTIF = 'P' WHERE UYEID IN (%1)").arg(marks), binds)
            : before;
        if (!r.ok()) {
            tx.rollback();
            out.error = RefusalText(r.error);
            // The rollback also undoes earlier chunks, so their counts are dropped too.
            out.count = 0;
            return out;
        }
        out.count += r.rowsAffected;
        // Each card changed is in the audit log as a change made on the card.
        for (const QVariantList& row : db.eUserCode.isEmpty() ? QList<QVariantList>() : before.rows) {
            // A null mark becomes an empty text, logged as "AKTIF:->P". Without a user code the
            // loop has no rows and nothing is logged.
            const QString was = row.value(1).toString();
            WriteAuditRow(db, {db.eUserCode.left(15), QStringLiteral("YENILE"), QStringLiteral("UYEKART"),
                               row.value(0).toString(), QStringLiteral("BP : AKTIF:%1->P / ").arg(was),
                               QStringLiteral("AKTIF       : %1\t--> P\r").arg(was)});
        }
    }
    if (!tx.commit()) {
        out.error = db.lastError().message;
        out.count = 0;
    }
    return out;
}

} // namespace morvian
