#pragma once
// The membership type of spa customers without a membership: UYELIKTIP row
// 0 ("SPA", "Spa"). It is put in when missing; type lists leave it out.
namespace morvian {

class TMorvianDB;

constexpr int kSpaMembershipTypeId = 0;

// True when the row is there afterwards.
bool EnsureSpaMembershipType(TMorvianDB& db);

} // namespace morvian
