/*
 * Picks one folder for everything the program writes, makes it private to the account and hands
 * out paths below it. The folder is held once per process in homeDir(), which setHome fills;
 * home() runs resolve when nothing has set it yet. Within resolve the order matters: the umask
 * comes first, then the folder, then the check of existing modes, which may itself write to the
 * error log and so needs the folder set. resolve does not call refusalFor, so a caller who wants
 * that check must run it beforehand.
 */
#include "DataFolder.h"
#include "Clock.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <sys/stat.h>

namespace morvian {

// Built on first use, so it is ready even while other statics are still being set up. Empty means
// that no folder has been set yet.
static QString& homeDir()
{
    static QString h;
    return h;
}

QString DataFolder::defaultHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : xdg;
    return base + QStringLiteral("/morvian-spa");
}

QString DataFolder::chosen(const QString& commandLineHome)
{
    QString dir = commandLineHome;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("MORVIAN_HOME");
    if (dir.isEmpty())
        dir = defaultHome();
    return dir;
}

bool DataFolder::isOwnName(const QString& name)
{
    static const QStringList names = {
        QStringLiteral("Database.ini"), QStringLiteral("morvian.key"), QStringLiteral("vnc-password"),
        QStringLiteral("Users.Cfg"),    QStringLiteral("DB"),          QStringLiteral("Errors"),
        QStringLiteral("Users"),        QStringLiteral("MNU"),         QStringLiteral("FR3"),
        QStringLiteral("RPR"),          QStringLiteral("RPRTSR"),      QStringLiteral("EXPORT"),
        QStringLiteral("SIL"),          QStringLiteral("Backups"),     QStringLiteral("Help"),
        QStringLiteral("LOGO"),         QStringLiteral("Tnm"),         QStringLiteral("TSR"),
        QStringLiteral("SQL")};
    // The settings file's and key's lock and temporary files, the report
    // folders of other languages, the headless screen's X cookies.
    static const QStringList prefixes = {QStringLiteral("Database.ini."), QStringLiteral("morvian.key."),
                                         QStringLiteral("FR3_"), QStringLiteral(".Xauthority-")};
    for (const QString& n : names)
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    // Each prefix ends in its separator, so FR3_EN and Database.ini.lock are own names while FR3X
    // is not.
    for (const QString& p : prefixes)
        if (name.startsWith(p, Qt::CaseInsensitive))
            return true;
    return false;
}

QString DataFolder::refusalFor(const QString& dir, bool isNew)
{
    const QFileInfo info(dir);
    if (!info.exists())
        return QString();
    // Tested before isNew is looked at, so that flag cannot turn a file into a data folder.
    if (!info.isDir())
        return QStringLiteral("the data folder %1 is a file, not a folder").arg(dir);
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    bool settings = false;
    bool others = false;
    for (const QString& e : entries) {
        settings = settings || e.compare(QLatin1String("Database.ini"), Qt::CaseInsensitive) == 0;
        others = others || !isOwnName(e);
    }
    // One foreign name is enough: a folder with DB and Photos is refused, one with DB alone
    // passes, and so does one with Photos and database.ini.
    if (settings || !others || isNew)
        return QString();
    return QStringLiteral("the folder %1 holds other things and no Database.ini, so it is not a data folder; give an "
                          "empty or new folder, or add --new-data-folder to make a data folder in it (its other "
                          "files are left as they are)")
        .arg(dir);
}

QString DataFolder::resolve(const QString& commandLineHome)
{
    const QString dir = chosen(commandLineHome);
    restrictNewFiles();
    setHome(dir);
    // Needs the home set by the line above: tightenModes asks home(), which would otherwise call
    // resolve again without end.
    tightenModes();
    // The error log's folder is there from the first start: a scheduled job
    // appends its output to a file in it before anything has failed.
    ensureFolder(QStringLiteral("Errors"));
    return home();
}

// The mask belongs to the whole process and is inherited by programs it starts. It limits modes
// only at creation, so existing entries need tightenModes.
void DataFolder::restrictNewFiles() { ::umask(077); }

void DataFolder::setHome(const QString& dir)
{
    const bool isNew = !QFileInfo::exists(dir);
    QDir().mkpath(dir);
    // Only a folder made here gets its mode set; an existing one is left to tightenModes, which
    // also logs the change.
    if (isNew)
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Made absolute before the current folder changes: a relative "data" given in /srv becomes
    // /srv/data, but worked out after setCurrent it would be /srv/data/data.
    homeDir() = QDir(dir).absolutePath();
    QDir::setCurrent(homeDir());
}

