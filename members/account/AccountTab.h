#pragma once
// The member card's account tab ("Hesap"): the member's account rows
// without accruals and income, their balance column, and the rate each row
// takes from the card's currency before it is posted.
#include "members/card/MemberCardRows.h"

namespace morvian {

class AccountTab : public MemberRowsTab {
    Q_OBJECT
public:
    explicit AccountTab(MemberCardContext& card, QWidget* parent = nullptr);

    void showMember() override;

protected:
    void selectRows(TDDSet& rows, const QVariant& uyeId) override;

private:
    void updateDelete();
    bool m_rateMissing = false;
};

} // namespace morvian
