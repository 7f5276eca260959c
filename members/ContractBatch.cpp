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
    ++r.statements;
    if (onPostgres(db)) {
        const qint64 key = qint64(batchKind) * 1000000 + period.first.year() * 100 + period.first.month();
        if (!Exec(db, r, QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))"), {key}))
            return r;
    }
    body(r);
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

bool CheckPeriodRates(TMorvianDB& db, ContractBatchResult& r, const Period& period, const QString& where,
                      const QVariantList& binds)
{
    SqlResult missing;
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

QString least(const QString& a, const QString& b)
{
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
    const QString lo = greatest(fs, from);
    const QString hi = least(fe, to);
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
    return onPostgres(db) ? QStringLiteral("CAST(ROUND(CAST(%1 AS NUMERIC), 2) AS DOUBLE PRECISION)").arg(expr)
                          : QStringLiteral("ROUND(%1, 2)").arg(expr);
}

} // namespace morvian::contracts
