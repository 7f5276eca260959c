#pragma once
// A tab of the member card over rows of one table that carry the card's
// UYEID: the rows are read only while the tab shows (bound on the card's
// id), a new row takes the card's UYEID (and today on the tab's date
// column), and no row is added before the card itself is saved.
#include "MemberCardTab.h"

namespace morvian {

class DetailListPanel;
class TDDSet;

class MemberDetailTab : public MemberCardTab {
    Q_OBJECT
public:
    // dateField: the column a new row dates today (empty: none).
    MemberDetailTab(MemberCardContext& card, const QString& table, const QString& order, const QString& dateField,
                    QWidget* parent = nullptr);

    TDDSet* dataset() const { return m_ds; }

    void showMember() override;
    void leave() override;
    void postPending() override;
    void cancelPending() override;

protected:
    // The rows of the shown member are open; the tab fills what it shows
    // beside them.
    virtual void memberShown() {}
    // A new row's own defaults, after UYEID and the date.
    virtual void startRow(TDDSet&) {}
    // The list panel whose add, change and delete follow the card's rights.
    void setPanel(DetailListPanel* panel) { m_panel = panel; }
    // A list panel over the tab's rows filling the whole tab.
    DetailListPanel* makeListPanel(const QString& title);

private:
    TDDSet* m_ds;
    DetailListPanel* m_panel = nullptr;
};

} // namespace morvian
