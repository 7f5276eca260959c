#include "MembersWindows.h"

#include "TFSpaTaksit.h"
#include "TFSpaUyeUyelik.h"
#include "TFUYEINDIRIM.h"
#include "TFUYELIKTIP.h"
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
    registerWindowClass<TFSpaUyeUyelik>(QStringLiteral("TFSpaUyeUyelik"));
}

} // namespace morvian
