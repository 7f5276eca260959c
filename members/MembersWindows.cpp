#include "MembersWindows.h"

#include "TFISLEMGIR.h"
#include "TFISLEMTANIM.h"
#include "TFGiris.h"
#include "TFSpaTaksit.h"
#include "TFTIslem.h"
#include "TFUYEFATURA.h"
#include "TFSpaUyeUyelik.h"
#include "MemberRights.h"
#include "MembershipPassivation.h"
#include "TFSpaUyelikDondurma.h"
#include "TFUYEINDIRIM.h"
#include "TFUYELIKTIP.h"
#include "TFUYEMISAFIR.h"
#include "TFUyeGirisCikis.h"
#include "TFUyeGirisIzin.h"
#include "TFUyeKart.h"
#include "TFUyelikIslemOlustur.h"
#include "TFUyelikOtoPasif.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/WindowOpener.h"

namespace morvian {

void registerMembersWindows()
{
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

void CheckEndedContracts(bool showForm, QWidget* parent)
{
    TFUyelikOtoPasif::UyelikSozlesmeKontrol(showForm, parent);
}

void PassivateEndedMemberships()
{
    if (!FSDM)
        return;
    // It sets member cards active or passive: a change of the member cards.
    if (!CheckWindowRight(memberCardsCaption(), QLatin1Char(RightChange)))
        return;
    const PassivationResult r = PassivateByEndDate(FSDM->DB, appClock().today());
    if (!r.ok())
        ShowError(r.error);
    ShowMsg(QStringLiteral("Üyelik bitiş tarihlerine göre %1 kart aktife, %2 kart pasife alındı.")
                .arg(r.activated)
                .arg(r.passivated));
}

} // namespace morvian
