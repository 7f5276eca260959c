#include "ContractAccruals.h"

#include "ContractFreezes.h"
#include "ContractSql.h"

namespace morvian {

using namespace contracts;

namespace {

const QString kWork = QStringLiteral("TMP_TAHAKKUK");
constexpr int kAccrualLock = 41;

// Contracts reaching into the month (over KRUYEUYELIK K; binds: P2, P1).
const QString kSelected = QStringLiteral("K.BTARIH IS NOT NULL AND K.STARIH IS NOT NULL AND K.BTARIH <= ? "
                                         "AND COALESCE(K.FIILI_BTARIH, K.STARIH) >= ?");

// The work table: per contract of the month its billed days and amount, the
// rate of its currency and whether it has the month's accrual already.
// The contracts are gathered once with their frozen days (one look-up each)
// and the amounts worked out from those columns; the gathering is
// materialised, since a planner folding it into the insert would repeat the
// look-ups for every use of the days. Binds: see CreateAccruals.
QString fillWork(const TMorvianDB& db)
{
    const QString from = greatest(QStringLiteral("K.BS"), QStringLiteral("K.P1"));
    const QString to = least(QStringLiteral("K.FE"), QStringLiteral("K.P2"));
    const QString contracts =
        QStringLiteral("SELECT K.*, %1 AS FROZEN, %2 AS FOUND FROM (SELECT K.UUYELIKID, K.UYEID, K.SOZLESMENO, K.DOVIZ, "
                       "K.TUTAR, K.BTARIH, %3 AS BS, %4 AS SE, %5 AS FE, CAST(? AS INTEGER) AS P1, CAST(? AS INTEGER) AS P2, "
                       "%6 AS P1D FROM KRUYEUYELIK K WHERE %7) K")
            .arg(frozenDaysExpr(db, QStringLiteral("K"), from, to), monthRowCount(QStringLiteral("K")),
                 dayNumber(db, QStringLiteral("K.BTARIH")), dayNumber(db, QStringLiteral("K.STARIH")),
                 dayNumber(db, QStringLiteral("COALESCE(K.FIILI_BTARIH, K.STARIH)")), dateParam(db), kSelected);
    const QString planned = QStringLiteral("(X.SE - X.BS + 1)");
    const QString days = QStringLiteral("(%2 - %1 + 1 - X.FROZEN)")
                             .arg(greatest(QStringLiteral("X.BS"), QStringLiteral("X.P1")),
                                  least(QStringLiteral("X.FE"), QStringLiteral("X.P2")));
    // The earlier months of a contract ending in this one, by the same rule.
    const QString monthDays = billableDaysExpr(db, QStringLiteral("X"), greatest(QStringLiteral("X.BS"), QStringLiteral("M.MS")),
                                               QStringLiteral("M.ME"));
    const QString earlier =
        QStringLiteral("COALESCE((SELECT SUM(%1) FROM (SELECT %2 AS ME, %2 - %3 + 1 AS MS, AYSONU FROM UYE_AYSONU) M "
                       "WHERE M.AYSONU >= X.BTARIH AND M.AYSONU < X.P1D), 0)")
            .arg(cents(db, exact(db, QStringLiteral("X.TUTAR")) + QStringLiteral(" * ") + monthDays
                               + QStringLiteral(" / ") + planned),
                 dayNumber(db, QStringLiteral("AYSONU")), dayOfMonth(db, QStringLiteral("AYSONU")));
    return QStringLiteral("WITH X AS MATERIALIZED (%1) "
                          "INSERT INTO %2 (UYELIKID, UYEID, TARIH, ACIKLAMA, EVRAKNO, GELIR, TAHSILAT, KUR, DOVIZ, FOUND, "
                          "PKUR, GUN) SELECT X.UUYELIKID, X.UYEID, %3, CAST(%4 AS VARCHAR(10)) || ' GÜNLÜK KULLANIM', "
                          "substr(X.SOZLESMENO, 1, 15), CASE WHEN X.SE < X.BS THEN 0 WHEN X.FE <= X.P2 THEN %5 ELSE %6 END, "
                          "0, R.KUR, X.DOVIZ, X.FOUND, R.KUR, %4 FROM X LEFT JOIN %7 R ON R.DOVIZ = COALESCE(X.DOVIZ, '')")
        .arg(contracts, kWork, dateParam(db), days,
             cents(db, exact(db, QStringLiteral("X.TUTAR")) + QStringLiteral(" - ") + earlier),
             cents(db, exact(db, QStringLiteral("X.TUTAR")) + QStringLiteral(" * ") + days + QStringLiteral(" / ") + planned),
             periodRates(QStringLiteral("X")));
}

// The rate an accrual settles at: that of the realised payment ('Ödeme',
// dated up to P2, taken in date order) that brings the contract's accruals
// dated up to P2, as they stand once the month is written, to 0 or below;
// the period rate (already in KUR) when the payments do not cover them.
// The payments of the billed contracts get running sums in one pass; the
// accruals are summed only for contracts with payments, the month's own
// counting with the amount about to be written (its unrealised rows
// overwritten, a missing one added). Binds: the kind, P2, P1 and P2 twice, the
// next P1.
QString settleRates()
{
    return QStringLiteral(
               "WITH P AS MATERIALIZED (SELECT I.UYELIKID, I.KUR, I.TARIH, I.UYEISLEMID, SUM(I.TAHSILAT) OVER "
               "(PARTITION BY I.UYELIKID ORDER BY I.TARIH, I.UYEISLEMID ROWS UNBOUNDED PRECEDING) AS PAID "
               "FROM UYEISLEM I JOIN %1 W ON W.UYELIKID = I.UYELIKID WHERE W.GUN > 0 AND %2 AND I.GERCEK <> 0 "
               "AND I.TARIH <= ?), "
               "D AS (SELECT W.UYELIKID, CASE WHEN W.FOUND = 0 THEN COALESCE(SUM(%3), 0) + W.GELIR ELSE SUM(%3) END AS DUE "
               "FROM %1 W LEFT JOIN UYEISLEM G ON G.UYELIKID = W.UYELIKID AND G.TARIH < ? "
               "WHERE W.UYELIKID IN (SELECT UYELIKID FROM P) GROUP BY W.UYELIKID, W.FOUND, W.GELIR) "
               "UPDATE %1 SET SKUR = X.KUR, KUR = X.KUR FROM (SELECT P.UYELIKID, P.KUR, ROW_NUMBER() OVER "
               "(PARTITION BY P.UYELIKID ORDER BY P.TARIH, P.UYEISLEMID) AS N FROM P JOIN D ON D.UYELIKID = P.UYELIKID "
               "WHERE P.PAID >= D.DUE - 0.005) X WHERE X.UYELIKID = %1.UYELIKID AND X.N = 1")
        .arg(kWork, kindIs(QStringLiteral("I")),
             QStringLiteral("CASE WHEN G.ISLEM <> 'Gelir' THEN NULL WHEN G.GERCEK = 0 AND G.TARIH >= ? THEN W.GELIR "
                            "WHEN G.TARIH <= ? THEN G.GELIR END"));
}

// A realised accrual's rate: the settled one, else the period rate of the
// row's own currency (bind: P2).
const QString kRealisedRate = QStringLiteral(
    "COALESCE(S.SKUR, CASE WHEN COALESCE(UYEISLEM.DOVIZ, '') = COALESCE(S.DOVIZ, '') THEN S.PKUR "
    "ELSE FNGET_KUR(?, UYEISLEM.DOVIZ, 3) END)");

} // namespace

ContractBatchResult CreateAccruals(TMorvianDB& db, int year, int month)
{
    const Period p(year, month);
    return RunLockedBatch(db, kAccrualLock, [&](ContractBatchResult& r) {
        const QVariant p1 = Dialect::toDb(p.first), p2 = Dialect::toDb(p.last), next = Dialect::toDb(p.next);
        ++r.statements;
        const SqlResult ends = UpdateActualEnds(db);
        if (!ends.ok()) {
            r.error = RefusalText(ends.error);
            return;
        }
        if (!CreateWorkTable(db, r, kWork, QStringLiteral("GUN INTEGER, SKUR DOUBLE PRECISION")))
            return;
        const QString kind = QStringLiteral("Gelir");
        if (!Exec(db, r, fillWork(db),
                  {kind, p1, next, dayNumberOf(p.first), dayNumberOf(p.last), p1, p2, p1, p2, p2}))
            return;
        if (!CheckPeriodRates(db, r, kWork) || !AnalyzeWorkTable(db, r, kWork))
            return;
        if (!Exec(db, r, settleRates(), {QStringLiteral("Ödeme"), p2, p1, p2, p1, p2, next}))
            return;
        // A month without billed days loses its unrealised row; every
        // accrual of the month, realised ones too, takes its settled rate.
        if (!WriteMonthRows(db, r, p, kind, kWork, QStringLiteral("S.GUN > 0"), kRealisedRate, {p2}))
            return;
        DropWorkTable(db, r, kWork);
    });
}

} // namespace morvian
