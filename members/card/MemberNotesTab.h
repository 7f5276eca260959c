#pragma once
// "Özel": dated notes about the member (UYENOTLAR), newest first; a new note
// is dated today and signed with the session user's code.
#include "MemberDetailTab.h"

namespace morvian {

class MemberNotesTab : public MemberDetailTab {
    Q_OBJECT
public:
    explicit MemberNotesTab(MemberCardContext& card, QWidget* parent = nullptr);
    DetailListPanel* panel() const { return m_panel; }

protected:
    void startRow(TDDSet& notes) override;

private:
    DetailListPanel* m_panel;
};

} // namespace morvian
