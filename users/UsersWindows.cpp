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

void registerUsersWindows()
{
    registerWindowClass<TFSubeTanim>(QStringLiteral("TFSubeTanim"));
    registerWindowClass<TFUserGrup>(QStringLiteral("TFUserGrup"));
    registerWindowClass<TFUserSimple>(QStringLiteral("TFUserSimple"));
    registerWindowClass<TFSifreD>(QStringLiteral("TFSifreD"));
    TFDYSec::registerWindowClass();
    // The login is opened without a right: it is how rights are obtained.
    registerWindowClass<TFLogin2>(QStringLiteral("TFLogin2"), true);
}

bool SignInAtStart(QWidget* mainWindow)
{
    return TFLogin::SignInAtStart(mainWindow);
}

void SetRightsWindowHook(bool on)
{
    formHooks().openRights = on ? OpenRightsWindow : nullptr;
}

void InstallCompanyListWindow()
{
    TFLogin2::companyListWindow() = [](QWidget* parent) {
        QPointer<TFSIRKETLER> w;
        OpenStdWindow(w, 0, {}, true, parent);
    };
}

void ChooseDatabaseWhileConnecting(TFSDM& fsdm)
{
    TFDYSec::chooseWhileConnecting(fsdm);
}

} // namespace morvian
