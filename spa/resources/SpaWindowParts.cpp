/*
 * Holds the pieces that definition windows assemble: column declarations for their lists, and
 * setup steps for the built window. A lookup column only records its table, key and result names;
 * FillDeclaredLookups later reads them from the window's declaration and fills the matching combo
 * boxes. The delete and percentage checks report through ShowError.
 */
#include "SpaWindowParts.h"

#include "ResourceUse.h"
#include "core/Messages.h"
#include "core/TMorvianDB.h"
#include "framework/DDSetBinding.h"
#include "framework/TFStdDev.h"
#include "framework/TFormML.h"

#include <QComboBox>
#include <QLineEdit>

namespace morvian::spa {

StdColumn timeColumn(const QString& field, const QString& label, int width)
{
    StdColumn c = column(field, label, QStringLiteral("HH:mm"), width);
    c.editor = StdEditor::Time;
    return c;
}

StdColumn flagColumn(const QString& field, const QString& label, int width)
{
    StdColumn c = column(field, label, {}, width);
    c.editor = StdEditor::Check;
    return c;
}

StdColumn lookupColumn(const QString& field, const QString& label, const QString& table, const QString& key,
                       const QString& result, int width)
{
    StdColumn c = column(field, label, {}, width);
    c.lookupTable = table;
    c.lookupKey = key;
    c.lookupResult = result;
    c.editor = StdEditor::Combo;
    return c;
}

StdColumn dayOffColumn(const QString& label, int width)
{
    return lookupColumn(QStringLiteral("TGUNU"), label, QStringLiteral("KRGUN"), QStringLiteral("GUNID"),
                        QStringLiteral("GUN"), width);
}

void FillLookupCombo(QComboBox* combo, TMorvianDB& db, const QString& table, const QString& key,
                     const QString& result, const QString& condition)
{
    // Names and ids run in parallel: index 0 is the empty choice with a null id, and each row adds
    // one entry to both.
    QStringList names = {QString()};
    QVariantList ids = {QVariant()};
    // The names come from the window's own declaration, never from input.
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    // Days of the week keep their week order; other lists go by name.
    const QString order = table == QLatin1String("KRGUN") ? key : result + QStringLiteral(", ") + key;
    // The key as second sort term keeps rows of equal name in a fixed order.
    const SqlResult r =
        db.exec(QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %5").arg(key, result, table, where, order));
    for (const QVariantList& row : r.rows) {
        ids << row.value(0).toInt();
        names << row.value(1).toString().trimmed();
    }
    KeepUntranslated(combo);   // names from the table
    DDSetBinding::setValueList(combo, names, ids);
}

void FillDeclaredLookups(TFStdDev* window)
{
    TMorvianDB* db = window->tDBG->connection();
    if (!db)
        return;
    for (const StdColumn& c : window->declaration().columns) {
        if (c.lookupTable.isEmpty() || c.editor != StdEditor::Combo)
            continue;
        // Editors are found by object name, "ed" plus the field, so TGUNU needs a combo named
        // edTGUNU; a column without one is passed over.
        if (auto* combo = window->findChild<QComboBox*>(QStringLiteral("ed") + c.field))
            FillLookupCombo(combo, *db, c.lookupTable, c.lookupKey, c.lookupResult);
    }
    // The combos have just received new lists, so the binding shows the current record's values in
    // them again.
    window->recordBinding()->refresh();
}

void RefuseDeletesInUse(TFStdDev* window, const QString& table, const QString& key)
{
    // Table and key are captured by value because the hook runs long after this call has returned.
    window->tDBG->BeforeDelete = [table, key](TDDSet& ds) {
        if (TMorvianDB* db = ds.connection()) {
            const QString why = deleteRefusal(*db, table, ds.value(key));
            if (!why.isEmpty())
                ShowError(why);
        }
    };
}

QString percentMessage() { return QStringLiteral("Prim oranı 0 ile 100 arasında olmalıdır."); }

void CheckPercent(const QVariant& value)
{
    // An empty percentage is allowed; only entered text is checked.
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return;
    bool ok = false;
    // A decimal comma is accepted: "12,5" is read as 12.5. "1.234,5" becomes "1.234.5", which is
    // no number and is refused.
    const double v = value.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || v < 0 || v > 100)
        ShowError(percentMessage());
}

void MaskPhone(TFStdDev* window, const QString& field)
{
    // "(999) 000 00 00": the area code and the number, digits only; the
    // literals are not kept.
    if (auto* edit = window->findChild<QLineEdit*>(QStringLiteral("ed") + field))
        edit->setInputMask(QStringLiteral("(000) 999 99 99;_"));
}

} // namespace morvian::spa
