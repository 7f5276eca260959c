#include "ContractClaims.h"

#include "ContractSql.h"

namespace morvian {

using namespace contracts;

namespace {

const QString kWork = QStringLiteral("TMP_TAKSIT");
constexpr int kClaimLock = 42;

// Contracts whose planned span reaches into the month (binds: P2, P1).
const QString kSelected = QStringLiteral("K.BTARIH IS NOT NULL AND K.STARIH IS NOT NULL AND K.BTARIH <= ? AND K.STARIH >= ?");

// The work table: per contract its claim, the rate of its currency and
// whether it has the month's claim already. The contracts are gathered once
// with what their other rows have claimed (one look-up each, materialised so
// that no planner repeats it for each use) and the claim worked out from
// those columns. Binds: the kind, P1 and the next P1 (the
// month's claims), P1 and the next P1 (the own claim left out), P1 (the
// rows' day base), days in the month twice, the month index of P1, P2 and P1
// (selection), P2 (the rate day).
QString fillWork(const TMorvianDB& db)
{
    const QString payDay = QStringLiteral("COALESCE(K.ODEME_GUNU, %1)").arg(dayOfMonth(db, QStringLiteral("K.SOZLESMETARIHI")));
    const QString day = QStringLiteral("(CASE WHEN %1 IS NULL OR %1 < 1 THEN 1 WHEN %1 > CAST(? AS INTEGER) "
                                       "THEN CAST(? AS INTEGER) ELSE %1 END)")
                            .arg(payDay);
    const QString count = QStringLiteral("(CASE WHEN K.TAKSIT IS NULL OR K.TAKSIT < 1 THEN 1 ELSE K.TAKSIT END)");
    const QString text = QStringLiteral("(CASE WHEN %1 <= 1 THEN 'TEK ODEME' ELSE CAST(CAST(? AS INTEGER) - %2 + 1 AS "
                                        "VARCHAR(10)) || '.TAKSIT ODEME' END)")
                             .arg(count, monthIndex(db, QStringLiteral("K.BTARIH")));
    const QString paid = QStringLiteral("COALESCE((SELECT SUM(%1) FROM UYEISLEM I WHERE I.UYELIKID = K.UUYELIKID AND NOT "
                                        "(I.ISLEM = 'Ödeme' AND I.GERCEK = 0 AND I.TARIH >= ? AND I.TARIH < ?)), 0)")
                             .arg(exact(db, QStringLiteral("I.TAHSILAT")));
    const QString contracts =
        QStringLiteral("SELECT K.UUYELIKID, COALESCE(K.FATURA_UYEID, K.UYEID) AS UYEID, substr(K.SOZLESMENO, 1, 15) AS "
                       "EVRAKNO, K.DOVIZ, %1 AS FOUND, %2 AS PAID, %3 AS TARIH, %4 AS ACIKLAMA, %5 AS T, %6 AS B0 "
                       "FROM KRUYEUYELIK K WHERE %7")
            .arg(monthRowCount(QStringLiteral("K")), paid, plusDays(db, dateParam(db), day + QStringLiteral(" - 1")), text,
                 exact(db, QStringLiteral("K.TUTAR")),
                 cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" / ") + count), kSelected);
    const QString b = QStringLiteral("(CASE WHEN X.T - (X.PAID + X.B0) < 0 THEN X.T - X.PAID ELSE X.B0 END)");
    return QStringLiteral("WITH X AS MATERIALIZED (%1) "
                          "INSERT INTO %2 (UYELIKID, UYEID, TARIH, ACIKLAMA, EVRAKNO, GELIR, TAHSILAT, KUR, DOVIZ, FOUND, PKUR) "
                          "SELECT X.UUYELIKID, X.UYEID, X.TARIH, X.ACIKLAMA, X.EVRAKNO, 0, "
                          "CASE WHEN %3 > 0.005 THEN %4 ELSE 0 END, R.KUR, X.DOVIZ, X.FOUND, R.KUR "
                          "FROM X LEFT JOIN %5 R ON R.DOVIZ = COALESCE(X.DOVIZ, '')")
        .arg(contracts, kWork, b, cents(db, b), periodRates(QStringLiteral("X")));
}

} // namespace

ContractBatchResult CreateClaims(TMorvianDB& db, int year, int month)
{
    const Period p(year, month);
    return RunLockedBatch(db, kClaimLock, p, [&](ContractBatchResult& r) {
        const QVariant p1 = Dialect::toDb(p.first), p2 = Dialect::toDb(p.last), next = Dialect::toDb(p.next);
        if (!CreateWorkTable(db, r, kWork, {}))
            return;
        const QString kind = QStringLiteral("Ödeme");
        const int days = p.first.daysInMonth();
        const int monthNo = p.first.year() * 12 + p.first.month() - 1;
        if (!Exec(db, r, fillWork(db), {kind, p1, next, p1, next, p1, days, days, monthNo, p2, p1, p2}))
            return;
        if (!CheckPeriodRates(db, r, kWork) || !AnalyzeWorkTable(db, r, kWork))
            return;
        // Nothing left to claim: the month's unrealised claim goes.
        if (!WriteMonthRows(db, r, p, kind, kWork, QStringLiteral("S.TAHSILAT > 0")))
            return;
        DropWorkTable(db, r, kWork);
    });
}

} // namespace morvian
