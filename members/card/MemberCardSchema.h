#pragma once
// Two of the member card's database objects (registered with the others in
// MemberCardSchemaObjects): the unique card-number index (CardNumberIndex)
// and the search keys (MemberSearchColumns).
namespace morvian {

class TMorvianDB;

// The installers themselves: each does what its once-only flag says is due,
// and marks it done only when its objects are in place.
void InstallCardNumberIndex(TMorvianDB& db);
void InstallMemberSearchColumns(TMorvianDB& db);

} // namespace morvian
