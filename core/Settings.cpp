#include "Settings.h"
#include "DataFolder.h"
#include "IniFile.h"
#include "Messages.h"
#include "QueryOps.h"
#include "TFSDM.h"
#include "UiHooks.h"

#include <QDir>
#include <QSysInfo>

namespace morvian {

static QString cacheKey(const QString& section, const QString& key) { return section + QLatin1Char(' ') + key; }

QString ComputerName()
{
    static const QString name = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).toUpper();
    return name;
}

static void traceSetting(const QString& section, const QString& key, const QString& value)
{
    if (FSDM && FSDM->session.ShowSettingTrace && uiHooks().traceOn)
        TraceSql(section + QStringLiteral(" : ") + key + QStringLiteral(" : ") + value);
}

void ReadConfig(const QString& section, const QString& key, const QString& def, QString& value, const QString& program)
{
    if (!FSDM)
        return;
    const QString prog = program.isEmpty() ? FSDM->session.ModuleName : program;
    QString cached;
    if (FSDM->configCacheOn && ConfigCacheLookup(section, key, cached)) {
        value = cached;
        traceSetting(section, key, cached);
        return;
    }
    TMorvianDB& db = FSDM->DB;
    const SqlResult r = db.exec(QStringLiteral("SELECT VALUESTR FROM CONFIG "
                                               "WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?"),
                                {prog, section, key});
    if (!r.ok()) {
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
        if (!ins.ok())
            ShowStatusText(QStringLiteral("Config tablosuna yazilamadi: ") + ins.error.message, 0);
        result = def;
    } else {
        result = r.first().toString();
    }
    value = result;
    traceSetting(section, key, result);
    ConfigCacheAdd(section, key, result);
}

QString ReadConfigStr(const QString& section, const QString& key, const QString& def, const QString& program)
{
    QString v = def;
    ReadConfig(section, key, def, v, program);
    return v;
}

bool ReadConfigOn(const QString& section, const QString& key, bool def)
{
    return ReadConfigStr(section, key, def ? QStringLiteral("1") : QStringLiteral("0")) == QLatin1String("1");
}

int ReadConfigInt(const QString& section, const QString& key, int def)
{
    bool ok = false;
    const int v = ReadConfigStr(section, key, QString::number(def)).trimmed().toInt(&ok);
    return ok ? v : def;
}

void WriteConfig(const QString& section, const QString& key, const QString& value, const QString& program)
{
    if (!FSDM)
        return;
    const QString prog = program.isEmpty() ? FSDM->session.ModuleName : program;
    TMorvianDB& db = FSDM->DB;
    SqlError failure;
    {
        TransactionGuard tx(db);
        SqlResult r = db.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?"),
                              {prog, section, key});
        if (r.ok())
            r = db.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
                        {prog, section, key, value});
        if (r.ok() && !tx.commit())
            r.error = db.lastError();
        failure = r.error;
    }
    ConfigCacheRemove(section, key);
    if (failure.isError()) {
        try {
            ShowMsg(failure.message);
        } catch (const AbortFlowException&) {
        }
    }
}

void ReadMachineConfig(const QString& section, const QString& key, const QString& def, QString& value)
{
    ReadConfig(ComputerName() + QLatin1Char('-') + section, key, def, value);
}

QString ReadMachineConfigStr(const QString& section, const QString& key, const QString& def)
{
    QString v = def;
    ReadMachineConfig(section, key, def, v);
    return v;
}

void WriteMachineConfig(const QString& section, const QString& key, const QString& value)
{
    const QString s = ComputerName() + QLatin1Char('-') + section;
    WriteConfig(s, key, value);
    ConfigCacheRemove(s, key);
}

QString DatabaseIniPath()
{
    const int code = FSDM ? FSDM->session.ModuleCode : 4096;
    const QString name = code == 64 ? QStringLiteral("DataMuh.Ini") : QStringLiteral("Database.ini");
    return DataFolder::findCaseInsensitive(DataFolder::home(), name);
}

void ReadDatabaseIni(const QString& section, const QString& key, const QString& def, QString& value)
{
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    IniFile ini(DatabaseIniPath());
    if (!ini.load()) {
        // Never rewritten from a failed read.
        value = def;
        return;
    }
    if (const auto v = ini.value(s, k)) {
        value = *v;
        return;
    }
    // The file documents every key that was asked for. Under the file's lock
    // and on a fresh read: another desk may have written the key meanwhile.
    value = def;
    IniFile::update(ini.path(), [&](IniFile& now) {
        if (const auto v = now.value(s, k)) {
            value = *v;
            return false;
        }
        now.setValue(s, k, def);
        return true;
    });
}

QString ReadDatabaseIniStr(const QString& section, const QString& key, const QString& def)
{
    QString v = def;
    ReadDatabaseIni(section, key, def, v);
    return v;
}

bool WriteDatabaseIni(const QString& section, const QString& key, const QString& value)
{
    return IniFile::update(DatabaseIniPath(), [&](IniFile& ini) {
        ini.setValue(section.isEmpty() ? QStringLiteral("XXX") : section, key.isEmpty() ? QStringLiteral("XXX") : key,
                     value);
        return true;
    });
}

QString DatabaseIniProblem()
{
    IniFile ini(DatabaseIniPath());
    if (ini.load())
        return QString();
    return QStringLiteral("Ayar dosyası okunamadı: %1 (%2). Dosya olduğu gibi bırakıldı; düzeltin ya da yedeğinden "
                          "geri alın.")
        .arg(QDir::toNativeSeparators(ini.path()), ini.loadError());
}

void ConfigCacheAdd(const QString& section, const QString& key, const QString& value)
{
    if (!FSDM)
        return;
    const QString k = cacheKey(section, key);
    if (!FSDM->configCache.contains(k))
        FSDM->configCache.insert(k, value);
}

bool ConfigCacheLookup(const QString& section, const QString& key, QString& value)
{
    if (!FSDM)
        return false;
    const auto it = FSDM->configCache.constFind(cacheKey(section, key));
    if (it == FSDM->configCache.constEnd())
        return false;
    value = it.value();
    return true;
}

void ConfigCacheRemove(const QString& section, const QString& key)
{
    if (FSDM)
        FSDM->configCache.remove(cacheKey(section, key));
}

void ConfigCacheClear()
{
    if (FSDM)
        FSDM->configCache.clear();
}

} // namespace morvian
