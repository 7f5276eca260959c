/*
 * Sends a link to a replaceable opener and shows a Turkish warning, worded differently for mail
 * links, when that opener is empty or reports failure.
 */
#include "DesktopHandOff.h"

#include "core/Messages.h"

#include <QDesktopServices>

namespace morvian {

std::function<bool(const QUrl&)>& desktopOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

bool OpenWithDesktop(const QUrl& url)
{
    // An empty opener counts as failure, since calling one would throw.
    if (desktopOpener() && desktopOpener()(url))
        return true;
    ShowWarning(url.scheme() == QLatin1String("mailto")
                    ? QStringLiteral("Bu bilgisayarda e-posta programı bulunamadı.")
                    : QStringLiteral("Bu dosyayı açacak program bulunamadı: ") + url.toDisplayString());
    return false;
}

} // namespace morvian
