/*
 * Ties each window class of the spa's resources to the text name under which the window opener
 * knows it.
 */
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

// Has to run before one of these windows is opened by name. The text beside each class repeats the
// class name by hand, and the compiler does not compare the two, so a renamed class or a new
// window needs both changed here.
void registerSpaResourceWindows()
{
    registerWindowClass<TFGMekan>(QStringLiteral("TFGMekan"));
    registerWindowClass<TFMekan>(QStringLiteral("TFMekan"));
    registerWindowClass<TFGorevli>(QStringLiteral("TFGorevli"));
    registerWindowClass<TFKRHizmetGrup>(QStringLiteral("TFKRHizmetGrup"));
    registerWindowClass<TFHizmet>(QStringLiteral("TFHizmet"));
    registerWindowClass<TFStok>(QStringLiteral("TFStok"));
    registerWindowClass<TFAlet>(QStringLiteral("TFAlet"));
    registerWindowClass<TFSatici>(QStringLiteral("TFSatici"));
    registerWindowClass<TFEsleme>(QStringLiteral("TFEsleme"));
    registerWindowClass<TFMekanOff>(QStringLiteral("TFMekanOff"));
    registerWindowClass<TFGrvlOff>(QStringLiteral("TFGrvlOff"));
    registerWindowClass<TFHizmetOff>(QStringLiteral("TFHizmetOff"));
    registerWindowClass<TFAletOff>(QStringLiteral("TFAletOff"));
    registerWindowClass<TFStokIslem>(QStringLiteral("TFStokIslem"));
    registerWindowClass<TFSpaShiftTanim>(QStringLiteral("TFSpaShiftTanim"));
}

} // namespace morvian
