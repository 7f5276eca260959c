/*
 * Reads the setting for payments through the point of sale and fills a picker with the stock items
 * of the hotel.
 */
#include "SpaPosStock.h"

#include "core/Messages.h"
#include "core/Settings.h"
#include "framework/DDSetBinding.h"
#include "spa/hotel/HotelGateway.h"

#include <QComboBox>

namespace morvian::spa {

bool PaymentsThroughPos(TMorvianDB& db)
{
    return ReadConfigStr(db, QStringLiteral("SPA"), QStringLiteral("Tahsilat pos programından yapılır"),
                         QStringLiteral("0"))
               .trimmed()
        == QLatin1String("1");
}

void FillPosStockPicker(QComboBox* combo, TMorvianDB& company)
{
    // Names and ids run in parallel. The empty first entry lets the user choose no stock item, and
    // it is all that remains when the hotel cannot be opened.
    QStringList names = {QString()};
    QVariantList ids = {QVariant()};
    HotelGateway hotel(company);
    const HotelResult opened = hotel.open();
    if (!opened.ok()) {
        DDSetBinding::setValueList(combo, names, ids);
        ShowMsg(opened.message);
        return;
    }
    const SqlResult r = hotel.stockList();
    if (!r.ok())
        ShowMsg(hotel.lastResult().message);
    for (const QVariantList& row : r.rows) {
        ids << row.value(0).toInt();
        names << row.value(3).toString().trimmed();
    }
    DDSetBinding::setValueList(combo, names, ids);
}

} // namespace morvian::spa
