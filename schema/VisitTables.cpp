// The visits of the door: who came in when, and whether they left.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& visitTables()
{
    static const QList<TableDecl> tables = {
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
    };
    return tables;
}

} // namespace morvian::schema
