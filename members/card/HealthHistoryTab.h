#pragma once
// "Özgeçmiş": the member's health history (UYESAGLIK), one row per member,
// on a form. A saved card without one starts its row (dated today) when the
// tab shows; "&Medikal Özgeçmişi Kaydet" writes it.
#include "MemberDetailTab.h"

class QPushButton;

namespace morvian {

class DDSetBinding;

class HealthHistoryTab : public MemberDetailTab {
    Q_OBJECT
public:
    explicit HealthHistoryTab(MemberCardContext& card, QWidget* parent = nullptr);
    QPushButton* saveButton() const { return m_save; }
    DDSetBinding* binding() const { return m_binding; }
    // "&Medikal Özgeçmişi Kaydet".
    void save();

protected:
    void memberShown() override;

private:
    DDSetBinding* m_binding;
    QPushButton* m_save;
};

} // namespace morvian
