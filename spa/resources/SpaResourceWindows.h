#pragma once
// Registers the windows of the spa's resources with the opener.
namespace morvian {

void registerSpaResourceWindows();

} // namespace morvian
