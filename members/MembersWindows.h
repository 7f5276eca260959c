#pragma once
// The members folder's windows, registered with the opener by name.
namespace morvian {

// Every window of the folder (types, cards, the account entry and its
// kinds, ...); the shell calls this once before it builds its menu.
void registerMembersWindows();

} // namespace morvian
