/*
 * Fills combo boxes from the database, each list starting with an empty choice. Both functions
 * read the rows, mark the combo as not to be translated, since its entries are data, and pass the
 * values to DDSetBinding.
 */
#include "MemberLookups.h"

#include "SpaMembershipType.h"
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
    // Has to come before the length limit, because a combo that is not editable has no line edit.
    combo->setEditable(true);
    if (combo->lineEdit())
        combo->lineEdit()->setMaxLength(5);
    KeepUntranslated(combo);
    DDSetBinding::setValueList(combo, codes);
}

void FillMembershipTypes(QComboBox* combo, TMorvianDB& db)
{
    QStringList names = {QString()};
    // Runs parallel to the names: each name needs its id at the same position, and the empty name
    // stores null.
    QVariantList ids = {QVariant()};
    // The id breaks ties, so types with equal names keep a steady order.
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

} // namespace morvian
