/*
 * Guards inserts and opens and closes the row lists of the card's tabs, with the rights taken from
 * the card.
 */
#include "MemberCardRows.h"

#include "DetailListPanel.h"
#include "MemberCardTab.h"
#include "core/Messages.h"
#include "core/TDDSet.h"

namespace morvian {

void RequireSavedCardOnInsert(TDDSet& ds, MemberCardContext& card)
{
    // The handler keeps a reference, so the card must outlive the dataset's use of it.
    ds.BeforeInsert = [&card](TDDSet&) {
        if (!card.requireSavedCard())
            throw AbortFlowException();
    };
}

bool OpenCardRows(DetailListPanel& panel, MemberCardContext& card)
{
    TDDSet& ds = *panel.dataset();
    panel.setEditable(card.canInsert(), card.canModify(), card.canDelete());
    if (!ds.open())
        ds.AlterTable();
    // Asks the dataset itself, which covers both the first open and the retry.
    if (!ds.isActive()) {
        ShowWarning(ds.lastError().message);
        return false;
    }
    return true;
}

void CloseCardRows(DetailListPanel& panel)
{
    panel.cancelPending();
    panel.dataset()->close();
}

} // namespace morvian
