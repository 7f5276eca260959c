#pragma once
// Running SQL with the module's error handling. Results are values the
// caller owns. Every value reaches the engine bound; the text decides
// between a result and a command ("SELECT" at character 1 to 3).
#include "SqlResult.h"
#include "TMorvianDB.h"

#include <QDateTime>
#include <QVariantList>

namespace morvian {

bool isResultSql(const QString& text);

SqlResult OpenSql(const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
SqlResult OpenLookupSql(const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
// Records affected; 0 on failure.
int ExecSql(const QString& text, const QVariantList& binds = {});
// Failures are only traced.
SqlResult ExecSqlQuiet(const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
// True when the result has at least one row.
bool OpenReportSql(SqlResult& out, const QString& text, const QVariantList& binds = {});
bool OpenReportSql2(SqlResult& out, const QString& text, const QVariantList& binds = {});
bool OpenDateSql(SqlResult& out, const QString& text, const QVariantList& binds = {});
// Failures go to status-bar panel 0 instead of the error path.
bool SqlExists(const QString& text, const QVariantList& binds = {});
bool OpenSqlInto(SqlResult& out, const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
// Failures of result texts are shown (ShowMsg); failures of commands reach
// the caller in the result.
SqlResult OpenSql2(const QString& text, const QVariantList& binds = {});
SqlResult OpenSql3(const QString& text, const QVariantList& binds = {});
SqlResult OpenSql5(const QString& text, const QVariantList& binds = {});
SqlResult OpenSql6(const QString& text, const QVariantList& binds = {});

QString SqlLookup(const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
QDateTime SqlLookupDate(const QString& text, const QVariantList& binds = {}, TMorvianDB* conn = nullptr);
double SqlLookupFloat(const QString& text, const QVariantList& binds = {});
int SqlLookupInt(const QString& text, const QVariantList& binds = {});

// Records affected by the last command of OpenSql.
int lastRowsAffected();

void ReportError(const QString& text);
void WriteErrorLog(const QString& text);
void TraceSql(const QString& text, bool isError = false);
void ShowStatusText(const QString& text, int panel = 0);

// Literals for SQL that is shown or stored (reports, traces); never for
// statements that carry user values.
QString QuoteSql(const QString& text);
QString SqlDate(const QDate& d, const TMorvianDB* conn = nullptr);
QString SqlDateTime(const QDateTime& dt, const TMorvianDB* conn = nullptr);
QString SqlTime(const QString& format, const QTime& t);
QString SqlProgramDate();

// Counters
int NextCounter(const QString& name, TMorvianDB* conn = nullptr);
// The dataset layer's key numbering: when the counter has no row it is
// seeded from the highest value of field in table.
int SPREADID2(const QString& tableName, const QString& fieldName = QString(), TMorvianDB* conn = nullptr);
void RepairCounter(const QString& table, const QString& field, const QString& table2 = QString(),
                   const QString& field2 = QString());

// Audit
void WriteLog(const QString& table, const QString& recordNo, const QString& operation, const QString& change);

} // namespace morvian
