#include "DoorSchemaObjects.h"

#include "core/ListTotals.h"
#include "core/Schema.h"
#include "core/SchemaMaintenance.h"
#include "core/TMorvianDB.h"

namespace morvian {

namespace {

// The day's sales and payments of the visit's member, summed exactly as the
// member's balance is (whole ten-thousandths): sales outside the membership,
// and the money taken that day, which a claim not realised yet is not.
void installVisitReportView(TMorvianDB& db)
{
    // Account rows stamped with a time still meet the visit's day.
    const Dialect& d = db.dialect();
    const QString sameDay =
        d.dateOnlyExpr(QStringLiteral("I.TARIH")) + QStringLiteral(" = ") + d.dateOnlyExpr(QStringLiteral("G.TARIH"));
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

// The contracts' partial index of second members (declared with the
// table), brought to databases made before it.
void installSecondMemberIndex(TMorvianDB& db)
{
    const QString table = QStringLiteral("KRUYEUYELIK");
    const QString name = QStringLiteral("KRUYEUYELIK_DOUBLE_NN_IX");
    QString statement;
    if (const schema::TableDecl* t = schema::findDeclaredTable(table))
        for (const schema::IndexDecl& i : t->indexes)
            if (i.name == name)
                statement = db.dialect().createIndexSql(table, i);
    RunOnce(QStringLiteral("1"), name, statement, db);
}

} // namespace

void RegisterDoorSchemaObjects()
{
    RegisterSchemaObject(QStringLiteral("KRUYEUYELIK_DOUBLE_NN_IX"), installSecondMemberIndex);
    RegisterSchemaObject(QStringLiteral("VW_KRUYEGIRISCIKIS"), installVisitReportView);
}

} // namespace morvian
