#pragma once
// Without a display the program still starts: on a private X server whose
// screen is shared by VNC on the loopback address, or, when those programs
// are missing, on Qt's own VNC platform.
#include <QString>

namespace morvian {

bool hasDisplay(int argc, char** argv);
// Prepares a display and returns the text that tells how to reach it.
QString startHeadlessDisplay();
void stopHeadlessDisplay();

} // namespace morvian
