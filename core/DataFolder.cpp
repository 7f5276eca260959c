#include "DataFolder.h"
#include "QueryOps.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <sys/stat.h>

namespace morvian {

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

QString DataFolder::resolve(const QString& commandLineHome)
{
    QString dir = commandLineHome;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("MORVIAN_HOME");
    if (dir.isEmpty())
        dir = defaultHome();
    restrictNewFiles();
    setHome(dir);
    tightenModes();
    return home();
}

void DataFolder::restrictNewFiles() { ::umask(077); }

void DataFolder::setHome(const QString& dir)
{
    const bool isNew = !QFileInfo::exists(dir);
    QDir().mkpath(dir);
    if (isNew)
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    homeDir() = QDir(dir).absolutePath();
    QDir::setCurrent(homeDir());
}

// Takes group and other rights from one entry; true when it had any.
static bool makeOwnerOnly(const QByteArray& path, bool* isFolder)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    *isFolder = S_ISDIR(st.st_mode);
    if ((st.st_mode & 077) == 0)
        return false;
    return ::chmod(path.constData(), st.st_mode & 07700) == 0;
}

static int tightenBelow(const QString& folder)
{
    int changed = 0;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
        const QString p = folder + QLatin1Char('/') + e;
        bool isFolder = false;
        if (makeOwnerOnly(QFile::encodeName(p), &isFolder))
            ++changed;
        if (isFolder && !QFileInfo(p).isSymLink())
            changed += tightenBelow(p);
    }
    return changed;
}

int DataFolder::tightenModes()
{
    // Only a folder that is itself open is walked: once it is tightened,
    // later starts find it private and leave it alone.
    bool isFolder = false;
    const QString root = home();
    if (!makeOwnerOnly(QFile::encodeName(root), &isFolder))
        return 0;
    const int changed = 1 + tightenBelow(root);
    WriteErrorLog(QStringLiteral("Veri klasörünün izinleri daraltıldı: %1 (yalnız bu hesap okuyabilir; %2 öğe "
                                 "değişti).")
                      .arg(QDir::toNativeSeparators(root))
                      .arg(changed));
    return changed;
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
    while (out.contains(QStringLiteral("..")))
        out.replace(QStringLiteral(".."), QStringLiteral("."));
    if (out == QStringLiteral("."))
        return QString();
    return out;
}

} // namespace morvian
