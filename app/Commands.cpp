// The jobs and commands of the program, registered at start. Each one lives
// beside the services it drives and has a registration function called here.
#include "CommandLine.h"
#include "currency/RatesJob.h"

namespace morvian {

void RegisterProgramCommands()
{
    // The scheduled jobs (accruals, claims, passivation, reports) and the
    // door command register here as they are built.
    RegisterRatesJob();
}

} // namespace morvian
