/*
 * Fills combo boxes from database lists and turns a currency box into one that accepts typed text.
 * Both fillers start with an empty choice, trim the texts they read and hand the finished list to
 * DDSetBinding::setValueList.
 */
#include "MemberLookups.h"

#include "members/contracts/SpaMembershipType.h"
#include "core/TMorvianDB.h"
#include "framework/DDSetBinding.h"
#include "framework/TFormML.h"

#include <QComboBox>
#include <QLineEdit>

namespace morvian {

void FillCurrencyCodes(QComboBox* combo, TMorvianDB& db)
{
    QStringList codes = {QString()};
    for (const QVariantList& row : db.exec(QStringLiteral("SELECT KODU FROM DOVIZ ORDER BY KODU")).rows)
        codes << row.value(0).toString().trimmed();
    KeepUntranslated(combo);
    DDSetBinding::setValueList(combo, codes);
}

void FillMembershipTypes(QComboBox* combo, TMorvianDB& db)
{
    // The two lists run in parallel: index 0 is the empty choice with a null id, and a first row
    // of 3 and "Aylık" puts both at index 1.
    QStringList names = {QString()};
    QVariantList ids = {QVariant()};
    // Types with equal names are ordered by UTIPID, so their order stays the same between
    // fillings.
    const SqlResult r = db.exec(QStringLiteral("SELECT UTIPID, UYELIKTIPI FROM UYELIKTIP WHERE UTIPID > ? "
                                               "ORDER BY UYELIKTIPI, UTIPID"),
                                {kSpaMembershipTypeId});
    for (const QVariantList& row : r.rows) {
        ids << row.value(0).toInt();
        names << row.value(1).toString().trimmed();
    }
    KeepUntranslated(combo);
    DDSetBinding::setValueList(combo, names, ids);
}

void MakeCurrencyBoxEditable(QComboBox* combo, DDSetBinding* binding)
{
    // The box is bound again: the binding takes typed text only from a box
    // that was editable when it was bound.
    const QString field = binding->fieldOf(combo);
    // The field name has to be read before this call, since bind needs it again below; a box
    // without a field just becomes editable.
    binding->unbind(combo);
    combo->setEditable(true);
    // A combo box has a line edit only once it is editable, so this cannot move above setEditable.
    combo->lineEdit()->setMaxLength(5);
    if (!field.isEmpty())
        binding->bind(combo, field);
}

} // namespace morvian
