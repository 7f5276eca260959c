#pragma once
// Without a display the desk still starts, on a private X server (Xvfb,
// reached only with its own cookie) whose screen x11vnc shares on the
// loopback address only, behind a password kept in the data folder. When
// those programs are missing it refuses and says how to start instead;
// Qt's own VNC platform is never used (it listens on every interface and has
// no password).
#include <QString>

namespace morvian {

bool hasDisplay(int argc, char** argv);

struct HeadlessScreen {
    bool started = false;
    QString message;      // how to reach the screen, or why it cannot start
    quint16 port = 0;     // the VNC port on 127.0.0.1
    QString passwordFile; // the VNC password, mode 0600
};

// Resolves the data folder (`home` as on the command line) for the
// password file, starts the screen and returns how to reach it.
HeadlessScreen startHeadlessDisplay(const QString& home);
void stopHeadlessDisplay();

} // namespace morvian
