#include "CurrencyWindows.h"

#include "TFDoviz.h"
#include "TFKurGir2.h"
#include "TFWebKurOku.h"
#include "TFWebKurOkuKKTC.h"
#include "TFYTLCevir.h"
#include "framework/WindowOpener.h"

namespace morvian {

void registerCurrencyWindows()
{
    registerWindowClass<TFDoviz>(QStringLiteral("TFDoviz"));
    registerWindowClass<TFKurGir2>(QStringLiteral("TFKurGir2"));
    registerWindowClass<TFWebKurOku>(QStringLiteral("TFWebKurOku"));
    registerWindowClass<TFWebKurOkuKKTC>(QStringLiteral("TFWebKurOkuKKTC"));
    registerWindowClass<TFYTLCevir>(QStringLiteral("TFYTLCevir"));
}

} // namespace morvian
