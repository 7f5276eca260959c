#include "MembersWindows.h"

#include "TFGiris.h"
#include "TFSpaTaksit.h"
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
    registerWindowClass<TFGiris>(QStringLiteral("TFGiris"));
    registerWindowClass<TFUyeGirisCikis>(QStringLiteral("TFUyeGirisCikis"));
    registerWindowClass<TFUYEMISAFIR>(QStringLiteral("TFUYEMISAFIR"));
}

} // namespace morvian
