/*
 * Carries a monthly batch from its lock to its commit and builds the SQL text the batches are put
 * together from. Inside the locked transaction a batch creates its work table, fills it, checks
 * the rates, writes the month's rows and drops the table, in that order. One result object passes
 * through these steps, collecting the statement count and the first failure. The text builders run
 * nothing: they return SQL whose question marks the caller must bind in the order they appear.
 */
#include "ContractBatch.h"

#include "ContractFreezes.h"
#include "ContractSql.h"
#include "core/Messages.h"
#include "core/Prompt.h"

namespace morvian::contracts {

ContractBatchResult RunLockedBatch(TMorvianDB& db, int batchKind, const std::function<void(ContractBatchResult&)>& body)
{
    ContractBatchResult r;
    TransactionGuard tx(db);
    if (!tx.active()) {
        r.error = RefusalText(db.lastError());
        return r;
    }
    // Begin and, further down, commit are counted by hand because they do not go through Exec.
    ++r.statements;
    if (const QString lock = db.dialect().transactionLockSql(); !lock.isEmpty()) {
        // Kind 41 locks the key 41000000; a dialect with an empty lock text sends nothing here.
        if (!Exec(db, r, lock, {qint64(batchKind) * 1000000}))
            return r;
    }
    for (const QString& sql : bulkTransactionSettings(db))
        if (!Exec(db, r, sql, {}))
            return r;
    body(r);
    // The error text alone decides, so a body may ignore what its last helper returned: Exec has
    // already set it. The row counts return to 0 because those rows are undone, while statements
    // keeps what was sent.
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
    if (out)
        *out = res;
    return true;
}

bool CheckPeriodRates(TMorvianDB& db, ContractBatchResult& r, const QString& work)
{
    SqlResult missing;
    if (!Exec(db, r, QStringLiteral("SELECT S.DOVIZ FROM %1 S WHERE S.PKUR IS NULL ORDER BY S.DOVIZ LIMIT 1").arg(work), {},
              &missing))
        return false;
    // PKUR stays NULL where the fill's left join found no rate. One such row stops the run, even
    // if its contract would have written nothing this month.
    if (!missing.isEmpty()) {
        // In the session's language when a desk runs it; a job has none.
        r.error = FormatMessage(translateMessage(QStringLiteral("%s para birimi için kur bilgisi yok")),
                                {missing.first().toString()});
        r.refused = true;
        return false;
    }
    return true;
}

// NULL and '' fall into one group, so the caller has to join on COALESCE(DOVIZ, '') as well; a
// plain comparison would lose the contracts whose currency is NULL.
QString periodRates(const QString& source)
{
    // Grouped, so that no engine folds it into the query around it and calls
    // the rate function per joined row.
    return QStringLiteral("(SELECT COALESCE(C.DOVIZ, '') AS DOVIZ, FNGET_KUR(?, MAX(C.DOVIZ), 3) AS KUR FROM %1 C "
                          "GROUP BY COALESCE(C.DOVIZ, ''))")
        .arg(source);
}

QString kindIs(const QString& alias) { return QStringLiteral("COALESCE(%1.ISLEM, '') = ?").arg(alias); }

// Binds in order: kind, P1, next P1. The open upper end also catches a row with a time of day on
// the month's last day.
QString monthRowCount(const QString& contract)
{
    return QStringLiteral("(SELECT COUNT(*) FROM UYEISLEM I WHERE I.UYELIKID = %1.UUYELIKID AND %2 AND I.TARIH >= ? "
                          "AND I.TARIH < ?)")
        .arg(contract, kindIs(QStringLiteral("I")));
}

bool CreateWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work, const QString& ownColumns)
{
    // The primary key holds the table to one row per contract, so the joins in WriteMonthRows
    // match a UYEISLEM row at most once.
    const QString columns = QStringLiteral("UYELIKID INTEGER PRIMARY KEY, UYEID INTEGER, TARIH TIMESTAMP, ACIKLAMA VARCHAR(100), "
                                           "EVRAKNO VARCHAR(15), GELIR DOUBLE PRECISION, TAHSILAT DOUBLE PRECISION, "
                                           "KUR DOUBLE PRECISION, DOVIZ VARCHAR(5), FOUND INTEGER, PKUR DOUBLE PRECISION")
        + (ownColumns.isEmpty() ? QString() : QStringLiteral(", ") + ownColumns);
    for (const QString& sql : createWorkTable(db, work, columns))
        if (!Exec(db, r, sql, {}))
            return false;
    return true;
}

