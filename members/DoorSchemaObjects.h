#pragma once
// The door's database objects: the visit report view VW_KRUYEGIRISCIKIS
// (per visit: day, member, contract type, hours, and the member's sales and
// payments of that day).
namespace morvian {

void RegisterDoorSchemaObjects();

} // namespace morvian
