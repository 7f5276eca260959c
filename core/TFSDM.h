#pragma once
// The central data module: owns the connections, the settings cache and the
// session values. The framework makes the running one the process's desk.
#include "Session.h"
#include "TMorvianDB.h"

#include <QHash>
#include <QObject>

namespace morvian {

struct ConnectionParams {
    bool serverMode = false;      // "Database"/"SQL Server 2000" = "1": PostgreSQL
    QString serverName;           // host, host:port or a socket folder
    QString loginName;
    bool hasPassword = false;
    bool programDateFlag = true;
    QString databaseName;         // company schema (server) or database file (embedded)
    QString installationDatabase; // PostgreSQL database holding the company schemas
};

class TFSDM : public QObject {
    Q_OBJECT
public:
    explicit TFSDM(QObject* parent = nullptr);
    ~TFSDM() override;

    TMorvianDB DB;
    TMorvianDB DBEnt;
    TMorvianDB DBSetup;
    Session session;
    ConnectionParams params;

    // Start-up of the data module; returns false when the company database
    // cannot be reached (message already given).
    bool DataModuleCreate();
    void DataModuleDestroy();

    // Connection set-up
    void LoadConnectionParams();
    QString BuildConnectionString(const QString& databaseName) const;
    bool SetConnectionTarget(TMorvianDB& connection, const QString& databaseName);
    void PrepareMainConnection(TMorvianDB& connection);
    QString ReadDbPassword();
    static QString FindLocalInstance();
    // The name of the first missing connection parameter, empty when none.
    QString MissingConnectionParameter() const;

    // Explicit string and chosen name, set by the company/database choice.
    QString explicitConnectionString;
    QString chosenDatabaseName;

    // Look: the skin name and native flag for the settings in force.
    void GorunumuAyarla();
    static QString skinOfTheDay(const QDate& today);
    std::function<void(const QString& skin, bool native)> applyLook;
    // Opens the database choice window when the main connection has no target.
    std::function<void()> openDatabaseChoice;
    // PostgreSQL schema of the setup database.
    QString setupSchema = QStringLiteral("morviansetup");

    // Settings read once per session (the "Parametreleri Hafızada Tut" switch).
    SettingsCache settings;

private:
    void installListeners();
    void readSessionSettings();
    void ensureStartupObjects();
    void DBEntBeforeConnect(TMorvianDB& c);
    void DBEntAfterConnect(TMorvianDB& c);
    void DBSetupBeforeConnect(TMorvianDB& c);
    // The embedded company database of the data folder is there and holds
    // something; the settings file has nothing in it.
    static bool embeddedDatabaseExists();
    static bool settingsFileIsEmpty(int moduleCode);
    // Why the embedded database file cannot be opened as it is (empty when
    // it can, or when the desk works on a server).
    QString embeddedDatabaseProblem() const;
    bool m_keepEmbedded = false;
    QString m_settingsWriteError;
    QString m_keyProblem;           // why a sealed password in the settings could not be opened   // why a new settings file could not be written   // the settings file is damaged: stay on DB/MORVIAN.sqlite
    QString m_password;
    QString m_transLogId;
    QString m_slowText;
    qint64 m_slowStart = 0;
};

} // namespace morvian
