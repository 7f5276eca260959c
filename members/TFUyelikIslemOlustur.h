#pragma once
// "Oluşturulacak Dönem": the period dialog of the monthly contract batches,
// "Tahakkukları Oluştur" (the month's usage accruals) and "Ödeme Kayıtlarını
// Oluştur" (its instalment claims). The batches are services
// (ContractAccruals, ContractClaims); the dialog picks the month and shows
// their progress and outcome.
#include "framework/TFSimple.h"

#include <functional>

namespace morvian {

class TFUyelikIslemOlustur : public TFSimple {
    Q_OBJECT
public:
    explicit TFUyelikIslemOlustur(QWidget* parent = nullptr);

    // Shows the dialog preset to the period (modal); returns when it closes.
    static void IslemOlustur(int year, int month, QWidget* parent = nullptr);
    // Tests and other windows may stand in for the dialog: when set,
    // IslemOlustur calls it instead of showing the dialog.
    static std::function<void(int year, int month, QWidget* parent)>& openHook();
};

} // namespace morvian
