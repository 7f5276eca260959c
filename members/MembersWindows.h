#pragma once
// The members folder's windows, registered with the opener by name.
namespace morvian {

// The type, discount, instalment, card and door windows; the shell calls
// this once before it builds its menu.
void registerMembersWindows();

} // namespace morvian
