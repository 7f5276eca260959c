#pragma once
// The member card's account tab ("Hesap"): the member's account rows
// without accruals and income, their balance column, what each claim still
// asks for, the member's balance under them, and the rate each row takes
// from the card's currency before it is posted.
#include "core/Money.h"
#include "members/card/MemberCardRows.h"

#include <QHash>

class QLabel;

namespace morvian {

class AccountTab : public MemberRowsTab {
    Q_OBJECT
public:
    explicit AccountTab(MemberCardContext& card, QWidget* parent = nullptr);

    void showMember() override;

    QLabel* LBakiye = nullptr;   // the member's balance, captioned by its mark

protected:
    void selectRows(TDDSet& rows, const QVariant& uyeId) override;

private:
    void updateDelete();
    // The balance under the list and the claims still open.
    void showBalance();
    bool m_rateMissing = false;
    QHash<qint64, Money> m_openClaims;
};

} // namespace morvian
