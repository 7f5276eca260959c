// The member account and the kinds of its rows.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& accountTables()
{
    static const QList<TableDecl> tables = {
        // The member account. ISLEM holds a kind's name from the kinds
        // window (up to 50), so it is as wide as the name. The (UYEID, ISLEM)
        // index serves every balance of one member.
        {"UYEISLEM",
         {idKey("UYEISLEMID"), intF("UYEID"), dateF("TARIH"), textF("EVRAKNO", 15), textF("ACIKLAMA", 100),
          textF("ISLEM", 50), floatF("GELIR"), floatF("TAHSILAT"), floatF("FATURALANAN"), smallF("GERCEK", "0"),
          dateF("TAHSILAT_TARIHI"), smallF("OK", "0"), textF("YETKILI", 15), textF("ISLEMADI", 50),
          intF("ISLEMTIPI"), floatF("BONUS"), floatF("KUR"), smallF("SABITKUR", "0"), smallF("MANUELKUR", "0"),
          textF("DOVIZ", 5), intF("UYELIKID"), textF("FATNO", 20), dateF("YAZDIRMA_TARIHI"),
          textF("FATURA_UNVANI", 150)},
         {{"UYEISLEM_UYEID_IX", {"UYEID", "ISLEM"}, false}, {"UYEISLEM_UYELIKID_IX", {"UYELIKID"}, false}}},
        // Transaction kinds: TIPI is GELIR, TAHSILAT, GIDER or PARA IADE.
        {"ISLEMTIP", {idKey("ID"), textF("ISLEMADI", 50), textF("TIPI", 15), floatF("FIYAT")}, {}},
    };
    return tables;
}

} // namespace morvian::schema
