#pragma once
// The members folder's windows, registered with the opener by name, and the
// membership checks the main window's menu and start-up call.
class QWidget;

namespace morvian {

// Every window of the folder (types, cards, the account entry and its
// kinds, ...); the shell calls this once before it builds its menu.
void registerMembersWindows();
// The member card's tabs and hand-offs that the other member folders
// provide; registerMembersWindows calls it, tests of the card may too.
void installMemberCardParts();

// "Sözleşmesi Bitmiş Aktif Üye Kartları": the active cards without a running
// contract offered for passivation; the window shows when it finds cards,
// or always with showForm.
void CheckEndedContracts(bool showForm, QWidget* parent = nullptr);
// "Üyeliği Bitenleri Pasife Al": the cards set active or passive by the end
// of their membership, the counts told after the commit.
void PassivateEndedMemberships();

} // namespace morvian
