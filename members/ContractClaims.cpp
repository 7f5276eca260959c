#include "ContractClaims.h"

#include "ContractSql.h"

namespace morvian {

using namespace contracts;

namespace {

const QString kWork = QStringLiteral("TMP_TAKSIT");
constexpr int kClaimLock = 42;

// Contracts whose planned span reaches into the month (binds: P2, P1).
const QString kSelected = QStringLiteral("K.BTARIH IS NOT NULL AND K.STARIH IS NOT NULL AND K.BTARIH <= ? AND K.STARIH >= ?");

// This month's claim rows (binds: P1, next P1).
const QString kMonthRows = QStringLiteral("ISLEM = 'Ödeme' AND TARIH >= ? AND TARIH < ?");

// Binds: P1, days in month, month index of P1, P1, next, P2, P2, P1.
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
    const QString inner =
        QStringLiteral("SELECT K.UUYELIKID, COALESCE(K.FATURA_UYEID, K.UYEID) AS UYEID, substr(K.SOZLESMENO, 1, 15) AS "
                       "EVRAKNO, K.DOVIZ, FNGET_KUR(?, K.DOVIZ, 3) AS KUR, %1 AS TARIH, %2 AS ACIKLAMA, %3 AS T, "
                       "%4 AS B0, %5 AS PAID FROM KRUYEUYELIK K WHERE %6")
            .arg(plusDays(db, dateParam(db), day + QStringLiteral(" - 1")), text, exact(db, QStringLiteral("K.TUTAR")),
                 cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" / ") + count), paid, kSelected);
    const QString b = QStringLiteral("(CASE WHEN X.T - (X.PAID + X.B0) < 0 THEN X.T - X.PAID ELSE X.B0 END)");
    return QStringLiteral("INSERT INTO %1 (UYELIKID, UYEID, EVRAKNO, DOVIZ, KUR, TARIH, ACIKLAMA, TAHSILAT) "
                          "SELECT X.UUYELIKID, X.UYEID, X.EVRAKNO, X.DOVIZ, X.KUR, X.TARIH, X.ACIKLAMA, "
                          "CASE WHEN %2 > 0.005 THEN %3 ELSE 0 END FROM (%4) X")
        .arg(kWork, b, cents(db, b), inner);
}

QString fromWork(const QString& column)
{
    return QStringLiteral("(SELECT S.%1 FROM %2 S WHERE S.UYELIKID = UYEISLEM.UYELIKID)").arg(column, kWork);
}

QString claimed(const QString& row)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 S WHERE S.UYELIKID = %2.UYELIKID AND S.TAHSILAT > 0)").arg(kWork, row);
}

} // namespace

ContractBatchResult CreateClaims(TMorvianDB& db, int year, int month)
{
    const Period p(year, month);
    return RunLockedBatch(db, kClaimLock, p, [&](ContractBatchResult& r) {
        const QVariant p1 = Dialect::toDb(p.first), p2 = Dialect::toDb(p.last), next = Dialect::toDb(p.next);
        if (!CheckPeriodRates(db, r, p, kSelected, {p2, p1}))
            return;
        for (const QString& sql : createWorkTable(db, kWork,
                                                  QStringLiteral("UYELIKID INTEGER, UYEID INTEGER, EVRAKNO VARCHAR(15), "
                                                                 "DOVIZ VARCHAR(5), KUR DOUBLE PRECISION, TARIH TIMESTAMP, "
                                                                 "ACIKLAMA VARCHAR(100), TAHSILAT DOUBLE PRECISION")))
            if (!Exec(db, r, sql, {}))
                return;
        const int days = p.first.daysInMonth();
        const int monthNo = p.first.year() * 12 + p.first.month() - 1;
        if (!Exec(db, r, fillWork(db), {p2, p1, days, days, monthNo, p1, next, p2, p1}))
            return;
        SqlResult res;
        if (!Exec(db, r,
                  QStringLiteral("DELETE FROM UYEISLEM WHERE %1 AND GERCEK = 0 AND UYELIKID IN "
                                 "(SELECT UUYELIKID FROM KRUYEUYELIK) AND NOT %2")
                      .arg(kMonthRows, claimed(QStringLiteral("UYEISLEM"))),
                  {p1, next}, &res))
            return;
        r.deleted = res.rowsAffected;
        if (!Exec(db, r,
                  QStringLiteral("UPDATE UYEISLEM SET UYEID = %1, TARIH = %2, ACIKLAMA = %3, EVRAKNO = %4, GELIR = 0, "
                                 "TAHSILAT = %5, FATURALANAN = 0, KUR = %6, DOVIZ = %7 WHERE %8 AND GERCEK = 0 AND %9")
                      .arg(fromWork("UYEID"), fromWork("TARIH"), fromWork("ACIKLAMA"), fromWork("EVRAKNO"),
                           fromWork("TAHSILAT"), fromWork("KUR"), fromWork("DOVIZ"), kMonthRows,
                           claimed(QStringLiteral("UYEISLEM"))),
                  {p1, next}, &res))
            return;
        r.updated = res.rowsAffected;
        if (!Exec(db, r,
                  QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ACIKLAMA, EVRAKNO, ISLEM, GELIR, TAHSILAT, "
                                 "FATURALANAN, GERCEK, KUR, UYELIKID, DOVIZ) SELECT S.UYEID, S.TARIH, S.ACIKLAMA, "
                                 "S.EVRAKNO, 'Ödeme', 0, S.TAHSILAT, 0, 0, S.KUR, S.UYELIKID, S.DOVIZ FROM %1 S "
                                 "WHERE S.TAHSILAT > 0 AND NOT EXISTS (SELECT 1 FROM UYEISLEM I WHERE I.UYELIKID = "
                                 "S.UYELIKID AND I.ISLEM = 'Ödeme' AND I.TARIH >= ? AND I.TARIH < ?)")
                      .arg(kWork),
                  {p1, next}, &res))
            return;
        r.inserted = res.rowsAffected;
        if (!Exec(db, r,
                  QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE %1 AND GERCEK <> 0 AND EXISTS "
                                 "(SELECT 1 FROM %2 S WHERE S.UYELIKID = UYEISLEM.UYELIKID)")
                      .arg(kMonthRows, kWork),
                  {p1, next}, &res))
            return;
        r.skipped = res.first().toInt();
        for (const QString& sql : dropWorkTable(db, kWork))
            if (!Exec(db, r, sql, {}))
                return;
    });
}

} // namespace morvian
