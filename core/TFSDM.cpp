/*
 * Starts a desk: works out from Database.ini which database to use, opens it, creates what it
 * lacks and fills the shared session with its settings. The constructor only wires handlers;
 * DataModuleCreate then drives the start, and opening DB goes through PrepareMainConnection, which
 * loads the parameters again and sets the target. DBSetup and DBEnt work out their targets with
 * the help of DB, so DB comes first. Listeners on DB and DBSetup trace, time and log statements,
 * guided by session values that readSessionSettings fills at the end of the start.
 */
#include "TFSDM.h"
#include "AuditLog.h"
#include "Clock.h"
#include "DataFolder.h"
#include "Dictionary.h"
#include "IniFile.h"
#include "Messages.h"
#include "QueryOps.h"
#include "RateLookup.h"
#include "Schema.h"
#include "SchemaMaintenance.h"
#include "SchemaMigrations.h"
#include "Secrets.h"
#include "Settings.h"
#include "UiHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QUuid>

namespace morvian {

namespace {
// The embedded company database of a data folder (relative to it).
const QString kEmbeddedDatabase = QStringLiteral("DB/MORVIAN.sqlite");
} // namespace

// Opens nothing. The handlers set here compute each target when a connection is about to open, so
// they see the parameters, branch and setup schema of that moment rather than those at
// construction. They capture this, so the connections must not outlive the module.
TFSDM::TFSDM(QObject* parent)
    : QObject(parent), DB(QStringLiteral("DB")), DBEnt(QStringLiteral("DBEnt")), DBSetup(QStringLiteral("DBSetup"))
{
    // The desk's connections serve its session; settings live on DB.
    DB.bindDesk(&session, &settings);
    DBEnt.bindDesk(&session, &settings, &DB);
    DBSetup.bindDesk(&session, &settings, &DB);
    BindDictionary(&DBSetup, &session);
    DB.beforeConnect = [this](TMorvianDB& c) { PrepareMainConnection(c); };
    DBEnt.beforeConnect = [this](TMorvianDB& c) { DBEntBeforeConnect(c); };
    DBEnt.afterConnect = [this](TMorvianDB& c) { DBEntAfterConnect(c); };
    DBSetup.beforeConnect = [this](TMorvianDB& c) { DBSetupBeforeConnect(c); };
    DBSetup.afterConnect = [](TMorvianDB& c) {
        // The setup schema is ours to create on a new server.
        if (c.engine() == Engine::Postgres) {
            // The name goes into the SQL unquoted, and PostgreSQL folds unquoted names to lower
            // case, so it is lowered here to match. The search path belongs to one server session,
            // which is why it is set after connecting and not once per database.
            const QString schema = c.connectionString().value(QStringLiteral("schema")).toLower();
            c.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + schema);
            c.exec(QStringLiteral("SET search_path TO ") + schema);
        }
    };
    installListeners();
}

TFSDM::~TFSDM()
{
    // The connections are closed while the session and the handlers' other data still exist; only
    // then is the dictionary released from the session.
    DataModuleDestroy();
    UnbindDictionary(&session);
}

void TFSDM::DataModuleDestroy()
{
    DB.close();
    DBEnt.close();
    DBSetup.close();
}

// ---------------------------------------------------------------- connection

bool TFSDM::embeddedDatabaseExists()
{
    // A file of zero bytes counts as missing, so DataModuleCreate does not fall back on a database
    // that holds nothing. The path is the fixed default one, whatever database name the settings
    // give.
    const QFileInfo f(DataFolder::path(kEmbeddedDatabase));
    return f.isFile() && f.size() > 0;
}

// Returns the message to show, or an empty string when there is nothing to report. It reads
// params, so LoadConnectionParams must have run before. Server mode and an explicit connection
// string are skipped because the embedded file is not what would be opened then.
QString TFSDM::embeddedDatabaseProblem() const
{
    if (params.serverMode || !explicitConnectionString.isEmpty())
        return QString();
    QString file = chosenDatabaseName.isEmpty() ? params.databaseName : chosenDatabaseName;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (file.isEmpty())
        return QString();
    // A name starting with a slash is used as it stands, any other is taken from the data folder:
    // "DB\MORVIAN.sqlite" becomes "DB/MORVIAN.sqlite" below it. SetConnectionTarget resolves names
    // by the same rule, and the two must agree or the check looks at another file than the one
    // opened.
    const QFileInfo f(file.startsWith(QLatin1Char('/')) ? file : DataFolder::path(file));
    // A file that exists but holds nothing is a lost database (a disk that
    // filled up, a copy cut short), never one to start again empty.
    if (!f.exists() || f.size() > 0)
        return QString();
    return QStringLiteral("Şirket veritabanı boş (0 bayt): %1. Veriler kaybolmuş olabilir; program dosyaya dokunmadı. "
                          "Masayı kapatıp veritabanını yedeğinden geri yükleyin.")
        .arg(QDir::toNativeSeparators(f.absoluteFilePath()));
}

