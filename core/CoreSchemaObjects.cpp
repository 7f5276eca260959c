// The database objects of the core. Their SQLite counterparts of the
// functions are registered on every connection (SqliteFunctions.cpp).
#include "SchemaMaintenance.h"

namespace morvian {

namespace {

void installReadExeIni(TMorvianDB& c)
{
    // FN_READEXEINI(program, section, key): the first CONFIG value, a null
    // value as empty text, null when there is no row; never inserts.
    InstallFunction(QStringLiteral("2"), QStringLiteral("FN_READEXEINI"),
                    QStringLiteral("(P_PROGNAME VARCHAR, P_SECTIONSTR VARCHAR, P_KEYNAME VARCHAR) RETURNS VARCHAR "
                                   "LANGUAGE sql STABLE AS $$ SELECT COALESCE(VALUESTR, '') FROM CONFIG "
                                   "WHERE PROGNAME = P_PROGNAME AND SECTIONSTR = P_SECTIONSTR AND KEYNAME = P_KEYNAME "
                                   "ORDER BY CONFIGID LIMIT 1 $$"),
                    c, true);
}

void installRateLookup(TMorvianDB& c)
{
    // FNGET_KUR(day, currency, rate number 1..4): 1 for the local currency
    // ("SPA"/"Yerel Para Birimi" of any program, 'TL' by default) and for an
    // empty one; else that rate of the currency's latest DOVIZISL row on or
    // before the day; null when there is none.
    InstallFunction(
        QStringLiteral("2"), QStringLiteral("FNGET_KUR"),
        QStringLiteral(
            "(P_TARIH TIMESTAMP, P_DOVIZ VARCHAR, P_KURNO INTEGER) RETURNS NUMERIC "
            "LANGUAGE sql STABLE AS $$ SELECT CAST(CASE "
            "WHEN P_DOVIZ IS NULL OR P_DOVIZ = '' OR P_DOVIZ = COALESCE((SELECT NULLIF(VALUESTR, '') FROM CONFIG "
            "WHERE SECTIONSTR = 'SPA' AND KEYNAME = 'Yerel Para Birimi' ORDER BY CONFIGID LIMIT 1), 'TL') THEN 1 "
            "ELSE (SELECT CASE P_KURNO WHEN 1 THEN KUR1 WHEN 2 THEN KUR2 WHEN 3 THEN KUR3 WHEN 4 THEN KUR4 END "
            "FROM DOVIZISL WHERE KODU = P_DOVIZ AND TARIH <= P_TARIH ORDER BY TARIH DESC, ID DESC LIMIT 1) "
            "END AS NUMERIC(18,4)) $$"),
        c, true);
}

void installLogList(TMorvianDB& c)
{
    const Dialect& d = c.dialect();
    InstallView(QStringLiteral("3"), QStringLiteral("LOGLISTESI"),
                QStringLiteral(" SELECT LOGID,TARIH,SAAT,%1 AS KULLANICI,ISLEM,%2 AS TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK "
                               "FROM LOG ")
                    .arg(d.id(QStringLiteral("USER")), d.id(QStringLiteral("TABLE"))),
                c);
}

void installMemberNames(TMorvianDB& c)
{
    // The member cards come with their own window; until then the view waits
    // and its flag stays due.
    if (!ObjectDue(c, QStringLiteral("QUYEADSOYAD"), QStringLiteral("9")) || !c.tableExists(QStringLiteral("UYEKART")))
        return;
    InstallView(QStringLiteral("9"), QStringLiteral("QUYEADSOYAD"),
                QStringLiteral(" SELECT UYEID, ADI, SOYADI, TEL, COALESCE(ADI, '') || ' ' || COALESCE(SOYADI, '') || ' (' "
                               "|| COALESCE(TCKIMLIKNO, CAST(UYEID AS VARCHAR(11))) || ')' AS UYEADSOYAD "
                               "FROM UYEKART ORDER BY ADI, SOYADI "),
                c);
}

void widenLogUser(TMorvianDB& c)
{
    // The user column of the audit log holds user and workstation names.
    schema::TableDecl log{QStringLiteral("LOG"), {schema::textF(QStringLiteral("USER"), 50)}, {}};
    WidenShortColumns(log, c);
}

} // namespace

QList<SchemaObject> CoreSchemaObjects()
{
    return {
        {QStringLiteral("FN_READEXEINI"), installReadExeIni},
        {QStringLiteral("FNGET_KUR"), installRateLookup},
        {QStringLiteral("SPREADID"),
         [](TMorvianDB& c) { InstallProcedure(QStringLiteral("1"), QStringLiteral("SPREADID"), c); }},
        {QStringLiteral("SP_SAYAC_BUL"),
         [](TMorvianDB& c) { InstallProcedure(QStringLiteral("1"), QStringLiteral("SP_SAYAC_BUL"), c); }},
        {QStringLiteral("LOGLISTESI"), installLogList},
        {QStringLiteral("QUYEADSOYAD"), installMemberNames},
        {QStringLiteral("UYEISLEM.FATURALANAN"),
         [](TMorvianDB& c) {
             AddColumnIfMissing(QStringLiteral("UYEISLEM"), schema::floatF(QStringLiteral("FATURALANAN")), c);
         }},
        {QStringLiteral("log_table_user_lenght"),
         [](TMorvianDB& c) { RunOnce(QStringLiteral("1"), QStringLiteral("log_table_user_lenght"), widenLogUser, c); }},
    };
}

} // namespace morvian
