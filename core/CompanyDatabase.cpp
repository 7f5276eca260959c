/*
 * Creates a company database and registers it: the name is asked for when blank, checked, and
 * turned into a PostgreSQL schema or an SQLite file described by a connection string.
 * MainConnectionSwitch then points the desk's main connection at that target while the maintenance
 * routine runs on it, and puts the old target back on leaving the scope. After that come the
 * SIRKETLER row, through the setup connection, and the startup setting.
 */
#include "CompanyDatabase.h"
#include "Clock.h"
#include "DataFolder.h"
#include "Messages.h"
#include "QueryOps.h"
#include "SchemaMaintenance.h"
#include "Secrets.h"
#include "Settings.h"
#include "TFSDM.h"
#include "schema/TableDecl.h"

#include <QFile>

namespace morvian {

namespace {

bool validCompanyName(const QString& name)
{
    return name.size() <= 50 && Dialect::isPlainIdentifier(name);
}

// Points DB at another database for the duration and back again.
class MainConnectionSwitch {
public:
    // The initialiser list copies both old strings before the body overwrites them. The connection
    // is closed before its string changes, and the caller opens it afterwards.
    MainConnectionSwitch(TFSDM& f, const QString& target)
        : m_f(f), m_explicit(f.explicitConnectionString), m_previous(f.DB.connectionString())
    {
        m_f.DB.close();
        m_f.explicitConnectionString = target;
        m_f.DB.setConnectionString(target);
        // Cached settings (and flags) belong to the database they were read from.
        ConfigCacheClear(m_f.DB);
    }
    // Runs on every way out of the scope, early return included. It restores both strings but
    // clears chosenDatabaseName instead of bringing back its earlier value, and does not itself
    // call open().
    ~MainConnectionSwitch()
    {
        m_f.DB.close();
        m_f.explicitConnectionString = m_explicit;
        m_f.DB.setConnectionString(m_previous);
        m_f.chosenDatabaseName.clear();
        ConfigCacheClear(m_f.DB);
    }
    MainConnectionSwitch(const MainConnectionSwitch&) = delete;
    MainConnectionSwitch& operator=(const MainConnectionSwitch&) = delete;

private:
    TFSDM& m_f;
    QString m_explicit;
    ConnectionString m_previous;
};

} // namespace

bool CreateCompanyDatabase(TFSDM& f, const QString& requestedName)
{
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
            ReportError(f.DB, exists.error.message);
            return false;
        }
        if (!exists.isEmpty())
            AbortFlow(QStringLiteral("Bu veritabanı zaten mevcut!"));
        // An identifier cannot be a bound parameter, so the name is joined into the statement and
        // validCompanyName has to come first. Lower case matches the existence check above: Acme
        // and ACME both mean the schema acme.
        if (!RunSchemaStatement(QStringLiteral("CREATE SCHEMA ") + name.toLower(), f.DB, true))
            return false;
        target = f.DB.connectionString();
        target.set(QStringLiteral("schema"), name.toLower());
    } else {
        const QString folder = DataFolder::ensureFolder(QStringLiteral("DB"));
        if (QFile::exists(DataFolder::findCaseInsensitive(folder, name + QStringLiteral(".sqlite"))))
            AbortFlow(QStringLiteral("Bu veritabanı zaten mevcut!"));
        target.set(QStringLiteral("driver"), QStringLiteral("QSQLITE"));
        // For Acme the string becomes driver=QSQLITE;file=DB/Acme.sqlite, a relative path rather
        // than the full folder.
        target.set(QStringLiteral("file"), QStringLiteral("DB/") + name + QStringLiteral(".sqlite"));
    }
    // A password inside a stored connection string is never in clear.
    target.sealPassword();
    const QString cs = target.toString();

    {
        // The inner block ends the switch before the listing and startup steps. When open() fails,
        // lastError() is read before the destructor closes the connection.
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
    // By now the database exists, so a failed listing is reported and the function still goes on
    // to return true.
    if (!listed.ok())
        ReportError(f.DB, listed.error.message);

    // The new database as the one opened at start.
    const QString section = server ? QStringLiteral("SQL Server Params") : f.session.ModuleName;
    const QString key = server ? QStringLiteral("Database Name") : QStringLiteral("Veri Tabanı Dosyası");
    const QString value = server ? name : target.value(QStringLiteral("file"));
    const bool configured = !ReadDatabaseIniStr(f.session.ModuleCode, section, key, QString()).trimmed().isEmpty();
    // With no startup database set yet, the new one is written without asking; otherwise the user
    // must confirm before the existing value is replaced.
    if (!configured
        || Confirm(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")))
        WriteDatabaseIni(f.session.ModuleCode, section, key, value);

    f.session.ProgramDate = appClock().today();
    return true;
}

} // namespace morvian
