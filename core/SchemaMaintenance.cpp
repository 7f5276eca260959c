#include "SchemaMaintenance.h"
#include "SqlText.h"
#include "Clock.h"
#include "Counters.h"
#include "KeyIndexes.h"
#include "DataFolder.h"
#include "Messages.h"
#include "Procedures.h"
#include "SchemaMigrations.h"
#include "QueryOps.h"
#include "Secrets.h"
#include "Session.h"
#include "Settings.h"

#include <QFile>
#include <QMap>

namespace morvian {

namespace {

QList<SchemaObject>& objectRegistry()
{
    static QList<SchemaObject> objects = CoreSchemaObjects();
    return objects;
}

// A failure the maintenance reports and then goes on from.
void reportAndGoOn(TMorvianDB& conn, const QString& text)
{
    try {
        ReportError(conn.settingsHome(), text);
    } catch (const AbortFlowException&) {
    }
}

void schemaFailure(TMorvianDB& conn, const QString& text) { ReportSchemaFailure(conn, text); }

// Step 6: computed columns are replaced with their declared expressions.
void replaceComputedColumns(TMorvianDB& conn)
{
    for (const schema::TableDecl& t : schema::spaTables()) {
        bool any = false;
        for (const schema::FieldDecl& f : t.fields)
            any = any || !f.generatedSql.isEmpty();
        if (!any || !conn.tableExists(t.name))
            continue;
        for (const schema::FieldDecl& f : t.fields)
            if (!f.generatedSql.isEmpty())
                ReplaceGeneratedColumn(t.name, f, conn, true);
    }
}

// Step 8: a contract without a payment day pays on the day of its date.
void fillPaymentDays(TMorvianDB& conn)
{
    const SqlResult r = conn.exec(QStringLiteral("SELECT UUYELIKID, SOZLESMETARIHI FROM KRUYEUYELIK "
                                                 "WHERE ODEME_GUNU IS NULL AND SOZLESMETARIHI IS NOT NULL"));
    if (!r.ok()) {
        reportAndGoOn(conn, r.error.message);
        return;
    }
    QMap<int, QVariantList> byDay;
    for (const QVariantList& row : r.rows) {
        const QDateTime at = Dialect::dateTimeFromDb(row.value(1));
        if (at.isValid())
            byDay[at.date().day()] << row.value(0);
    }
    if (byDay.isEmpty())
        return;
    constexpr int chunk = 500;
    TransactionGuard tx(conn);
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it) {
        for (int from = 0; from < it.value().size(); from += chunk) {
            const QVariantList ids = it.value().mid(from, chunk);
            QVariantList binds{it.key()};
            binds += ids;
            const SqlResult u = conn.exec(QStringLiteral("UPDATE KRUYEUYELIK SET ODEME_GUNU = ? "
                                                         "WHERE ODEME_GUNU IS NULL AND UUYELIKID IN (%1)")
                                              .arg(placeholders(ids.size())),
                                          binds);
            if (!u.ok()) {
                tx.rollback();
                reportAndGoOn(conn, u.error.message);
                return;
            }
        }
    }
    if (!tx.commit())
        reportAndGoOn(conn, conn.lastError().message);
}

// Step 9: an empty price list starts with the list price of every type.
void seedTypePrices(TMorvianDB& conn)
{
    const SqlResult count = conn.exec(QStringLiteral("SELECT COUNT(*) FROM KRUTIP_FIYAT"));
    if (!count.ok()) {
        reportAndGoOn(conn, count.error.message);
        return;
    }
    if (count.first().toInt() > 0)
        return;
    const SqlResult types = conn.exec(QStringLiteral("SELECT UTIPID, BEDELI, DOVIZ FROM UYELIKTIP "
                                                     "WHERE BEDELI > 0 ORDER BY UTIPID"));
    if (!types.ok()) {
        reportAndGoOn(conn, types.error.message);
        return;
    }
    if (types.isEmpty())
        return;
    // Numbers are drawn before the transaction: never inside one on PostgreSQL.
    QList<QVariant> ids;
    for (int i = 0; i < types.rows.size(); ++i)
        ids << CallProcedure(conn, QStringLiteral("SPREADID"), {QStringLiteral("KRUTIP_FIYAT")});
    const QVariant from = Dialect::toDb(QDate(2000, 1, 1));
    const QVariant to = Dialect::toDb(QDate(2014, 12, 31));
    TransactionGuard tx(conn);
    for (int i = 0; i < types.rows.size(); ++i) {
        const QVariantList& t = types.rows[i];
        const QString currency = t.value(2).toString().trimmed();
        const SqlResult ins = conn.exec(QStringLiteral("INSERT INTO KRUTIP_FIYAT "
                                                       "(FIYATID, UTIPID, BASLAMA_TARIHI, BITIS_TARIHI, TUTAR, DOVIZ) "
                                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                                        {ids[i], t.value(0), from, to, t.value(1),
                                         currency.isEmpty() ? QStringLiteral("TL") : currency});
        if (!ins.ok()) {
            tx.rollback();
            reportAndGoOn(conn, ins.error.message);
            return;
        }
    }
    if (!tx.commit())
        reportAndGoOn(conn, conn.lastError().message);
}

// Steps 2 to 9 of the general maintenance.
void runMaintenanceSteps(TMorvianDB& db)
{
    // The settings' and counters' unique indexes first: a duplicate would
    // keep CheckTable from making them.
    EnsureKeyIndexes(db);
    CheckDataModule(schema::stdTables(), db);
    CheckDataModule(schema::spaTables(), db);
    // The views, functions and procedures of the start-up, UYEISLEM.FATURALANAN among them.
    InstallSchemaObjects(db);
    FillMonthEnds(db);
    // The rest belongs to tables that come with later windows; each waits for its table.
    replaceComputedColumns(db);
    if (db.tableExists(QStringLiteral("KRUYEUYELIK"))) {
        try {
            RepairCounter(db, QStringLiteral("KRUYEUYELIK"), QStringLiteral("UUYELIKID"));
        } catch (const AbortFlowException&) {
        }
        fillPaymentDays(db);
    }
    if (db.tableExists(QStringLiteral("KRUTIP_FIYAT")) && db.tableExists(QStringLiteral("UYELIKTIP")))
        seedTypePrices(db);
    RunSchemaMigrations(db);
    CloseWait();
}

// A database without CONFIG: the settings table and the counters first, since
// every later step reads its flags from one and numbers from the other.
void prepareNewDatabase(TMorvianDB& db)
{
    for (const char* name : {"CONFIG", "SAYACLAR"})
        CheckTable(*schema::findTable(schema::stdTables(), QString::fromLatin1(name)), db);
    ConfigCacheClear(db);
    runMaintenanceSteps(db);
}

} // namespace

// ------------------------------------------------------- database objects

void RegisterSchemaObject(const QString& name, SchemaObjectInstaller install)
{
    for (SchemaObject& o : objectRegistry())
        if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
            o.install = std::move(install);
            return;
        }
    objectRegistry().append({name, std::move(install)});
}

