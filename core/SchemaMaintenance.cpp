#include "SchemaMaintenance.h"
#include "Clock.h"
#include "Counters.h"
#include "KeyIndexes.h"
#include "DataFolder.h"
#include "Messages.h"
#include "Procedures.h"
#include "SchemaMigrations.h"
#include "QueryOps.h"
#include "Secrets.h"
#include "Settings.h"
#include "TFSDM.h"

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
void reportAndGoOn(const QString& text)
{
    try {
        ReportError(text);
    } catch (const AbortFlowException&) {
    }
}

// Schema work that fails quietly unless the workstation asks to see it.
void schemaFailure(const QString& text)
{
    if (ShowSchemaFailures())
        reportAndGoOn(text);
    else
        TraceSql(QStringLiteral("***********************          Hata : ") + text, true);
}

QString placeholders(int n)
{
    QStringList marks;
    marks.reserve(n);
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Restarts a counter from the highest key in use (the next number drawn is
// that key + 1), never moving it back.
void reseedCounter(const QString& table, const QString& field, TMorvianDB& conn)
{
    SqlError error;
    if (!RaiseCounterToKeys(conn, table, {{table, field}}, 1, nullptr, error))
        schemaFailure(error.message);
}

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
        reportAndGoOn(r.error.message);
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
                reportAndGoOn(u.error.message);
                return;
            }
        }
    }
    if (!tx.commit())
        reportAndGoOn(conn.lastError().message);
}

// Step 9: an empty price list starts with the list price of every type.
void seedTypePrices(TMorvianDB& conn)
{
    const SqlResult count = conn.exec(QStringLiteral("SELECT COUNT(*) FROM KRUTIP_FIYAT"));
    if (!count.ok()) {
        reportAndGoOn(count.error.message);
        return;
    }
    if (count.first().toInt() > 0)
        return;
    const SqlResult types = conn.exec(QStringLiteral("SELECT UTIPID, BEDELI, DOVIZ FROM UYELIKTIP "
                                                     "WHERE BEDELI > 0 ORDER BY UTIPID"));
    if (!types.ok()) {
        reportAndGoOn(types.error.message);
        return;
    }
    if (types.isEmpty())
        return;
    // Numbers are drawn before the transaction: never inside one on PostgreSQL.
    QList<QVariant> ids;
    for (int i = 0; i < types.rows.size(); ++i)
        ids << CallProcedure(QStringLiteral("SPREADID"), {QStringLiteral("KRUTIP_FIYAT")}, &conn);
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
            reportAndGoOn(ins.error.message);
            return;
        }
    }
    if (!tx.commit())
        reportAndGoOn(conn.lastError().message);
}

// Steps 2 to 9 of the general maintenance.
void runMaintenanceSteps(TMorvianDB& db)
{
    // 2. (the settings' and counters' unique indexes first: a duplicate would
    // keep CheckTable from making them)
    EnsureKeyIndexes(db);
    CheckDataModule(schema::stdTables(), db);
    CheckDataModule(schema::spaTables(), db);
    // 3. (with step 5, UYEISLEM.FATURALANAN, which is one of the objects)
    InstallSchemaObjects(db);
    // 4.
    FillMonthEnds(db);
    // 6.-9. belong to tables that come with later windows; each waits for its table.
    replaceComputedColumns(db);
    if (db.tableExists(QStringLiteral("KRUYEUYELIK"))) {
        try {
            RepairCounter(QStringLiteral("KRUYEUYELIK"), QStringLiteral("UUYELIKID"));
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
    ConfigCacheClear();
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

bool CheckTable(const schema::TableDecl& table, TMorvianDB& conn)
{
    if (table.name.isEmpty() || table.fields.isEmpty() || !Dialect::isPlainIdentifier(table.name))
        return false;
    ShowWait(table.name + QStringLiteral(" is checked now..."));
    const bool existed = conn.tableExists(table.name);
    bool ok = existed || CreateTableIfMissing(table, conn);
    const schema::FieldDecl& first = table.fields.first();
    if (ok && first.kind == schema::FieldKind::Integer && !first.identity && first.generatedSql.isEmpty())
        reseedCounter(table.name, first.name, conn);
    // A table just made has its indexes; an older one may lack newer ones.
    if (existed)
        EnsureIndexes(table, conn);
    ok = AddMissingColumns(table, conn) && ok;
    ok = WidenShortColumns(table, conn) && ok;
    return ok;
}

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
            schemaFailure(r.error.message);
            return;
        }
    }
    if (!tx.commit())
        schemaFailure(conn.lastError().message);
}

// ------------------------------------------------------------ maintenance

void GeneralMaintenance()
{
    TMorvianDB& db = FSDM->DB;
    ShowWait(QStringLiteral("Genel Bakım"));
    // 1. Every once-only flag of the program is due again.
    const SqlResult r = db.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR LIKE 'Guncelle%'"),
                                {FSDM->session.ModuleName});
    if (!r.ok())
        schemaFailure(r.error.message);
    ConfigCacheClear();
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
    PreloadSchemaFlags();
    // Tables a newer program declares reach a known database at its next start.
    const QStringList created = EnsureTables(schema::stdTables() + schema::spaTables(), conn);
    if (created.contains(QStringLiteral("UYE_AYSONU"), Qt::CaseInsensitive))
        FillMonthEnds(conn);
    InstallSchemaObjects(conn);
    RunSchemaMigrations(conn);
}

