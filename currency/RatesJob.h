#pragma once
// The scheduled job "rates": reads the day's bulletin and writes its rates
// as the daily rate window's reading and transfer do.
namespace morvian {

// Registers `--job rates [--date yyyy-MM-dd]` with the program's commands.
void RegisterRatesJob();

} // namespace morvian
