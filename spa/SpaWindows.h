#pragma once
// Registers the spa's windows with the opener, so that menus and design
// rows reach them by class name.
namespace morvian {

void registerSpaWindows();

} // namespace morvian