bool TFSDM::settingsFileIsEmpty(int moduleCode)
{
    IniFile ini(DatabaseIniPath(moduleCode));
    // True only for a file that exists, loads and has no section at all. A file that fails to load
    // gives false here; DataModuleCreate asks DatabaseIniProblem about damage first and uses this
    // for the empty case alone.
    return QFile::exists(ini.path()) && ini.load() && ini.sections().isEmpty();
}

// Fills params, m_password and the session's date flag from Database.ini. It runs twice in a
// normal start, once for the checks in DataModuleCreate and again from PrepareMainConnection when
// DB opens, so it has to give the same result when repeated.
void TFSDM::LoadConnectionParams()
{
    if (m_keepEmbedded) {
        // A damaged settings file is neither read nor written: the desk
        // stays on the embedded database it was made for.
        params = ConnectionParams();
        // Everything else in params returns to its defaults, so no server name or login from an
        // earlier load survives beside the embedded file name.
        params.serverMode = false;
        params.databaseName = kEmbeddedDatabase;
        m_password.clear();
        session.ProgramDateFlag = params.programDateFlag;
        return;
    }
    // A new data folder starts on its embedded database. Both keys are
    // written at once under the file's lock, so a second desk starting at
    // the same moment never sees a file without them.
    m_settingsWriteError.clear();
    // Both problem texts describe this load only. Without the reset, a failure of an earlier
    // attempt would stop a later start that went well.
    m_keyProblem.clear();
    if (!QFile::exists(DatabaseIniPath(session.ModuleCode))
        && !IniFile::update(
            DatabaseIniPath(session.ModuleCode),
            [this](IniFile& ini) {
                // The exists test above runs outside the lock, so another desk may have made the
                // file in between. The callback then sets nothing, and the choice already stored
                // there stands.
                if (ini.existed())
                    return false;
                ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
                ini.setValue(session.ModuleName, QStringLiteral("Veri Tabanı Dosyası"), kEmbeddedDatabase);
                return true;
            },
            &m_settingsWriteError)
        && m_settingsWriteError.isEmpty())
        m_settingsWriteError = QStringLiteral("dosya yazılamadı");
    // The default here is "1", server mode, while a newly made file gets "0". An existing file
    // without this key therefore means a server, and only a new data folder starts embedded.
    params.serverMode = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                           QStringLiteral("1"))
        == QLatin1String("1");
    params.serverName = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"),
                                           FindLocalInstance());
    // The password key depends on the server name, so the name has to be read first. Other servers
    // go through ReadDbPassword, which prefers the newer key and moves an older value over to it.
    if (params.serverName.contains(session.InstanceWord, Qt::CaseInsensitive)) {
        // The suite's own instance keeps its password under the older key;
        // it is sealed like the other one.
        const QString stored = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("SQL Server Params"),
                                                  QStringLiteral("Numeric Pswd Encrypted"), QString());
        m_password = Secrets::tryUnseal(stored, &m_keyProblem).value_or(QString());
        // Only a stored value that is not sealed yet is written back. A sealed one the key cannot
        // open leaves m_password empty but keeps its text in the file, so it can still be read
        // once the right key is back.
        if (!stored.isEmpty() && !Secrets::isSealed(stored))
            WriteDatabaseIni(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"),
                             Secrets::seal(m_password));
    } else {
        m_password = ReadDbPassword();
    }
    params.loginName = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"),
                                          QStringLiteral("SA"));
    params.programDateFlag = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("Otel"),
                                                QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                                                QStringLiteral("1"))
        == QLatin1String("1");
    params.hasPassword = !m_password.isEmpty();
    params.installationDatabase = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("SQL Server Params"),
                                                     QStringLiteral("Kurulum Veritabanı"), QStringLiteral("morvian"));
    // The name means two things: in server mode it becomes the PostgreSQL schema, in embedded mode
    // it is a file path. Each has its own key, so switching the mode does not overwrite the other
    // value. The server name has no default, and MissingConnectionParameter reports it when empty.
    if (params.serverMode)
        params.databaseName = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"),
                                                 QString());
    else
        params.databaseName = ReadDatabaseIniStr(session.ModuleCode, session.ModuleName, QStringLiteral("Veri Tabanı Dosyası"),
                                                 QStringLiteral("DB/MORVIAN.sqlite"));
    session.ProgramDateFlag = params.programDateFlag;
}

// Returns the clear password, or an empty string when none is stored or the key cannot open it;
// m_keyProblem is there to tell the two apart. Reading can also rewrite the file, since older and
// clear values are turned into sealed ones on the way.
QString TFSDM::ReadDbPassword()
{
    QString stored = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), QString());
    if (stored.isEmpty()) {
        const QString older = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("SQL Server Params"),
                                                 QStringLiteral("Numeric Pswd Encrypted"), QString());
        if (!older.isEmpty()) {
            const std::optional<QString> opened = Secrets::tryUnseal(older, &m_keyProblem);
            // A value the key cannot open is kept as it is, never re-sealed empty.
            if (!opened)
                return QString();
            const QString plain = *opened;
            // The sealed copy is written before the older key is emptied. In the other order, a
            // stop between the two writes would leave the password in neither key.
            WriteDatabaseIni(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), Secrets::seal(plain));
            // The clear value is not kept beside its sealed copy.
            WriteDatabaseIni(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"), QString());
            // Read back from the file rather than reused, so the value opened below is the one
            // that was actually stored.
            stored = ReadDatabaseIniStr(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), QString());
        }
    } else if (!Secrets::isSealed(stored)) {
        // A clear value found in the file is read once and sealed.
        WriteDatabaseIni(session.ModuleCode, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), Secrets::seal(stored));
    }
    return Secrets::tryUnseal(stored, &m_keyProblem).value_or(QString());
}

