/*
 * Answers with one query: of the rows whose validity covers the day, the sort and LIMIT 1 leave
 * the winner. The result tells three outcomes apart: a price, neither price nor error when no row
 * covers the day, or an error text when the read failed.
 */
#include "TypePrices.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"

namespace morvian {

TypePriceLookup PriceOfTypeOn(TMorvianDB& db, int typeId, const QDate& day)
{
    TypePriceLookup out;
    // Half-open on the day: a validity stored with a time of day still
    // counts for its whole first and last day.
    const SqlResult r = db.exec(QStringLiteral("SELECT FIYATID, TUTAR, DOVIZ, BASLAMA_TARIHI, BITIS_TARIHI "
                                               "FROM KRUTIP_FIYAT WHERE UTIPID = ? "
                                               "AND BASLAMA_TARIHI < ? AND BITIS_TARIHI >= ? "
                                               "ORDER BY BASLAMA_TARIHI DESC, FIYATID DESC LIMIT 1"),
                                {typeId, Dialect::toDb(day.addDays(1)), Dialect::toDb(day)});
    if (!r.ok()) {
        out.error = r.error.message;
        return out;
    }
    if (r.rows.isEmpty())
        return out;
    const QVariantList& row = r.rows.first();
    TypePrice p;
    p.priceId = row.value(0).toInt();
    // An amount that cannot be converted becomes a default Money instead of failing the lookup, so
    // found() is still true.
    p.amount = Money::fromVariant(row.value(1)).value_or(Money());
    const QString currency = row.value(2).toString().trimmed();
    p.currency = currency.isEmpty() ? QStringLiteral("TL") : currency;
    p.from = Dialect::dateTimeFromDb(row.value(3)).date();
    p.to = Dialect::dateTimeFromDb(row.value(4)).date();
    out.price = p;
    return out;
}

} // namespace morvian
