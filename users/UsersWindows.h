#pragma once
// What the program shell needs of the users folder's windows, without their
// headers: the windows that menus open by class name, the sign-in at start
// and the database choice while connecting.
class QWidget;

namespace morvian {

class TFSDM;

// Registers the user, group, branch, password and database windows with the
// opener; the shell calls this once before it builds its menu.
void RegisterUsersWindows();
// Runs the login window over the main window; false when the user left it.
bool SignInAtStart(QWidget* mainWindow);
// Asks for the database while the data module connects (a server
// installation whose connection lacks a part).
void ChooseDatabaseWhileConnecting(TFSDM& fsdm);
// While on, Ctrl+Alt+Y and "Form Yetki Tanımları" of any window open the
// per-window rights window.
void SetRightsWindowHook(bool on);
// Lets the login reach the company list.
void InstallCompanyListWindow();

} // namespace morvian
