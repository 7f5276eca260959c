// TFDMSETUPTABLO: the tables of the setup database (companies, the
// translation dictionary, constants, the transaction log).
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& setupTables()
{
    static const QList<TableDecl> tables = {
        {"LANGCODE", {textF("LANGCODE", 3), textF("LANGNAME", 50)}, {{"LANGCODE_UX", {"LANGCODE"}, true}}},
        {"LANGDICT",
         {idKey("ID"), textF("APPNAME", 50), smallF("TYPE"), textF("TR", 300), textF("EN", 500), textF("DE", 500),
          textF("NL", 500), textF("FR", 500), textF("RU", 500), textF("IT", 500), textF("AR", 500),
          textF("TH", 500), textF("NOTE", 50)},
         {{"LANGDICT_IDX", {"APPNAME", "TYPE", "TR"}, true}}},
        // What the program's own dictionary file last wrote for each entry,
        // so that a later version tells a club's correction from its own text.
        {"LANGSHIPPED",
         {textF("LANGCODE", 3), smallF("TYPE"), textF("TR", 500), textF("SHIPPED", 500)},
         {{"LANGSHIPPED_UX", {"LANGCODE", "TYPE", "TR"}, true}}},
        {"LANGSENT",
         {idKey("LANGSENTID"), textF("FORMNAME", 50), textF("COMPNAME", 50), textF("LANGSENT", 500)},
         {{"LANGSENT_IX", {"LANGSENT"}, false}}},
        {"LANGSENTD",
         {idKey("LANGSENTDID"), intF("LANGSENTID"), textF("LANGCODE", 3), textF("TRANSLATION", 500),
          smallF("TRANSLATED", "0")},
         {{"LANGSENTD_IX", {"LANGSENTID", "LANGCODE"}, false}}},
        {"OPTIONS",
         {idKey("ID"), textF("NAME", 200), textF("VALUE", 50), textF("SECTION", 200), smallF("ACTIVE", "1"),
          smallF("DELETED", "0"), dateF("CREATED"), dateF("MODIFIED")},
         {{"OPTIONS_SECTION_IX", {"SECTION"}, false}}},
        {"SIRKETLER", {idKey("SIRKETID"), textF("SIRKETADI", 50), secretF(textF("SIRKETCS", 500))}, {}},
        {"TRANSACTION_LOG",
         {guidF("UUID"), textF("PROGRAM", 100), textF("KULLANICI", 50), textF("BILGISAYAR", 100),
          dateF("BASLANGIC"), dateF("BITIS"), textF("SONUC", 20), memoF("SONUC_LOG")},
         {{"TRANSACTION_LOG_UX", {"UUID"}, true}}},
        {"TRANSACTION_SQLS", {idKey("ID"), guidF("UUID"), memoF("SQL")}, {{"TRANSACTION_SQLS_IX", {"UUID"}, false}}},
        // Reports of the suite's ad-hoc report tool and the groups' rights on them.
        {"RT_REPORTS", {idKey("REPORTID"), textF("TITLE", 200), guidF("GUID")}, {}},
        {"RT_USERRIGHTS",
         {idKey("RT_USERRIGHTSID"), textF("USERCODE", 15), smallF("RIGHTS", "0"), intF("REPORTID")},
         {{"RT_USERRIGHTS_REPORT_IX", {"REPORTID", "USERCODE"}, false}}},
    };
    return tables;
}

} // namespace morvian::schema