QStringList SchemaObjectNames()
{
    QStringList names;
    for (const SchemaObject& o : objectRegistry())
        names << o.name;
    return names;
}

void InstallSchemaObjects(TMorvianDB& conn)
{
    for (const SchemaObject& o : objectRegistry()) {
        try {
            if (o.install)
                o.install(conn);
        } catch (const AbortFlowException&) {
            // Shown already; the next object still gets its turn.
        }
    }
}

// ------------------------------------------------------------ tables

void CheckDataModule(const QList<schema::TableDecl>& tables, TMorvianDB& conn)
{
    for (const schema::TableDecl& t : tables) {
        CheckTable(t, conn);
        if (t.name.compare(QLatin1String("SAYACLAR"), Qt::CaseInsensitive) == 0)
            InstallProcedure(QStringLiteral("2 ") + conn.name(), QStringLiteral("SPREADID2"), conn);
    }
    CloseWait();
}

void FillMonthEnds(TMorvianDB& conn)
{
    const schema::TableDecl* table = schema::findTable(schema::stdTables(), QStringLiteral("UYE_AYSONU"));
    if (!table || !CreateTableIfMissing(*table, conn))
        return;
    const SqlResult count = conn.exec(QStringLiteral("SELECT COUNT(*) FROM UYE_AYSONU"));
    if (!count.ok() || count.first().toInt() > 0)
        return;
    QVariantList ends{Dialect::toDb(QDate(1999, 11, 30))};
    for (int year = 2000; year <= 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            ends << Dialect::toDb(QDate(year, month, 1).addDays(-1));
    constexpr int chunk = 100;
    TransactionGuard tx(conn);
    for (int from = 0; from < ends.size(); from += chunk) {
        const QVariantList part = ends.mid(from, chunk);
        QStringList rows;
        for (int i = 0; i < part.size(); ++i)
            rows << QStringLiteral("(?)");
        const SqlResult r = conn.exec(QStringLiteral("INSERT INTO UYE_AYSONU (AYSONU) VALUES ") + rows.join(QLatin1Char(',')),
                                      part);
        if (!r.ok()) {
            // Another desk filling it at the same moment ends here on the unique index.
            tx.rollback();
            schemaFailure(conn, r.error.message);
            return;
        }
    }
    if (!tx.commit())
        schemaFailure(conn, conn.lastError().message);
}

// ------------------------------------------------------------ maintenance

void GeneralMaintenance(TMorvianDB& db)
{
    ShowWait(QStringLiteral("Genel Bakım"));
    // Every once-only flag of the program is due again.
    const SqlResult r = db.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR LIKE 'Guncelle%'"),
                                {SessionOf(db).ModuleName});
    if (!r.ok())
        schemaFailure(db, r.error.message);
    ConfigCacheClear(db);
    runMaintenanceSteps(db);
}

void MaintainDatabaseAtStart(TMorvianDB& conn)
{
    if (!conn.tableExists(QStringLiteral("CONFIG"))) {
        prepareNewDatabase(conn);
        return;
    }
    // Before anything reads a setting or draws a number.
    EnsureKeyIndexes(conn);
    PreloadSchemaFlags(conn);
    // Tables a newer program declares reach a known database at its next start.
    const QStringList created = EnsureTables(schema::stdTables() + schema::spaTables(), conn);
    if (created.contains(QStringLiteral("UYE_AYSONU"), Qt::CaseInsensitive))
        FillMonthEnds(conn);
    InstallSchemaObjects(conn);
    RunSchemaMigrations(conn);
}

} // namespace morvian
