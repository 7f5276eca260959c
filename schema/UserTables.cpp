// Users and groups (one table), their per-window rights, and the program
// date of the hotel modules.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& userTables()
{
    static const QList<TableDecl> tables = {
        {"USER",
         {idKey("USERID"), textF("KODU", 15), textF("ADI", 30), textF("GOREVI", 15), textF("DEPT", 15),
          // Holds an Argon2id hash, hence far wider than the old 15.
          secretF(textF("SIFRESI", 200)), smallF("SIFRESIFRELI", "0"), smallF("SIFREDEGISMELI", "0"),
          smallF("YETKISI", "0"), textF("DIL", 15), textF("GRUBU", 15), textF("SKODU", 10), intF("SUBEID"),
          smallF("YGRUBU", "0"), smallF("ONBURO"), smallF("STOK"), smallF("SANTRAL"), smallF("POS"),
          smallF("MUHASEBE"), smallF("PERSONEL"), smallF("QRV"), smallF("RAPORLAR"), smallF("SATINALMA"),
          smallF("PRAVINDO"), smallF("YETKISIOTEL"), smallF("YETKISIPOS"), smallF("YETKISIQRV"),
          smallF("YETKISIPERSONEL"), smallF("YETKISIPRAVINDO"), intF("DEPOID"), intF("MUHONAY"),
          intF("USERGRUPID"), intF("DEPARTID"), smallF("COKLUCALISMA"), textF("MASRAFMERKEZLERI", 500),
          textF("EMAIL", 50),
          // Menu flags of the accounting program and the hotel program's
          // menu restrictions, kept on the group row for those programs.
          smallF("QRVISLEMLER"), smallF("QRVFATURA"), smallF("QRVDEMIRBAS"), smallF("QRVDEVREMULK"),
          smallF("QRVENTEGRASYON"), smallF("QRVSATISPAZARLAMA"), textF("OTELMENU", 250)},
         {{"USER_KODU_IX", {"KODU"}, false}, {"USER_GRUBU_IX", {"GRUBU"}, false}}},
        {"USERD",
         {idKey("USERDID"), intF("USERID"), textF("FGRUBU", 15), textF("KODU", 15), textF("FORM", 100),
          smallF("LISTE", "0"), smallF("EKLE", "0"), smallF("YENILE", "0"), smallF("SIL", "0"), smallF("SEC", "0"),
          smallF("COGALT", "0"), smallF("YAZDIR", "0"), smallF("RAPOR", "0"), smallF("DETAY", "0")},
         {{"USERD_KODU_FORM_IX", {"KODU", "FORM"}, false}}},
        {"PTARIH", {dateF("TARIH")}, {}},
    };
    return tables;
}

} // namespace morvian::schema
