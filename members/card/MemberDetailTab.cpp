/*
 * Keeps one table's rows in step with the card's member. The constructor sets up the filter and
 * the insert handlers, showMember binds the current id and reopens the rows, and leave drops an
 * unfinished edit before closing them. A derived tab joins in through startRow and memberShown.
 */
#include "MemberDetailTab.h"

#include "DetailListPanel.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/TDDSet.h"

#include <QVBoxLayout>

namespace morvian {

MemberDetailTab::MemberDetailTab(MemberCardContext& card, const QString& table, const QString& order,
                                 const QString& dateField, QWidget* parent)
    : MemberCardTab(card, parent), m_ds(new TDDSet(this, card.database()))
{
    m_ds->setObjectName(QStringLiteral("t") + table);
    m_ds->eTableName = table;
    m_ds->eOrder = order;
    m_ds->eFilter = QStringLiteral("UYEID = ?");
    if (const schema::TableDecl* t = schema::findDeclaredTable(table))
        m_ds->declareFields(*t);
    // A row of a card that is still being inserted would hang on nothing.
    m_ds->BeforeInsert = [this](TDDSet&) {
        if (!this->card().requireSavedCard())
            throw AbortFlowException();
    };
    // Runs for each new row, long after construction, so startRow reaches the derived tab's
    // version and dateField has to be captured by copy. startRow comes last and may override the
    // date.
    m_ds->OnNewRecord = [this, dateField](TDDSet& ds) {
        ds.setValue(QStringLiteral("UYEID"), this->card().memberId());
        if (!dateField.isEmpty())
            ds.setValue(dateField, QDateTime(appClock().today(), QTime(0, 0)));
        startRow(ds);
    };
}

// Call it once per tab, since a widget holds a single layout. Registering the panel lets
// showMember pass it the card's rights.
DetailListPanel* MemberDetailTab::makeListPanel(const QString& title)
{
    auto* panel = new DetailListPanel(m_ds, title, this);
    setPanel(panel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    return panel;
}

void MemberDetailTab::showMember()
{
    // An unfinished edit belongs to the previous member, so it is cancelled before the rows are
    // closed.
    if (m_ds->isActive()) {
        if (m_ds->state() != DataSetState::Browse)
            m_ds->cancel();
        m_ds->close();
    }
    m_ds->setConnection(card().database());
    // While a card is being inserted it has no id: no row matches a null.
    m_ds->eFilterParams = {card().memberId()};
    if (m_panel)
        m_panel->setEditable(card().canInsert(), card().canModify(), card().canDelete());
    else {
        // Without a panel the rights go straight to the dataset: modify and insert but no delete
        // gives ukModify | ukInsert.
        int kinds = card().canModify() ? ukModify : 0;
        kinds |= card().canInsert() ? ukInsert : 0;
        kinds |= card().canDelete() ? ukDelete : 0;
        m_ds->eAllowedUpdateKinds = kinds;
    }
    m_ds->open();
    memberShown();
}

void MemberDetailTab::leave()
{
    cancelPending();
    if (m_ds->isActive())
        m_ds->close();
}

void MemberDetailTab::postPending()
{
    // Browsing or closed rows have nothing to post, so the call is harmless then.
    if (m_ds->isActive() && (m_ds->state() == DataSetState::Edit || m_ds->state() == DataSetState::Insert))
        m_ds->post();
}

void MemberDetailTab::cancelPending()
{
    if (m_ds->isActive() && (m_ds->state() == DataSetState::Edit || m_ds->state() == DataSetState::Insert))
        m_ds->cancel();
}

} // namespace morvian
