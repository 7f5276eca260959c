#pragma once
// The choices of the membership windows' combo boxes, read afresh each time
// a window shows its list: currency codes (DOVIZ) and membership types
// without the spa customers' type 0.
#include <QStringList>
#include <QVariantList>

class QComboBox;

namespace morvian {

class DDSetBinding;
class TMorvianDB;

// Fills a combo with the currency codes (after an empty choice).
void FillCurrencyCodes(QComboBox* combo, TMorvianDB& db);
// A bound currency box takes a code typed that is not in the list as typed.
void MakeCurrencyBoxEditable(QComboBox* combo, DDSetBinding* binding);
// Fills a combo with the types' names, each storing its UTIPID.
void FillMembershipTypes(QComboBox* combo, TMorvianDB& db);

} // namespace morvian
