/*
 * Ties the shell to the concrete window classes by forwarding calls or storing callbacks, so only
 * this unit includes their headers; it keeps no state of its own.
 */
#include "UsersWindows.h"

#include "TFDYSec.h"
#include "TFLogin.h"
#include "TFSIRKETLER.h"
#include "TFSifreD.h"
#include "TFSubeTanim.h"
#include "TFUserGrup.h"
#include "TFUserSimple.h"
#include "TFYetkiTDev.h"
#include "framework/WindowOpener.h"

namespace morvian {

void RegisterUsersWindows()
{
    RegisterWindowClass<TFSubeTanim>(QStringLiteral("TFSubeTanim"));
    RegisterWindowClass<TFUserGrup>(QStringLiteral("TFUserGrup"));
    RegisterWindowClass<TFUserSimple>(QStringLiteral("TFUserSimple"));
    RegisterWindowClass<TFSifreD>(QStringLiteral("TFSifreD"));
    // Goes through the class's own static function instead of the template used for the others.
    TFDYSec::RegisterWindowClass();
    // The login is opened without a right: it is how rights are obtained.
    RegisterWindowClass<TFLogin2>(QStringLiteral("TFLogin2"), true);
}

bool SignInAtStart(QWidget* mainWindow)
{
    return TFLogin::SignInAtStart(mainWindow);
}

void SetRightsWindowHook(bool on)
{
    // Off stores a null pointer, replacing whatever hook was set before.
    formHooks().openRights = on ? OpenRightsWindow : nullptr;
}

void InstallCompanyListWindow()
{
    TFLogin2::companyListWindow() = [](QWidget* parent) {
        // Local to the call, so each opening starts from a null pointer and none is remembered
        // afterwards.
        QPointer<TFSIRKETLER> w;
        OpenStdWindow(w, 0, {}, true, parent);
    };
}

void ChooseDatabaseWhileConnecting(TFSDM& fsdm)
{
    TFDYSec::chooseWhileConnecting(fsdm);
}

} // namespace morvian
