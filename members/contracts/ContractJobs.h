#pragma once
// The contract jobs without a window: --job accruals --month yyyy-MM,
// --job claims --month yyyy-MM and --job passivate.
namespace morvian {

void RegisterContractJobs();

} // namespace morvian
