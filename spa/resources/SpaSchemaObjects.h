#pragma once
// The database objects of the spa's resources and agenda on both engines:
// the product view VWHIZMET, the stock movements VW_KRSTOKHAREKET, the
// reporting views of closed periods and pairings, the agenda's report
// views, and the functions report designs call (Split, FN_HIZMETGOREVLI,
// FN_HIZMETMEKAN, FN_HIZMETALET, FN_PAKETHIZMET). Registered once at start.
namespace morvian::spa {

void RegisterSpaSchemaObjects();

} // namespace morvian::spa
