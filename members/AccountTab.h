#pragma once
// The member card's account tab ("Hesap"): the member's account rows
// without accruals and income, their balance column, and the rate each row
// takes from the card's currency before it is posted.
#include "MemberCardTab.h"

namespace morvian {

class DetailListPanel;
class TDDSet;

class AccountTab : public MemberCardTab {
    Q_OBJECT
public:
    explicit AccountTab(MemberCardContext& card, QWidget* parent = nullptr);

    void showMember() override;
    void leave() override;
    void postPending() override;
    void cancelPending() override;

    TDDSet* rows() const { return m_rows; }
    DetailListPanel* panel() const { return m_panel; }

private:
    void updateDelete();
    TDDSet* m_rows = nullptr;
    DetailListPanel* m_panel = nullptr;
    bool m_rateMissing = false;
};

} // namespace morvian
