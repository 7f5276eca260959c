#pragma once
// The currency folder's windows, registered with the opener by name.
namespace morvian {

// TFDoviz, TFKurGir2, the two central bank readers and TFYTLCevir; the shell
// calls this once before it builds its menu.
void RegisterCurrencyWindows();

} // namespace morvian
