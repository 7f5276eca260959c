#pragma once
// The members folder's windows, registered with the opener by name.
namespace morvian {

// TFUYELIKTIP, TFUyeGirisIzin, TFUYEINDIRIM, TFSpaTaksit, TFUyeKart and
// TFSpaUyeUyelik; the shell calls this once before it builds its menu.
void registerMembersWindows();

} // namespace morvian
