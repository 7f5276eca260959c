// Tables of the company database that the core itself reads and writes.
#include "TableDecl.h"

namespace morvian::schema {

// Declares two fixed sets of tables as data and looks a declaration up by name. Each list is a
// function-local static, built on the first call and handed out by const reference, so later calls
// get the same object and nothing is rebuilt. A caller passes one of these lists, or another of
// the same type, to findTable, which returns a pointer into it rather than a copy.
const QList<TableDecl>& coreTables()
{
    // Each entry gives the table name, its fields in order, then its indexes; empty last braces
    // declare no index. The flag closing an index makes it unique: CONFIG may repeat a KEYNAME
    // under another SECTIONSTR, but not the same three values together.
    static const QList<TableDecl> tables = {
        {"CONFIG",
         {idKey("CONFIGID"), textF("PROGNAME", 50), textF("SECTIONSTR", 200), textF("KEYNAME", 200),
          textF("VALUESTR", 200), smallF("TYPES"), textF("ALTERNATIVES", 255)},
         {{"CONFIG_KEY_UX", {"PROGNAME", "SECTIONSTR", "KEYNAME"}, true}}},
        {"SAYACLAR",
         {idKey("SAYACID"), notNullF(textF("TABLENAME", 50)), intF("SIRANO")},
         {{"SAYACLAR_NAME_UX", {"TABLENAME"}, true}}},
        {"LOG",
         {idKey("LOGID"), dateF("TARIH"), textF("SAAT", 11), textF("USER", 50), textF("ISLEM", 50),
          textF("TABLE", 50), memoF("ICERIK1"), textF("KAYITNO", 25), textF("DEGISIKLIK", 100)},
         {{"LOG_TARIH_IX", {"TARIH"}, false}, {"LOG_TABLE_IX", {"TABLE", "KAYITNO"}, false}}},
        {"ERISIM",
         {idKey("ERISIMID"), intF("USERID"), intF("SUBEID"), dateF("TARIH"), dateF("SAAT"), textF("STATU", 1)},
         {{"ERISIM_USER_IX", {"USERID"}, false}}},
        {"OTEL", {idKey("OTELID"), textF("KODU", 10), textF("ADI", 100)}, {}},
        {"TDMENU",
         {idKey("MENUID"), textF("FORMADI", 50), textF("CAPTION", 200), intF("USTMENU"), textF("TUR", 15),
          textF("KOMUT", 200)},
         {}},
        {"TDCONNSTR",
         {idKey("TDCONNSTRID"), textF("DEFAULTSTR", 250), secretF(textF("CONNSTR", 250)), textF("ADI", 50),
          textF("DBNAME", 50)},
         {}},
        {"DOVIZ", {textF("KODU", 5), textF("ADI", 25), textF("TCMBKODU", 5)}, {{"DOVIZ_KODU_UX", {"KODU"}, true}}},
    };
    return tables;
}

const QList<TableDecl>& setupTables()
{
    // UUID is unique in TRANSACTION_LOG but only indexed in TRANSACTION_SQLS, so one logged
    // transaction can have many statement rows.
    static const QList<TableDecl> tables = {
        {"LANGCODE", {textF("LANGCODE", 3), textF("LANGNAME", 50)}, {{"LANGCODE_UX", {"LANGCODE"}, true}}},
        {"LANGDICT",
         {idKey("ID"), textF("APPNAME", 50), smallF("TYPE"), textF("TR", 300), textF("EN", 500), textF("DE", 500),
          textF("NL", 500), textF("FR", 500), textF("RU", 500), textF("IT", 500), textF("AR", 500),
          textF("TH", 500), textF("NOTE", 50)},
         {{"LANGDICT_IDX", {"APPNAME", "TYPE", "TR"}, true}}},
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
    };
    return tables;
}

// The result points into the given list, which must outlive it and stay unchanged meanwhile; a
// temporary list would leave it dangling.
const TableDecl* findTable(const QList<TableDecl>& tables, const QString& name)
{
    // Whole names are compared without regard to case, so "config" finds CONFIG but "CONF" does
    // not. With duplicates the earliest entry wins.
    for (const TableDecl& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    // An unknown name or an empty list ends here, so callers must test for null before use.
    return nullptr;
}

} // namespace morvian::schema
