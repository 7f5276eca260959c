#pragma once
// What the program hands to the desktop: a mail to write (a mailto: link),
// a file to open in its program (a text file in the text editor). Tests put
// their own opener here and read what would have been opened.
#include <QUrl>
#include <functional>

namespace morvian {

// The opener in force; default: QDesktopServices::openUrl.
std::function<bool(const QUrl&)>& desktopOpener();
// Hands the link to the desktop; false (after a message) when the desktop
// has no program for it.
bool OpenWithDesktop(const QUrl& url);

} // namespace morvian
