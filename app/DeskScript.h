#pragma once
// A script for a desk that nobody sits at: the whole-desk test and the
// start-up measurement answer the login and the first password change and
// then act on the main window, through the same application-wide filter.
#include <functional>

class QObject;

namespace morvian {

class TFLogin;
class TFMain;
class TFSifreD;

struct DeskScript {
    // The login window has painted for the first time.
    std::function<void(TFLogin*)> login;
    // The password change of a first sign-in has painted.
    std::function<void(TFSifreD*)> newPassword;
    // The login has closed and the main window's start-up is done (the
    // event loop runs).
    std::function<void(TFMain*)> signedIn;
    // Any paint after that.
    std::function<void(QObject* painted)> paintedAfterSignIn;
};

// Installs the script on the application once it exists (call before
// RunDesk).
void InstallDeskScript(DeskScript script);

} // namespace morvian
