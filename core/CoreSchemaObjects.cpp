// The database objects of the core. Their SQLite counterparts of the
// functions are registered on every connection (SqliteFunctions.cpp).
//
// Each installer names the version of its object; a database whose flag
// names an older one gets the object again. Every step carries its note
// ("2 → 3: ..."); versions without one are those the earlier program
// installed.
#include "SchemaMaintenance.h"

namespace morvian {

namespace {

void installReadExeIni(TMorvianDB& c)
{
    // FN_READEXEINI(program, section, key): the first CONFIG value, a null
    // value as empty text, null when there is no row; never inserts.
    // 1 → 2: dropped before it is made again, so that one of another
    // signature left by the earlier program goes.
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
    //
    // SQL texts call it once per row, so the local currency is read once per
    // statement (kept in two transaction-local settings keyed by the
    // statement's start) and each rate number has its own fixed lookup that
    // walks the DOVIZISL(KODU, TARIH) index backwards.
    // 2 → 3: PL/pgSQL with the local currency read once per statement and one
    // look-up per rate number, instead of one SQL expression for every row.
    InstallFunction(
        QStringLiteral("3"), QStringLiteral("FNGET_KUR"),
        QStringLiteral(
            "(P_TARIH TIMESTAMP, P_DOVIZ VARCHAR, P_KURNO INTEGER) RETURNS NUMERIC LANGUAGE plpgsql STABLE AS $$\n"
            "DECLARE V_LOCAL VARCHAR; V_RATE DOUBLE PRECISION; V_AT TEXT := statement_timestamp()::text;\n"
            "BEGIN\n"
            "  IF P_DOVIZ IS NULL OR LTRIM(P_DOVIZ) = '' THEN RETURN 1; END IF;\n"
            "  IF current_setting('morvian.fnget_kur_at', true) IS DISTINCT FROM V_AT THEN\n"
            "    SELECT NULLIF(VALUESTR, '') INTO V_LOCAL FROM CONFIG WHERE SECTIONSTR = 'SPA' "
            "AND KEYNAME = 'Yerel Para Birimi' ORDER BY CONFIGID LIMIT 1;\n"
            "    V_LOCAL := COALESCE(V_LOCAL, 'TL');\n"
            "    PERFORM set_config('morvian.fnget_kur_local', V_LOCAL, true), set_config('morvian.fnget_kur_at', V_AT, true);\n"
            "  ELSE\n"
            "    V_LOCAL := current_setting('morvian.fnget_kur_local');\n"
            "  END IF;\n"
            "  IF P_DOVIZ = V_LOCAL THEN RETURN 1; END IF;\n"
            "  IF P_KURNO = 1 THEN SELECT KUR1 INTO V_RATE FROM DOVIZISL WHERE KODU = P_DOVIZ AND TARIH <= P_TARIH "
            "ORDER BY TARIH DESC, ID DESC LIMIT 1;\n"
            "  ELSIF P_KURNO = 2 THEN SELECT KUR2 INTO V_RATE FROM DOVIZISL WHERE KODU = P_DOVIZ AND TARIH <= P_TARIH "
            "ORDER BY TARIH DESC, ID DESC LIMIT 1;\n"
            "  ELSIF P_KURNO = 3 THEN SELECT KUR3 INTO V_RATE FROM DOVIZISL WHERE KODU = P_DOVIZ AND TARIH <= P_TARIH "
            "ORDER BY TARIH DESC, ID DESC LIMIT 1;\n"
            "  ELSIF P_KURNO = 4 THEN SELECT KUR4 INTO V_RATE FROM DOVIZISL WHERE KODU = P_DOVIZ AND TARIH <= P_TARIH "
            "ORDER BY TARIH DESC, ID DESC LIMIT 1;\n"
            "  END IF;\n"
            "  RETURN CAST(V_RATE AS NUMERIC(18,4));\n"
            "END $$"),
        c, true);
}

// 3: the earlier program's version, with the reserved words quoted.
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
    // and its flag stays due. 9: the earlier program's version.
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
