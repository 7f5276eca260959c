/*
 * Composes the SELECT that prices the active items and runs it for a given day. productSelect only
 * returns text: productList puts a bound day into it and the view the engine's today, so both have
 * the same columns and price rules. The rate kind comes from the settings through priceRateKind.
 * stockBalance stands apart and sums the stock movement view.
 */
#include "SpaProducts.h"

#include "core/Dialect.h"
#include "core/Settings.h"
#include "core/TMorvianDB.h"

namespace morvian::spa {

// "KUR2" gives 2. "KUR7", "KUR" and an empty text all give 3, as a missing or non-numeric
// character converts to 0, which is out of range.
int rateKindOf(const QString& setting)
{
    const int kind = setting.mid(3, 1).toInt();
    return kind >= 1 && kind <= 4 ? kind : 3;
}

int priceRateKind(TMorvianDB& db)
{
    return rateKindOf(ReadConfigStr(db, QStringLiteral("SPA"), QStringLiteral("Dovizli Fiyatta Kur Tipi"),
                                    QStringLiteral("KUR3")));
}

// The names of the active resources of one kind paired with each service,
// aggregated once per pairing table: a list per row and column would read
// the pairing table once per service (several times slower on PostgreSQL).
static QString pairedNames(const Dialect& d, const QString& pairing, const QString& table, const QString& key,
                           const QString& name)
{
    // A service with no active resource gets no row here, which is why productSelect joins this
    // with LEFT JOIN and turns the missing NAMES into an empty text.
    return QStringLiteral("(SELECT P.HIZMETID, %1 AS NAMES FROM %2 P JOIN %3 R ON R.%4 = P.%4 WHERE R.AKTIF = 1 "
                          "GROUP BY P.HIZMETID)")
        .arg(d.stringAgg(QStringLiteral("R.") + name, QStringLiteral("', '")), pairing, table, key);
}

// At an EURO rate of 40 and a USD rate of 32, an item of 100 EURO gets TL_FIYAT 4000, USD_FIYAT
// 125 and EURO_FIYAT 100. A missing rate makes the prices that need it NULL, and NULLIF does the
// same for a zero divisor. A NULL currency is looked up as an empty text. For a package,
// PAKETICERIK "3, 7" loses its blanks, is split at the comma and gives the names of items 3 and 7
// in that order.
QString productSelect(TMorvianDB& db, const QString& dayExpr, int rateKind)
{
    const Dialect& d = db.dialect();
    // Written into the text rather than bound, because a view takes no bound values; being an int
    // it can only add digits.
    const QString kind = QString::number(rateKind);
    // A package's items by its list, only for the packages.
    const QString package =
        QStringLiteral("COALESCE((SELECT %1 FROM (SELECT K.HIZMETADI FROM (%2) P JOIN KRHIZMET K "
                       "ON K.HIZMETID = %3 ORDER BY P.ID) N), '')")
            .arg(d.stringAgg(QStringLiteral("N.HIZMETADI"), QStringLiteral("', '")),
                 d.splitRowsSql(QStringLiteral("REPLACE(H.PAKETICERIK, ' ', '')"), QStringLiteral("','")),
                 d.digitsAsIntegerExpr(QStringLiteral("P.ITEMS")));
    // The day's rates: one per currency in use, and the USD and EURO
    // divisors once.
    return QStringLiteral(
               "SELECT H.HIZMETID, H.HIZMETADI, H.ASAAT, H.KSAAT, H.TGUNU, H.FIYAT, H.SURE, H.AKTIF, H.HGRUBU, H.DOVIZ, "
               "H.MALIYET, H.PRIMORAN, H.GGKODU, H.HKODU, H.PRIMMIKTAR, H.FAVORI, H.PAKETMI, H.PAKETICERIK, H.ADET, "
               "H.POSSTOKID, H.GRUPID, H.TIPI, COALESCE(G.NAMES, '') AS HIZMET_ADAMI, "
               "COALESCE(M.NAMES, '') AS HIZMET_MEKANI, COALESCE(L.NAMES, '') AS HIZMET_ALET, "
               "(CASE WHEN H.PAKETMI = 1 THEN %4 ELSE '' END) AS PAKET_HIZMET, H.FIYAT * R.KUR AS TL_FIYAT, "
               "(H.FIYAT * R.KUR / NULLIF(U.KUR, 0)) AS USD_FIYAT, (H.FIYAT * R.KUR / NULLIF(E.KUR, 0)) AS EURO_FIYAT "
               "FROM KRHIZMET H LEFT JOIN %1 G ON G.HIZMETID = H.HIZMETID LEFT JOIN %2 M ON M.HIZMETID = H.HIZMETID "
               "LEFT JOIN %3 L ON L.HIZMETID = H.HIZMETID "
               "LEFT JOIN (SELECT C.DOVIZ, FNGET_KUR(%5, C.DOVIZ, %6) AS KUR FROM (SELECT DISTINCT COALESCE(DOVIZ, '') "
               "AS DOVIZ FROM KRHIZMET) C) R ON R.DOVIZ = COALESCE(H.DOVIZ, '') "
               "CROSS JOIN (SELECT FNGET_KUR(%5, 'USD', %6) AS KUR) U CROSS JOIN (SELECT FNGET_KUR(%5, 'EURO', %6) AS KUR) E "
               "WHERE H.AKTIF = 1")
        .arg(pairedNames(d, QStringLiteral("KRHIZMETGOREVLI"), QStringLiteral("KRGOREVLI"), QStringLiteral("GOREVLIID"),
                         QStringLiteral("GOREVLIADI")),
             pairedNames(d, QStringLiteral("KRMEKANHIZMET"), QStringLiteral("KRMEKAN"), QStringLiteral("MEKANID"),
                         QStringLiteral("MEKANADI")),
             pairedNames(d, QStringLiteral("KRHIZMETALET"), QStringLiteral("KRALET"), QStringLiteral("ALETID"),
                         QStringLiteral("ALETADI")),
             package, dayExpr, kind);
}

SqlResult productList(TMorvianDB& db, const QDate& day)
{
    const QString dayExpr = db.dialect().dateParam();
    // One day is bound for every "?" counted in the finished text, since dayExpr stands there
    // three times. The text may therefore hold no other "?", not even inside a literal.
    const QString sql =
        productSelect(db, dayExpr, priceRateKind(db)) + QStringLiteral(" ORDER BY H.HGRUBU, H.HIZMETADI");
    // The day stands in each price column.
    return db.exec(sql, QVariantList(sql.count(QLatin1Char('?')), Dialect::toDb(day)));
}

// An item without movements gives 0 through the COALESCE; a result that cannot be read as an
// amount gives a default Money, with no error passed on.
Money stockBalance(TMorvianDB& db, int stockId)
{
    const SqlResult r =
        db.exec(QStringLiteral("SELECT COALESCE(SUM(MIKTAR), 0) FROM VW_KRSTOKHAREKET WHERE STOKID = ?"), {stockId});
    return Money::fromVariant(r.first()).value_or(Money());
}

} // namespace morvian::spa
