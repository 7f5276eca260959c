/*
 * Declares the list window of KRUYEINDIRIM, sorted by ACIKLAMA, by filling one StdListDeclaration
 * and passing it to the base class.
 */
#include "TFUYEINDIRIM.h"

namespace morvian {

TFUYEINDIRIM::TFUYEINDIRIM(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUYEINDIRIM"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Üye İndirim Sebepleri");
    d.table = QStringLiteral("KRUYEINDIRIM");
    d.order = QStringLiteral("ACIKLAMA");
    StdColumn key = column(QStringLiteral("ID"), QStringLiteral("ID"));
    // The key stays among the columns but is shown neither in the list nor on the record page.
    key.visible = false;
    key.onRecordPage = false;
    d.columns = {key, column(QStringLiteral("ACIKLAMA"), QStringLiteral("İndirim Açıklama"), {}, 300),
                 column(QStringLiteral("INDORAN"), QStringLiteral("IndOran %"), QStringLiteral("#,##0.00"), 90),
                 column(QStringLiteral("YETKISEVIYE"), QStringLiteral("Yetki Seviyesi"), {}, 100)};
    d.size = QSize(640, 480);
    declare(d);
}

} // namespace morvian