// ------------------------------------------------------- company databases

namespace {

bool validCompanyName(const QString& name)
{
    return name.size() <= 50 && Dialect::isPlainIdentifier(name);
}

// Points DB at another database for the duration and back again.
class MainConnectionSwitch {
public:
    MainConnectionSwitch(TFSDM& f, const QString& target)
        : m_f(f), m_explicit(f.explicitConnectionString), m_previous(f.DB.connectionString())
    {
        m_f.DB.close();
        m_f.explicitConnectionString = target;
        m_f.DB.setConnectionString(target);
        // Cached settings (and flags) belong to the database they were read from.
        ConfigCacheClear();
    }
    ~MainConnectionSwitch()
    {
        m_f.DB.close();
        m_f.explicitConnectionString = m_explicit;
        m_f.DB.setConnectionString(m_previous);
        m_f.chosenDatabaseName.clear();
        ConfigCacheClear();
    }
    MainConnectionSwitch(const MainConnectionSwitch&) = delete;
    MainConnectionSwitch& operator=(const MainConnectionSwitch&) = delete;

private:
    TFSDM& m_f;
    QString m_explicit;
    ConnectionString m_previous;
};

} // namespace

bool CreateCompanyDatabase(const QString& requestedName)
{
    TFSDM& f = *FSDM;
    QString name = requestedName.trimmed();
    if (name.isEmpty()) {
        QString typed;
        if (!prompt().askText(QStringLiteral("Bilgi Sor"), translateMessage(QStringLiteral("Şirket Adını Giriniz ")),
                              typed, false))
            return false;
        name = typed.trimmed();
        if (name.isEmpty())
            return false;
    }
    // The name becomes a file or schema name.
    if (!validCompanyName(name))
        AbortFlow(QStringLiteral("Şirket adında yalnızca harf, rakam ve alt çizgi kullanılabilir (en çok 50 karakter)."));
    if (!f.DB.open()) {
        ShowMsg(QStringLiteral("Veritabanına bağlanılamadı: ") + maskSecrets(f.DB.lastError().message));
        return false;
    }

    const bool server = f.DB.engine() == Engine::Postgres;
    ConnectionString target;
    if (server) {
        const SqlResult exists = f.DB.exec(f.DB.dialect().schemaExistsSql(), {name.toLower()});
        if (!exists.ok()) {
            ReportError(exists.error.message);
            return false;
        }
        if (!exists.isEmpty())
            AbortFlow(QStringLiteral("Bu veritabanı zaten mevcut!"));
        if (!RunSchemaStatement(QStringLiteral("CREATE SCHEMA ") + name.toLower(), f.DB, true))
            return false;
        target = f.DB.connectionString();
        target.set(QStringLiteral("schema"), name.toLower());
    } else {
        const QString folder = DataFolder::ensureFolder(QStringLiteral("DB"));
        if (QFile::exists(DataFolder::findCaseInsensitive(folder, name + QStringLiteral(".sqlite"))))
            AbortFlow(QStringLiteral("Bu veritabanı zaten mevcut!"));
        target.set(QStringLiteral("driver"), QStringLiteral("QSQLITE"));
        target.set(QStringLiteral("file"), QStringLiteral("DB/") + name + QStringLiteral(".sqlite"));
    }
    // A password inside a stored connection string is never in clear.
    target.sealPassword();
    const QString cs = target.toString();

    {
        MainConnectionSwitch to(f, cs);
        if (!f.DB.open()) {
            ShowMsg(QStringLiteral("Veritabanına bağlanılamadı: ") + maskSecrets(f.DB.lastError().message));
            return false;
        }
        ShowWait(name + QStringLiteral(" is being created..."));
        MaintainDatabaseAtStart(f.DB);
        CloseWait();
    }

    // The company list of the setup database.
    if (const schema::TableDecl* companies = schema::findTable(schema::setupTables(), QStringLiteral("SIRKETLER")))
        CreateTableIfMissing(*companies, f.DBSetup);
    const SqlResult listed = f.DBSetup.exec(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS) VALUES (?, ?)"),
                                            {name, cs});
    if (!listed.ok())
        ReportError(listed.error.message);

    // The new database as the one opened at start.
    const QString section = server ? QStringLiteral("SQL Server Params") : f.session.ModuleName;
    const QString key = server ? QStringLiteral("Database Name") : QStringLiteral("Veri Tabanı Dosyası");
    const QString value = server ? name : target.value(QStringLiteral("file"));
    const bool configured = !ReadDatabaseIniStr(section, key, QString()).trimmed().isEmpty();
    if (!configured
        || Confirm(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")))
        WriteDatabaseIni(section, key, value);

    f.session.ProgramDate = appClock().today();
    return true;
}

} // namespace morvian
