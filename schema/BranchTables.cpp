// Branches of the company (shared by every module of the suite) with the
// connection strings of their other databases, and the firms they belong to.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& branchTables()
{
    static const QList<TableDecl> tables = {
        {"SUBELER",
         {idKey("SUBEID"), textF("SUBEKODU", 10), textF("SUBEADI", 50), textF("TEL", 20), textF("FAX", 20),
          textF("ADRES1", 100), textF("ADRES2", 100), textF("YETKILI", 50), textF("YAZUNVANI", 150),
          textF("GENELMUDUR", 50), textF("MUHASEBE", 50), textF("SATINALMA", 50), textF("ONBURO", 50),
          textF("COST", 50), textF("PERSONEL", 50), textF("ORTAK", 50), blobF("LOGO"), textF("SIRKETKODU", 50),
          intF("FIRMAID"), dateF("KILITTARIHI"), dateF("SAYIMKILITTARIHI"), textF("IL", 50), textF("ILCE", 50),
          textF("WEB", 200), textF("EMAIL", 200), textF("SUBEVD", 20), textF("SUBEVDNO", 20),
          textF("TSICILNO", 50), textF("MERSISNO", 50), textF("SUBETEL", 20), textF("SUBEFAX", 20),
          textF("SUBEADRES", 250), textF("SUBEPKODU", 10), textF("SUBEIL", 50), textF("SUBEILCE", 50),
          // A password inside a connection string is sealed.
          secretF(textF("HOTELCONNSTR", 500)), secretF(textF("PERSONELCONNSTR", 500)),
          secretF(textF("QRVCONNSTR", 500)), secretF(textF("PRAVINDOCONNSTR", 500)),
          secretF(textF("DTSCONNSTR", 500)), textF("SUBEIPNO", 20), intF("TRANSFERHESAPID"),
          textF("EFATURA_GONETIKET", 250), textF("EFATURA_PKUTUSU", 250), textF("EFATURA_WSDL", 250),
          // The e-invoice passwords are stored sealed, which takes far more
          // than the 50 characters of a plain one.
          textF("EFATURA_KULLANICI", 50), secretF(textF("EFATURA_PAROLA", 200)), textF("EFATURA_PREFIKS", 3),
          textF("EARSIV_WSDL", 250), textF("EARSIV_KULLANICI", 50), secretF(textF("EARSIV_PAROLA", 200)),
          textF("EARSIV_PREFIKS", 3), textF("EARSIV_KASAKODU", 100)},
         // The branch filters and pickers find branches by code.
         {{"SUBELER_SUBEKODU_UX", {"SUBEKODU"}, true}}},
        {"SUBEFIRMALAR", {idKey("ID"), textF("ADI", 100)}, {}},
    };
    return tables;
}

} // namespace morvian::schema
