/*
 * Runs a month's contract batch as one transaction and supplies the steps its body is made of.
 * RunLockedBatch opens the transaction, takes the month's lock on PostgreSQL and hands one
 * ContractBatchResult to the body. A body such as the one in CreateClaims checks the rates, fills
 * a work table and lets WriteMonthRows bring UYEISLEM in line with it. Exec leaves a failure in
 * that shared result, and a set error turns the final commit into a rollback. The helpers at the
 * end only build SQL text.
 */
#include "ContractBatch.h"

#include "ContractFreezes.h"
#include "ContractSql.h"

namespace morvian::contracts {

ContractBatchResult RunLockedBatch(TMorvianDB& db, int batchKind, const Period& period,
                                   const std::function<void(ContractBatchResult&)>& body)
{
    ContractBatchResult r;
    TransactionGuard tx(db);
    if (!tx.active()) {
        r.error = RefusalText(db.lastError());
        return r;
    }
    // Begin and commit do not pass through Exec, so each is counted by hand.
    ++r.statements;
    if (onPostgres(db)) {
        // The kind sits above the six digits of year and month, so two kinds or two months do not
        // share a key: kind 42 in May 2024 gives 42202405. PostgreSQL frees the lock itself when
        // the transaction ends.
        const qint64 key = qint64(batchKind) * 1000000 + period.first.year() * 100 + period.first.month();
        if (!Exec(db, r, QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))"), {key}))
            return r;
    }
    body(r);
    // The body returns nothing, so the error text is its only way to ask for a rollback. The row
    // counts are cleared because those rows are undone; the statement count and the error stay.
    if (!r.ok()) {
        tx.rollback();
        r.inserted = r.updated = r.deleted = r.skipped = 0;
        return r;
    }
    ++r.statements;
    if (!tx.commit()) {
        r.error = RefusalText(db.lastError());
        r.inserted = r.updated = r.deleted = r.skipped = 0;
    }
    return r;
}

bool Exec(TMorvianDB& db, ContractBatchResult& r, const QString& sql, const QVariantList& binds, SqlResult* out)
{
    ++r.statements;
    const SqlResult res = db.exec(sql, binds);
    if (!res.ok()) {
        r.error = RefusalText(res.error);
        return false;
    }
    // Filled only on success; after a failure the caller's variable keeps what it held before.
    if (out)
        *out = res;
    return true;
}

bool CheckPeriodRates(TMorvianDB& db, ContractBatchResult& r, const Period& period, const QString& where,
                      const QVariantList& binds)
{
    SqlResult missing;
    // The placeholders inside the condition come before the one of FNGET_KUR in the text, so the
    // last day is bound after the caller's values. LIMIT 1 reports a single currency, the first by
    // code, even when several lack a rate.
    if (!Exec(db, r,
              QStringLiteral("SELECT X.DOVIZ FROM (SELECT DISTINCT K.DOVIZ FROM KRUYEUYELIK K WHERE %1) X "
                             "WHERE FNGET_KUR(?, X.DOVIZ, 3) IS NULL ORDER BY X.DOVIZ LIMIT 1")
                  .arg(where),
              QVariantList(binds) << Dialect::toDb(period.last), &missing))
        return false;
    if (!missing.isEmpty()) {
        r.error = missing.first().toString() + QStringLiteral(" para birimi için kur bilgisi yok");
        r.refused = true;
        return false;
    }
    return true;
}

bool CreateWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work, const QString& ownColumns)
{
    // The primary key allows one row per contract: a fill that yields a contract twice fails and
    // the run is rolled back.
    const QString columns = QStringLiteral("UYELIKID INTEGER PRIMARY KEY, UYEID INTEGER, TARIH TIMESTAMP, ACIKLAMA VARCHAR(100), "
                                           "EVRAKNO VARCHAR(15), GELIR DOUBLE PRECISION, TAHSILAT DOUBLE PRECISION, "
                                           "KUR DOUBLE PRECISION, DOVIZ VARCHAR(5)")
        + (ownColumns.isEmpty() ? QString() : QStringLiteral(", ") + ownColumns);
    for (const QString& sql : createWorkTable(db, work, columns))
        if (!Exec(db, r, sql, {}))
            return false;
    return true;
}

bool DropWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work)
{
    for (const QString& sql : dropWorkTable(db, work))
        if (!Exec(db, r, sql, {}))
            return false;
    return true;
}

