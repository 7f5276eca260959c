/*
 * Opens the period dialog modally, or hands the call to a replacement held in openHook.
 */
#include "TFUyelikIslemOlustur.h"

namespace morvian {

TFUyelikIslemOlustur::TFUyelikIslemOlustur(QWidget* parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FUyelikIslemOlustur"));
    setWindowTitle(QStringLiteral("Oluşturulacak Dönem"));
}

std::function<void(int, int, QWidget*)>& TFUyelikIslemOlustur::openHook()
{
    // One function object for the whole program, returned by reference so that callers can assign
    // it; while empty, the dialog opens.
    static std::function<void(int, int, QWidget*)> hook;
    return hook;
}

void TFUyelikIslemOlustur::IslemOlustur(int year, int month, QWidget* parent)
{
    if (openHook()) {
        openHook()(year, month, parent);
        return;
    }
    TFUyelikIslemOlustur dialog(parent);
    dialog.Modal = true;
    dialog.exec();
}

} // namespace morvian
