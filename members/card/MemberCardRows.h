#pragma once
// A tab of the member card whose content is one list of the member's rows
// (account, visits, ...): the rows are read only while the tab shows, for
// the card's member, with the card's rights; no row is added before the card
// itself is saved, whoever adds it; leaving the tab drops a pending edit and
// closes the rows.
#include "MemberCardTab.h"

namespace morvian {

class DetailListPanel;
class TDDSet;

class MemberRowsTab : public MemberCardTab {
    Q_OBJECT
public:
    TDDSet* rows() const { return m_rows; }
    DetailListPanel* panel() const { return m_panel; }

    void leave() override;
    void postPending() override;
    void cancelPending() override;

protected:
    // The rows of `table` with its declared fields; the panel comes later,
    // once the tab has declared fields of its own.
    MemberRowsTab(MemberCardContext& card, const QString& table, QWidget* parent);
    DetailListPanel* makePanel(const QString& title);
    // Points the rows at a member (bound).
    virtual void selectRows(TDDSet& rows, const QVariant& uyeId) = 0;
    // Closes the rows and opens them for the card's member. When the table
    // lacks columns the dataset declares they are added and the open tried
    // again; a failure then is shown. False when the rows are not open.
    bool openRows();

private:
    TDDSet* m_rows = nullptr;
    DetailListPanel* m_panel = nullptr;
};

} // namespace morvian
