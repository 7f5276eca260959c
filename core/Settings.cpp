/*
 * Reads and writes settings in two stores: the CONFIG table, with a cache per desk in front of it,
 * and Database.ini. A table read tries the cache, then the row, and writes the default when the
 * row is missing. A table write replaces the row and drops the cached value, so the next read
 * fetches it anew. The typed and per-workstation forms all pass through ReadConfig and
 * WriteConfig. File access goes through IniFile, and one process-wide switch stops every write to
 * the file.
 */
#include "Settings.h"
#include "DataFolder.h"
#include "IniFile.h"
#include "Messages.h"
#include "Session.h"
#include "TMorvianDB.h"
#include "UiHooks.h"

#include <QDir>
#include <QSysInfo>

namespace morvian {

static QString cacheKey(const QString& section, const QString& key) { return section + QLatin1Char(' ') + key; }

QString ComputerName()
{
    // Only the part before the first dot, in capitals: "desk1.office.local" becomes "DESK1". It is
    // part of the stored section names, so changing how it is formed would lose sight of every
    // workstation setting already saved.
    static const QString name = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).toUpper();
    return name;
}

static void traceSetting(const TMorvianDB& db, const QString& section, const QString& key, const QString& value)
{
    if (db.session() && db.session()->ShowSettingTrace && uiHooks().traceOn)
        TraceSql(section + QStringLiteral(" : ") + key + QStringLiteral(" : ") + value);
}

void ReadConfig(TMorvianDB& db, const QString& section, const QString& key, const QString& def, QString& value,
                const QString& program)
{
    const QString prog = program.isEmpty() ? SessionOf(db).ModuleName : program;
    QString cached;
    // The cache answers only while it is switched on; values read from the table are added to it
    // either way.
    if (db.settingsCache() && db.settingsCache()->on && ConfigCacheLookup(db, section, key, cached)) {
        value = cached;
        traceSetting(db, section, key, cached);
        return;
    }
    const SqlResult r = db.exec(QStringLiteral("SELECT VALUESTR FROM CONFIG "
                                               "WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?"),
                                {prog, section, key});
    if (!r.ok()) {
        // A database being made has no settings yet: the default holds
        // until its tables exist.
        if (!db.tableExists(QStringLiteral("CONFIG")))
            return;
        // Showing a message may throw AbortFlowException. It is caught here because reading a
        // setting must not end the action that asked for it; the caller keeps the value it came
        // with.
        try {
            ShowMsg(r.error.message);
        } catch (const AbortFlowException&) {
        }
        return;
    }
    QString result;
    if (r.isEmpty()) {
        // Two desks may ask for a missing key at once: the second insert
        // changes nothing.
        const SqlResult ins = db.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
                                                     "VALUES (?,?,?,?) ON CONFLICT (PROGNAME,SECTIONSTR,KEYNAME) DO NOTHING"),
                                      {prog, section, key, def});
        // A default that could not be stored is only mentioned in the status line; it is still
        // returned and cached.
        if (!ins.ok())
            ShowStatusText(QStringLiteral("Config tablosuna yazilamadi: ") + ins.error.message, 0);
        result = def;
    } else {
        result = r.first().toString();
    }
    value = result;
    traceSetting(db, section, key, result);
    ConfigCacheAdd(db, section, key, result);
}

QString ReadConfigStr(TMorvianDB& db, const QString& section, const QString& key, const QString& def,
                      const QString& program)
{
    // Starts as the default because ReadConfig leaves its out value alone on failure.
    QString v = def;
    ReadConfig(db, section, key, def, v, program);
    return v;
}

bool ReadConfigOn(TMorvianDB& db, const QString& section, const QString& key, bool def)
{
    // Only the exact text "1" is on; "true", " 1" or an empty value count as off, whatever the
    // default.
    return ReadConfigStr(db, section, key, def ? QStringLiteral("1") : QStringLiteral("0")) == QLatin1String("1");
}

int ReadConfigInt(TMorvianDB& db, const QString& section, const QString& key, int def)
{
    bool ok = false;
    // " 25 " gives 25. An empty or non-numeric value, or one too large for int, gives the default
    // and not 0.
    const int v = ReadConfigStr(db, section, key, QString::number(def)).trimmed().toInt(&ok);
    return ok ? v : def;
}

void WriteConfig(TMorvianDB& db, const QString& section, const QString& key, const QString& value,
                 const QString& program)
{
    const QString prog = program.isEmpty() ? SessionOf(db).ModuleName : program;
    // Declared outside the block so that the error outlives the transaction guard, whose scope
    // ends before a message box can wait for the user.
    SqlError failure;
    {
        // Delete and insert belong to one transaction, so that a failed insert does not cost the
        // old value. Replacing the row this way works whether or not it existed.
        TransactionGuard tx(db);
        SqlResult r = db.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?"),
                              {prog, section, key});
        if (r.ok())
            r = db.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
                        {prog, section, key, value});
        // A failed commit leaves r without an error of its own, so it is fetched from the
        // connection and reported like the others.
        if (r.ok() && !tx.commit())
            r.error = db.lastError();
        failure = r.error;
    }
    // Dropped after failure as well: the next read then takes what the table really holds. Without
    // this the old value would stay, since ConfigCacheAdd does not overwrite.
    ConfigCacheRemove(db, section, key);
    if (failure.isError()) {
        try {
            ShowMsg(failure.message);
        } catch (const AbortFlowException&) {
        }
    }
}

