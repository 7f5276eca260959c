#pragma once
// The price of a membership type on a day: the dated price row (KRUTIP_FIYAT)
// whose validity holds the day, both ends included, with its currency. No
// window: the contract window and the command-line jobs call it with the
// connection and the day.
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace morvian {

class TMorvianDB;

struct TypePrice {
    int priceId = 0;     // FIYATID
    Money amount;        // TUTAR
    QString currency;    // DOVIZ ("TL" when the row names none)
    QDate from, to;      // the validity
};

struct TypePriceLookup {
    std::optional<TypePrice> price;   // none: the type has no price on the day
    QString error;                    // the read failed (then no price either)
    bool found() const { return price.has_value(); }
};

// When several rows hold the day, the one whose validity began last wins,
// then the newest row: a later price list overrides an older, longer one.
TypePriceLookup PriceOfTypeOn(TMorvianDB& db, int typeId, const QDate& day);

} // namespace morvian
