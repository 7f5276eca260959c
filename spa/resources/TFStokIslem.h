#pragma once
// "Stok İşlem": stock vouchers (KRSTOKISLEM, goods in or out) with their
// lines (KRSTOKHAREKET) on the record page. A new voucher is dated today
// and brings goods in; a new line is one piece on the voucher.
#include "framework/TFStdDev.h"

class QComboBox;

namespace morvian {

class DetailListPanel;

class TFStokIslem : public TFStdDev {
    Q_OBJECT
public:
    explicit TFStokIslem(QWidget* parent = nullptr);

    TDDSet* tHareket = nullptr;
    DetailListPanel* Satirlar = nullptr;

    void PCChange() override;
    void UpdateBatch_DigerDetayTablolar() override;
    void CancelBatch_DigerDetayTablolar() override;
};

} // namespace morvian
