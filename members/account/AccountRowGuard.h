#pragma once
// Realised account rows stay: a payment that was received, a sale that took
// place, an invoice written. Every dataset over UYEISLEM installs this guard,
// so that no path (the Sil button, the Delete key, a window's own code, a
// cached group) deletes one; the guard asks the database too, so that a row
// another desk realised after the list was read is refused as well.
#include <QString>

namespace morvian {

class TDDSet;
class TMorvianDB;

extern const char* const kRealisedRowDeleteRefusal;   // "Gerçekleşmiş işlemleri silemezsiniz!"

// The current row of the dataset is realised, as read, as edited or as the
// database holds it now.
bool IsRealisedAccountRow(const TDDSet& ds);
// Before a delete: a realised row is refused with the message (the delete
// is abandoned). A hook the dataset had already runs first.
void InstallRealisedRowGuard(TDDSet& ds);

} // namespace morvian
