#pragma once
// The main menu's reports run on the desk: the data the menu gives a
// design (reports/menu/MenuReports.h) read over the company connection for
// the clock's today, then the design run with it (RunReport: the report
// right, the output question, the missing design, the language copy).
#include <QString>

namespace morvian {

void RunMenuReport(const QString& design);

} // namespace morvian
