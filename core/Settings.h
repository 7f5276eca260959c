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
void WriteDatabaseIni(const QString& section, const QString& key, const QString& value);
QString DatabaseIniPath();

// Cache operations (key: section + " " + key).
void ConfigCacheAdd(const QString& section, const QString& key, const QString& value);
bool ConfigCacheLookup(const QString& section, const QString& key, QString& value);
void ConfigCacheRemove(const QString& section, const QString& key);
void ConfigCacheClear();

// The workstation's name as used before per-workstation sections.
QString ComputerName();

} // namespace morvian
