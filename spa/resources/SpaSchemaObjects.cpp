/*
 * Supplies the views and SQL functions that report designs and the stock balance read.
 * RegisterSpaSchemaObjects only hands over the installers under a name; each one builds its SQL
 * when it is called with a database and passes it to InstallView or InstallFunction together with
 * the shared version. Much of the SQL is derived: the product view from productSelect, the
 * resource views from kResources, the agenda views from the declared columns of AJANDA.
 */
#include "SpaSchemaObjects.h"

#include "SpaProducts.h"
#include "SpaSqliteFunctions.h"
#include "core/Schema.h"
#include "core/SchemaMaintenance.h"
#include "core/SqliteFunctions.h"
#include "core/TMorvianDB.h"
#include "schema/TableDecl.h"

#include <QStringList>

namespace morvian::spa {

namespace {

// One version goes with all the views and functions installed here, so raising it applies to the
// whole set and not to a single object.
const QString kVersion = QStringLiteral("2");

// The rate kind is read at this moment and becomes part of the view's text. A later change of the
// setting reaches productList at once, but the view only when it is installed again.
void installProducts(TMorvianDB& db)
{
    InstallView(kVersion, QStringLiteral("VWHIZMET"),
                QStringLiteral(" ") + productSelect(db, db.dialect().todayExpr(), priceRateKind(db)), db, true);
}

void installStockMovements(TMorvianDB& db)
{
    // Voucher lines signed by their voucher, and one piece out for each
    // sale row of a stock item that is not deleted.
    InstallView(kVersion, QStringLiteral("VW_KRSTOKHAREKET"),
                QStringLiteral(" SELECT -H.ID AS ID, H.STOKID, H.MIKTAR * I.TIP AS MIKTAR, I.TIP, I.TARIH, I.BELGENO, "
                               "I.ACIKLAMA, H.STOKISLID FROM KRSTOKHAREKET H JOIN KRSTOKISLEM I ON I.ID = H.STOKISLID "
                               "UNION ALL SELECT A.ID, A.HIZMETID, -1.0, -1, A.ISLEMTARIH, NULL, 'SATIŞ', NULL "
                               "FROM AJANDA A JOIN KRHIZMET K ON K.HIZMETID = A.HIZMETID "
                               "WHERE K.TIPI = 1 AND COALESCE(A.DURUM, 0) <> 9 "),
                db, true);
}

// Table, key column and name column of one resource kind, as plain ASCII literals that are wrapped
// in QLatin1String where they are used.
struct Named {
    const char* table;
    const char* key;
    const char* name;
};
// The order is fixed by installReportingViews, which reads this array by the same index as its
// lists of closed-period views and tables.
const Named kResources[] = {{"KRMEKAN", "MEKANID", "MEKANADI"},
                            {"KRGOREVLI", "GOREVLIID", "GOREVLIADI"},
                            {"KRHIZMET", "HIZMETID", "HIZMETADI"},
                            {"KRALET", "ALETID", "ALETADI"}};

// Returns a reference in every case: a key not in the array gives the first entry, KRMEKAN. The
// keys passed below all occur in the array.
const Named& resourceBy(const QString& key)
{
    for (const Named& r : kResources)
        if (key == QLatin1String(r.key))
            return r;
    return kResources[0];
}

void installReportingViews(TMorvianDB& db)
{
    // Listed by hand because the names follow no single rule: the view of staff is VWGOREVLIOFF,
    // its table KRGRVLOFF.
    const QStringList offViews = {QStringLiteral("VWMEKANOFF"), QStringLiteral("VWGOREVLIOFF"),
                                  QStringLiteral("VWHIZMETOFF"), QStringLiteral("VWALETOFF")};
    const QStringList offTables = {QStringLiteral("KRMEKANOFF"), QStringLiteral("KRGRVLOFF"),
                                   QStringLiteral("KRHIZMETOFF"), QStringLiteral("KRALETOFF")};
    for (int i = 0; i < 4; ++i) {
        const Named& r = kResources[i];
        // Adds the resource's name and, through its TGUNU, the name of its weekly day off to each
        // closed period. Left joins keep a period whose resource or day is not found.
        InstallView(kVersion, offViews[i],
                    QStringLiteral(" SELECT O.*, R.%1, G.GUN AS TGUN FROM %2 O LEFT JOIN %3 R ON R.%4 = O.%4 "
                                   "LEFT JOIN KRGUN G ON G.GUNID = R.TGUNU ")
                        .arg(QLatin1String(r.name), offTables[i], QLatin1String(r.table), QLatin1String(r.key)),
                    db, true);
    }
    const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("MEKANID"), QStringLiteral("HIZMETID")}, {QStringLiteral("MEKANID"), QStringLiteral("ALETID")},
        {QStringLiteral("MEKANID"), QStringLiteral("GOREVLIID")}, {QStringLiteral("HIZMETID"), QStringLiteral("ALETID")},
        {QStringLiteral("HIZMETID"), QStringLiteral("GOREVLIID")}, {QStringLiteral("ALETID"), QStringLiteral("GOREVLIID")}};
    for (const auto& p : pairs) {
        const Named& a = resourceBy(p.first);
        const Named& b = resourceBy(p.second);
        // Dropping "ID" from both keys gives the table: MEKANID and HIZMETID make KRMEKANHIZMET,
        // and the view below becomes VWMEKANHIZMET. The order of the keys must match that of
        // spa::pairings(), or the name would point to a different table.
        const QString pairTable = QStringLiteral("KR") + p.first.chopped(2) + p.second.chopped(2);
        InstallView(kVersion, QStringLiteral("VW") + pairTable.mid(2),
                    QStringLiteral(" SELECT P.*, A.%1, B.%2 FROM %3 P LEFT JOIN %4 A ON A.%5 = P.%5 "
                                   "LEFT JOIN %6 B ON B.%7 = P.%7 ")
                        .arg(QLatin1String(a.name), QLatin1String(b.name), pairTable, QLatin1String(a.table),
                             QLatin1String(a.key), QLatin1String(b.table), QLatin1String(b.key)),
                    db, true);
    }
}