// Gives the default for an unset "Server Name": the first of three folders holding the socket of
// port 5432, or an empty string. A PostgreSQL client takes a host that starts with a slash as a
// socket folder, so the result can serve directly as host.
QString TFSDM::FindLocalInstance()
{
    // A PostgreSQL server on this host, reached through its socket folder.
    for (const char* dir : {"/var/run/postgresql", "/run/postgresql", "/tmp"})
        if (QFile::exists(QString::fromLatin1(dir) + QStringLiteral("/.s.PGSQL.5432")))
            return QString::fromLatin1(dir);
    return QString();
}

// Returns the settings key of the first gap, not a full list, since the name goes straight into
// one message. Names of blanks only count as missing. An empty password is no gap, because a
// server may accept a login without one.
QString TFSDM::MissingConnectionParameter() const
{
    if (!params.serverMode)
        return params.databaseName.trimmed().isEmpty() ? QStringLiteral("Veri Tabanı Dosyası") : QString();
    if (params.serverName.trimmed().isEmpty())
        return QStringLiteral("Server Name");
    if (params.loginName.trimmed().isEmpty())
        return QStringLiteral("Login Name");
    if (params.databaseName.trimmed().isEmpty())
        return QStringLiteral("Database Name");
    return QString();
}

QString TFSDM::BuildConnectionString(const QString& databaseName) const
{
    // An empty result tells SetConnectionTarget that there is no usable target. It is given before
    // any part is set, so a half-filled string never reaches the connection.
    if (params.loginName.isEmpty() || databaseName.isEmpty() || params.serverName.isEmpty())
        return QString();
    ConnectionString cs;
    cs.set(QStringLiteral("driver"), QStringLiteral("QPSQL"));
    QString host = params.serverName;
    QString port;
    const int sep = host.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    // Splits off a port written after a colon or a comma: "dbhost:5433" has its separator at 6 and
    // gives host "dbhost" and port "5433". Socket folders begin with a slash and are left whole,
    // and a separator in first place is ignored because no host would remain.
    if (sep > 0 && !host.startsWith(QLatin1Char('/'))) {
        port = host.mid(sep + 1).trimmed();
        host = host.left(sep).trimmed();
    }
    cs.set(QStringLiteral("host"), host);
    if (!port.isEmpty())
        cs.set(QStringLiteral("port"), port);
    // The installation database is what is connected to, and the company is a schema inside it.
    // With the default, company "OTEL1" becomes dbname "morvian" and schema "otel1".
    cs.set(QStringLiteral("dbname"), params.installationDatabase);
    cs.set(QStringLiteral("schema"), databaseName.toLower());
    cs.set(QStringLiteral("user"), params.loginName);
    // The password is sealed again before it enters the string, so the connection string held by
    // the connection does not carry it in clear text.
    if (!m_password.isEmpty())
        cs.set(QStringLiteral("password"), Secrets::seal(m_password));
    return cs.toString();
}

// Gives the connection its new target without opening it. False means no target could be built;
// the connection then holds an empty string, and PrepareMainConnection offers the database choice
// if there is one.
bool TFSDM::SetConnectionTarget(TMorvianDB& connection, const QString& databaseName)
{
    connection.close();
    // The embedded file name stays relative in the connection string, so the working folder is set
    // to the data folder for it to resolve there. This changes the folder of the whole process,
    // not just of this connection.
    QDir::setCurrent(DataFolder::home());
    QString text;
    if (params.serverMode) {
        text = BuildConnectionString(databaseName);
    } else if (!databaseName.isEmpty()) {
        ConnectionString cs;
        cs.set(QStringLiteral("driver"), QStringLiteral("QSQLITE"));
        QString file = databaseName;
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        cs.set(QStringLiteral("file"), file);
        text = cs.toString();
        // The embedded database is created on first start.
        QDir().mkpath(QFileInfo(file.startsWith(QLatin1Char('/')) ? file : DataFolder::path(file)).absolutePath());
    }
    connection.setConnectionString(text);
    return !text.isEmpty();
}

void TFSDM::PrepareMainConnection(TMorvianDB& connection)
{
    // An explicit string wins over everything in the settings file, which is then not read here at
    // all. The checks in DataModuleCreate step aside for it in the same way.
    if (!explicitConnectionString.isEmpty()) {
        connection.setConnectionString(explicitConnectionString);
        return;
    }
    LoadConnectionParams();
    const QString name = chosenDatabaseName.isEmpty() ? params.databaseName : chosenDatabaseName;
    // The choice hook is called only when no target came out, for example with an empty database
    // name. With a hook set, DataModuleCreate lets a missing parameter pass, relying on this call
    // to deal with it.
    if (!SetConnectionTarget(connection, name) && openDatabaseChoice)
        openDatabaseChoice();
}

