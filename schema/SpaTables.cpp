// TFdmSPATable: the spa and fitness tables of the company database. Each
// table joins the list with the window that owns it; a table another window
// will own later is declared with the columns in use so far, and the columns
// that window adds arrive as missing columns at the next start.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& spaTables()
{
    static const QList<TableDecl> own = {
        // Visits: one row per entry; a member is inside while CIKISSAAT is null.
        {"UYEGELIS",
         {idKey("UYEGELISID"), intF("UYEID"), dateF("TARIH"), dateF("SAAT"), textF("TIP", 10), textF("MESAJ", 200),
          textF("ANAHTARNO", 15), intF("KNO"), intF("MID"), dateF("BASLAMA"), dateF("BITIS"), textF("KARTNO", 50),
          textF("ODANO", 10), textF("ADISOYADI", 150), dateF("CIKISSAAT"), textF("TEL", 50), textF("CEP", 50),
          dateF("DTARIHI"), dateF("EVLILIKT"), textF("VIPSTATU", 50), intF("UYELIKID"), floatF("UYELIKBORCU"),
          floatF("EXTRABORCU"), floatF("TOPLAMBORCU"), intF("UUYELIKID")},
         // The door reads a member's open visits and this month's entries;
         // with CIKISSAAT alone an engine may take the open-visit index
         // (every member's open rows) for the member's few rows.
         {{"UYEGELIS_UYEID_IX", {"UYEID"}, false}, {"UYEGELIS_CIKIS_IX", {"CIKISSAAT"}, false},
          {"UYEGELIS_TARIH_IX", {"TARIH"}, false}, {"UYEGELIS_UYEID_CIKIS_IX", {"UYEID", "CIKISSAAT"}, false},
          {"UYEGELIS_UYEID_TARIH_IX", {"UYEID", "TARIH"}, false}}},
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
        // Week days (0: no day off).
        {"KRGUN", {fieldOf("GUNID", FieldKind::Integer), textF("GUN", 20)}, {{"KRGUN_GUNID_UX", {"GUNID"}, true}}},
    };
    static const QList<TableDecl> tables = own + memberCardTables() + membershipTables() + contractTables();
    return tables;
}

} // namespace morvian::schema
