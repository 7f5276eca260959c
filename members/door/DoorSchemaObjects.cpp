#include "DoorSchemaObjects.h"

#include "core/ListTotals.h"
#include "core/Schema.h"
#include "core/SchemaMaintenance.h"
#include "core/TMorvianDB.h"

namespace morvian {

namespace {

// The calendar day of a date-time column, so that account rows stamped
// with a time still meet the visit's day.
QString dayOf(TMorvianDB& db, const QString& column)
{
    return db.engine() == Engine::Postgres ? QStringLiteral("CAST(%1 AS DATE)").arg(column)
                                           : QStringLiteral("date(%1)").arg(column);
}

// The day's sales and payments of the visit's member, summed exactly as the
// member's balance is (whole ten-thousandths): sales outside the membership,
// and the money taken that day, which a claim not realised yet is not.
void installVisitReportView(TMorvianDB& db)
{
    const QString sameDay = dayOf(db, QStringLiteral("I.TARIH")) + QStringLiteral(" = ") + dayOf(db, QStringLiteral("G.TARIH"));
    const QString daySum = QStringLiteral("COALESCE((SELECT SUM(%1) FROM UYEISLEM I WHERE I.UYEID = G.UYEID AND %2 AND %3), 0) "
                                          "/ 10000.0");
    const QString sales = daySum.arg(AmountUnitsSql(QStringLiteral("I.GELIR")), QStringLiteral("I.ISLEMTIPI = 0"), sameDay);
    const QString paid = daySum.arg(AmountUnitsSql(QStringLiteral("I.TAHSILAT")),
                                    QStringLiteral("NOT (COALESCE(I.ISLEM, '') = 'Ödeme' AND COALESCE(I.GERCEK, 0) = 0)"),
                                    sameDay);
    InstallView(QStringLiteral("2"), QStringLiteral("VW_KRUYEGIRISCIKIS"),
                QStringLiteral(" SELECT G.TARIH, COALESCE(K.ADI, '') || ' ' || COALESCE(K.SOYADI, '') AS ADISOYADI, "
                               "T.UYELIKTIPI, G.SAAT, G.CIKISSAAT, G.UYEID, %1 AS SATIS, %2 AS TAHSILAT "
                               "FROM UYEGELIS G LEFT JOIN UYEKART K ON K.UYEID = G.UYEID "
                               "LEFT JOIN KRUYEUYELIK C ON C.UUYELIKID = G.UUYELIKID "
                               "LEFT JOIN UYELIKTIP T ON T.UTIPID = C.UTIPID "
                               "ORDER BY G.TARIH, ADISOYADI, G.UYEID ")
                    .arg(sales, paid),
                db, true);
}

// The door finds a member's contracts as main or as second member. Most
// contracts have no second member, and SQLite's statistics count those
// nulls as one value held by every row: with them the planner reads the
// whole table for a second-member look-up. An index of the contracts that
// have one keeps honest statistics (both engines know partial indexes).
void installSecondMemberIndex(TMorvianDB& db)
{
    RunOnce(QStringLiteral("1"), QStringLiteral("KRUYEUYELIK_DOUBLE_NN_IX"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS KRUYEUYELIK_DOUBLE_NN_IX ON KRUYEUYELIK (DOUBLE_UYEID) "
                           "WHERE DOUBLE_UYEID IS NOT NULL"),
            db);
}

} // namespace

void RegisterDoorSchemaObjects()
{
    RegisterSchemaObject(QStringLiteral("KRUYEUYELIK_DOUBLE_NN_IX"), installSecondMemberIndex);
    RegisterSchemaObject(QStringLiteral("VW_KRUYEGIRISCIKIS"), installVisitReportView);
}

} // namespace morvian
