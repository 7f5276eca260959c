#pragma once
// Settings: rows of CONFIG keyed by program, section and key, and the
// start-up file Database.ini for what is needed before the database.
#include <QString>

namespace morvian {

// Never fails towards the caller; on failure the out value is left as it was.
void ReadConfig(const QString& section, const QString& key, const QString& def, QString& value,
                const QString& program = QString());
// Convenience forms returning the value (the default when unreadable).
QString ReadConfigStr(const QString& section, const QString& key, const QString& def = QString(),
                      const QString& program = QString());
bool ReadConfigOn(const QString& section, const QString& key, bool def);
int ReadConfigInt(const QString& section, const QString& key, int def);
void WriteConfig(const QString& section, const QString& key, const QString& value, const QString& program = QString());

void ReadMachineConfig(const QString& section, const QString& key, const QString& def, QString& value);
QString ReadMachineConfigStr(const QString& section, const QString& key, const QString& def = QString());
void WriteMachineConfig(const QString& section, const QString& key, const QString& value);

void ReadDatabaseIni(const QString& section, const QString& key, const QString& def, QString& value);
QString ReadDatabaseIniStr(const QString& section, const QString& key, const QString& def = QString());
// Written under the file's lock; false when the file could not be read or
// written (it is then left as it was).
bool WriteDatabaseIni(const QString& section, const QString& key, const QString& value);
QString DatabaseIniPath();
// The message for a Database.ini that exists but cannot be read or is not a
// settings file; empty when it is usable or missing.
QString DatabaseIniProblem();

// Cache operations (key: section + " " + key).
void ConfigCacheAdd(const QString& section, const QString& key, const QString& value);
bool ConfigCacheLookup(const QString& section, const QString& key, QString& value);
void ConfigCacheRemove(const QString& section, const QString& key);
void ConfigCacheClear();

// The workstation's name as used before per-workstation sections.
QString ComputerName();

} // namespace morvian
