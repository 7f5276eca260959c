#include "QueryOps.h"
#include "Clock.h"
#include "DataFolder.h"
#include "IniFile.h"
#include "Messages.h"
#include "Secrets.h"
#include "Settings.h"
#include "TFSDM.h"
#include "UiHooks.h"

#include <QDir>
#include <QFile>
#include <QTime>

namespace morvian {

namespace {

int g_rowsAffected = 0;

// Hourglass while a statement runs; restored on every exit path.
struct BusyCursor {
    BusyCursor() { prompt().setBusy(true); }
    ~BusyCursor() { prompt().setBusy(false); }
};

TMorvianDB& target(TMorvianDB* conn)
{
    return conn ? *conn : FSDM->DB;
}

// Applies "Raporlar"/"Zaman Asimi Suresi"; false (and reported) when the
// setting is not an integer.
bool applyTimeout(TMorvianDB& db)
{
    if (db.databaseName().isEmpty())
        return true;
    const QString text = ReadConfigStr(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                                       QStringLiteral("300"));
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok) {
        ReportError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
    db.setStatementTimeout(seconds);
    return true;
}

QString queryFailed(const QString& message)
{
    return translateMessage(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + message;
}

QString shown(const QString& text) { return maskSecrets(text); }

} // namespace

bool isResultSql(const QString& text)
{
    const int at = text.indexOf(QLatin1String("SELECT"));
    return at >= 0 && at <= 2;
}

int lastRowsAffected() { return g_rowsAffected; }

SqlResult OpenSql(const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    BusyCursor busy;
    TMorvianDB& db = target(conn);
    if (!applyTimeout(db))
        return SqlResult{{}, {}, -1, {SqlErrorClass::Other, {}, QStringLiteral("time-out")}};
    SqlResult r = db.exec(text, binds);
    if (isResultSql(text)) {
        if (!r.ok() && r.error.kind != SqlErrorClass::LostConnection)
            ReportError(queryFailed(r.error.message));
    } else {
        g_rowsAffected = r.ok() ? r.rowsAffected : 0;
        if (!r.ok() && r.error.kind != SqlErrorClass::LostConnection)
            ReportError(r.error.message + QLatin1Char(' ') + shown(text));
    }
    return r;
}

SqlResult OpenLookupSql(const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    BusyCursor busy;
    TMorvianDB& db = target(conn);
    SqlResult r = db.exec(text, binds);
    if (r.ok() || r.error.kind == SqlErrorClass::LostConnection)
        return r;
    if (isResultSql(text)) {
        ReportError(queryFailed(r.error.message));
        ReportError(r.error.message);
    } else {
        ReportError(r.error.message + QLatin1Char(' ') + shown(text));
    }
    return r;
}

int ExecSql(const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    const SqlResult r = FSDM->DB.exec(text, binds);
    if (!r.ok()) {
        ReportError(r.error.message + QLatin1Char(' ') + shown(text));
        return 0;
    }
    return qMax(0, r.rowsAffected);
}

SqlResult ExecSqlQuiet(const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    BusyCursor busy;
    SqlResult r = target(conn).exec(text, binds);
    if (!r.ok() && !isResultSql(text))
        TraceSql(QStringLiteral("***********************          Hata : ") + r.error.message + QLatin1Char('\n')
                     + shown(text),
                 true);
    return r;
}

static bool openReport(SqlResult& out, const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    out = FSDM->DB.exec(text, binds);
    if (!out.ok()) {
        if (out.error.kind != SqlErrorClass::LostConnection)
            ReportError(queryFailed(out.error.message));
        return false;
    }
    return !out.isEmpty();
}

bool OpenReportSql(SqlResult& out, const QString& text, const QVariantList& binds) { return openReport(out, text, binds); }
bool OpenReportSql2(SqlResult& out, const QString& text, const QVariantList& binds) { return openReport(out, text, binds); }
bool OpenDateSql(SqlResult& out, const QString& text, const QVariantList& binds) { return openReport(out, text, binds); }

bool SqlExists(const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    const SqlResult r = FSDM->DB.exec(text, binds);
    if (!r.ok()) {
        ShowStatusText(r.error.message, 0);
        return false;
    }
    return !r.isEmpty();
}

bool OpenSqlInto(SqlResult& out, const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    BusyCursor busy;
    TMorvianDB& db = target(conn);
    if (!applyTimeout(db))
        return false;
    out = db.exec(text, binds);
    if (!out.ok()) {
        db.close();
        ReportError(out.error.message);
        return false;
    }
    return !out.isEmpty();
}

static SqlResult openNumbered(const QString& text, const QVariantList& binds, bool withTimeout)
{
    BusyCursor busy;
    TMorvianDB& db = FSDM->DB;
    if (withTimeout && !applyTimeout(db))
        return SqlResult{{}, {}, -1, {SqlErrorClass::Other, {}, QStringLiteral("time-out")}};
    SqlResult r = db.exec(text, binds);
    if (!r.ok() && isResultSql(text))
        ShowMsg(queryFailed(r.error.message));
    return r;
}

SqlResult OpenSql2(const QString& text, const QVariantList& binds) { return openNumbered(text, binds, true); }
SqlResult OpenSql3(const QString& text, const QVariantList& binds) { return openNumbered(text, binds, true); }
SqlResult OpenSql5(const QString& text, const QVariantList& binds) { return openNumbered(text, binds, false); }
SqlResult OpenSql6(const QString& text, const QVariantList& binds) { return openNumbered(text, binds, false); }

static SqlResult lookup(const QString& text, const QVariantList& binds, TMorvianDB* conn, const QString& prefix)
{
    BusyCursor busy;
    TMorvianDB& db = target(conn);
    SqlResult r = db.exec(text, binds);
    if (!r.ok() && r.error.kind != SqlErrorClass::LostConnection)
        ReportError(prefix + QStringLiteral("SQLLookup: ") + shown(text) + QLatin1Char(' ') + r.error.message);
    return r;
}

QString SqlLookup(const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    TMorvianDB& db = target(conn);
    const SqlResult r = lookup(text, binds, conn, QStringLiteral("DB : ") + db.databaseName() + QLatin1Char(' '));
    return r.ok() ? r.first().toString() : QString();
}

QDateTime SqlLookupDate(const QString& text, const QVariantList& binds, TMorvianDB* conn)
{
    const SqlResult r = lookup(text, binds, conn, QString());
    return r.ok() ? Dialect::dateTimeFromDb(r.first()) : QDateTime();
}

static SqlResult lookupShown(const QString& text, const QVariantList& binds)
{
    BusyCursor busy;
    SqlResult r = FSDM->DB.exec(text, binds);
    if (!r.ok())
        ShowMsg(r.error.message);
    return r;
}

double SqlLookupFloat(const QString& text, const QVariantList& binds)
{
    const SqlResult r = lookupShown(text, binds);
    return r.ok() ? r.first().toDouble() : 0.0;
}

int SqlLookupInt(const QString& text, const QVariantList& binds)
{
    const SqlResult r = lookupShown(text, binds);
    return r.ok() ? r.first().toInt() : 0;
}

void ReportError(const QString& text)
{
    if (ReadConfigStr(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("1"))
        == QLatin1String("1"))
        ShowError(text);
    if (ReadConfigStr(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("1"))
        == QLatin1String("1"))
        WriteErrorLog(text);
}

void WriteErrorLog(const QString& text)
{
    const QString folder = DataFolder::ensureFolder(QStringLiteral("Errors"));
    const QString file = DataFolder::findCaseInsensitive(folder, QStringLiteral("ErrorLog.Txt"));
    const QDateTime now = appClock().now();
    const QString section = now.date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString user = FSDM ? FSDM->session.UserCode : QString();
    QString key = now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + user;
    QString value = maskSecrets(text);
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.remove(QLatin1Char('\r'));
    IniFile ini(file);
    bool ok = ini.load();
    if (ok) {
        // Two errors in the same second keep both lines.
        const QString base = key;
        for (int n = 2; ini.value(section, key).has_value(); ++n)
            key = base + QStringLiteral(" (%1)").arg(n);
        ini.setValue(section, key, value);
        ok = ini.save();
    }
    if (!ok) {
        // A full or broken file is set aside; give up silently.
        QFile::rename(file, folder + QLatin1Char('/') + section + QStringLiteral("ErrorLog.Txt"));
    }
}

void TraceSql(const QString& text, bool isError)
{
    UiHooks& h = uiHooks();
    if (!h.traceOn || !h.traceLine)
        return;
    h.traceLine(appClock().now().time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + maskSecrets(text),
                isError);
}

void ShowStatusText(const QString& text, int panel)
{
    try {
        UiHooks& h = uiHooks();
        if (!h.statusText)
            return;
        if (panel == 0 && FSDM && FSDM->session.IsForeignLanguage)
            h.statusText(QString(), 0);
        else
            h.statusText(text, panel);
    } catch (...) {
    }
}

QString QuoteSql(const QString& text) { return Dialect::quote(text); }

static const Dialect& dialectOf(const TMorvianDB* conn)
{
    if (conn)
        return conn->dialect();
    return FSDM ? FSDM->DB.dialect() : Dialect::of(Engine::Sqlite);
}

QString SqlDate(const QDate& d, const TMorvianDB* conn) { return dialectOf(conn).dateLiteral(d); }
QString SqlDateTime(const QDateTime& dt, const TMorvianDB* conn) { return dialectOf(conn).dateTimeLiteral(dt); }

QString SqlTime(const QString& format, const QTime& t)
{
    return QuoteSql(t.toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format));
}

QString SqlProgramDate()
{
    const QDate d = FSDM && FSDM->session.ProgramDate.isValid() ? FSDM->session.ProgramDate : appClock().today();
    return SqlDate(d);
}

} // namespace morvian
