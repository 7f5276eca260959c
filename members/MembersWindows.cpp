/*
 * Makes the member windows reachable by name and starts the two checks for ended contracts.
 * registerMembersWindows ties each class to a text key, and whoever opens a window by name depends
 * on that key. The checks hand the work to TFUyelikOtoPasif or to PassivateByEndDate, and the
 * second also needs the data module and the right to change member cards.
 */
#include "MembersWindows.h"

#include "members/account/TFISLEMGIR.h"
#include "members/account/TFISLEMTANIM.h"
#include "members/door/TFGiris.h"
#include "members/contracts/TFSpaTaksit.h"
#include "members/account/TFTIslem.h"
#include "members/account/TFUYEFATURA.h"
#include "members/contracts/TFSpaUyeUyelik.h"
#include "members/card/MemberRights.h"
#include "members/contracts/MembershipPassivation.h"
#include "members/contracts/TFSpaUyelikDondurma.h"
#include "members/contracts/TFUYEINDIRIM.h"
#include "members/contracts/TFUYELIKTIP.h"
#include "members/card/TFUYEMISAFIR.h"
#include "members/door/TFUyeGirisCikis.h"
#include "members/door/TFUyeGirisIzin.h"
#include "members/card/TFUyeKart.h"
#include "members/contracts/TFUyelikIslemOlustur.h"
#include "members/contracts/TFUyelikOtoPasif.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/WindowOpener.h"

namespace morvian {

void registerMembersWindows()
{
    // Sets the card's tab factory and new-contract hook, so it runs before TFUyeKart can be opened
    // by its name.
    installMemberCardParts();
    // The key is plain text that the compiler does not compare with the class: renaming a class
    // leaves its key as it was, and a mistyped key is not noticed here.
    registerWindowClass<TFUYELIKTIP>(QStringLiteral("TFUYELIKTIP"));
    registerWindowClass<TFUyeGirisIzin>(QStringLiteral("TFUyeGirisIzin"));
    registerWindowClass<TFUYEINDIRIM>(QStringLiteral("TFUYEINDIRIM"));
    registerWindowClass<TFSpaTaksit>(QStringLiteral("TFSpaTaksit"));
    registerWindowClass<TFUyeKart>(QStringLiteral("TFUyeKart"));
    registerWindowClass<TFUYEFATURA>(QStringLiteral("TFUYEFATURA"));
    registerWindowClass<TFTIslem>(QStringLiteral("TFTIslem"));
    registerWindowClass<TFISLEMGIR>(QStringLiteral("TFISLEMGIR"));
    registerWindowClass<TFISLEMTANIM>(QStringLiteral("TFISLEMTANIM"));
    registerWindowClass<TFSpaUyeUyelik>(QStringLiteral("TFSpaUyeUyelik"));
    registerWindowClass<TFGiris>(QStringLiteral("TFGiris"));
    registerWindowClass<TFUyeGirisCikis>(QStringLiteral("TFUyeGirisCikis"));
    registerWindowClass<TFUYEMISAFIR>(QStringLiteral("TFUYEMISAFIR"));
    registerWindowClass<TFSpaUyelikDondurma>(QStringLiteral("TFSpaUyelikDondurma"));
    // The period dialog opens on the current month when a menu or a design
    // row reaches it by name.
    registerWindowClass<TFUyelikIslemOlustur>(QStringLiteral("TFUyelikIslemOlustur"));
}

// Passes straight through, so callers need not include the window's header.
void CheckEndedContracts(bool showForm, QWidget* parent)
{
    TFUyelikOtoPasif::UyelikSozlesmeKontrol(showForm, parent);
}

void PassivateEndedMemberships()
{
    // Without the data module there is no database to work on, so the call ends silently.
    if (!FSDM)
        return;
    // It sets member cards active or passive: a change of the member cards.
    if (!CheckWindowRight(memberCardsCaption(), QLatin1Char(RightChange)))
        return;
    // Takes the day from the application's clock, so the end dates are compared with the same
    // today as the rest of the program uses.
    const PassivationResult r = PassivateByEndDate(FSDM->DB, appClock().today());
    if (!r.ok())
        ShowError(r.error);
    ShowMsg(QStringLiteral("Üyelik bitiş tarihlerine göre %1 kart aktife, %2 kart pasife alındı.")
                .arg(r.activated)
                .arg(r.passivated));
}

} // namespace morvian
