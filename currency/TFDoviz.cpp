/*
 * Describes the currency list window as a declaration over DOVIZ, sorted by code, which the base
 * list window takes through declare. The seeding runs before it, so a first opening finds the
 * starting currencies in the table.
 */
#include "TFDoviz.h"

#include "CurrencyList.h"
#include "framework/Desk.h"

namespace morvian {

TFDoviz::TFDoviz(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FDoviz"));
    if (FSDM)
        SeedCurrencyList(FSDM->DB);
    StdListDeclaration d;
    d.caption = QStringLiteral("Döviz Listesi");
    d.table = QStringLiteral("DOVIZ");
    d.order = QStringLiteral("KODU");
    d.columns = {column(QStringLiteral("KODU"), QStringLiteral("Döviz Kodu"), {}, 90),
                 column(QStringLiteral("ADI"), QStringLiteral("Döviz Adı"), {}, 220),
                 column(QStringLiteral("TCMBKODU"), QStringLiteral("TCMB Döviz Kodu"), {}, 110)};
    d.size = QSize(640, 480);
    declare(d);
}

} // namespace morvian
