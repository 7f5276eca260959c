/*
 * Sets the active mark of all member cards by comparing end dates with one given day. One UPDATE
 * activates, a second passivates, and both share a transaction, so a failure of either leaves no
 * half-done result. The contract condition is built once as text and placed into both statements.
 */
#include "MembershipPassivation.h"

#include "ContractFreezes.h"

namespace morvian {

namespace {

// An active contract of the card with an end, and one that still runs.
QString contractOfCard(bool running)
{
    // The running form carries one question mark and the other none, so the bound values must be
    // counted by the form used.
    return QStringLiteral("EXISTS (SELECT 1 FROM KRUYEUYELIK K WHERE (K.UYEID = UYEKART.UYEID OR K.DOUBLE_UYEID = "
                          "UYEKART.UYEID) AND K.AKTIF = 1 AND COALESCE(K.FIILI_BTARIH, K.STARIH) %1)")
        .arg(running ? QStringLiteral(">= ?") : QStringLiteral("IS NOT NULL"));
}

} // namespace

PassivationResult PassivateByEndDate(TMorvianDB& db, const QDate& today)
{
    PassivationResult out;
    const QVariant day = Dialect::toDb(today);
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError().message;
        return out;
    }
    // AKTIF <> 'A' is not true for null in SQL, hence the separate IS NULL test.
    const SqlResult on = db.exec(QStringLiteral("UPDATE UYEKART SET AKTIF = 'A' WHERE (AKTIF IS NULL OR AKTIF <> 'A') "
                                                "AND (UYEBITIS >= ? OR %1)")
                                     .arg(contractOfCard(true)),
                                 {day, day});
    // Without an own end date, a card needs an active contract with an end: one that ended
    // yesterday makes it 'P', no contract at all leaves it alone. If the first UPDATE failed, its
    // result is passed on, so one check covers both.
    const SqlResult off = on.ok() ? db.exec(QStringLiteral("UPDATE UYEKART SET AKTIF = 'P' WHERE (AKTIF IS NULL OR AKTIF <> 'P') "
                                                           "AND (UYEBITIS IS NULL OR UYEBITIS < ?) AND NOT %1 "
                                                           "AND (UYEBITIS IS NOT NULL OR %2)")
                                                .arg(contractOfCard(true), contractOfCard(false)),
                                            {day, day})
                                  : on;
    if (!off.ok()) {
        tx.rollback();
        out.error = RefusalText(off.error);
        return out;
    }
    if (!tx.commit()) {
        out.error = db.lastError().message;
        return out;
    }
    // The counts are filled only after the commit, so a failed run reports zero for both.
    out.activated = on.rowsAffected;
    out.passivated = off.rowsAffected;
    return out;
}

} // namespace morvian
