// The membership tables: types, their dated prices and entry permissions,
// discount reasons and instalment plans. Part of the spa module; the type
// windows own them.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& membershipTables()
{
    static const QList<TableDecl> tables = {
        // Membership types; row 0 ("SPA") is the type of spa customers
        // without a membership. SURETURU: 30 months, 1 days.
        {"UYELIKTIP",
         {idKey("UTIPID"), textF("UYELIKTIPI", 200), textF("ACIKLAMA", 100), intF("SURESI"),
          defaultF(intF("SURETURU"), "30"), intF("BEDELI"), textF("DOVIZ", 5), intF("GIRISSAYISI"),
          intF("TAKSITSAYISI"), smallF("DOUBLE", "0")},
         {}},
        // Dated prices of a type, both ends of the validity included.
        {"KRUTIP_FIYAT",
         {numberedKey("FIYATID"), intF("UTIPID"), dateF("BASLAMA_TARIHI"), dateF("BITIS_TARIHI"), floatF("TUTAR"),
          textF("DOVIZ", 5)},
         {{"KRUTIP_FIYAT_UTIPID_IX", {"UTIPID", "BASLAMA_TARIHI"}, false}}},
        // Entry permissions of a type from TARIH on: weekdays as "0;2;4"
        // (Monday 0), hours as "HH:MM".
        {"KRUYEGIRIS_IZIN",
         {numberedKey("ID"), dateF("TARIH"), intF("UTIPIID"), textF("GUNLER", 50), textF("BSAAT", 5), textF("SSAAT", 5)},
         {{"KRUYEGIRIS_IZIN_UTIPIID_IX", {"UTIPIID", "TARIH"}, false}}},
        // Discount reasons.
        {"KRUYEINDIRIM", {idKey("ID"), textF("ACIKLAMA", 100), floatF("INDORAN"), intF("YETKISEVIYE")}, {}},
        // Instalment plans.
        {"UYETAKSIT", {numberedKey("TAKSITID"), textF("ACIKLAMA", 50), intF("TAKSITSAYI")}, {}},
    };
    return tables;
}

} // namespace morvian::schema
