/*
 * Runs SQL statements and decides what a failure does: it is reported, shown, traced or only
 * returned, depending on the function called. Each statement runs under the busy cursor, after
 * applyTimeout where the function uses it, and the error is handled once exec has returned.
 * ReportError is the common error path and follows the connection's settings; several functions
 * skip it when the connection was lost. The literal helpers at the end run no statement.
 */
#include "QueryOps.h"
#include "Clock.h"
#include "DataFolder.h"
#include "IniFile.h"
#include "Messages.h"
#include "Secrets.h"
#include "Settings.h"
#include "Session.h"
#include "UiHooks.h"

#include <QDir>
#include <QFile>
#include <QTime>

namespace morvian {

namespace {

// One count for all connections. Only a command that OpenSql executed changes it: a failed one
// sets 0, while a SELECT or a refused timeout leaves the previous count.
int g_rowsAffected = 0;

// Hourglass while a statement runs; restored on every exit path.
struct BusyCursor {
    BusyCursor() { prompt().setBusy(true); }
    ~BusyCursor() { prompt().setBusy(false); }
};

// Applies "Raporlar"/"Zaman Asimi Suresi"; false (and reported) when the
// setting is not an integer.
bool applyTimeout(TMorvianDB& db)
{
    // A connection with no database name keeps the timeout it has, and the statement still runs.
    if (db.databaseName().isEmpty())
        return true;
    const QString text = ReadConfigStr(db, QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                                       QStringLiteral("300"));
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    // Text such as " 45 " is trimmed and accepted; "45 s" is refused, and the caller then returns
    // without running its statement.
    if (!ok) {
        ReportError(db, QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
    db.setStatementTimeout(seconds);
    return true;
}

QString queryFailed(const QString& message)
{
    return translateMessage(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + message;
}

// ReportError hands its text to the message box as it stands, so statement text has to go through
// here first; WriteErrorLog masks again by itself.
QString shown(const QString& text) { return maskSecrets(text); }

} // namespace

bool isResultSql(const QString& text)
{
    // The match is case-sensitive and ends at index 2: two blanks before SELECT still make a
    // result, three make a command, and so does a lower-case "select".
    const int at = text.indexOf(QLatin1String("SELECT"));
    return at >= 0 && at <= 2;
}

int lastRowsAffected() { return g_rowsAffected; }

SqlResult OpenSql(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    if (!applyTimeout(db))
        return SqlResult{{}, {}, -1, {SqlErrorClass::Other, {}, QStringLiteral("time-out")}};
    SqlResult r = db.exec(text, binds);
    if (isResultSql(text)) {
        // A lost connection is not reported here, only returned, so the caller has to look at the
        // error kind.
        if (!r.ok() && r.error.kind != SqlErrorClass::LostConnection)
            ReportError(db, queryFailed(r.error.message));
    } else {
        g_rowsAffected = r.ok() ? r.rowsAffected : 0;
        if (!r.ok() && r.error.kind != SqlErrorClass::LostConnection)
            ReportError(db, r.error.message + QLatin1Char(' ') + shown(text));
    }
    return r;
}

SqlResult OpenLookupSql(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    SqlResult r = db.exec(text, binds);
    if (r.ok() || r.error.kind == SqlErrorClass::LostConnection)
        return r;
    if (isResultSql(text)) {
        ReportError(db, queryFailed(r.error.message));
        ReportError(db, r.error.message);
    } else {
        ReportError(db, r.error.message + QLatin1Char(' ') + shown(text));
    }
    return r;
}

int ExecSql(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    const SqlResult r = db.exec(text, binds);
    if (!r.ok()) {
        ReportError(db, r.error.message + QLatin1Char(' ') + shown(text));
        return 0;
    }
    // A count below zero, such as -1, becomes 0, so callers can add results up; 0 alone does not
    // tell success from failure.
    return qMax(0, r.rowsAffected);
}

SqlResult ExecSqlQuiet(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    SqlResult r = db.exec(text, binds);
    // A failed SELECT is not even traced; only the returned result carries its error.
    if (!r.ok() && !isResultSql(text))
        TraceSql(QStringLiteral("***********************          Hata : ") + r.error.message + QLatin1Char('\n')
                     + shown(text),
                 true);
    return r;
}

static bool openReport(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    out = db.exec(text, binds);
    if (!out.ok()) {
        if (out.error.kind != SqlErrorClass::LostConnection)
            ReportError(db, queryFailed(out.error.message));
        return false;
    }
    // False means a failure or an empty result; out.ok() tells them apart.
    return !out.isEmpty();
}

bool OpenReportSql(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds)
{
    return openReport(db, out, text, binds);
}
bool OpenReportSql2(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds)
{
    return openReport(db, out, text, binds);
}
bool OpenDateSql(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds)
{
    return openReport(db, out, text, binds);
}

bool SqlExists(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    const SqlResult r = db.exec(text, binds);
    if (!r.ok()) {
        // A failed check answers the same as no row, with the status text as the only sign.
        ShowStatusText(r.error.message, 0);
        return false;
    }
    return !r.isEmpty();
}

bool OpenSqlInto(TMorvianDB& db, SqlResult& out, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    if (!applyTimeout(db))
        return false;
    out = db.exec(text, binds);
    if (!out.ok()) {
        // No other function here closes the connection on an error, so a caller must not count on
        // it staying open after this one fails.
        db.close();
        ReportError(db, out.error.message);
        return false;
    }
    return !out.isEmpty();
}

// OpenSql2 and OpenSql3 apply the configured timeout; OpenSql5 and OpenSql6 run with whatever
// timeout the connection already has.
static SqlResult openNumbered(TMorvianDB& db, const QString& text, const QVariantList& binds, bool withTimeout)
{
    BusyCursor busy;
    if (withTimeout && !applyTimeout(db))
        return SqlResult{{}, {}, -1, {SqlErrorClass::Other, {}, QStringLiteral("time-out")}};
    SqlResult r = db.exec(text, binds);
    if (!r.ok() && isResultSql(text))
        ShowMsg(queryFailed(r.error.message));
    return r;
}

SqlResult OpenSql2(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    return openNumbered(db, text, binds, true);
}
SqlResult OpenSql3(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    return openNumbered(db, text, binds, true);
}
SqlResult OpenSql5(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    return openNumbered(db, text, binds, false);
}
SqlResult OpenSql6(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    return openNumbered(db, text, binds, false);
}

static SqlResult lookup(TMorvianDB& db, const QString& text, const QVariantList& binds, const QString& prefix)
{
    BusyCursor busy;
    SqlResult r = db.exec(text, binds);
    if (!r.ok() && r.error.kind != SqlErrorClass::LostConnection)
        ReportError(db, prefix + QStringLiteral("SQLLookup: ") + shown(text) + QLatin1Char(' ') + r.error.message);
    return r;
}

QString SqlLookup(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    const SqlResult r = lookup(db, text, binds, QStringLiteral("DB : ") + db.databaseName() + QLatin1Char(' '));
    return r.ok() ? r.first().toString() : QString();
}

QDateTime SqlLookupDate(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    const SqlResult r = lookup(db, text, binds, QString());
    return r.ok() ? Dialect::dateTimeFromDb(r.first()) : QDateTime();
}

static SqlResult lookupShown(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    SqlResult r = db.exec(text, binds);
    // Unlike lookup, this shows a lost connection too, and it uses ShowMsg rather than the
    // settings that ReportError reads.
    if (!r.ok())
        ShowMsg(r.error.message);
    return r;
}

double SqlLookupFloat(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    const SqlResult r = lookupShown(db, text, binds);
    // 0.0 stands for a failure as well as for a stored zero; text that is not a number also reads
    // as 0.
    return r.ok() ? r.first().toDouble() : 0.0;
}

int SqlLookupInt(TMorvianDB& db, const QString& text, const QVariantList& binds)
{
    const SqlResult r = lookupShown(db, text, binds);
    return r.ok() ? r.first().toInt() : 0;
}

void ReportError(TMorvianDB& db, const QString& text)
{
    // The two settings are independent and both default to "1": unless switched off, an error is
    // shown first and then logged under the session's user.
    if (ReadConfigStr(db, QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"),
                      QStringLiteral("1"))
        == QLatin1String("1"))
        ShowError(text);
    if (ReadConfigStr(db, QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"),
                      QStringLiteral("1"))
        == QLatin1String("1"))
        WriteErrorLog(text, SessionOf(db).UserCode);
}

void WriteErrorLog(const QString& text, const QString& user)
{
    DataFolder::appendErrorLog(maskSecrets(text), user);
}

QString QuoteSql(const QString& text) { return Dialect::quote(text); }

QString SqlDate(const QDate& d, const TMorvianDB& db) { return db.dialect().dateLiteral(d); }
QString SqlDateTime(const QDateTime& dt, const TMorvianDB& db) { return db.dialect().dateTimeLiteral(dt); }

QString SqlTime(const QString& format, const QTime& t)
{
    // An empty format falls back to hours, minutes and seconds, so 9:05 becomes 09:05:00 before
    // quoting.
    return QuoteSql(t.toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format));
}

QString SqlProgramDate(const TMorvianDB& db)
{
    const Session& s = SessionOf(db);
    return SqlDate(s.ProgramDate.isValid() ? s.ProgramDate : appClock().today(), db);
}

} // namespace morvian
