#pragma once
// The database objects of membership contracts: the freeze trigger and the
// views VWUYEUYELIK, VW_AKTIFUYELIK and VW_SPA_UYE_ISTATISTIK on both
// engines. Registered once before the data module starts.
namespace morvian {

void RegisterContractSchemaObjects();

} // namespace morvian
