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
// day numbers, then P2 and P1 as dates).
QString selectedContracts(const TMorvianDB& db)
{
    return QStringLiteral("(SELECT K.UUYELIKID, K.UYEID, K.SOZLESMENO, K.DOVIZ, K.KUR, K.TUTAR, K.BTARIH, "
                          "%1 AS BS, %2 AS SE, %3 AS FE, CAST(? AS INTEGER) AS P1, CAST(? AS INTEGER) AS P2 "
                          "FROM KRUYEUYELIK K WHERE %4) K")
        .arg(dayNumber(db, QStringLiteral("K.BTARIH")), dayNumber(db, QStringLiteral("K.STARIH")),
             dayNumber(db, QStringLiteral("COALESCE(K.FIILI_BTARIH, K.STARIH)")), kSelected);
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
                       "WHERE M.AYSONU >= K.BTARIH AND M.ME < K.P1), 0)")
            .arg(cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" * ") + monthDays
                               + QStringLiteral(" / ") + planned),
                 dayNumber(db, QStringLiteral("AYSONU")), dayOfMonth(db, QStringLiteral("AYSONU")));
    return QStringLiteral("INSERT INTO %1 (UYELIKID, UYEID, EVRAKNO, DOVIZ, KUR, GUN, GELIR) "
                          "SELECT K.UUYELIKID, K.UYEID, substr(K.SOZLESMENO, 1, 15), K.DOVIZ, K.KUR, %2, "
                          "CASE WHEN K.SE < K.BS THEN 0 WHEN K.FE <= K.P2 THEN %3 ELSE %4 END FROM %5")
        .arg(kWork, days, cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" - ") + earlier),
             cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" * ") + days + QStringLiteral(" / ") + planned),
             selectedContracts(db));
}

QString fromWork(const QString& column)
{
    return QStringLiteral("(SELECT S.%1 FROM %2 S WHERE S.UYELIKID = UYEISLEM.UYELIKID)").arg(column, kWork);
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
        for (const QString& sql : createWorkTable(db, kWork,
                                                  QStringLiteral("UYELIKID INTEGER, UYEID INTEGER, EVRAKNO VARCHAR(15), "
                                                                 "DOVIZ VARCHAR(5), KUR DOUBLE PRECISION, GUN INTEGER, "
                                                                 "GELIR DOUBLE PRECISION")))
            if (!Exec(db, r, sql, {}))
                return;
        if (!Exec(db, r, fillWork(db), {dayNumberOf(p.first), dayNumberOf(p.last), p2, p1}))
            return;
        SqlResult res;
        // A month without billed days loses its unrealised row.
        if (!Exec(db, r,
                  QStringLiteral("DELETE FROM UYEISLEM WHERE %1 AND GERCEK = 0 AND UYELIKID IN "
                                 "(SELECT UUYELIKID FROM KRUYEUYELIK) AND NOT %2")
                      .arg(kMonthRows, billed(QStringLiteral("UYEISLEM"))),
                  {p1, next}, &res))
            return;
        r.deleted = res.rowsAffected;
        if (!Exec(db, r,
                  QStringLiteral("UPDATE UYEISLEM SET UYEID = %1, TARIH = ?, ACIKLAMA = CAST(%2 AS VARCHAR(10)) || "
                                 "' GÜNLÜK KULLANIM', EVRAKNO = %3, GELIR = %4, TAHSILAT = 0, FATURALANAN = 0, "
                                 "KUR = %5, DOVIZ = %6 WHERE %7 AND GERCEK = 0 AND %8")
                      .arg(fromWork("UYEID"), fromWork("GUN"), fromWork("EVRAKNO"), fromWork("GELIR"),
                           fromWork("KUR"), fromWork("DOVIZ"), kMonthRows, billed(QStringLiteral("UYEISLEM"))),
                  {p2, p1, next}, &res))
            return;
        r.updated = res.rowsAffected;
        if (!Exec(db, r,
                  QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ACIKLAMA, EVRAKNO, ISLEM, GELIR, TAHSILAT, "
                                 "FATURALANAN, GERCEK, KUR, UYELIKID, DOVIZ) SELECT S.UYEID, %1, "
                                 "CAST(S.GUN AS VARCHAR(10)) || ' GÜNLÜK KULLANIM', S.EVRAKNO, 'Gelir', S.GELIR, 0, 0, 0, "
                                 "S.KUR, S.UYELIKID, S.DOVIZ FROM %2 S WHERE S.GUN > 0 AND NOT EXISTS (SELECT 1 FROM "
                                 "UYEISLEM I WHERE I.UYELIKID = S.UYELIKID AND I.ISLEM = 'Gelir' AND I.TARIH >= ? "
                                 "AND I.TARIH < ?)")
                      .arg(dateParam(db), kWork),
                  {p2, p1, next}, &res))
            return;
        r.inserted = res.rowsAffected;
        if (!Exec(db, r,
                  QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE %1 AND GERCEK <> 0 AND EXISTS "
                                 "(SELECT 1 FROM %2 S WHERE S.UYELIKID = UYEISLEM.UYELIKID)")
                      .arg(kMonthRows, kWork),
                  {p1, next}, &res))
            return;
        r.skipped = res.first().toInt();
        // Every accrual of the month, realised ones too, takes its settled rate.
        if (!Exec(db, r,
                  QStringLiteral("UPDATE UYEISLEM SET KUR = %1 WHERE %2 AND %3")
                      .arg(kSettledRate, kMonthRows, billed(QStringLiteral("UYEISLEM"))),
                  {p2, p2, p2, p1, next}))
            return;
        for (const QString& sql : dropWorkTable(db, kWork))
            if (!Exec(db, r, sql, {}))
                return;
    });
}

} // namespace morvian