// Reads the columns from the declared schema, so a column added to AJANDA there enters the agenda
// views without a change here. The result is empty if AJANDA is not declared.
QStringList agendaColumns()
{
    for (const schema::TableDecl& t : schema::agendaTables())
        if (t.name == QLatin1String("AJANDA")) {
            QStringList names;
            for (const schema::FieldDecl& f : t.fields)
                names << f.name;
            return names;
        }
    return {};
}

void installAgendaViews(TMorvianDB& db)
{
    // Every row, and a second copy of a two-therapist row under its
    // second therapist, so that a therapist's report finds both.
    QStringList plain, second;
    // UNION ALL matches columns by position, so both lists are built in one loop and differ only
    // where GOREVLIID2 takes the place of GOREVLIID. A row with therapists 4 and 9 appears once
    // under each, and a sum over the whole view therefore counts it twice.
    for (const QString& c : agendaColumns()) {
        plain << db.dialect().id(c);
        second << (c == QLatin1String("GOREVLIID") ? QStringLiteral("GOREVLIID2 AS GOREVLIID") : db.dialect().id(c));
    }
    const QString both = QStringLiteral(" SELECT %1 FROM AJANDA UNION ALL SELECT %2 FROM AJANDA "
                                        "WHERE GOREVLIID2 IS NOT NULL AND GOREVLIID2 <> 0 ")
                             .arg(plain.join(QStringLiteral(", ")), second.join(QStringLiteral(", ")));
    // The same SELECT is installed under two names, so a change to it affects the readers of both.
    InstallView(kVersion, QStringLiteral("VWAJANDA"), both, db, true);
    InstallView(kVersion, QStringLiteral("QAJANDA"), both, db, true);

    QStringList named;
    // TARIH and INDTUTAR are left out because the view below computes columns of those names,
    // which would otherwise appear twice.
    for (const QString& c : agendaColumns())
        if (c != QLatin1String("TARIH") && c != QLatin1String("INDTUTAR"))
            named << QStringLiteral("A.") + db.dialect().id(c);
    // TARIH is the date part of START, or 1 January 2020 when START is NULL, so that the column is
    // never empty. INDTUTAR is the discount as an amount: DOVIZTUTAR 200 with INDORAN 10 gives 20.
    const Dialect& d = db.dialect();
    InstallView(kVersion, QStringLiteral("VWAJANDA3"),
                QStringLiteral(" SELECT %1, H.HIZMETADI, L.ALETADI, G.GOREVLIADI, M.MEKANADI, GM.GMEKAN, "
                               "COALESCE(%2, %3) AS TARIH, %4 AS SAAT, A.DOVIZTUTAR * A.INDORAN / 100 AS INDTUTAR "
                               "FROM AJANDA A LEFT JOIN KRHIZMET H ON H.HIZMETID = A.HIZMETID "
                               "LEFT JOIN KRALET L ON L.ALETID = A.ALETID "
                               "LEFT JOIN KRGOREVLI G ON G.GOREVLIID = A.GOREVLIID "
                               "LEFT JOIN KRMEKAN M ON M.MEKANID = A.MEKANID "
                               "LEFT JOIN KRGMEKAN GM ON GM.GMEKANID = M.GMEKANID ")
                    .arg(named.join(QStringLiteral(", ")), d.dateOnlyExpr(QStringLiteral("A.START")),
                         d.dateTimeLiteral(QDateTime(QDate(2020, 1, 1), QTime(0, 0))),
                         d.timeOfDayExpr(QStringLiteral("A.START"))),
                db, true);
}

