#pragma once
// The files the program ships (report designs and the like) live in its
// share folder: <prefix>/share/morvian-spa when installed, the source tree
// when run from a build folder. Each is copied into the data folder when
// missing there and never overwritten, so a club's own edits stay.
#include <QString>
#include <QStringList>

namespace morvian {

// The share folder in use, found once: MORVIAN_SHARE_DIR when set, else
// share/morvian-spa beside the folder of the program. Empty when neither
// exists.
QString SharedFilesFolder();
// Forgets the folder found, for tests that point MORVIAN_SHARE_DIR elsewhere.
void ResetSharedFilesFolder();

// The files of a sub folder of the share folder ("FR3"), by name.
QStringList SharedFileNames(const QString& subFolder);
// The path of a shipped file, empty when the share folder has none.
QString SharedFilePath(const QString& subFolder, const QString& name);

} // namespace morvian