bool AnalyzeWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work)
{
    for (const QString& sql : analyzeWorkTable(db, work))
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

// Every statement below joins the work table and UYEISLEM by contract with
// nothing else the planner could probe by, so that each plan is a hash join
// or a loop of index look-ups, linear in contracts whatever the statistics.
bool WriteMonthRows(TMorvianDB& db, ContractBatchResult& r, const Period& period, const QString& kind,
                    const QString& work, const QString& wanted, const QString& realisedKur,
                    const QVariantList& realisedBinds)
{
    // These three binds serve several statements, so `wanted` must not contain a question mark of
    // its own: it would shift them.
    const QVariantList month{kind, Dialect::toDb(period.first), Dialect::toDb(period.next)};
    const QString monthRows = QStringLiteral("%1 AND UYEISLEM.TARIH >= ? AND UYEISLEM.TARIH < ?")
                                  .arg(kindIs(QStringLiteral("UYEISLEM")));
    SqlResult res;
    // NOT EXISTS also covers contracts without any work row, such as one that no longer reaches
    // into the month. Rows whose UYELIKID is not in KRUYEUYELIK are left alone.
    if (!Exec(db, r,
              QStringLiteral("DELETE FROM UYEISLEM WHERE %1 AND GERCEK = 0 AND UYELIKID IN (SELECT UUYELIKID FROM "
                             "KRUYEUYELIK) AND NOT EXISTS (SELECT 1 FROM %2 S WHERE S.UYELIKID = UYEISLEM.UYELIKID "
                             "AND %3)")
                  .arg(monthRows, work, wanted),
              month, &res))
        return false;
    r.deleted = res.rowsAffected;
    if (!Exec(db, r,
              QStringLiteral("UPDATE UYEISLEM SET UYEID = S.UYEID, TARIH = S.TARIH, ACIKLAMA = S.ACIKLAMA, "
                             "EVRAKNO = S.EVRAKNO, GELIR = S.GELIR, TAHSILAT = S.TAHSILAT, KUR = S.KUR, DOVIZ = S.DOVIZ, "
                             "FATURALANAN = 0, ISLEMTIPI = 1 FROM %1 S WHERE S.UYELIKID = UYEISLEM.UYELIKID AND %2 AND %3 "
                             "AND UYEISLEM.GERCEK = 0")
                  .arg(work, wanted, monthRows),
              month, &res))
        return false;
    r.updated = res.rowsAffected;
    // FOUND was counted when the work table was filled and includes realised rows, so a contract
    // whose only row of the month is realised gets no second one beside it.
    if (!Exec(db, r,
              QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ACIKLAMA, EVRAKNO, ISLEM, GELIR, TAHSILAT, FATURALANAN, "
                             "GERCEK, KUR, UYELIKID, DOVIZ, ISLEMTIPI) SELECT S.UYEID, S.TARIH, S.ACIKLAMA, S.EVRAKNO, ?, S.GELIR, "
                             "S.TAHSILAT, 0, 0, S.KUR, S.UYELIKID, S.DOVIZ, 1 FROM %1 S WHERE %2 AND S.FOUND = 0")
                  .arg(work, wanted),
              {kind}, &res))
        return false;
    r.inserted = res.rowsAffected;
    // Realised rows: counted, or given the wanted contract's rate as they
    // are counted (a contract not wanted keeps the row's own).
    if (realisedKur.isEmpty()) {
        if (!Exec(db, r,
                  QStringLiteral("SELECT COUNT(*) FROM UYEISLEM JOIN %1 S ON S.UYELIKID = UYEISLEM.UYELIKID WHERE %2 "
                                 "AND UYEISLEM.GERCEK <> 0")
                      .arg(work, monthRows),
                  month, &res))
            return false;
        r.skipped = res.first().toInt();
        return true;
    }
    // The rate expression stands in SET, ahead of the month condition, so its binds go first.
    // Contracts not wanted are updated with their own rate and thus still counted.
    if (!Exec(db, r,
              QStringLiteral("UPDATE UYEISLEM SET KUR = CASE WHEN %1 THEN %2 ELSE UYEISLEM.KUR END FROM %3 S "
                             "WHERE S.UYELIKID = UYEISLEM.UYELIKID AND %4 AND UYEISLEM.GERCEK <> 0")
                  .arg(wanted, realisedKur, work, monthRows),
              realisedBinds + month, &res))
        return false;
    r.skipped = res.rowsAffected;
    return true;
}

// Both arguments appear twice in the text, so one holding a question mark would need its value
// bound twice. If either is NULL the comparison fails and the second argument is the result.
QString least(const QString& a, const QString& b)
{
    return QStringLiteral("(CASE WHEN %1 < %2 THEN %1 ELSE %2 END)").arg(a, b);
}

QString greatest(const QString& a, const QString& b)
{
    return QStringLiteral("(CASE WHEN %1 > %2 THEN %1 ELSE %2 END)").arg(a, b);
}

// Each freeze is clipped to the range before its days are summed: for days 101 to 130, a freeze
// from 120 to 140 counts 120 to 130, which is 11. One wholly outside has hi below lo and adds 0;
// without freezes the sum is NULL and becomes 0.
QString frozenDaysExpr(const TMorvianDB& db, const QString& contract, const QString& from, const QString& to)
{
    const QString lo = greatest(dayNumber(db, QStringLiteral("F.BASLAMA")), from);
    const QString hi = least(dayNumber(db, QStringLiteral("F.BITIS")), to);
    return QStringLiteral("COALESCE((SELECT SUM(CASE WHEN %2 >= %1 THEN %2 - %1 + 1 ELSE 0 END) FROM KRUYELIK_DONDURMA F "
                          "WHERE F.UYELIKID = %3.UUYELIKID), 0)")
        .arg(lo, hi, contract);
}

// With those 11 frozen days, 101 to 130 leaves 30 - 11 = 19. There is no floor at 0: a range
// ending more than one day before it starts gives a negative number, so callers must pass one that
// holds days.
QString billableDaysExpr(const TMorvianDB& db, const QString& contract, const QString& from, const QString& to)
{
    return QStringLiteral("((%2) - (%1) + 1 - %3)").arg(from, to, frozenDaysExpr(db, contract, from, to));
}

QString exact(const TMorvianDB& db, const QString& column) { return db.dialect().exactAmountExpr(column); }

QString cents(const TMorvianDB& db, const QString& expr) { return db.dialect().centsExpr(expr); }

} // namespace morvian::contracts
