// The agenda: one row per sold item of one member, planned onto a therapist,
// room or piece of equipment once it has a start and a finish; closed-time
// blocks (staff leave, rooms or equipment closed) share the table with
// OPTIONS 2. The log keeps every un-planning and deletion with its reason.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& agendaTables()
{
    static const QList<TableDecl> tables = {
        // DURUM 9 is a deleted row, left out everywhere.
        {"AJANDA",
         {numberedKey("ID"), intF("PARENTID"), defaultF(intF("TYPE"), "0"), dateF("START"), dateF("FINISH"),
          intF("OPTIONS"), textF("CAPTION", 250), intF("RECINDEX"), textF("RECINFO", 255), intF("RESID"),
          intF("REMINDER"), intF("STATE"), intF("LABELCOLOR"), textF("LOCATION", 50), textF("MESSAGE", 255),
          textF("USERCODE", 15), intF("MEKANID"), intF("GOREVLIID"), intF("HIZMETID"), intF("ALETID"),
          intF("GOREVLIID2"), intF("UYEID"), textF("IRTTEL", 30), textF("ADSOYAD", 65), textF("ADSOYAD2", 65),
          textF("ADSOYAD3", 65), textF("ADSOYAD4", 65), floatF("UCRET"), floatF("ODEME"), defaultF(intF("DURUM"), "0"),
          intF("SATANID"), textF("EVRAKNO", 50), intF("KNO"), textF("ODEMES", 30), intF("FOLYOCOUNTER"),
          floatF("PRIM"), textF("FATNO", 50), textF("FATADRES", 200), textF("FATACIKLAMA", 200), intF("ODENMEZ"),
          intF("OPS"), textF("DOVIZKODU", 5), floatF("DOVIZTUTAR"), textF("IPTALACIKLAMA", 50), intF("BONUSID"),
          dateF("ISLEMTARIH"), dateF("ISLEMSAAT"), textF("MKODU", 50), intF("REZID"), intF("MID"), floatF("INDORAN"),
          floatF("INDTUTAR"), dateF("ADSTARIH"), dateF("ADISYONTARIHI"), textF("INDIRIMNOTU", 250), dateF("TARIH"),
          guidF("PAKETGRUP"), intF("PAKETID"), intF("HKIMLIKID"), memoF("RESOURCESID"),
          // Kept for an older agenda layout; not written.
          intF("RECURRENCEINDEX"), dateF("REMINDERDATE"), intF("REMINDERMINUTES"), dateF("ACTUALSTART"),
          dateF("ACTUALFINISH"), textF("SYNCIDFFIELD", 255), intF("RESOURCEID"), memoF("RECUREENCEINFO"),
          intF("ISLEMID"), floatF("TUTAR"), textF("OSEKLI", 10), intF("YERID")},
         // The planner reads a range of starts; a member's items; the stock
         // balance reads the sales of an item; two desks booking one
         // resource re-read its rows of the day.
         {{"AJANDA_START_IX", {"START"}, false},
          {"AJANDA_UYEID_IX", {"UYEID", "ID"}, false},
          {"AJANDA_HIZMETID_IX", {"HIZMETID"}, false},
          {"AJANDA_GOREVLIID_IX", {"GOREVLIID", "START"}, false},
          {"AJANDA_MEKANID_IX", {"MEKANID", "START"}, false},
          {"AJANDA_ALETID_IX", {"ALETID", "START"}, false},
          {"AJANDA_PAKETGRUP_IX", {"PAKETGRUP"}, false}}},
        // TUR 0: a reservation un-planned, 1: a sold item deleted.
        {"AJANDA_LOG",
         {idKey("ID"), intF("AJANDAID"), dateF("TARIHSAAT"), intF("USERID"), textF("NEDEN", 250), intF("TUR")},
         {{"AJANDA_LOG_AJANDAID_IX", {"AJANDAID"}, false}}},
    };
    return tables;
}

} // namespace morvian::schema
