// The jobs and commands of the program, registered at start. Each one lives
// beside the services it drives and has a registration function called here.
#include "CommandLine.h"
#include "core/DeskJobs.h"
#include "currency/RatesJob.h"
#include "members/contracts/ContractJobs.h"
#include "members/door/DoorCommand.h"
#include "reports/ReportsRegistration.h"
#include "spa/hotel/HotelStandin.h"

namespace morvian {

void RegisterProgramCommands()
{
    RegisterRatesJob();
    RegisterDeskJobs();
    RegisterContractJobs();
    RegisterDoorCommand();
    registerReportCommands();
    spa::RegisterHotelStandinJob();
}

} // namespace morvian
