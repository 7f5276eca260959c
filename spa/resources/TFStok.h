#pragma once
// "Stok Tanımları": the stock items sold over the desk (KRHIZMET, TIPI 1),
// with the focused item's movements under the list (goods in and out on
// vouchers, one piece out for each sale) and their balance.
#include "framework/TFStdDev.h"

class QLabel;

namespace morvian {

class DDSetModel;

class TFStok : public TFStdDev {
    Q_OBJECT
public:
    explicit TFStok(QWidget* parent = nullptr);

    TDDSet* tHareket = nullptr;         // VW_KRSTOKHAREKET of the focused item
    QTableView* DBGHareket = nullptr;
    QLabel* LBakiye = nullptr;          // the balance footer
    // Reads the movements and the balance of the focused item.
    void ShowMovements();

protected:
    void AfterShowList() override;

private:
    DDSetModel* m_movements = nullptr;
    int m_shownItem = -1;
};

} // namespace morvian
