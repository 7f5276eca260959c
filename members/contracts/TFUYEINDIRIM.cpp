/*
 * Declares a plain list and record window over KRUYEINDIRIM, sorted by ACIKLAMA, and leaves
 * loading, editing and saving to TFStdDev.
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
    // The key is declared hidden, so the row's ID is part of the list without being shown to the
    // user.
    d.columns = {hiddenColumn(QStringLiteral("ID")),
                 column(QStringLiteral("ACIKLAMA"), QStringLiteral("İndirim Açıklama"), {}, 300),
                 column(QStringLiteral("INDORAN"), QStringLiteral("IndOran %"), QStringLiteral("#,##0.00"), 90),
                 column(QStringLiteral("YETKISEVIYE"), QStringLiteral("Yetki Seviyesi"), {}, 100)};
    d.size = QSize(640, 480);
    declare(d);
}

} // namespace morvian
