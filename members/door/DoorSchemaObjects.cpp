#include "DoorSchemaObjects.h"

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

void installVisitReportView(TMorvianDB& db)
{
    const QString sameDay = dayOf(db, QStringLiteral("I.TARIH")) + QStringLiteral(" = ") + dayOf(db, QStringLiteral("G.TARIH"));
    InstallView(QStringLiteral("1"), QStringLiteral("VW_KRUYEGIRISCIKIS"),
                QStringLiteral(" SELECT G.TARIH, COALESCE(K.ADI, '') || ' ' || COALESCE(K.SOYADI, '') AS ADISOYADI, "
                               "T.UYELIKTIPI, G.SAAT, G.CIKISSAAT, G.UYEID, "
                               "COALESCE((SELECT SUM(I.GELIR) FROM UYEISLEM I WHERE I.UYEID = G.UYEID AND I.ISLEMTIPI = 0 "
                               "AND %1), 0) AS SATIS, "
                               "COALESCE((SELECT SUM(I.TAHSILAT) FROM UYEISLEM I WHERE I.UYEID = G.UYEID AND %1), 0) AS TAHSILAT "
                               "FROM UYEGELIS G LEFT JOIN UYEKART K ON K.UYEID = G.UYEID "
                               "LEFT JOIN KRUYEUYELIK C ON C.UUYELIKID = G.UUYELIKID "
                               "LEFT JOIN UYELIKTIP T ON T.UTIPID = C.UTIPID "
                               "ORDER BY G.TARIH, ADISOYADI, G.UYEID ")
                    .arg(sameDay),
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