void TFSDM::DBSetupBeforeConnect(TMorvianDB& c)
{
    ConnectionString cs;
    if (DB.connectionString().isPostgres()) {
        // On a server the setup data shares host, database and login with DB and differs only in
        // its schema, so DB must have its target before DBSetup opens. With an embedded DB the
        // setup data gets a file of its own, and the folder is made sure of since SQLite does not
        // create folders.
        cs = DB.connectionString();
        cs.set(QStringLiteral("schema"), setupSchema);
    } else {
        cs.set(QStringLiteral("driver"), QStringLiteral("QSQLITE"));
        cs.set(QStringLiteral("file"), QStringLiteral("DB/MORVIANSETUP.sqlite"));
        DataFolder::ensureFolder(QStringLiteral("DB"));
    }
    c.setConnectionString(cs);
}

void TFSDM::DBEntBeforeConnect(TMorvianDB& c)
{
    if (session.BranchId.trimmed().isEmpty())
        AbortFlow(QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
    auto isOpen = [](const char* name) {
        return uiHooks().isWindowOpen && uiHooks().isWindowOpen(QString::fromLatin1(name));
    };
    // The open window decides which connection string of the branch is used. The tests run in
    // order and the last match wins: with both windows open, QRVCONNSTR is taken, and with
    // neither, HOTELCONNSTR.
    QString column = QStringLiteral("HOTELCONNSTR");
    if (isOpen("FPersonelEnt"))
        column = QStringLiteral("PERSONELCONNSTR");
    if (isOpen("FMuhFisAktarim"))
        column = QStringLiteral("QRVCONNSTR");
    bool ok = false;
    // The branch must be a whole number once trimmed: " 12 " gives 12, while "12A" is refused with
    // the same message as an empty one.
    const int branch = session.BranchId.trimmed().toInt(&ok);
    if (!ok)
        AbortFlow(QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
    // A column name cannot be a bound value, so it is put into the text; it is always one of the
    // three literals above. The branch number is bound.
    c.setConnectionString(SqlLookup(DB, QStringLiteral("SELECT %1 FROM SUBELER WHERE SUBEID=?").arg(column), {branch}));
}

void TFSDM::DBEntAfterConnect(TMorvianDB& c)
{
    // The suite's tables there get the columns this program declares for them.
    EnsureDeclaredColumns(schema::branchDatabaseColumns(), c);
}

// ------------------------------------------------------------ statement events

void TFSDM::installListeners()
{
    TMorvianDB::Listener main;
    main.willExecute = [this](TMorvianDB&, const QString& sql) {
        if (session.UserLevel > 5 && uiHooks().traceOn)
            TraceSql(sql);
        // An id is set only while a logged transaction runs, so statements outside one are not
        // stored. They go through DBSetup, a separate connection, so that a rollback on DB does
        // not take the record of its statements with it.
        if (!m_transLogId.isEmpty() && DBSetup.isOpen())
            DBSetup.exec(QStringLiteral("INSERT INTO TRANSACTION_SQLS (UUID, SQL) VALUES (?, ?)"),
                         {m_transLogId, maskSecrets(sql)});
    };
    main.executed = [this](TMorvianDB& db, const QString& sql, qint64 ms, const SqlError&) {
        // The limit is in seconds and must be exceeded: with 3, a statement of 3000 ms is passed
        // over and one of 3001 ms is logged as 3 seconds by whole-number division. The limit is
        // widened before multiplying so a large setting cannot overflow an int. Failed statements
        // are timed too.
        if (!session.SlowSqlLogOn || ms <= qint64(session.SlowSqlLimit) * 1000)
            return;
        // The audit row below is itself a statement on DB and comes back to this listener. Without
        // this test, a slow write to LOG would log itself and could go on doing so.
        if (sql.trimmed().startsWith(QLatin1String("INSERT INTO LOG"), Qt::CaseInsensitive))
            return;
        QString text = maskSecrets(sql);
        text.replace(QLatin1Char('\''), QLatin1Char('"'));
        const SqlError e = WriteAuditRow(DB, {db.eUserCode.left(15), QStringLiteral("SQLTEST"), QStringLiteral("UZUNZAMAN"),
                                              QStringLiteral("0"), QStringLiteral("Sure (sn): %1").arg(ms / 1000), text});
        if (e.isError())
            ShowMsg(translateMessage(QStringLiteral("SQL Loga Kaydedilemedi")) + QStringLiteral("; INSERT INTO LOG\n")
                    + e.message);
    };
    main.transactionBegun = [this](TMorvianDB&) {
        // A transaction that is already being logged keeps its id, so a further begin does not
        // open a second row.
        if (!m_transLogId.isEmpty())
            return;
        if (ReadConfigStr(DB, QStringLiteral("TransLog"), QStringLiteral("Transaction Log Aktif"), QStringLiteral("0"))
            != QLatin1String("1"))
            return;
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const SqlResult r = DBSetup.exec(
            QStringLiteral("INSERT INTO TRANSACTION_LOG (UUID, PROGRAM, KULLANICI, BILGISAYAR, BASLANGIC) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {id, QCoreApplication::applicationName(), session.UserCode, ComputerName(),
             Dialect::toDb(appClock().now())});
        // The id is kept only when the row was stored. Otherwise it stays empty, and the statement
        // and end handlers have nothing to attach to and do nothing.
        if (r.ok())
            m_transLogId = id;
    };
    main.transactionEnded = [this](TMorvianDB&, bool committed, const SqlError& e) {
        if (m_transLogId.isEmpty())
            return;
        QString details;
        if (e.isError()) {
            details = QStringList{QStringLiteral("Number : ") + e.nativeCode, QStringLiteral("Source : ") + DB.name(),
                                  QStringLiteral("Description : ") + e.message,
                                  QStringLiteral("SQLState : ") + e.nativeCode}
                          .join(QLatin1Char(','));
            details.replace(QLatin1Char('\''), QLatin1Char('`'));
        }
        DBSetup.exec(QStringLiteral("UPDATE TRANSACTION_LOG SET BITIS = ?, SONUC = ?, SONUC_LOG = ? WHERE UUID = ?"),
                     {Dialect::toDb(appClock().now()), committed ? QStringLiteral("Commit") : QStringLiteral("Rollback"),
                      details, m_transLogId});
        // Cleared even if the update failed, so that later statements are not added to a finished
        // transaction and the next one gets a row of its own.
        m_transLogId.clear();
    };
    DB.addListener(main);

    TMorvianDB::Listener setup;
    setup.willExecute = [this](TMorvianDB&, const QString& sql) {
        if (session.UserLevel > 5 && uiHooks().traceOn)
            TraceSql(sql);
    };
    // Slow statements of the setup database share the handler of DB. The row carries the user code
    // of the connection that ran the statement but is written to LOG in DB.
    setup.executed = main.executed;
    DBSetup.addListener(setup);
}

// ------------------------------------------------------------------- look

QString TFSDM::skinOfTheDay(const QDate& today)
{
    static const char* names[] = {"Caramel", "Lilian", "Office2010Blue", "MoneyTwins", "Xmas2008Blue"};
    return QString::fromLatin1(names[dayNumber(today) % 5]);
}

// Looks for a theme in turn under the user's own key, the general default, the skin already in the
// session and, if all are empty, the skin of the day. It depends on session.UserCode, so the
// result can differ when called again for another user.
void TFSDM::GorunumuAyarla()
{
    const QString fallback = ReadConfigStr(DB, QStringLiteral("Gorunum"), QStringLiteral("Varsayilan Tema"), QString());
    const QString key = session.UserCode + QStringLiteral(" Tema");
    const QString theme = ReadConfigStr(DB, QStringLiteral("Gorunum"), key, fallback.isEmpty() ? session.SkinName : fallback);
    if (theme == QLatin1String("Native")) {
        // "Native" only sets the flag. SkinName keeps its former value, which applyLook receives
        // together with the flag.
        session.NativeStyle = true;
    } else {
        session.NativeStyle = false;
        session.SkinName = theme.isEmpty() ? skinOfTheDay(appClock().today()) : theme;
    }
    if (applyLook)
        applyLook(session.SkinName, session.NativeStyle);
}

// --------------------------------------------------------------- start-up

void TFSDM::ensureStartupObjects()
{
    // A new database gets every table and one full maintenance run; a known
    // one only what its once-only flags say is due.
    MaintainDatabaseAtStart(DB);
}

// Brings the desk from its settings file to a filled session. Each return of false comes after a
// message has been shown, so the caller need not add one. The checks run before the database is
// opened, so that the message names the cause instead of a failed connection.
bool TFSDM::DataModuleCreate()
{
    // Session constants (the explicit connection string and the chosen
    // database name start empty with the module; a caller may set them first)
    session.StdListRecordCount = QStringLiteral("1000");
    session.UserLevel = 0;
    settings.on = true;

    // Connection parameters; a damaged settings file is reported and
    // left alone rather than read as a new one. Beside the embedded
    // database it was written for, the desk goes on working there.
    m_keepEmbedded = false;
    // Taken back first, so a repeated start after the settings file was repaired reads and writes
    // it again.
    LeaveDatabaseIniAlone(false);
    const QString problem = DatabaseIniProblem(session.ModuleCode);
    const bool emptySettings = problem.isEmpty() && settingsFileIsEmpty(session.ModuleCode);
    if (!problem.isEmpty() || emptySettings) {
        // A damaged file without an embedded database ends the start, since nothing tells where
        // the data is. An empty file is let through at this point and loads with the defaults.
        // With an embedded database, both cases lead to the fallback below.
        if (!embeddedDatabaseExists()) {
            if (!problem.isEmpty()) {
                ShowMsg(problem);
                return false;
            }
        } else {
            // An explicit connection string outranks the fallback: the settings file is still left
            // alone, but the desk is not tied to the embedded database.
            m_keepEmbedded = explicitConnectionString.isEmpty();
            LeaveDatabaseIniAlone(true);
            ShowMsg(QStringLiteral("Ayar dosyası bozulmuş: %1 (%2). Masa gömülü veritabanında (%3) çalışmaya devam "
                                   "ediyor; ayar dosyası olduğu gibi bırakıldı, düzeltin ya da yedeğinden geri alın.")
                        .arg(QDir::toNativeSeparators(DatabaseIniPath(session.ModuleCode)),
                             problem.isEmpty() ? QStringLiteral("boş") : QStringLiteral("bir ayar dosyası değil"),
                             QDir::toNativeSeparators(DataFolder::path(kEmbeddedDatabase))));
        }
    }
    // This load serves the checks that follow. It needs m_keepEmbedded to be decided already,
    // because that flag determines whether the file is read at all.
    LoadConnectionParams();
    // A settings file that could not be made says why, not that a
    // connection parameter is missing.
    if (!m_settingsWriteError.isEmpty()) {
        ShowMsg(QStringLiteral("Ayar dosyası yazılamadı: %1 (%2).")
                    .arg(QDir::toNativeSeparators(DatabaseIniPath(session.ModuleCode)), m_settingsWriteError));
        return false;
    }
    // A sealed password the key cannot open names the key file, rather than
    // the server refusing an empty password.
    if (params.serverMode && explicitConnectionString.isEmpty() && !m_keyProblem.isEmpty()) {
        ShowMsg(QStringLiteral("Veritabanı şifresi açılamadı: ") + m_keyProblem);
        return false;
    }
    const QString missing = MissingConnectionParameter();
    // A gap ends the start only when nothing else can fill it: an explicit string needs no
    // parameters, and a choice hook is called later, while DB opens.
    if (explicitConnectionString.isEmpty() && !missing.isEmpty() && !openDatabaseChoice) {
        ShowMsg(QStringLiteral("Veritabanı bağlantı bilgisi eksik: \"%1\" (Database.ini, \"SQL Server Params\").")
                    .arg(missing));
        return false;
    }
    // Must come before the open, because SQLite accepts a file of zero bytes as a new, empty
    // database and the start would then fill it with fresh tables.
    if (const QString damaged = embeddedDatabaseProblem(); !damaged.isEmpty()) {
        ShowMsg(damaged);
        return false;
    }
    if (!DB.open()) {
        // The driver's message may repeat parts of the connection data, so it is masked before it
        // is shown.
        ShowMsg(QStringLiteral("Veritabanına bağlanılamadı: ") + maskSecrets(DB.lastError().message));
        return false;
    }
    if (DB.engine() == Engine::Postgres) {
        // A named company schema that does not exist yet is created here;
        // the tables follow below.
        const QString schema = DB.connectionString().value(QStringLiteral("schema")).toLower();
        if (!schema.isEmpty()) {
            DB.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + schema);
            DB.exec(QStringLiteral("SET search_path TO ") + schema);
        }
    }

    // Schema objects of the start-up
    ensureStartupObjects();

    CloseWait();

    // Machine and user names; failures leave them empty.
    session.WindowsUserName = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")).left(30);
    session.HostName = QHostInfo::localHostName();
    session.ComputerName = ComputerName();
    // Takes the first IPv4 address that is not loopback, in the order the system lists them. On a
    // machine with several networks this need not be the one leading to the server, and with none
    // the session's value stays unchanged.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            session.HostAddress = a.toString();
            break;
        }

    // Comes last because it reads its settings through DB, whose tables must exist by now, and
    // builds the menu file name from the user and computer names set just above.
    readSessionSettings();
    return true;
}

