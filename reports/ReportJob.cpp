// The job "report": renders a design without a window, for scheduled
// reports: a report of the main menu over the data the menu gives it (for
// today, or the day --date names), any other design over its own query.
#include "ReportData.h"
#include "ReportFolders.h"
#include "ReportOutput.h"
#include "ReportRunner.h"
#include "ReportsRegistration.h"
#include "core/Clock.h"
#include "core/Commands.h"
#include "menu/MenuReports.h"
#include "framework/Desk.h"

#include <QFile>
#include <QFileInfo>

namespace morvian {

namespace {

int runReportJob(CommandContext& ctx)
{
    const QString designName = ctx.option(QStringLiteral("design")).trimmed();
    const QString out = ctx.option(QStringLiteral("out")).trimmed();
    if (designName.isEmpty() || out.isEmpty()) {
        ctx.progress(QStringLiteral("--design NAME ve --out FILE gerekli."));
        return CommandFault;
    }
    if (!reportFileExtensions().contains(QFileInfo(out).suffix().toLower())) {
        ctx.progress(QStringLiteral("unknown output kind: %1 (pdf, png, xlsx, csv, txt)").arg(out));
        return CommandFault;
    }
    QDate day = appClock().today();
    const QString dateText = ctx.option(QStringLiteral("date")).trimmed();
    if (!dateText.isEmpty()) {
        day = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid()) {
            ctx.progress(QStringLiteral("--date yyyy-MM-dd olmalı: %1").arg(dateText));
            return CommandFault;
        }
        // The report is printed as on that day: its lists and its date.
        setAppClock(std::make_shared<FixedClock>(QDateTime(day, appClock().now().time())));
    }
    QString name = designName;
    QString path = prepareDesignFile(name);
    if (!QFileInfo::exists(path) && QFileInfo(name).suffix().isEmpty()) {
        name += QStringLiteral(".FR3");
        path = prepareDesignFile(name);
    }
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ctx.progress(QStringLiteral("%1 Dosyası Bulunamadı").arg(fr3Folder() + QLatin1Char('/') + designName));
        return CommandRefused;
    }
    TFFastReport3 engine;
    QString error;
    ReportDesign design;
    if (!ReportDesign::load(path, design, &error)) {
        ctx.progress(error);
        return CommandRefused;
    }
    engine.design = design;
    engine.designPath = path;
    MenuReportQuery query = menuReportQuery(QFileInfo(path).fileName(), ctx.fsdm()->DB.dialect(), day);
    if (query.isEmpty())
        query.sql = design.query.trimmed();
    if (query.isEmpty()) {
        ctx.progress(QStringLiteral("%1 dizaynı kendi sorgusunu taşımıyor; komut satırından alınamaz.").arg(name));
        return CommandRefused;
    }
    // Read forward from the engine, held to reading: memory stays flat. A
    // command has no signed-in user whose list rights could apply: it runs
    // as the owner of the data folder.
    CursorDataSource data(ctx.fsdm()->DB, query.sql, query.binds, false);
    engine.bind(QStringLiteral("frDB"), &data);
    engine.bindDetailQueries();
    ctx.progress(QStringLiteral("%1: preparing").arg(name));
    const PreparedReport report = engine.prepare();
    for (const QString& note : report.notes)
        ctx.progress(note);
    if (!data.error().isEmpty())
        return CommandRefused;
    if (!writeReportFile(report, out, &error)) {
        QFile::remove(out);
        ctx.progress(error);
        return CommandFault;
    }
    ctx.result(QStringLiteral("%1: %2 sayfa -> %3").arg(name).arg(report.pageCount()).arg(out));
    return CommandDone;
}

} // namespace

void registerReportCommands()
{
    CommandSpec spec;
    spec.kind = CommandKind::Job;
    spec.name = QStringLiteral("report");
    spec.description = QStringLiteral("renders a report of the main menu, or a design that carries its own query (--design NAME --out FILE.pdf|.xlsx|.png|.csv|.txt [--date yyyy-MM-dd])");
    spec.options = {QCommandLineOption(QStringLiteral("design"), QStringLiteral("The design's file name in the FR3 folder."),
                                       QStringLiteral("NAME")),
                    QCommandLineOption(QStringLiteral("out"), QStringLiteral("The file written; its extension chooses the kind."),
                                       QStringLiteral("FILE")),
                    QCommandLineOption(QStringLiteral("date"),
                                       QStringLiteral("The day a report of the main menu is taken for (default today)."),
                                       QStringLiteral("yyyy-MM-dd"))};
    spec.drawsPages = true;
    spec.run = runReportJob;
    RegisterCommand(spec);
}

} // namespace morvian
