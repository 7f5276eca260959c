#include "MenuReportRun.h"

#include "ReportData.h"
#include "ReportRunner.h"
#include "core/Clock.h"
#include "framework/Desk.h"
#include "menu/MenuReports.h"

namespace morvian {

void RunMenuReport(const QString& design)
{
    if (!FSDM)
        return;
    const MenuReportQuery q = menuReportQuery(design, FSDM->DB.dialect(), appClock().today());
    if (q.isEmpty()) {
        RunReport(design, nullptr);
        return;
    }
    // The program's own statement: read forward, held to reading, with no
    // table check of a statement that came from data.
    CursorDataSource data(FSDM->DB, q.sql, q.binds, false);
    RunReport(design, &data);
}

} // namespace morvian
