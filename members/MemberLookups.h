#pragma once
// The choices of the membership windows' combo boxes, read afresh each time
// a window shows its list: currency codes (DOVIZ) and membership types
// without the spa customers' type 0.
#include <QStringList>
#include <QVariantList>

class QComboBox;

namespace morvian {

class TMorvianDB;

// Fills an editable combo with the currency codes; a code typed that is not
// in the list is taken as typed.
void FillCurrencyCodes(QComboBox* combo, TMorvianDB& db);
// Fills a combo with the types' names, each storing its UTIPID.
void FillMembershipTypes(QComboBox* combo, TMorvianDB& db);

} // namespace morvian
