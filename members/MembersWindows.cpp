#include "MembersWindows.h"

#include "TFISLEMGIR.h"
#include "TFISLEMTANIM.h"
#include "TFGiris.h"
#include "TFSpaTaksit.h"
#include "TFTIslem.h"
#include "TFUYEFATURA.h"
#include "TFSpaUyeUyelik.h"
#include "TFUYEINDIRIM.h"
#include "TFUYELIKTIP.h"
#include "TFUYEMISAFIR.h"
#include "TFUyeGirisCikis.h"
#include "TFUyeGirisIzin.h"
#include "TFUyeKart.h"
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
}

} // namespace morvian
