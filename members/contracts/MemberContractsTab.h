#pragma once
// The member card's contract tabs: "Genel" lists the member's active
// contracts with the freeze notice of the current one and, for a member
// without an active contract, "Yeni Sözleşme Oluştur"; "Geçmiş" lists every
// contract. Both are read-only: contracts are edited in their own window.
#include "members/card/MemberCardTab.h"

#include <functional>

class QLabel;
class QPushButton;

namespace morvian {

class DetailListPanel;
class TDDSet;

class MemberContractsTab : public MemberCardTab {
    Q_OBJECT
public:
    MemberContractsTab(MemberCardContext& card, bool activeOnly, QWidget* parent = nullptr);

    void showMember() override;
    void leave() override;

    TDDSet* contracts() const { return m_ds; }
    DetailListPanel* list() const { return m_list; }
    QLabel* freezeNotice() const { return m_notice; }
    QPushButton* newContractButton() const { return m_new; }
    // What "Yeni Sözleşme Oluştur" does (the card window saves the card and
    // opens the contract window); the tab reads its rows again after it.
    std::function<void()> onNewContract;

private:
    void showNotice();
    bool m_activeOnly;
    TDDSet* m_ds = nullptr;
    DetailListPanel* m_list = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_new = nullptr;
};

} // namespace morvian
