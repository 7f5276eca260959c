#pragma once
// "Hizmet Tanımları": the services and packages (KRHIZMET, TIPI 0). A
// package's content is edited with "İşlem Ekle/Çıkar"; the hotel point of
// sale's matching stock is picked in "Pos Stok" when payments are taken
// there.
#include "framework/TFStdDev.h"

class QPushButton;

namespace morvian {

class TFHizmet : public TFStdDev {
    Q_OBJECT
public:
    explicit TFHizmet(QWidget* parent = nullptr);

    QPushButton* BtnPaket = nullptr;   // "İşlem Ekle/Çıkar"
    // Edits the package content of the current item.
    void BtnPaketClick();

protected:
    void AfterShowList() override;
    void BeforeListPost(TDDSet& ds) override;
};

} // namespace morvian
