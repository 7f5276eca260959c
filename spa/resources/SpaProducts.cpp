#include "SpaProducts.h"

#include "core/Dialect.h"
#include "core/Settings.h"
#include "core/TMorvianDB.h"

namespace morvian::spa {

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

// The names of the active resources of one kind paired with the service.
static QString pairedNames(const Dialect& d, const QString& pairing, const QString& table, const QString& key,
                           const QString& name)
{
    return QStringLiteral("COALESCE((SELECT %1 FROM %2 P JOIN %3 R ON R.%4 = P.%4 WHERE P.HIZMETID = H.HIZMETID "
                          "AND R.AKTIF = 1), '')")
        .arg(d.stringAgg(QStringLiteral("R.") + name, QStringLiteral("', '")), pairing, table, key);
}

QString productSelect(TMorvianDB& db, const QString& dayExpr, int rateKind)
{
    const Dialect& d = db.dialect();
    const QString kind = QString::number(rateKind);
    const QString local = QStringLiteral("(H.FIYAT * FNGET_KUR(%1, H.DOVIZ, %2))").arg(dayExpr, kind);
    const QString package =
        QStringLiteral("COALESCE((SELECT %1 FROM (SELECT K.HIZMETADI FROM (%2) P JOIN KRHIZMET K "
                       "ON CAST(K.HIZMETID AS VARCHAR(20)) = P.ITEMS ORDER BY P.ID) N), '')")
            .arg(d.stringAgg(QStringLiteral("N.HIZMETADI"), QStringLiteral("', '")),
                 d.splitRowsSql(QStringLiteral("REPLACE(H.PAKETICERIK, ' ', '')"), QStringLiteral("','")));
    return QStringLiteral(
               "SELECT H.HIZMETID, H.HIZMETADI, H.ASAAT, H.KSAAT, H.TGUNU, H.FIYAT, H.SURE, H.AKTIF, H.HGRUBU, H.DOVIZ, "
               "H.MALIYET, H.PRIMORAN, H.GGKODU, H.HKODU, H.PRIMMIKTAR, H.FAVORI, H.PAKETMI, H.PAKETICERIK, H.ADET, "
               "H.POSSTOKID, H.GRUPID, H.TIPI, %1 AS HIZMET_ADAMI, %2 AS HIZMET_MEKANI, %3 AS HIZMET_ALET, "
               "(CASE WHEN H.PAKETMI = 1 THEN %4 ELSE '' END) AS PAKET_HIZMET, %5 AS TL_FIYAT, "
               "(%5 / NULLIF(FNGET_KUR(%6, 'USD', %7), 0)) AS USD_FIYAT, "
               "(%5 / NULLIF(FNGET_KUR(%6, 'EURO', %7), 0)) AS EURO_FIYAT "
               "FROM KRHIZMET H WHERE H.AKTIF = 1")
        .arg(pairedNames(d, QStringLiteral("KRHIZMETGOREVLI"), QStringLiteral("KRGOREVLI"), QStringLiteral("GOREVLIID"),
                         QStringLiteral("GOREVLIADI")),
             pairedNames(d, QStringLiteral("KRMEKANHIZMET"), QStringLiteral("KRMEKAN"), QStringLiteral("MEKANID"),
                         QStringLiteral("MEKANADI")),
             pairedNames(d, QStringLiteral("KRHIZMETALET"), QStringLiteral("KRALET"), QStringLiteral("ALETID"),
                         QStringLiteral("ALETADI")),
             package, local, dayExpr, kind);
}

SqlResult productList(TMorvianDB& db, const QDate& day)
{
    const QString dayExpr = db.dialect().dateParam();
    const QString sql =
        productSelect(db, dayExpr, priceRateKind(db)) + QStringLiteral(" ORDER BY H.HGRUBU, H.HIZMETADI");
    // The day stands in each price column.
    return db.exec(sql, QVariantList(sql.count(QLatin1Char('?')), Dialect::toDb(day)));
}

Money stockBalance(TMorvianDB& db, int stockId)
{
    const SqlResult r =
        db.exec(QStringLiteral("SELECT COALESCE(SUM(MIKTAR), 0) FROM VW_KRSTOKHAREKET WHERE STOKID = ?"), {stockId});
    return Money::fromVariant(r.first()).value_or(Money());
}

} // namespace morvian::spa
