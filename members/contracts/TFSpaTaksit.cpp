/*
 * Declares the list window for the table UYETAKSIT; TFStdDev does the rest from the caption,
 * table, order and columns given in the constructor.
 */
#include "TFSpaTaksit.h"

namespace morvian {

TFSpaTaksit::TFSpaTaksit(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FSpaTaksit"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Taksit Tanımları");
    d.table = QStringLiteral("UYETAKSIT");
    d.order = QStringLiteral("TAKSITID");
    // The number is the dataset's, drawn from the counter table.
    StdColumn key = column(QStringLiteral("TAKSITID"), QStringLiteral("K.No"), {}, 70);
    key.readOnly = true;
    d.columns = {key, column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 260),
                 column(QStringLiteral("TAKSITSAYI"), QStringLiteral("Sayısı"), {}, 80)};
    d.size = QSize(560, 440);
    // The declaration is handed over last, once its columns and size are complete.
    declare(d);
}

} // namespace morvian
