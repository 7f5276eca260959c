#pragma once
// What the card's list tabs do alike with their rows: they are read only
// while the tab shows (for the card's member), take the card's rights, and
// no row is added before the card itself is saved.
namespace morvian {

class DetailListPanel;
class MemberCardContext;
class TDDSet;

// A row may be added only to a saved card: the dataset asks the card
// before every insert, whoever inserts.
void RequireSavedCardOnInsert(TDDSet& ds, MemberCardContext& card);

// Opens the rows the dataset was pointed at, with the card's rights. When
// the table lacks columns the dataset declares they are added and the open
// is tried again; a failure then is shown. False when the rows are not open.
bool OpenCardRows(DetailListPanel& panel, MemberCardContext& card);
// Drops a pending edit and closes the rows.
void CloseCardRows(DetailListPanel& panel);

} // namespace morvian
