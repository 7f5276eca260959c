#pragma once
// The items the spa desk sells, with their local and foreign prices on a
// day: what the view VWHIZMET gives report designs, read with the desk's
// today passed as a value.
#include "core/Money.h"
#include "core/SqlResult.h"

#include <QDate>
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

// The rate kind (1..4) of foreign prices: the fourth character of
// "SPA"/"Dovizli Fiyatta Kur Tipi" (default "KUR3"); any other value gives 3.
int priceRateKind(TMorvianDB& db);
int rateKindOf(const QString& setting);

// The active items (VWHIZMET's columns) priced on the day.
SqlResult productList(TMorvianDB& db, const QDate& day);
// The SELECT behind both, with the day as a SQL expression: a bound "?"
// for the product list, the engine's today in the view.
QString productSelect(TMorvianDB& db, const QString& dayExpr, int rateKind);

// The stock balance of a stock item: goods in less goods out less one for
// each sale row of it that is not deleted.
Money stockBalance(TMorvianDB& db, int stockId);

} // namespace morvian::spa
