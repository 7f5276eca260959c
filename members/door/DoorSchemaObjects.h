#pragma once
// The door's database objects: the visit report view VW_KRUYEGIRISCIKIS
// (per visit: day, member, contract type, hours, and the member's sales and
// payments of that day, summed exactly) and the index of contracts that have a second
// member (KRUYEUYELIK_DOUBLE_NN_IX).
namespace morvian {

void RegisterDoorSchemaObjects();

} // namespace morvian
