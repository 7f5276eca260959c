#include "DoorSchemaObjects.h"

#include "core/Schema.h"
#include "core/SchemaMaintenance.h"
#include "core/TMorvianDB.h"

namespace morvian {

namespace {

void installVisitReportView(TMorvianDB& db)
{
    // Account rows stamped with a time still meet the visit's day.
    const Dialect& d = db.dialect();
    const QString sameDay =
        d.dateOnlyExpr(QStringLiteral("I.TARIH")) + QStringLiteral(" = ") + d.dateOnlyExpr(QStringLiteral("G.TARIH"));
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
