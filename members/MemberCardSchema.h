#pragma once
// The member card's database objects, registered with the schema upkeep so
// that every start (what is due) and the general maintenance (everything)
// makes them: the unique card-number index (CardNumberIndex) and the
// search keys (MemberSearchColumns).
namespace morvian {

class TMorvianDB;

// Registers them; called once before the data module starts.
void RegisterMemberCardSchemaObjects();
// The installers themselves: each does what its once-only flag says is due,
// and marks it done only when its objects are in place.
void InstallCardNumberIndex(TMorvianDB& db);
void InstallMemberSearchColumns(TMorvianDB& db);

} // namespace morvian
