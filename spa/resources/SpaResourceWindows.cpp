#include "SpaResourceWindows.h"

#include "SpaClosedPeriodWindows.h"
#include "SpaDefinitionWindows.h"
#include "TFEsleme.h"
#include "TFHizmet.h"
#include "TFSpaShiftTanim.h"
#include "TFStok.h"
#include "TFStokIslem.h"
#include "framework/WindowOpener.h"

namespace morvian {

void RegisterSpaResourceWindows()
{
    RegisterWindowClass<TFGMekan>(QStringLiteral("TFGMekan"));
    RegisterWindowClass<TFMekan>(QStringLiteral("TFMekan"));
    RegisterWindowClass<TFGorevli>(QStringLiteral("TFGorevli"));
    RegisterWindowClass<TFKRHizmetGrup>(QStringLiteral("TFKRHizmetGrup"));
    RegisterWindowClass<TFHizmet>(QStringLiteral("TFHizmet"));
    RegisterWindowClass<TFStok>(QStringLiteral("TFStok"));
    RegisterWindowClass<TFAlet>(QStringLiteral("TFAlet"));
    RegisterWindowClass<TFSatici>(QStringLiteral("TFSatici"));
    RegisterWindowClass<TFEsleme>(QStringLiteral("TFEsleme"));
    RegisterWindowClass<TFMekanOff>(QStringLiteral("TFMekanOff"));
    RegisterWindowClass<TFGrvlOff>(QStringLiteral("TFGrvlOff"));
    RegisterWindowClass<TFHizmetOff>(QStringLiteral("TFHizmetOff"));
    RegisterWindowClass<TFAletOff>(QStringLiteral("TFAletOff"));
    RegisterWindowClass<TFStokIslem>(QStringLiteral("TFStokIslem"));
    RegisterWindowClass<TFSpaShiftTanim>(QStringLiteral("TFSpaShiftTanim"));
}

} // namespace morvian
