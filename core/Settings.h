#pragma once
// Settings: rows of CONFIG keyed by program, section and key, and the
// start-up file Database.ini for what is needed before the database.
// Every reader takes the connection it reads from; the program name and the
// cache come from the desk that connection belongs to.
#include <QString>

namespace morvian {

class TMorvianDB;

// Never fails towards the caller; on failure the out value is left as it was.
// A key that is missing is written with its default, so that the list of
// settings documents itself.
void ReadConfig(TMorvianDB& db, const QString& section, const QString& key, const QString& def, QString& value,
                const QString& program = QString());
// Convenience forms returning the value (the default when unreadable).
QString ReadConfigStr(TMorvianDB& db, const QString& section, const QString& key, const QString& def = QString(),
                      const QString& program = QString());
bool ReadConfigOn(TMorvianDB& db, const QString& section, const QString& key, bool def);
int ReadConfigInt(TMorvianDB& db, const QString& section, const QString& key, int def);
void WriteConfig(TMorvianDB& db, const QString& section, const QString& key, const QString& value,
                 const QString& program = QString());

// Per-workstation settings: the section is prefixed with the computer name.
void ReadMachineConfig(TMorvianDB& db, const QString& section, const QString& key, const QString& def,
                       QString& value);
QString ReadMachineConfigStr(TMorvianDB& db, const QString& section, const QString& key,
                             const QString& def = QString());
void WriteMachineConfig(TMorvianDB& db, const QString& section, const QString& key, const QString& value);

// Database.ini of the data folder ("DataMuh.Ini" for the accounting module,
// code 64). A missing key is written with its default.
void ReadDatabaseIni(int moduleCode, const QString& section, const QString& key, const QString& def,
                     QString& value);
QString ReadDatabaseIniStr(int moduleCode, const QString& section, const QString& key,
                           const QString& def = QString());
bool WriteDatabaseIni(int moduleCode, const QString& section, const QString& key, const QString& value);
QString DatabaseIniPath(int moduleCode);
// Why the file cannot be read, empty when it can (or does not exist yet).
QString DatabaseIniProblem(int moduleCode);
// While on, Database.ini is neither written nor given its missing keys: a
// damaged file stays as it was found, for the administrator to mend.
void LeaveDatabaseIniAlone(bool on);

// The settings cache of the connection's desk (nothing when it has none).
void ConfigCacheAdd(TMorvianDB& db, const QString& section, const QString& key, const QString& value);
bool ConfigCacheLookup(TMorvianDB& db, const QString& section, const QString& key, QString& value);
void ConfigCacheRemove(TMorvianDB& db, const QString& section, const QString& key);
void ConfigCacheClear(TMorvianDB& db);

QString ComputerName();

} // namespace morvian
