/*
 * Connects the report runs to their windows by filling the shared hooks, which must happen before
 * the first run because DeliverReport shows nothing without a preview hook.
 */
#include "ReportsRegistration.h"

#include "ReportRunner.h"
#include "TFPreview.h"
#include "TFRSor.h"
#include "TFRaporSec.h"
#include "TFReportDesigner.h"
#include "framework/TFStdDev.h"

#include <QApplication>

namespace morvian {

void RegisterReportsWindows()
{
    TFStdDev::printHook() = [](TFStdDev* window) { OpenReportSelection(window); };
    ReportHooks& hooks = reportHooks();
    hooks.askChoice = [] { return TFRSor::ask(); };
    hooks.preview = [](const PreparedReport& report) {
        // exec() blocks until the window closes, so the run's printer choice is still available to
        // it.
        TFPreview preview(report, QApplication::activeWindow());
        preview.exec();
    };
    hooks.openDesigner = [](const QString& path, TFFastReport3* engine) {
        TFReportDesigner designer(path, engine, QApplication::activeWindow());
        designer.exec();
    };
}

} // namespace morvian
