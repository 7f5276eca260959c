// Membership contracts and their freezes; the contract window owns them, the
// monthly batches and the door read them.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& contractTables()
{
    static const QList<TableDecl> tables = {
        // Membership contracts.
        {"KRUYEUYELIK",
         {numberedKey("UUYELIKID"), intF("UYEID"), intF("DOUBLE_UYEID"), intF("FATURA_UYEID"),
          intF("REFERANS_UYEID"), intF("UTIPID"), dateF("SOZLESMETARIHI"), textF("SOZLESMENO", 50), dateF("BTARIH"),
          dateF("STARIH"), dateF("FIILI_BTARIH"), floatF("TUTAR"), textF("DOVIZ", 5), floatF("KUR"), floatF("IND"),
          intF("UYEINDID"), intF("TAKSIT"), intF("UYETAKSITID"), intF("ODEME_GUNU"), intF("GIRISSAYISI"),
          smallF("AKTIF", "1"), textF("SATISPERSONEL", 50), textF("ACIKLAMA", 150), textF("GIRISCIKISACK", 100)},
         {{"KRUYEUYELIK_UYEID_IX", {"UYEID"}, false}, {"KRUYEUYELIK_DOUBLE_IX", {"DOUBLE_UYEID"}, false}}},
        // Freezes of a contract, both ends included.
        {"KRUYELIK_DONDURMA",
         {idKey("ID"), intF("UYELIKID"), dateF("BASLAMA"), dateF("BITIS"), dateF("TARIH"), intF("KAYDEDEN")},
         {{"KRUYELIK_DONDURMA_UYELIKID_IX", {"UYELIKID", "BASLAMA"}, false}}},
    };
    return tables;
}

} // namespace morvian::schema
