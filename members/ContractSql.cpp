/*
 * Builds the SQL fragments and statements that differ between PostgreSQL and SQLite, so that the
 * batches can be written once. Each helper asks onPostgres for the engine and returns text, or a
 * list of statements that may be empty; the caller sends them. The date helpers turn dates into
 * plain integers, which makes spans and month distances simple subtractions.
 */
#include "ContractSql.h"

namespace morvian::contracts {

// Any engine other than PostgreSQL gets the SQLite form.
bool onPostgres(const TMorvianDB& db) { return db.engine() == Engine::Postgres; }

QString dayNumber(const TMorvianDB& db, const QString& expr)
{
    // Day 0 is 2000-01-01, which is Julian day 2451544.5; date() drops the time first so that the
    // difference is whole. 2000-02-01 gives 31 on both engines.
    return onPostgres(db) ? QStringLiteral("(CAST(%1 AS DATE) - DATE '2000-01-01')").arg(expr)
                          : QStringLiteral("CAST(julianday(date(%1)) - 2451544.5 AS INTEGER)").arg(expr);
}

QString plusDays(const TMorvianDB& db, const QString& dateExpr, const QString& daysExpr)
{
    // The plus sign is fixed in the SQLite modifier, so the number of days must be zero or more.
    return onPostgres(db) ? QStringLiteral("(CAST(%1 AS DATE) + CAST(%2 AS INTEGER))::timestamp").arg(dateExpr, daysExpr)
                          : QStringLiteral("datetime(%1, '+' || CAST(%2 AS INTEGER) || ' days')").arg(dateExpr, daysExpr);
}

QString monthIndex(const TMorvianDB& db, const QString& expr)
{
    // Consecutive months differ by 1 across a year's end too: December 2023 is 24287 and January
    // 2024 is 24288.
    return onPostgres(db)
        ? QStringLiteral("(CAST(EXTRACT(YEAR FROM %1) AS INTEGER) * 12 + CAST(EXTRACT(MONTH FROM %1) AS INTEGER) - 1)").arg(expr)
        : QStringLiteral("(CAST(strftime('%Y', %1) AS INTEGER) * 12 + CAST(strftime('%m', %1) AS INTEGER) - 1)").arg(expr);
}

QString dayOfMonth(const TMorvianDB& db, const QString& expr)
{
    return onPostgres(db) ? QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(expr)
                          : QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(expr);
}

QString dateParam(const TMorvianDB& db)
{
    return onPostgres(db) ? QStringLiteral("CAST(? AS TIMESTAMP)") : QStringLiteral("?");
}

QStringList createWorkTable(const TMorvianDB& db, const QString& name, const QString& columns)
{
    // The PostgreSQL table goes with the commit, so it has to be created inside the transaction
    // that uses it. A SQLite temp table lives as long as the connection, so a leftover of the same
    // name is removed first.
    if (onPostgres(db))
        return {QStringLiteral("CREATE TEMP TABLE %1 (%2) ON COMMIT DROP").arg(name, columns)};
    return {QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(name),
            QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, columns)};
}

QStringList dropWorkTable(const TMorvianDB& db, const QString& name)
{
    if (onPostgres(db))
        return {};
    return {QStringLiteral("DROP TABLE temp.%1").arg(name)};
}

QStringList bulkTransactionSettings(const TMorvianDB& db)
{
    // SET LOCAL lasts until the transaction ends and has no effect outside one.
    if (onPostgres(db))
        return {QStringLiteral("SET LOCAL jit = off")};
    return {};
}

QStringList analyzeWorkTable(const TMorvianDB& db, const QString& name)
{
    // PostgreSQL does not analyze temp tables by itself; this is useful only once the table is
    // filled.
    if (onPostgres(db))
        return {QStringLiteral("ANALYZE %1").arg(name)};
    return {};
}

QString todayExpr(const TMorvianDB& db)
{
    return onPostgres(db) ? QStringLiteral("CAST(CURRENT_DATE AS TIMESTAMP)")
                          : QStringLiteral("datetime(date('now', 'localtime'))");
}

// Counts from the same day 0 as dayNumber, so values from both can be compared.
int dayNumberOf(const QDate& d) { return int(QDate(2000, 1, 1).daysTo(d)); }

} // namespace morvian::contracts
