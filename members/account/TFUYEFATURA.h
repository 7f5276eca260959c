#pragma once
// "Üye Fatura Ödeme Takip": the member account's contract rows by kind on
// four tabs ("Hepsi", "Tahakkuk", "Fatura", "Ödeme", the last in front when
// the window opens), where claims are realised as payments ("Gerçekleştir"),
// realised amounts invoiced ("Faturalandır") and the month's batches run
// ("İşlemleri Ekle"). The work is done by the account services
// (AccountRealise, AccountInvoice); the window picks the rows and the day.
#include "framework/TFStdDev.h"

#include <functional>

class QPushButton;
class QTabBar;

namespace morvian {

class TFUYEFATURA : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUYEFATURA(QWidget* parent = nullptr);

    enum Tab { Hepsi, Tahakkuk, Fatura, Odeme };
    QTabBar* TabIslem = nullptr;         // the four kinds
    QPushButton* BtnGerceklestir = nullptr;
    QPushButton* BtnFaturalandir = nullptr;
    QPushButton* BtnIslemEkle = nullptr;
    TDDSet* tKart = nullptr;             // the member's cards on file (record page)

    Tab currentTab() const;
    void SelectTab(Tab tab);
    // "Gerçekleştir", "Faturalandır", "İşlemleri Ekle".
    void Gerceklestir();
    void Faturalandir();
    void IslemleriEkle();
    // The member button of the name column: the member's card.
    void OpenMemberCard(int row);
    // Tests stand in for the member card here: when set, it is called with
    // the member instead of opening the card.
    static std::function<void(int memberId, QWidget* parent)>& memberCardHook();

protected:
    void AfterShowList() override;

private:
    void buildStrip();
    void applyTab();
    void guardDelete();
    QVariant contractMember(const QVariant& contract) const;
};

} // namespace morvian
