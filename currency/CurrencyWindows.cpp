/*
 * Ties each currency window class to the name under which the opener finds it; a new window of
 * this folder needs its own line here to be opened by name.
 */
#include "CurrencyWindows.h"

#include "TFDoviz.h"
#include "TFKurGir2.h"
#include "TFWebKurOku.h"
#include "TFWebKurOkuKKTC.h"
#include "TFYTLCevir.h"
#include "framework/WindowOpener.h"

namespace morvian {

void RegisterCurrencyWindows()
{
    RegisterWindowClass<TFDoviz>(QStringLiteral("TFDoviz"));
    RegisterWindowClass<TFKurGir2>(QStringLiteral("TFKurGir2"));
    RegisterWindowClass<TFWebKurOku>(QStringLiteral("TFWebKurOku"));
    RegisterWindowClass<TFWebKurOkuKKTC>(QStringLiteral("TFWebKurOkuKKTC"));
    RegisterWindowClass<TFYTLCevir>(QStringLiteral("TFYTLCevir"));
}

} // namespace morvian
