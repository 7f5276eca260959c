#pragma once
// "K.Kartı": the member's payment cards on file (UYEKREDIKARTI). The list
// and the number box show numbers masked to their last four digits; there
// is no box for a security code.
#include "MemberDetailTab.h"

namespace morvian {

class CardNumberEdit;

class CreditCardsTab : public MemberDetailTab {
    Q_OBJECT
public:
    explicit CreditCardsTab(MemberCardContext& card, QWidget* parent = nullptr);
    DetailListPanel* panel() const { return m_panel; }
    CardNumberEdit* numberEdit() const { return m_number; }

protected:
    void memberShown() override;

private:
    DetailListPanel* m_panel;
    CardNumberEdit* m_number;
};

} // namespace morvian
