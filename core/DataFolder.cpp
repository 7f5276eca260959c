#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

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
    setHome(dir);
    return home();
}

void DataFolder::setHome(const QString& dir)
{
    QDir().mkpath(dir);
    homeDir() = QDir(dir).absolutePath();
    QDir::setCurrent(homeDir());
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
