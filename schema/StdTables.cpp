// TFDMSTDTABLO: the suite's standard tables of the company database, the
// ones the core itself reads and writes. Indexes sit on the columns that
// windows and routines look rows up by.
#include "TableDecl.h"

namespace morvian::schema {

const QList<TableDecl>& stdTables()
{
    static const QList<TableDecl> tables = {
        // CONFIG comes first: the once-only flags of every later step live in it.
        {"CONFIG",
         {idKey("CONFIGID"), textF("PROGNAME", 50), textF("SECTIONSTR", 200), textF("KEYNAME", 200),
          textF("VALUESTR", 200), smallF("TYPES"), textF("ALTERNATIVES", 255)},
         {{"CONFIG_KEY_UX", {"PROGNAME", "SECTIONSTR", "KEYNAME"}, true}}},
        // The counter routine relies on the unique name (ON CONFLICT (TABLENAME)).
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
         {{"TDMENU_USTMENU_IX", {"USTMENU"}, false}}},
        {"TDCONNSTR",
         {idKey("TDCONNSTRID"), textF("DEFAULTSTR", 250), secretF(textF("CONNSTR", 250)), textF("ADI", 50),
          textF("DBNAME", 50)},
         {}},
        // Currencies and their daily rates.
        {"DOVIZ", {textF("KODU", 5), textF("ADI", 25), textF("TCMBKODU", 5)}, {{"DOVIZ_KODU_UX", {"KODU"}, true}}},
        {"DOVIZISL",
         {idKey("ID"), dateF("TARIH"), textF("KODU", 5), floatF("KUR1"), floatF("KUR2"), floatF("KUR3"),
          floatF("KUR4"), floatF("MBDOVSATIS"), floatF("MBEFALIS"), floatF("MBEFSATIS")},
         // The rate lookups read the latest row of a currency on or before a
         // day, the last entered first when a day has two: one backward walk.
         {{"DOVIZISL_KODU_TARIH_ID_IX", {"KODU", "TARIH", "ID"}, false}, {"DOVIZISL_TARIH_IX", {"TARIH"}, false}}},
        // One design row per list window, keyed by the window's name.
        {"FORMLAR",
         {idKey("FORMID"), notNullF(textF("FORMADI", 50)), textF("CAPTION", 100), intF("TASARIMAKTIF"),
          smallF("WSTATE"), intF("WIDTH"), intF("HEIGHT"), intF("MAXKAYIT"), textF("LBASLIK", 100),
          textF("KBASLIK", 100), textF("DBASLIK", 100), smallF("LGIRIS"), smallF("DGIRIS"),
          textF("TARIHALANI", 15), intF("TARIHARALIGI"), textF("TABALAN", 15), intF("TABGENISLIK"),
          textF("TABSQL", 250), textF("TABS", 150), textF("ETABLENAME", 50), textF("EFILTER", 150),
          textF("ECOLUMNS", 100), textF("EORDER", 15), textF("ZORUNLUALAN", 100), textF("ETIKETLER", 250),
          intF("KAYITSAYFASIAKTIF"), textF("DETAYTABLO", 30), textF("DETAYKEY", 30), textF("MASTERKEY", 30)},
         {{"FORMLAR_FORMADI_UX", {"FORMADI"}, true}}},
        // User field designs of a window.
        {"FORMDETAY",
         {idKey("FORMDETAYID"), textF("FORMADI", 50), textF("ALANADI", 50), textF("ETIKET", 100),
          intF("SIRA"), smallF("GORUNUR")},
         {{"FORMDETAY_FORMADI_IX", {"FORMADI"}, false}}},
        // Month ends from 30 November 1999 to 30 November 2100; filled once.
        {"UYE_AYSONU", {idKey("ID"), dateF("AYSONU")}, {{"UYE_AYSONU_UX", {"AYSONU"}, true}}},
        // The numbered upgrade steps the database has had, one row each.
        {"SCHEMA_VERSION",
         {notNullF(intF("VERSION")), textF("DESCRIPTION", 200), dateF("APPLIED")},
         {{"SCHEMA_VERSION_UX", {"VERSION"}, true}}},
    };
    // Users, groups, rights and the program date; branches.
    static const QList<TableDecl> all = tables + userTables() + branchTables();
    return all;
}

} // namespace morvian::schema
