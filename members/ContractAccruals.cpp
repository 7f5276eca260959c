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

// The contracts of the month with their day numbers (binds: P1 and P2 as
// day numbers, P1 as a date, then P2 and P1 as dates of the selection).
QString selectedContracts(const TMorvianDB& db)
{
    return QStringLiteral("(SELECT K.UUYELIKID, K.UYEID, K.SOZLESMENO, K.DOVIZ, K.KUR, K.TUTAR, K.BTARIH, "
                          "%1 AS BS, %2 AS SE, %3 AS FE, CAST(? AS INTEGER) AS P1, CAST(? AS INTEGER) AS P2, %5 AS P1D "
                          "FROM KRUYEUYELIK K WHERE %4) K")
        .arg(dayNumber(db, QStringLiteral("K.BTARIH")), dayNumber(db, QStringLiteral("K.STARIH")),
             dayNumber(db, QStringLiteral("COALESCE(K.FIILI_BTARIH, K.STARIH)")), kSelected, dateParam(db));
}

// The work table: per contract of the month its billed days and amount.
QString fillWork(const TMorvianDB& db)
{
    const QString planned = QStringLiteral("(K.SE - K.BS + 1)");
    const QString days = billableDaysExpr(db, greatest(QStringLiteral("K.BS"), QStringLiteral("K.P1")),
                                          least(QStringLiteral("K.FE"), QStringLiteral("K.P2")));
    // The earlier months of a contract ending in this one, by the same rule.
    const QString monthDays = billableDaysExpr(db, greatest(QStringLiteral("K.BS"), QStringLiteral("M.MS")),
                                               QStringLiteral("M.ME"));
    const QString earlier =
        QStringLiteral("COALESCE((SELECT SUM(%1) FROM (SELECT %2 AS ME, %2 - %3 + 1 AS MS, AYSONU FROM UYE_AYSONU) M "
                       "WHERE M.AYSONU >= K.BTARIH AND M.AYSONU < K.P1D), 0)")
            .arg(cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" * ") + monthDays
                               + QStringLiteral(" / ") + planned),
                 dayNumber(db, QStringLiteral("AYSONU")), dayOfMonth(db, QStringLiteral("AYSONU")));
    // Binds: P2 (the rows' date), then those of the contracts.
    return QStringLiteral("INSERT INTO %1 (UYELIKID, UYEID, TARIH, ACIKLAMA, EVRAKNO, GELIR, TAHSILAT, KUR, DOVIZ, GUN) "
                          "SELECT K.UUYELIKID, K.UYEID, %6, CAST(%2 AS VARCHAR(10)) || ' GÜNLÜK KULLANIM', "
                          "substr(K.SOZLESMENO, 1, 15), CASE WHEN K.SE < K.BS THEN 0 WHEN K.FE <= K.P2 THEN %3 ELSE %4 END, "
                          "0, K.KUR, K.DOVIZ, %2 FROM %5")
        .arg(kWork, days, cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" - ") + earlier),
             cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" * ") + days + QStringLiteral(" / ") + planned),
             selectedContracts(db), dateParam(db));
}

// This month's accrual rows (binds: P1, next P1).
const QString kMonthRows = QStringLiteral("ISLEM = 'Gelir' AND TARIH >= ? AND TARIH < ?");

QString billed(const QString& row)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 S WHERE S.UYELIKID = %2.UYELIKID AND S.GUN > 0)").arg(kWork, row);
}

// The rate of the realised payment that covers the accruals up to P2, else
// the period rate (binds: P2, P2, P2).
const QString kSettledRate = QStringLiteral(
    "COALESCE((SELECT P.KUR FROM UYEISLEM P WHERE P.UYELIKID = UYEISLEM.UYELIKID AND P.ISLEM = 'Ödeme' "
    "AND P.GERCEK <> 0 AND P.TARIH <= ? AND (SELECT SUM(Q.TAHSILAT) FROM UYEISLEM Q WHERE Q.UYELIKID = P.UYELIKID "
    "AND Q.ISLEM = 'Ödeme' AND Q.GERCEK <> 0 AND (Q.TARIH < P.TARIH OR (Q.TARIH = P.TARIH AND Q.UYEISLEMID <= "
    "P.UYEISLEMID))) >= (SELECT SUM(G.GELIR) FROM UYEISLEM G WHERE G.UYELIKID = P.UYELIKID AND G.ISLEM = 'Gelir' "
    "AND G.TARIH <= ?) - 0.005 ORDER BY P.TARIH, P.UYEISLEMID LIMIT 1), FNGET_KUR(?, UYEISLEM.DOVIZ, 3))");

} // namespace

ContractBatchResult CreateAccruals(TMorvianDB& db, int year, int month)
{
    const Period p(year, month);
    return RunLockedBatch(db, kAccrualLock, p, [&](ContractBatchResult& r) {
        const QVariant p1 = Dialect::toDb(p.first), p2 = Dialect::toDb(p.last), next = Dialect::toDb(p.next);
        ++r.statements;
        const SqlResult ends = UpdateActualEnds(db);
        if (!ends.ok()) {
            r.error = RefusalText(ends.error);
            return;
        }
        if (!CheckPeriodRates(db, r, p, kSelected, {p2, p1}))
            return;
        if (!CreateWorkTable(db, r, kWork, QStringLiteral("GUN INTEGER")))
            return;
        if (!Exec(db, r, fillWork(db), {p2, dayNumberOf(p.first), dayNumberOf(p.last), p1, p2, p1}))
            return;
        // A month without billed days loses its unrealised row.
        if (!WriteMonthRows(db, r, p, QStringLiteral("Gelir"), kWork, QStringLiteral("S.GUN > 0")))
            return;
        // Every accrual of the month, realised ones too, takes its settled rate.
        if (!Exec(db, r,
                  QStringLiteral("UPDATE UYEISLEM SET KUR = %1 WHERE %2 AND %3")
                      .arg(kSettledRate, kMonthRows, billed(QStringLiteral("UYEISLEM"))),
                  {p2, p2, p2, p1, next}))
            return;
        DropWorkTable(db, r, kWork);
    });
}

} // namespace morvian
