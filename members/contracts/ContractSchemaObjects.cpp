/*
 * Composes the SQL of three contract views for the connected engine and passes each to
 * InstallView. The views share endOf for a contract's last day and contracts::todayExpr for the
 * current date, so a contract ends on the same day in each of them. RegisterContractSchemaObjects
 * ties these installers, and the freeze trigger's, to the names of their objects. An installer
 * receives its connection as a parameter, so the engine is settled when it is called and not at
 * registration.
 */
#include "ContractSchemaObjects.h"

#include "ContractFreezes.h"
#include "ContractSql.h"
#include "core/SchemaMaintenance.h"

namespace morvian {

namespace {

// A contract runs through its last day: its actual end (or the planned one)
// is today or later.
QString endOf(const QString& c) { return QStringLiteral("COALESCE(%1.FIILI_BTARIH, %1.STARIH)").arg(c); }

void installMemberContractView(TMorvianDB& db)
{
    // Per card: the running active contract, as main or second member, that
    // ends first; nulls when there is none.
    const QString today = contracts::todayExpr(db);
    // The inner query yields a single key, so the join cannot multiply a card's row. Of two
    // contracts ending on 10 May and 30 June the May one is taken, and on equal ends the lower
    // UUYELIKID. endOf is called once per alias, K outside and C inside; mixing them up would
    // compare the wrong row.
    InstallView(QStringLiteral("1"), QStringLiteral("VWUYEUYELIK"),
                QStringLiteral(" SELECT U.UYEID, K.UUYELIKID, K.BTARIH AS UYEBASLAMA, %1 AS UYEBITIS FROM UYEKART U "
                               "LEFT JOIN KRUYEUYELIK K ON K.UUYELIKID = (SELECT C.UUYELIKID FROM KRUYEUYELIK C "
                               "WHERE (C.UYEID = U.UYEID OR C.DOUBLE_UYEID = U.UYEID) AND C.AKTIF = 1 AND %2 >= %3 "
                               "ORDER BY %2, C.UUYELIKID LIMIT 1) ")
                    .arg(endOf(QStringLiteral("K")), endOf(QStringLiteral("C")), today),
                db, true);
}

void installActiveView(TMorvianDB& db)
{
    const QString today = contracts::todayExpr(db);
    // One text serves both halves of the union: %1 is the member column, filled once with UYEID
    // and once with DOUBLE_UYEID. A contract with two members thus gives two rows, and the null
    // test drops the half that has no member. The markers must be filled in one arg call, because
    // %1 and %3 each occur more than once.
    const QString part = QStringLiteral("SELECT K.UTIPID, K.%1 AS UYEID, T.UYELIKTIPI, K.BTARIH AS BASLAMA, %2 AS BITIS "
                                        "FROM KRUYEUYELIK K LEFT JOIN UYELIKTIP T ON T.UTIPID = K.UTIPID "
                                        "WHERE K.AKTIF = 1 AND K.BTARIH <= %3 AND %2 >= %3 AND K.%1 IS NOT NULL");
    const QString end = endOf(QStringLiteral("K"));
    InstallView(QStringLiteral("1"), QStringLiteral("VW_AKTIFUYELIK"),
                QStringLiteral(" SELECT * FROM (%1 UNION ALL %2) A ORDER BY BASLAMA ")
                    .arg(part.arg(QStringLiteral("UYEID"), end, today), part.arg(QStringLiteral("DOUBLE_UYEID"), end, today)),
                db, true);
}

QString ageExpr(TMorvianDB& db, const QString& born)
{
    if (contracts::onPostgres(db))
        return QStringLiteral("CAST(EXTRACT(YEAR FROM age(CURRENT_DATE, CAST(%1 AS DATE))) AS INTEGER)").arg(born);
    // The year difference is lowered by one while this year's birthday is still ahead, as SQLite's
    // comparison yields 1 or 0. Born 2000-09-15 and read on 2024-03-10: 24 - 1 = 23. The %Y and
    // %m-%d formats survive arg, which replaces only a percent sign followed by a digit.
    return QStringLiteral("(CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) - CAST(strftime('%Y', %1) AS INTEGER) "
                          "- (strftime('%m-%d', 'now', 'localtime') < strftime('%m-%d', %1)))")
        .arg(born);
}

void installStatisticsView(TMorvianDB& db)
{
    // One row per contract running today (a day type: every one not yet
    // ended), counted once, or twice with a second member.
    const QString today = contracts::todayExpr(db);
    const QString end = endOf(QStringLiteral("K"));
    const QString count = QStringLiteral("(CASE WHEN K.DOUBLE_UYEID IS NULL OR K.DOUBLE_UYEID = 0 THEN 1 ELSE 2 END)");
    const QString age = ageExpr(db, QStringLiteral("U.DTARIHI"));
    // The age is the main member's, and the whole contract goes into that age group: a main member
    // of 17 with a second member gives GENC_SAYI 2 and YETISKIN_SAYI 0. An unknown age makes the
    // comparison null, so the contract falls to the ELSE branch and counts as adult.
    InstallView(
        QStringLiteral("1"), QStringLiteral("VW_SPA_UYE_ISTATISTIK"),
        QStringLiteral(
            " SELECT T.UTIPID, T.UYELIKTIPI, K.UUYELIKID, %1 AS SAYI, "
            "(CASE WHEN %1 = 2 THEN 1 ELSE 0 END) AS DUBLE_SAYI, (CASE WHEN %1 = 1 THEN 1 ELSE 0 END) AS TEKIL_SAYI, "
            "T.SURESI, (CASE WHEN T.SURETURU = 1 THEN 'Günlük' ELSE 'Aylık' END) AS SURETURU, %2 AS YAS, "
            "U.CINSIYETI, U.UYRUKKODU, U.DYERI, "
            "(CASE WHEN %2 < 18 THEN %1 ELSE 0 END) AS GENC_SAYI, "
            "(CASE WHEN %2 < 18 THEN 0 ELSE %1 END) AS YETISKIN_SAYI "
            "FROM KRUYEUYELIK K JOIN UYELIKTIP T ON T.UTIPID = K.UTIPID LEFT JOIN UYEKART U ON U.UYEID = K.UYEID "
            "WHERE T.UTIPID > 0 AND K.AKTIF = 1 AND %3 >= %4 AND (T.SURETURU = 1 OR K.BTARIH <= %4) ")
            .arg(count, age, end, today),
        db, true);
}

} // namespace

void RegisterContractSchemaObjects()
{
    RegisterSchemaObject(QStringLiteral("TR_KRUYELIK_DONDURMA_INS_UPD"), InstallFreezeTrigger);
    RegisterSchemaObject(QStringLiteral("VWUYEUYELIK"), installMemberContractView);
    RegisterSchemaObject(QStringLiteral("VW_AKTIFUYELIK"), installActiveView);
    RegisterSchemaObject(QStringLiteral("VW_SPA_UYE_ISTATISTIK"), installStatisticsView);
}

} // namespace morvian
