#pragma once
// Running SQL with the module's error handling. Results are values the
// caller owns. Every value reaches the engine bound; the text decides
// between a result and a command ("SELECT" at character 1 to 3).
#include "SqlResult.h"
#include "TMorvianDB.h"
#include "UiHooks.h"

#include <QDateTime>
#include <QVariantList>

namespace morvian {

bool isResultSql(const QString& text);

// Each takes the connection it runs on; the error handling follows that
// connection's settings and session.
SqlResult OpenSql(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
SqlResult OpenLookupSql(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
// Records affected; 0 on failure.
int ExecSql(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
// Failures are only traced.
SqlResult ExecSqlQuiet(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
// True when the result has at least one row.
bool OpenReportSql(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds = {});
bool OpenReportSql2(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds = {});
bool OpenDateSql(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds = {});
// Failures go to status-bar panel 0 instead of the error path.
bool SqlExists(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
bool OpenSqlInto(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds = {});
// Failures of result texts are shown (ShowMsg); failures of commands reach
// the caller in the result.
SqlResult OpenSql2(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
SqlResult OpenSql3(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
SqlResult OpenSql5(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
SqlResult OpenSql6(TMorvianDB& db, const QString& text, const QVariantList& binds = {});

QString SqlLookup(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
QDateTime SqlLookupDate(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
double SqlLookupFloat(TMorvianDB& db, const QString& text, const QVariantList& binds = {});
int SqlLookupInt(TMorvianDB& db, const QString& text, const QVariantList& binds = {});

// Records affected by the last command of OpenSql.
int lastRowsAffected();

// Shown and/or written to the error log as the connection's settings say.
void ReportError(TMorvianDB& db, const QString& text);
// One line of Errors/ErrorLog.Txt under the day, the time and the user.
void WriteErrorLog(const QString& text, const QString& userCode);

// Literals for SQL that is shown or stored (reports, traces); never for
// statements that carry user values.
QString QuoteSql(const QString& text);
QString SqlDate(const QDate& d, const TMorvianDB& db);
QString SqlDateTime(const QDateTime& dt, const TMorvianDB& db);
QString SqlTime(const QString& format, const QTime& t);
// The session's program date (today when none is set) as a literal.
QString SqlProgramDate(const TMorvianDB& db);

// Counters
int NextCounter(TMorvianDB& db, const QString& name);
// The dataset layer's key numbering: when the counter has no row it is
// seeded from the highest value of field in table.
int SPREADID2(TMorvianDB& db, const QString& tableName, const QString& fieldName = QString());
void RepairCounter(TMorvianDB& db, const QString& table, const QString& field, const QString& table2 = QString(),
                   const QString& field2 = QString());

// Audit
void WriteLog(TMorvianDB& db, const QString& table, const QString& recordNo, const QString& operation,
              const QString& change);

} // namespace morvian