// The names of the active resources paired with a service, for designs.
QString pairedNamesFunction(const char* pairing, const char* table, const char* key, const char* name)
{
    // Answers for one service per call, where productSelect aggregates all of them at once.
    // string_agg over no rows is NULL, hence the COALESCE to an empty text. Without an ORDER BY
    // the names come in no fixed order.
    return QStringLiteral("(P_HIZMETID INTEGER) RETURNS TEXT LANGUAGE sql STABLE AS $$ "
                          "SELECT COALESCE(string_agg(R.%1, ', '), '') FROM %2 P JOIN %3 R ON R.%4 = P.%4 "
                          "WHERE P.HIZMETID = P_HIZMETID AND R.AKTIF = 1 $$")
        .arg(QLatin1String(name), QLatin1String(pairing), QLatin1String(table), QLatin1String(key));
}

void installFunctions(TMorvianDB& db)
{
    const Dialect& d = db.dialect();
    // Only the first character of the delimiter is used: "; " splits at ";" and leaves the blank
    // in the pieces. IMMUTABLE fits because the result depends on the arguments alone.
    InstallFunction(kVersion, QStringLiteral("SPLIT"),
                    QStringLiteral("(P_STRING VARCHAR, P_DELIMITER VARCHAR) RETURNS TABLE(ID INTEGER, ITEMS VARCHAR(100)) "
                                   "LANGUAGE sql IMMUTABLE AS $$ %1 $$")
                        .arg(d.splitRowsSql(QStringLiteral("P_STRING"), QStringLiteral("LEFT(P_DELIMITER, 1)"))),
                    db, true);
    InstallFunction(kVersion, QStringLiteral("FN_HIZMETGOREVLI"),
                    pairedNamesFunction("KRHIZMETGOREVLI", "KRGOREVLI", "GOREVLIID", "GOREVLIADI"), db, true);
    InstallFunction(kVersion, QStringLiteral("FN_HIZMETMEKAN"),
                    pairedNamesFunction("KRMEKANHIZMET", "KRMEKAN", "MEKANID", "MEKANADI"), db, true);
    InstallFunction(kVersion, QStringLiteral("FN_HIZMETALET"),
                    pairedNamesFunction("KRHIZMETALET", "KRALET", "ALETID", "ALETADI"), db, true);
    // Compares the ids as text, so a piece of PAKETICERIK that is not a number matches no item
    // instead of failing in a cast. ORDER BY P.ID keeps the names in the order of the list.
    InstallFunction(kVersion, QStringLiteral("FN_PAKETHIZMET"),
                    QStringLiteral("(P_HIZMETID INTEGER) RETURNS TEXT LANGUAGE sql STABLE AS $$ "
                                   "SELECT COALESCE(string_agg(K.HIZMETADI, ', ' ORDER BY P.ID), '') FROM KRHIZMET H "
                                   "CROSS JOIN LATERAL (%1) P JOIN KRHIZMET K ON CAST(K.HIZMETID AS VARCHAR(20)) = P.ITEMS "
                                   "WHERE H.HIZMETID = P_HIZMETID $$")
                        .arg(d.splitRowsSql(QStringLiteral("REPLACE(H.PAKETICERIK, ' ', '')"), QStringLiteral("','"))),
                    db, true);
}

} // namespace

// Meant to be called once, before the schema is maintained: every call appends the SQLite
// registrar again.
void RegisterSpaSchemaObjects()
{
    sqliteFunctionRegistrars().append(registerSpaSqliteFunctions);
    // A registered name may stand for a group: SPA_FUNCTIONS, SPA_RESOURCE_VIEWS and AJANDA_VIEWS
    // each install several objects, while the other two are named after the one view they install.
    RegisterSchemaObject(QStringLiteral("SPA_FUNCTIONS"), installFunctions);
    RegisterSchemaObject(QStringLiteral("VWHIZMET"), installProducts);
    RegisterSchemaObject(QStringLiteral("VW_KRSTOKHAREKET"), installStockMovements);
    RegisterSchemaObject(QStringLiteral("SPA_RESOURCE_VIEWS"), installReportingViews);
    RegisterSchemaObject(QStringLiteral("AJANDA_VIEWS"), installAgendaViews);
}

} // namespace morvian::spa
