#include "ContractClaims.h"

#include "ContractSql.h"

namespace morvian {

using namespace contracts;

namespace {

const QString kWork = QStringLiteral("TMP_TAKSIT");
constexpr int kClaimLock = 42;

// Contracts whose planned span reaches into the month (binds: P2, P1).
const QString kSelected = QStringLiteral("K.BTARIH IS NOT NULL AND K.STARIH IS NOT NULL AND K.BTARIH <= ? AND K.STARIH >= ?");

// A row of `alias` whose text is one the batch gives its claims.
QString claimText(const QString& alias)
{
    return QStringLiteral("(COALESCE(%1.ACIKLAMA, '') = 'TEK ODEME' OR %1.ACIKLAMA LIKE '%.TAKSIT ODEME')").arg(alias);
}

// The work table: per contract its claim, the rate of its currency and
// whether it has the month's claim already.
//
// A month's claim never depends on which other months ran before it, so
// that the months give the same claims in any order and two desks running
// two months at once cannot take one share twice. The month is instalment
// N, counted from the contract's start (its first month is 1); a month past
// the last instalment claims nothing. Each instalment's share is TUTAR /
// TAKSIT in cents, the last one the rest, so that the shares add up to
// TUTAR. The share is capped at what TUTAR leaves after the earlier
// instalments' shares (whether their months ran already or not) and the
// contract's other payments dated up to the month's end (rows that are not
// the batch's claims, such as one entered in the tracking window); claims
// and payments of later months never count.
//
// The contracts are gathered once with N, the share and what is taken
// before them (one look-up each, materialised so that no planner repeats it
// for each use). Binds: the month index of P1, P2 and P1 (selection); the
// next P1 and the kind (what is taken); the kind, P1 and the next P1 (the
// month's claims); P1 (the rows' day base) and the days in the month twice;
// P2 (the rate day).
QString fillWork(const TMorvianDB& db)
{
    const QString count = QStringLiteral("(CASE WHEN K.TAKSIT IS NULL OR K.TAKSIT < 1 THEN 1 ELSE K.TAKSIT END)");
    const QString number = QStringLiteral("(CAST(? AS INTEGER) - %1 + 1)").arg(monthIndex(db, QStringLiteral("K.BTARIH")));
    const QString contracts =
        QStringLiteral("SELECT K.*, %1 AS CNT, %2 AS N, %3 AS T, %4 AS B0 FROM KRUYEUYELIK K WHERE %5")
            .arg(count, number, exact(db, QStringLiteral("K.TUTAR")),
                 cents(db, exact(db, QStringLiteral("K.TUTAR")) + QStringLiteral(" / ") + count), kSelected);
    const QString taken =
        QStringLiteral("((K.N - 1) * K.B0 + COALESCE((SELECT SUM(%1) FROM UYEISLEM I WHERE I.UYELIKID = K.UUYELIKID "
                       "AND I.TARIH < ? AND NOT (%2 AND %3)), 0))")
            .arg(exact(db, QStringLiteral("I.TAHSILAT")), kindIs(QStringLiteral("I")), claimText(QStringLiteral("I")));
    const QString payDay = QStringLiteral("COALESCE(K.ODEME_GUNU, %1)").arg(dayOfMonth(db, QStringLiteral("K.SOZLESMETARIHI")));
    const QString day = QStringLiteral("(CASE WHEN %1 IS NULL OR %1 < 1 THEN 1 WHEN %1 > CAST(? AS INTEGER) "
                                       "THEN CAST(? AS INTEGER) ELSE %1 END)")
                            .arg(payDay);
    const QString text = QStringLiteral("(CASE WHEN K.CNT <= 1 THEN 'TEK ODEME' ELSE CAST(K.N AS VARCHAR(10)) || "
                                        "'.TAKSIT ODEME' END)");
    const QString gathered =
        QStringLiteral("SELECT K.UUYELIKID, COALESCE(K.FATURA_UYEID, K.UYEID) AS UYEID, substr(K.SOZLESMENO, 1, 15) AS "
                       "EVRAKNO, K.DOVIZ, K.CNT, K.N, K.T, K.B0, %1 AS TAKEN, %2 AS FOUND, %3 AS TARIH, %4 AS ACIKLAMA "
                       "FROM K")
            .arg(taken, monthRowCount(QStringLiteral("K")), plusDays(db, dateParam(db), day + QStringLiteral(" - 1")),
                 text);
    const QString share = QStringLiteral("(CASE WHEN X.N < X.CNT THEN X.B0 ELSE X.T - (X.CNT - 1) * X.B0 END)");
    const QString b = least(share, QStringLiteral("(X.T - X.TAKEN)"));
    return QStringLiteral("WITH K AS (%1), X AS MATERIALIZED (%2) "
                          "INSERT INTO %3 (UYELIKID, UYEID, TARIH, ACIKLAMA, EVRAKNO, GELIR, TAHSILAT, KUR, DOVIZ, FOUND, PKUR) "
                          "SELECT X.UUYELIKID, X.UYEID, X.TARIH, X.ACIKLAMA, X.EVRAKNO, 0, "
                          "CASE WHEN X.N > X.CNT THEN 0 WHEN %4 > 0.005 THEN %5 ELSE 0 END, R.KUR, X.DOVIZ, X.FOUND, R.KUR "
                          "FROM X LEFT JOIN %6 R ON R.DOVIZ = COALESCE(X.DOVIZ, '')")
        .arg(contracts, gathered, kWork, b, cents(db, b), periodRates(QStringLiteral("X")));
}

} // namespace

ContractBatchResult CreateClaims(TMorvianDB& db, int year, int month)
{
    const Period p(year, month);
    return RunLockedBatch(db, kClaimLock, [&](ContractBatchResult& r) {
        const QVariant p1 = Dialect::toDb(p.first), p2 = Dialect::toDb(p.last), next = Dialect::toDb(p.next);
        if (!CreateWorkTable(db, r, kWork, {}))
            return;
        const QString kind = QStringLiteral("Ödeme");
        const int days = p.first.daysInMonth();
        const int monthNo = p.first.year() * 12 + p.first.month() - 1;
        if (!Exec(db, r, fillWork(db),
                  {monthNo, p2, p1, next, kind, kind, p1, next, p1, days, days, p2}))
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