namespace {

// How lists go out: spreadsheet colours, the output kind of this machine, the menu file of the user or machine.
void readListOutput(TMorvianDB& DB, Session& s)
{
    s.ExcelBackgroundColours = ReadConfigStr(DB, QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"),
                                             QStringLiteral("1"))
        == QLatin1String("1");
    // Text that is not a number turns into 0, which is also the default kind.
    s.ListOutputKind = ReadMachineConfigStr(DB, QStringLiteral("Printer"),
                                            QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                                            QStringLiteral("0"))
                           .toInt();
    const bool byUser = ReadConfigStr(DB, QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"),
                                      QStringLiteral("0"))
        == QLatin1String("1");
    // The name passes through safeName because it becomes a file name. For a computer named
    // "DESK1" the file is DESK1.MNU in the MNU folder; by user, desks where the same person logs
    // in get the same name.
    const QString menuName = safeName(byUser ? s.WindowsUserName : s.ComputerName);
    s.MenuFile = DataFolder::ensureFolder(QStringLiteral("MNU")) + QLatin1Char('/') + menuName + QStringLiteral(".MNU");
}

// Bold grid rows and the on-screen trace of the settings read.
void readGridLooks(TMorvianDB& DB, Session& s)
{
    // The blank at the end belongs to the key that is asked for. Trimming it would look up a
    // different text.
    s.BoldGridRows = ReadConfigStr(DB, QStringLiteral("Gorunum"), QStringLiteral("Std Formda Yazi Koyu "), QStringLiteral("0"))
        == QLatin1String("1");
    s.ShowSettingTrace = ReadConfigStr(DB, QStringLiteral("Sistem"),
                                       QStringLiteral("Kullanılan konfigurasyon parametreleri ekranda gorunsun"),
                                       QStringLiteral("0"))
        == QLatin1String("1");
}

// The local and main currencies, the local one made sure of in DOVIZ, and today's rate of the main one; failures are swallowed.
void readCurrencies(TMorvianDB& DB, Session& s)
{
    // Needs ProgramDate, which the caller sets beforehand, for the rate lookup. If a step aborts,
    // the values read up to then stay in the session and the start goes on.
    try {
        s.LocalCurrencyCode = ReadConfigStr(DB, QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
        s.MainCurrencyCode = ReadConfigStr(DB, QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
        const SqlResult r = DB.exec(QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU = ?"), {s.LocalCurrencyCode});
        // A failed query is not taken for a missing currency; only a good one without rows leads
        // to the insert. Should another desk add the code in between, the conflict clause lets its
        // row stand.
        if (r.ok() && r.isEmpty())
            DB.exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?) ON CONFLICT (KODU) DO NOTHING"),
                    {s.LocalCurrencyCode, QStringLiteral("TURK LIRASI")});
        // The lenient lookup: 1 when today has no rate of the main currency.
        s.MainCurrencyRate = GetRate(DB, s.MainCurrencyCode, QString(), s.ProgramDate);
    } catch (const AbortFlowException&) {
    }
}

// The session language (Turkish unless set).
void readLanguage(Session& s)
{
    if (s.SessionLanguage.isEmpty())
        s.SessionLanguage = QStringLiteral("tr");
    // Letter case does not matter: "TR" counts as Turkish, "en" as foreign. The flag must be set
    // before the caller decides on the toolkit's Turkish texts.
    s.IsForeignLanguage = s.SessionLanguage.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;
}

// The report folders of the data folder and the user's own folder.
void ensureUserFolders(Session& s)
{
    DataFolder::ensureFolder(QStringLiteral("RPR"));
    DataFolder::ensureFolder(QStringLiteral("TSR"));
    // Both ways end in a slash, so callers can append a file name directly. Without a user code,
    // the common Users folder is used.
    if (!s.UserCode.isEmpty())
        s.UserFolder = DataFolder::ensureFolder(QStringLiteral("Users/") + safeName(s.UserCode)) + QLatin1Char('/');
    else
        s.UserFolder = DataFolder::ensureFolder(QStringLiteral("Users")) + QLatin1Char('/');
}

// How reports show their SQL, whether their screen output may be edited, the standard second title, the no-right message.
void readReportSettings(TMorvianDB& DB, Session& s)
{
    s.ReportShowSqlWithFilters = ReadConfigStr(DB, QStringLiteral("Rapor Tasarım"),
                                               QStringLiteral("Raporlarken SQL i Filitreleri ile Birlikte Göster"),
                                               QStringLiteral("0"))
        == QLatin1String("1");
    s.ReportScreenLocked = ReadConfigStr(DB, QStringLiteral("Rapor Tasarim"), QStringLiteral("Ekran Ciktisina Mudahale Edilemesin"),
                                         QStringLiteral("1"))
        == QLatin1String("1");
    // Unlike its neighbours, this title comes from Database.ini and not from the database, so it
    // belongs to the installation holding that file.
    s.ReportStandardTitle2 = ReadDatabaseIniStr(s.ModuleCode, QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"),
                                                QString());
    s.NoRightMessage = ReadConfigStr(DB, QStringLiteral("Sistem"), QStringLiteral("Ozel Yetkiniz Yok Mesajı"), QString());
}

// List size, the two audit switches, caption saving, balances, decimals and masks, debit and credit marks, the MDI default.
void readListAndAmountSettings(TMorvianDB& DB, Session& s)
{
    s.StdListRecordCount = ReadConfigStr(DB, QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"),
                                         QStringLiteral("1000"));
    const bool changeLogOn = ReadConfigStr(DB, QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1"))
        == QLatin1String("1");
    // The two audit switches exclude each other: the session's log is on only if its own setting
    // is "1" and the database change log is not. With both at their default of "1", LogEnabled is
    // false.
    s.LogEnabled = ReadConfigStr(DB, QStringLiteral("Sistem"), QStringLiteral("Log Tutma Aktif"), QStringLiteral("1"))
            == QLatin1String("1")
        && !changeLogOn;
    s.CaptionSaveMode = ReadConfigStr(DB, QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0"))
        == QLatin1String("1");
    s.BalanceByDifference = ReadConfigStr(DB, QStringLiteral("Genel Tanimlar"),
                                          QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"),
                                          QStringLiteral("0"))
        == QLatin1String("1");
    s.LocalDecimals = ReadConfigInt(DB, QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), 2);
    s.AmountDecimals = ReadConfigInt(DB, QStringLiteral("Fatura"), QStringLiteral("Tutar alanlari kusurat basamak sayisi"), 2);
    // With 2 decimals the masks are "###,###.00" and "######.##": the first always shows its
    // decimals, the second only those that are there. A negative setting counts as 0.
    s.AmountMask = QStringLiteral("###,###.") + QString(qMax(0, s.AmountDecimals), QLatin1Char('0'));
    s.AmountMaskPlain = QStringLiteral("######.") + QString(qMax(0, s.AmountDecimals), QLatin1Char('#'));
    s.DebitMark = ReadConfigStr(DB, QStringLiteral("TL"), QStringLiteral("Borc Gosterim Simgesi"), QStringLiteral("B"));
    s.CreditMark = ReadConfigStr(DB, QStringLiteral("TL"), QStringLiteral("Alacak Gosterim Simgesi"), QStringLiteral("A"));
    s.MdiDefault = ReadConfigStr(DB, QStringLiteral("Sistem"), QStringLiteral("MDI Sistem Std Olarak Aktif"), QStringLiteral("1"))
        == QLatin1String("1");
}

// The slow-statement log, bold list contents, the foreign-key fix window.
void readDiagnostics(TMorvianDB& DB, Session& s)
{
    s.SlowSqlLogOn = ReadConfigStr(DB, QStringLiteral("Sistem"), QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0"))
        == QLatin1String("1");
    // Kept in seconds; the listener turns it into milliseconds. Statements run before this point
    // are judged by the values the session held earlier.
    s.SlowSqlLimit = ReadConfigInt(DB, QStringLiteral("Sistem"), QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), 3);
    s.BoldGridContent = ReadConfigStr(DB, QStringLiteral("Sistem"), QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"),
                                      QStringLiteral("0"))
        == QLatin1String("1");
    s.ForeignKeyFixWindow = ReadConfigStr(DB, QStringLiteral("Onburo Indexleri"),
                                          QStringLiteral("Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme "
                                                         "Ekrani Gelsin"),
                                          QStringLiteral("0"))
        == QLatin1String("1");
}

// The e-invoice mode, the query operations' settings (read so that they are listed from the first start) and the currency sign.
void readInvoiceAndQuerySettings(TMorvianDB& DB, Session& s)
{
    // The older switch serves as the default of the newer setting. With the integrator at "1" and
    // no mode stored, the mode becomes 1; a stored mode is used whatever the switch says.
    const QString integrator = ReadConfigStr(DB, QStringLiteral("EFaturaEnt"), QStringLiteral("Entegrator Kullaniliyor"),
                                             QStringLiteral("0"));
    s.EInvoiceMode = ReadConfigStr(DB, QStringLiteral("EFatura"),
                                   QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)"),
                                   integrator)
                         .toInt();
    // The query operations' settings, so that they are listed from the first start.
    ReadConfigStr(DB, QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"));
    // The results are dropped on purpose, and taking these calls out would remove the settings
    // from the list. The defaults should match those used where the values are really read, as "0"
    // does for the transaction log.
    ReadConfigStr(DB, QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("1"));
    ReadConfigStr(DB, QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("1"));
    ReadConfigStr(DB, QStringLiteral("TransLog"), QStringLiteral("Transaction Log Aktif"), QStringLiteral("0"));
    s.CurrencyString = ReadConfigStr(DB, QStringLiteral("SPA"), QStringLiteral("Yerel Para Birimi"), QStringLiteral("TL"));
}

} // namespace

// The order matters: the program date comes before the currency rate, and the language before the
// Turkish texts. DB must be open.
void TFSDM::readSessionSettings()
{
    Session& s = session;
    readListOutput(DB, s);
    readGridLooks(DB, s);
    // The program date of this module is the system date.
    s.ProgramDate = appClock().today();
    readCurrencies(DB, s);
    readLanguage(s);
    ensureUserFolders(s);
    readReportSettings(DB, s);
    // The settings cache stays on while the start-up reads; the switch is applied at the end.
    const bool cacheSwitch = ReadConfigStr(DB, QStringLiteral("Sistem"), QStringLiteral("Parametreleri Hafızada Tut"),
                                           QStringLiteral("1"))
        == QLatin1String("1");
    readListAndAmountSettings(DB, s);
    // Tables of the session and of the setup database.
    for (const char* name : {"ERISIM", "OTEL", "TDMENU", "TDCONNSTR"})
        CreateTableIfMissing(*schema::findTable(schema::coreTables(), QString::fromLatin1(name)), DB);
    // A setup database that does not open does not stop the start. Its tables and the dictionary
    // are then skipped, and the statement log checks for itself whether DBSetup is open.
    if (DBSetup.open()) {
        EnsureTables(schema::setupTables(), DBSetup);
        PrepareDictionaryTables();
    }
    readDiagnostics(DB, s);
    // Turkish texts of the toolkit's own dialogs.
    s.TurkishTextsLoaded = !s.IsForeignLanguage
        && ReadConfigStr(DB, QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), QStringLiteral("1"))
            == QLatin1String("1");
    GorunumuAyarla();
    readInvoiceAndQuerySettings(DB, s);
    // Applied after the last read, so even with the switch off the whole start-up benefits from
    // the cache.
    settings.on = cacheSwitch;
}

// Gives callers a session in every case. A connection without one yields a single constant default
// session, shared by all such calls, so the reference stays valid and no null test is needed.
const Session& SessionOf(const TMorvianDB& db)
{
    static const Session none;
    return db.session() ? *db.session() : none;
}

} // namespace morvian
