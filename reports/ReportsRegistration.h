#pragma once
// What the program shell needs of the reports folder, without its headers.

namespace morvian {

// The standard window's Yazdır (the selection window), the output
// question, the preview and the designer; the shell calls this once at start.
void RegisterReportsWindows();
// The job "report" (a design with its own query, rendered without a window).
void RegisterReportCommands();

} // namespace morvian