// Takes group and other rights from one entry; true when it had any.
static bool makeOwnerOnly(const QByteArray& path, bool* isFolder)
{
    struct stat st {};
    // lstat looks at the link itself; chmod would follow it and could change a file outside the
    // data folder.
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    *isFolder = S_ISDIR(st.st_mode);
    // isFolder is already filled in here, so a folder that is itself private is still walked by
    // tightenBelow.
    if ((st.st_mode & 077) == 0)
        return false;
    // Keeps the owner's rights and the special bits: 0644 becomes 0600, 0755 becomes 0700.
    return ::chmod(path.constData(), st.st_mode & 07700) == 0;
}

// Everything below a folder, or (ownOnly) only the program's own names in it.
static int tightenBelow(const QString& folder, bool ownOnly)
{
    int changed = 0;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
        if (ownOnly && !DataFolder::isOwnName(e))
            continue;
        const QString p = folder + QLatin1Char('/') + e;
        bool isFolder = false;
        if (makeOwnerOnly(QFile::encodeName(p), &isFolder))
            ++changed;
        // Below an own folder everything counts as the program's, hence false. Links are skipped
        // so that the walk stays inside the folder and cannot go round in a circle.
        if (isFolder && !QFileInfo(p).isSymLink())
            changed += tightenBelow(p, false);
    }
    return changed;
}

int DataFolder::tightenModes()
{
    // Only a folder that is itself open is walked: once it is tightened,
    // later starts find it private and leave it alone. What a user keeps
    // beside the program's files is not the program's to change.
    bool isFolder = false;
    const QString root = home();
    if (!makeOwnerOnly(QFile::encodeName(root), &isFolder))
        return 0;
    const int changed = 1 + tightenBelow(root, true);
    appendErrorLog(QStringLiteral("Veri klasörünün izinleri daraltıldı: %1 (yalnız bu hesap okuyabilir; %2 öğe "
                                 "değişti).")
                      .arg(QDir::toNativeSeparators(root))
                      .arg(changed),
                  QString());
    return changed;
}

void DataFolder::appendErrorLog(const QString& text, const QString& user)
{
    const QString folder = ensureFolder(QStringLiteral("Errors"));
    const QString file = findCaseInsensitive(folder, QStringLiteral("ErrorLog.Txt"));
    const QDateTime now = appClock().now();
    const QString section = now.date().toString(QStringLiteral("dd.MM.yyyy"));
    QString key = now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + user;
    QString value = text;
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.remove(QLatin1Char('\r'));
    IniFile ini(file);
    bool ok = ini.load();
    if (ok) {
        // Two errors in the same second keep both lines.
        const QString base = key;
        // If "14:07:09 : desk1" is taken, "14:07:09 : desk1 (2)" is tried next, then (3), until a
        // free key is found.
        for (int n = 2; ini.value(section, key).has_value(); ++n)
            key = base + QStringLiteral(" (%1)").arg(n);
        ini.setValue(section, key, value);
        ok = ini.save();
    }
    if (!ok) {
        // A full or broken file is set aside; give up silently.
        QFile::rename(file, folder + QLatin1Char('/') + section + QStringLiteral("ErrorLog.Txt"));
    }
}

QString DataFolder::home()
{
    if (homeDir().isEmpty())
        resolve(QString());
    return homeDir();
}

QString DataFolder::path(const QStringList& parts)
{
    QString p = home();
    for (const QString& part : parts)
        p += QLatin1Char('/') + part;
    return p;
}

QString DataFolder::path(const QString& relative)
{
    // Accepts names written with Windows separators: DB\Tnm becomes DB/Tnm below the home. The
    // list overload leaves backslashes in its parts alone.
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return home() + QLatin1Char('/') + r;
}

QString DataFolder::ensureFolder(const QString& relative)
{
    const QString p = path(relative);
    QDir().mkpath(p);
    return p;
}

QString DataFolder::findCaseInsensitive(const QString& dir, const QString& name)
{
    QDir d(dir);
    // The exact spelling wins, so where both DB and db exist the caller gets the one asked for.
    if (d.exists(name))
        return d.filePath(name);
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return d.filePath(name);
}

QString safeName(const QString& name)
{
    QString out;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            continue;
        out += c;
    }
    out = out.trimmed();
    // One pass is not enough: with its slashes gone, ../../x is ....x, which turns into ..x and
    // then .x.
    while (out.contains(QStringLiteral("..")))
        out.replace(QStringLiteral(".."), QStringLiteral("."));
    // A lone dot would name the folder itself.
    if (out == QStringLiteral("."))
        return QString();
    return out;
}

} // namespace morvian
