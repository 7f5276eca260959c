/*
 * Forwards requests for SQL text to the dialect of the given connection, so that contract code
 * need not branch on the engine. Nothing is executed here: the caller runs the returned
 * statements. Only onPostgres and dayNumberOf work without the dialect.
 */
#include "ContractSql.h"

// Thin callers of the connection's dialect, kept under the names the
// contract code uses.
namespace morvian::contracts {

bool onPostgres(const TMorvianDB& db) { return db.engine() == Engine::Postgres; }

QString dayNumber(const TMorvianDB& db, const QString& expr) { return db.dialect().dayNumberExpr(expr); }

QString plusDays(const TMorvianDB& db, const QString& dateExpr, const QString& daysExpr)
{
    return db.dialect().plusDaysExpr(dateExpr, daysExpr);
}

QString monthIndex(const TMorvianDB& db, const QString& expr) { return db.dialect().monthIndexExpr(expr); }

QString dayOfMonth(const TMorvianDB& db, const QString& expr) { return db.dialect().dayOfMonthExpr(expr); }

QString dateParam(const TMorvianDB& db) { return db.dialect().dateParam(); }

QStringList createWorkTable(const TMorvianDB& db, const QString& name, const QString& columns)
{
    return db.dialect().createWorkTableSql(name, columns);
}

QStringList dropWorkTable(const TMorvianDB& db, const QString& name) { return db.dialect().dropWorkTableSql(name); }

QStringList bulkTransactionSettings(const TMorvianDB& db) { return db.dialect().bulkTransactionSettingsSql(); }

QStringList analyzeWorkTable(const TMorvianDB& db, const QString& name) { return db.dialect().analyzeWorkTableSql(name); }

QString todayExpr(const TMorvianDB& db) { return db.dialect().todayExpr(); }

// 2000-01-01 gives 0, 2000-02-01 gives 31, and earlier days are negative. The base day must stay
// the one dayNumber uses in SQL, or bound values and columns would be shifted against each other.
// An invalid date also gives 0.
int dayNumberOf(const QDate& d) { return int(QDate(2000, 1, 1).daysTo(d)); }

} // namespace morvian::contracts
