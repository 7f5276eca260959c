// The jobs and commands of the program, registered at start. Each one lives
// beside the services it drives and has a registration function called here.
#include "CommandLine.h"
#include "currency/RatesJob.h"
#include "reports/ReportsRegistration.h"

namespace morvian {

void RegisterProgramCommands()
{
    // The scheduled jobs (accruals, claims, passivation) and the door
    // command register here as they are built.
    RegisterRatesJob();
    registerReportCommands();
}

} // namespace morvian
