#pragma once
// "Oluşturulacak Dönem": the period dialog of the monthly contract batches,
// "Tahakkukları Oluştur" (the month's usage accruals) and "Ödeme Kayıtlarını
// Oluştur" (its instalment claims). The batches are services
// (ContractAccruals, ContractClaims); the dialog picks the month and shows
// their progress and outcome.
#include "framework/TFSimple.h"

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace morvian {

struct ContractBatchResult;
class TMorvianDB;

class TFUyelikIslemOlustur : public TFSimple {
    Q_OBJECT
public:
    explicit TFUyelikIslemOlustur(QWidget* parent = nullptr);

    // Shows the dialog preset to the period (modal); returns when it closes.
    static void IslemOlustur(int year, int month, QWidget* parent = nullptr);
    // Tests and other windows may stand in for the dialog: when set,
    // IslemOlustur calls it instead of showing the dialog.
    static std::function<void(int year, int month, QWidget* parent)>& openHook();

    // The period the dialog shows (the current month when it opens).
    void SetPeriod(int year, int month);
    int year() const;
    int month() const;
    // The two batches for the chosen period; the outcome is told through
    // the message interface after the commit.
    void BtnTahakkukClick();
    void BtnOdemeClick();

    QSpinBox* EYil = nullptr;            // "Yıl :"
    QComboBox* CBAy = nullptr;           // "Ay :", "Ocak" ... "Aralık"
    QPushButton* BtnTahakkuk = nullptr;  // "Tahakkukları Oluştur"
    QPushButton* BtnOdeme = nullptr;     // "Ödeme Kayıtlarını Oluştur"
    QLabel* LDurum = nullptr;            // "Oluşturuluyor..." and the last outcome
    QProgressBar* PBar = nullptr;        // turns while a batch runs

private:
    using Batch = ContractBatchResult (*)(TMorvianDB&, int, int);
    void run(Batch batch, const QString& done);
};

} // namespace morvian
