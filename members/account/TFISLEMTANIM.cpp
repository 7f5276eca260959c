/*
 * Declares the editable list over ISLEMTIP and the fixed set of types its TIPI column offers; the
 * constructor fills a StdListDeclaration and hands it to declare, so anything added to the list
 * must be set before that last call.
 */
#include "TFISLEMTANIM.h"

#include "DeskEntry.h"

namespace morvian {

const QStringList& AccountKindTypes()
{
    // Built on the first call and kept, so the returned reference stays valid for callers.
    static const QStringList types = {kKindIncome, kKindPayment, kKindExpense, kKindRefund};
    return types;
}

TFISLEMTANIM::TFISLEMTANIM(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FISLEMTANIM"));
    StdListDeclaration d;
    d.caption = QStringLiteral("İşlem Tanımları");
    d.table = QStringLiteral("ISLEMTIP");
    d.order = QStringLiteral("ISLEMADI");
    StdColumn type = column(QStringLiteral("TIPI"), QStringLiteral("Tipi"), {}, 120);
    type.editor = StdEditor::Combo;
    type.values = AccountKindTypes();
    d.columns = {hiddenColumn(QStringLiteral("ID")),
                 column(QStringLiteral("ISLEMADI"), QStringLiteral("İşlem Adı"), {}, 260), type,
                 column(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), QStringLiteral("#,##0.00"), 100)};
    d.size = QSize(620, 480);
    declare(d);
}

} // namespace morvian
