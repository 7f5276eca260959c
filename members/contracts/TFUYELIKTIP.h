#pragma once
// "Üyelik Tip Tanımları": the membership types (UYELIKTIP) without the spa
// customers' type 0. The record page has the tabs "Genel Bilgiler",
// "Fiyatlar" (the type's dated prices, KRUTIP_FIYAT) and "Giriş Çıkış
// İzinleri" (its entry permissions, KRUYEGIRIS_IZIN). The two lists follow
// the type being edited and are open only while the record page shows.
#include "framework/TFStdDev.h"

class QTabWidget;

namespace morvian {

class DetailListPanel;

class TFUYELIKTIP : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUYELIKTIP(QWidget* parent = nullptr);

    QTabWidget* PCKayit = nullptr;        // the record page's tabs
    TDDSet* tFiyat = nullptr;             // prices of the current type
    TDDSet* tIzin = nullptr;              // entry permissions of the current type
    DetailListPanel* Fiyatlar = nullptr;
    DetailListPanel* Izinler = nullptr;

    void PCChange() override;
    void UpdateBatch_DigerDetayTablolar() override;
    void CancelBatch_DigerDetayTablolar() override;

protected:
    void AfterShowList() override;

private:
    TDDSet* detailOf(const QString& table, const QString& link, const QString& order);
    void buildTabs();
    QWidget* buildPriceTab();
    QWidget* buildPermissionTab();
};

} // namespace morvian
