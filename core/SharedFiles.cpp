/*
 * Finds the share folder on the first request and resolves names inside it. The outcome is kept in
 * function-local statics, an empty one included, so a folder that appears later goes unnoticed
 * until ResetSharedFilesFolder. Both lookups pass their names through safeName and give an empty
 * result when there is no folder.
 */
#include "SharedFiles.h"

#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace morvian {

namespace {

QString& foundFolder()
{
    static QString folder;
    return folder;
}
bool& searched()
{
    static bool done = false;
    return done;
}

QString firstExisting()
{
    const QString fromEnv = qEnvironmentVariable("MORVIAN_SHARE_DIR");
    // A variable that is set decides alone: when it names no directory the result is empty and the
    // installed folder is not tried.
    if (!fromEnv.isEmpty())
        return QFileInfo(fromEnv).isDir() ? QDir(fromEnv).absolutePath() : QString();
    QStringList candidates;
    // applicationDirPath needs the application object; a first search made before it exists finds
    // nothing, and that outcome is remembered.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/morvian-spa");
    for (const QString& c : candidates)
        if (QFileInfo(c).isDir())
            return QDir(c).absolutePath();
    return QString();
}

} // namespace

QString SharedFilesFolder()
{
    if (!searched()) {
        foundFolder() = firstExisting();
        searched() = true;
    }
    return foundFolder();
}

void ResetSharedFilesFolder()
{
    searched() = false;
    foundFolder().clear();
}

QStringList SharedFileNames(const QString& subFolder)
{
    const QString root = SharedFilesFolder();
    if (root.isEmpty())
        return {};
    const QString dir = DataFolder::findCaseInsensitive(root, safeName(subFolder));
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

QString SharedFilePath(const QString& subFolder, const QString& name)
{
    const QString root = SharedFilesFolder();
    const QString file = safeName(name);
    if (root.isEmpty() || file.isEmpty())
        return QString();
    const QString dir = DataFolder::findCaseInsensitive(root, safeName(subFolder));
    const QString path = DataFolder::findCaseInsensitive(dir, file);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace morvian
