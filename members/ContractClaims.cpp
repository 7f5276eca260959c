/*
 * Writes one month's payment claims, one instalment for each contract whose span touches the
 * month. CreateClaims runs under the batch lock: it checks the rates, creates the work table,
 * fills it with the single INSERT built by fillWork, and has WriteMonthRows carry the result into
 * UYEISLEM. The placeholders in fillWork are positional, so its text and the bind list in
 * CreateClaims must change together.
 */
#include "ContractClaims.h"

#include "ContractSql.h"

namespace morvian {

using namespace contracts;

namespace {

const QString kWork = QStringLiteral("TMP_TAKSIT");
constexpr int kClaimLock = 42;

// Contracts whose planned span reaches into the month (binds: P2, P1).
const QString kSelected = QStringLiteral("K.BTARIH IS NOT NULL AND K.STARIH IS NOT NULL AND K.BTARIH <= ? AND K.STARIH >= ?");

// Binds: P2 (the rate day), P1, days in the month twice, the month index of
// P1, P1 and the next P1 (the own claim left out), P2 and P1 (selection).
QString fillWork(const TMorvianDB& db)
{
    const QString payDay = QStringLiteral("COALESCE(K.ODEME_GUNU, %1)").arg(dayOfMonth(db, QStringLiteral("K.SOZLESMETARIHI")));
    // Keeps the payment day inside the month: day 31 in April becomes 30, and a missing day or one
    // below 1 becomes 1. The days in the month are bound twice because the limit appears twice.
    const QString day = QStringLiteral("(CASE WHEN %1 IS NULL OR %1 < 1 THEN 1 WHEN %1 > CAST(? AS INTEGER) "
                                       "THEN CAST(? AS INTEGER) ELSE %1 END)")
                            .arg(payDay);
    const QString count = QStringLiteral("(CASE WHEN K.TAKSIT IS NULL OR K.TAKSIT < 1 THEN 1 ELSE K.TAKSIT END)");
    // Numbers the instalment by months since the start: a contract begun in March 2024 has index
    // 24290, May 2024 is 24292, so the text is 3.TAKSIT ODEME.
    const QString text = QStringLiteral("(CASE WHEN %1 <= 1 THEN 'TEK ODEME' ELSE CAST(CAST(? AS INTEGER) - %2 + 1 AS "
                                        "VARCHAR(10)) || '.TAKSIT ODEME' END)")
                             .arg(count, monthIndex(db, QStringLiteral("K.BTARIH")));
    // Sums what all other rows of the contract already hold, unrealised claims of other months
    // included. This month's own unrealised claim is left out, so running the month again gives
    // the same amount instead of counting itself as paid.
    const QString paid = QStringLiteral("COALESCE((SELECT SUM(%1) FROM UYEISLEM I WHERE I.UYELIKID = K.UUYELIKID AND NOT "
                                        "(I.ISLEM = 'Ödeme' AND I.GERCEK = 0 AND I.TARIH >= ? AND I.TARIH < ?)), 0)")
                             .arg(exact(db, QStringLiteral("I.TAHSILAT")));
    const QString inner =
        QStringLiteral("SELECT K.UUYELIKID, COALESCE(K.FATURA_UYEID, K.UYEID) AS UYEID, substr(K.SOZLESMENO, 1, 15) AS "
                       "EVRAKNO, K.DOVIZ, FNGET_KUR(?, K.DOVIZ, 3) AS KUR, %1 AS TARIH, %2 AS ACIKLAMA, %3 AS T, "
                       "%4 AS B0, %5 AS PAID FROM KRUYEUYELIK K WHERE %6")
            .arg(plusDays(db, dateParam(db), day + QStringLiteral(" - 1")), text, exact(db, QStringLiteral("K.TUTAR")),
                 cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" / ") + count), paid, kSelected);
    // Cuts the instalment down to what is still open. For 200 in 3 parts B0 is 66.67; at the
    // third, 133.34 is taken and 200.01 would exceed the total, so 66.66 is claimed. An overpaid
    // contract gives a negative value, which the 0.005 threshold turns into 0.
    const QString b = QStringLiteral("(CASE WHEN X.T - (X.PAID + X.B0) < 0 THEN X.T - X.PAID ELSE X.B0 END)");
    return QStringLiteral("INSERT INTO %1 (UYELIKID, UYEID, TARIH, ACIKLAMA, EVRAKNO, GELIR, TAHSILAT, KUR, DOVIZ) "
                          "SELECT X.UUYELIKID, X.UYEID, X.TARIH, X.ACIKLAMA, X.EVRAKNO, 0, "
                          "CASE WHEN %2 > 0.005 THEN %3 ELSE 0 END, X.KUR, X.DOVIZ FROM (%4) X")
        .arg(kWork, b, cents(db, b), inner);
}

} // namespace

ContractBatchResult CreateClaims(TMorvianDB& db, int year, int month)
{
    const Period p(year, month);
    return RunLockedBatch(db, kClaimLock, p, [&](ContractBatchResult& r) {
        const QVariant p1 = Dialect::toDb(p.first), p2 = Dialect::toDb(p.last), next = Dialect::toDb(p.next);
        if (!CheckPeriodRates(db, r, p, kSelected, {p2, p1}))
            return;
        if (!CreateWorkTable(db, r, kWork, {}))
            return;
        const int days = p.first.daysInMonth();
        // Must use the same formula as monthIndex, since the two are subtracted in the instalment
        // text.
        const int monthNo = p.first.year() * 12 + p.first.month() - 1;
        if (!Exec(db, r, fillWork(db), {p2, p1, days, days, monthNo, p1, next, p2, p1}))
            return;
        // Nothing left to claim: the month's unrealised claim goes.
        if (!WriteMonthRows(db, r, p, QStringLiteral("Ödeme"), kWork, QStringLiteral("S.TAHSILAT > 0")))
            return;
        DropWorkTable(db, r, kWork);
    });
}

} // namespace morvian
