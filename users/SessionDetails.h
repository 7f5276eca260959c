#pragma once
// What a sign-in adds to the session beyond the code, group and level: who
// the user is (name, role, cost centres, accounting approval) and since when,
// and the once-per-database preparations of the per-module entry flags and
// levels that the rights settings switch on.
#include <QString>

namespace morvian {

struct Session;
struct SqlResult;
class TMorvianDB;

// Forgets the signed-in user's details (nobody is signed in).
void ClearUserDetails(Session& s);
// Copies the details from the user's USER row (row 0 of `user`) and stamps
// the sign-in time.
void FillUserDetails(Session& s, const SqlResult& user);

// With "Yetkilendirme"/"Modul Bazinda Giris Sinirlamasi Devrede" on, once
// per database: the module entry flags QRV, ONBURO, POS, PRAVINDO and
// PERSONEL become 1 where they are empty, and for every user when nobody may
// enter that module, so that switching the limit on locks nobody out. With
// "Modul Bazinda Yetki Seviyeleri Devrede" on, once per database: the
// per-module levels start from each row's general level. This module has no
// entry flag and no level of its own: its users always enter, at YETKISI.
void PrepareModuleRights(TMorvianDB& db);

// The branch part of the session text: " Branch : " + code (" All Branches "
// without one), then " Branches : " + the codes the user may see, if listed.
QString SessionBranchText(const Session& s);

} // namespace morvian