void ReadMachineConfig(TMorvianDB& db, const QString& section, const QString& key, const QString& def,
                       QString& value)
{
    // On DESK1 the section "Reports" is stored as "DESK1-Reports". WriteMachineConfig must build
    // the same name, or a written setting would not be found again.
    ReadConfig(db, ComputerName() + QLatin1Char('-') + section, key, def, value);
}

QString ReadMachineConfigStr(TMorvianDB& db, const QString& section, const QString& key, const QString& def)
{
    QString v = def;
    ReadMachineConfig(db, section, key, def, v);
    return v;
}

void WriteMachineConfig(TMorvianDB& db, const QString& section, const QString& key, const QString& value)
{
    const QString s = ComputerName() + QLatin1Char('-') + section;
    WriteConfig(db, s, key, value);
    ConfigCacheRemove(db, s, key);
}

QString DatabaseIniPath(int code)
{
    const QString name = code == 64 ? QStringLiteral("DataMuh.Ini") : QStringLiteral("Database.ini");
    return DataFolder::findCaseInsensitive(DataFolder::home(), name);
}

// One switch for the process, covering the files of all modules.
static bool& databaseIniLeftAlone()
{
    static bool on = false;
    return on;
}

void LeaveDatabaseIniAlone(bool on) { databaseIniLeftAlone() = on; }

void ReadDatabaseIni(int moduleCode, const QString& section, const QString& key, const QString& def, QString& value)
{
    // An empty section or key is filed under "XXX". WriteDatabaseIni substitutes the same word, so
    // both reach the same entry.
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    IniFile ini(DatabaseIniPath(moduleCode));
    if (!ini.load()) {
        // Never rewritten from a failed read.
        value = def;
        return;
    }
    // The usual case ends here, on a plain read without the update step.
    if (const auto v = ini.value(s, k)) {
        value = *v;
        return;
    }
    // The file documents every key that was asked for. Under the file's lock
    // and on a fresh read: another desk may have written the key meanwhile.
    value = def;
    // The default is already in value, so the caller gets an answer although the file is left
    // untouched.
    if (databaseIniLeftAlone())
        return;
    // The callback returns true only when it has changed the content. If the key has turned up
    // since the first read, its value replaces the default and nothing is set.
    IniFile::update(ini.path(), [&](IniFile& now) {
        if (const auto v = now.value(s, k)) {
            value = *v;
            return false;
        }
        now.setValue(s, k, def);
        return true;
    });
}

QString ReadDatabaseIniStr(int moduleCode, const QString& section, const QString& key, const QString& def)
{
    QString v = def;
    ReadDatabaseIni(moduleCode, section, key, def, v);
    return v;
}

bool WriteDatabaseIni(int moduleCode, const QString& section, const QString& key, const QString& value)
{
    // Reported as not written, so WriteServerChoice also returns false while the switch is on.
    if (databaseIniLeftAlone())
        return false;
    return IniFile::update(DatabaseIniPath(moduleCode), [&](IniFile& ini) {
        ini.setValue(section.isEmpty() ? QStringLiteral("XXX") : section, key.isEmpty() ? QStringLiteral("XXX") : key,
                     value);
        return true;
    });
}

QString DatabaseIniProblem(int moduleCode)
{
    IniFile ini(DatabaseIniPath(moduleCode));
    if (ini.load())
        return QString();
    return QStringLiteral("Ayar dosyası okunamadı: %1 (%2). Dosya olduğu gibi bırakıldı; düzeltin ya da yedeğinden "
                          "geri alın.")
        .arg(QDir::toNativeSeparators(ini.path()), ini.loadError());
}

void ConfigCacheAdd(TMorvianDB& db, const QString& section, const QString& key, const QString& value)
{
    if (SettingsCache* c = db.settingsCache()) {
        const QString k = cacheKey(section, key);
        // The first value stays; a changed setting has to be removed before a new one can be
        // added.
        if (!c->values.contains(k))
            c->values.insert(k, value);
    }
}

bool ConfigCacheLookup(TMorvianDB& db, const QString& section, const QString& key, QString& value)
{
    const SettingsCache* c = db.settingsCache();
    // Without a cache this is a miss and value is left as it was, just as for an unknown key.
    if (!c)
        return false;
    const auto it = c->values.constFind(cacheKey(section, key));
    if (it == c->values.constEnd())
        return false;
    value = it.value();
    return true;
}

void ConfigCacheRemove(TMorvianDB& db, const QString& section, const QString& key)
{
    if (SettingsCache* c = db.settingsCache())
        c->values.remove(cacheKey(section, key));
}

void ConfigCacheClear(TMorvianDB& db)
{
    if (SettingsCache* c = db.settingsCache())
        c->values.clear();
}

} // namespace morvian
