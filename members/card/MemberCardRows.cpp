/*
 * Runs one dataset and its list panel through the life of a tab. A derived tab calls makePanel
 * before openRows, which closes the old rows, selects the member's, applies the rights and opens
 * them.
 */
#include "MemberCardRows.h"

#include "DetailListPanel.h"
#include "core/Messages.h"
#include "core/TDDSet.h"

namespace morvian {

MemberRowsTab::MemberRowsTab(MemberCardContext& card, const QString& table, QWidget* parent)
    : MemberCardTab(card, parent)
{
    m_rows = new TDDSet(this, card.database());
    m_rows->eTableName = table;
    if (const schema::TableDecl* t = schema::findDeclaredTable(table))
        m_rows->declareFields(*t);
    // The context is captured by reference, so it must outlive the dataset. The exception stops
    // the insert.
    m_rows->BeforeInsert = [&card](TDDSet&) {
        if (!card.requireSavedCard())
            throw AbortFlowException();
    };
}

DetailListPanel* MemberRowsTab::makePanel(const QString& title)
{
    m_panel = new DetailListPanel(m_rows, title, this);
    return m_panel;
}

bool MemberRowsTab::openRows()
{
    leave();
    selectRows(*m_rows, card().memberId());
    m_panel->setEditable(card().canInsert(), card().canModify(), card().canDelete());
    // AlterTable's outcome is judged by whether the rows are active afterwards.
    if (!m_rows->open())
        m_rows->AlterTable();
    if (!m_rows->isActive()) {
        ShowWarning(m_rows->lastError().message);
        return false;
    }
    return true;
}

void MemberRowsTab::leave()
{
    if (!m_rows->isActive())
        return;
    m_panel->cancelPending();
    m_rows->close();
}

void MemberRowsTab::postPending() { m_panel->postPending(); }

void MemberRowsTab::cancelPending() { m_panel->cancelPending(); }

} // namespace morvian
