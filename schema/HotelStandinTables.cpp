// The stand-in of the hotel's front-office and point-of-sale databases,
// which belong to another program: exactly the tables and columns the spa
// reads or writes there, so that a club without the hotel program, a demo
// and the tests reach a hotel the same way as a real one.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& hotelStandinTables()
{
    static const QList<TableDecl> tables = {
        // Stays by room; the cash folio's room has a stay of its own.
        {"CIN", {numberedKey("KNO"), textF("ODANO", 15)}, {{"CIN_ODANO_IX", {"ODANO"}, false}}},
        // DURUM 'I': in house.
        {"RES", {numberedKey("KNO"), textF("DURUM", 1)}, {}},
        // TUR 'A': payment departments, 'B': revenue departments.
        {"DEPART", {textF("KODU", 5), textF("ADI", 50), textF("TUR", 1)}, {{"DEPART_KODU_UX", {"KODU"}, true}}},
        // The hotel's program date.
        {"PTARIH", {dateF("TARIH")}, {}},
        // Folio lines; ADISYON carries the agenda row a line was written for.
        {"FOLYOISL",
         {idKey("COUNTER"), textF("GELIRGRUBU", 15), intF("FOLYONO"), intF("ILKKNO"), textF("DEPT", 15),
          floatF("BORC"), floatF("DOVIZTUTAR"), textF("DOVIZKODU", 5), floatF("INDTUTAR"), textF("IADE", 1),
          dateF("TARIH"), intF("ADISYON"), intF("KISINO"), textF("SAAT", 8), floatF("YIYECEK"), floatF("ICECEK"),
          textF("YETKILI", 15), textF("ENO", 50), textF("NOTE", 50)},
         {{"FOLYOISL_FOLYONO_IX", {"FOLYONO", "ADISYON"}, false}}},
        // The guests of the hotel's reservations; read only by the spa.
        {"QFO4_REZKISI",
         {idKey("REZKISIID"), intF("SIRA"), intF("KNO"), intF("MID"), floatF("KLIMITI"), dateF("KCIN"), dateF("KCO"),
          floatF("BAKIYE"), textF("MKARTNO", 25), textF("DURUM", 1), smallF("KISI"), textF("ODANO", 15),
          textF("KODU", 40), dateF("CITARIHI"), dateF("COUTTARIHI"), smallF("GELDI", "0"), smallF("AYRILDI", "0"),
          textF("ADI", 61), textF("AD", 30), textF("SOYAD", 30), textF("GRUP", 15), textF("VNO", 50),
          textF("UYRUK", 15), textF("CINSIYETI", 5)},
         {{"QFO4_REZKISI_ODANO_IX", {"ODANO"}, false}}},
        // The point of sale's stock list.
        {"STOK",
         {numberedKey("STOKID"), textF("GRUP", 10), textF("KODU", 30), textF("ADI", 100), textF("TURU", 10)},
         {}},
        // Point-of-sale bills and their lines.
        {"ADISYON",
         {numberedKey("FISCOUNTER"), textF("DEPKODU", 15), textF("MASANO", 50), dateF("TARIH"), dateF("ASAATI"),
          dateF("KSAATI"), textF("GARSONKODU", 15), textF("YETKILIKODU", 15), textF("TUR", 10),
          textF("MUSTERIADI", 200), floatF("MKNO"), textF("MODANO", 15), textF("MODAADI", 255)},
         {}},
        {"ADSSATIR",
         {idKey("COUNTER"), intF("FISCOUNTER"), intF("STOKID"), floatF("ADET"), floatF("BIRIMFIYAT"),
          textF("GARSONKODU", 5)},
         {{"ADSSATIR_FISCOUNTER_IX", {"FISCOUNTER"}, false}}},
    };
    static const QList<TableDecl> withCounters = [] {
        QList<TableDecl> all = tables;
        // The bill numbers come from the hotel's own counter table.
        for (const TableDecl& t : stdTables())
            if (t.name == QLatin1String("SAYACLAR"))
                all << t;
        return all;
    }();
    return withCounters;
}

} // namespace morvian::schema