// The order matters: stale rows are deleted, the remaining unrealised ones overwritten, and only
// then are missing ones inserted. Inserting before the update would have the new rows written and
// counted a second time.
bool WriteMonthRows(TMorvianDB& db, ContractBatchResult& r, const Period& period, const QString& kind,
                    const QString& work, const QString& wanted)
{
    const QVariantList month{kind, Dialect::toDb(period.first), Dialect::toDb(period.next)};
    // The upper bound is open, so a row with a time of day on the month's last day still belongs
    // to the month.
    const QString monthRows = QStringLiteral("ISLEM = ? AND TARIH >= ? AND TARIH < ?");
    const QString hasRow = QStringLiteral("EXISTS (SELECT 1 FROM %1 S WHERE S.UYELIKID = UYEISLEM.UYELIKID AND %2)")
                               .arg(work, wanted);
    SqlResult res;
    // Rows whose UYELIKID is not found in KRUYEUYELIK are left alone, as they belong to no
    // contract this batch handles.
    if (!Exec(db, r,
              QStringLiteral("DELETE FROM UYEISLEM WHERE %1 AND GERCEK = 0 AND UYELIKID IN "
                             "(SELECT UUYELIKID FROM KRUYEUYELIK) AND NOT %2")
                  .arg(monthRows, hasRow),
              month, &res))
        return false;
    r.deleted = res.rowsAffected;
    QStringList sets;
    for (const char* column : {"UYEID", "TARIH", "ACIKLAMA", "EVRAKNO", "GELIR", "TAHSILAT", "KUR", "DOVIZ"})
        sets << QStringLiteral("%1 = (SELECT S.%1 FROM %2 S WHERE S.UYELIKID = UYEISLEM.UYELIKID)")
                    .arg(QLatin1String(column), work);
    if (!Exec(db, r,
              QStringLiteral("UPDATE UYEISLEM SET %1, FATURALANAN = 0 WHERE %2 AND GERCEK = 0 AND %3")
                  .arg(sets.join(QStringLiteral(", ")), monthRows, hasRow),
              month, &res))
        return false;
    r.updated = res.rowsAffected;
    // A row of either state blocks the insert, so a contract with a realised row in the month does
    // not get a second one beside it. The kind is bound twice, once as the new ISLEM and once in
    // the search.
    if (!Exec(db, r,
              QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ACIKLAMA, EVRAKNO, ISLEM, GELIR, TAHSILAT, FATURALANAN, "
                             "GERCEK, KUR, UYELIKID, DOVIZ) SELECT S.UYEID, S.TARIH, S.ACIKLAMA, S.EVRAKNO, ?, S.GELIR, "
                             "S.TAHSILAT, 0, 0, S.KUR, S.UYELIKID, S.DOVIZ FROM %1 S WHERE %2 AND NOT EXISTS (SELECT 1 "
                             "FROM UYEISLEM I WHERE I.UYELIKID = S.UYELIKID AND I.ISLEM = ? AND I.TARIH >= ? "
                             "AND I.TARIH < ?)")
                  .arg(work, wanted),
              QVariantList{kind} + month, &res))
        return false;
    r.inserted = res.rowsAffected;
    // Counts realised rows of contracts in the work table whether or not they meet the wanted
    // condition.
    if (!Exec(db, r,
              QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE %1 AND GERCEK <> 0 AND EXISTS "
                             "(SELECT 1 FROM %2 S WHERE S.UYELIKID = UYEISLEM.UYELIKID)")
                  .arg(monthRows, work),
              month, &res))
        return false;
    r.skipped = res.first().toInt();
    return true;
}

QString least(const QString& a, const QString& b)
{
    // A comparison with NULL is not true, so a NULL on either side yields the second argument. The
    // order of arguments therefore matters to callers.
    return QStringLiteral("(CASE WHEN %1 < %2 THEN %1 ELSE %2 END)").arg(a, b);
}

QString greatest(const QString& a, const QString& b)
{
    return QStringLiteral("(CASE WHEN %1 > %2 THEN %1 ELSE %2 END)").arg(a, b);
}

QString billableDaysExpr(const TMorvianDB& db, const QString& from, const QString& to)
{
    const QString fs = dayNumber(db, QStringLiteral("F.BASLAMA"));
    const QString fe = dayNumber(db, QStringLiteral("F.BITIS"));
    // The freeze's own dates go first, so a missing start falls back to the span's start and a
    // missing end to its end.
    const QString lo = greatest(fs, from);
    const QString hi = least(fe, to);
    // Both ends count. For days 10 to 40 and a freeze from 35 to 50 the span has 31 days, the
    // overlap 35 to 40 has 6, and 25 remain. A freeze outside the span has its end below its start
    // after clipping and adds 0.
    return QStringLiteral("((%2) - (%1) + 1 - COALESCE((SELECT SUM(CASE WHEN %4 >= %3 THEN %4 - %3 + 1 ELSE 0 END) "
                          "FROM KRUYELIK_DONDURMA F WHERE F.UYELIKID = K.UUYELIKID), 0))")
        .arg(from, to, lo, hi);
}

QString exact(const TMorvianDB& db, const QString& column)
{
    return onPostgres(db) ? QStringLiteral("CAST(%1 AS NUMERIC)").arg(column) : column;
}

QString cents(const TMorvianDB& db, const QString& expr)
{
    // PostgreSQL rounds to a number of places only in NUMERIC, hence the inner cast; the outer one
    // returns to the type of the amount columns.
    return onPostgres(db) ? QStringLiteral("CAST(ROUND(CAST(%1 AS NUMERIC), 2) AS DOUBLE PRECISION)").arg(expr)
                          : QStringLiteral("ROUND(%1, 2)").arg(expr);
}

} // namespace morvian::contracts
