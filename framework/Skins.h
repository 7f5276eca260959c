#pragma once
#include <QPalette>
#include <QString>
#include <QStringList>

namespace morvian {
// The skin names the program knows, each a palette on the Fusion style.
QStringList skinNames();
QPalette skinPalette(const QString& skin);
// Applies a skin (or the platform's native style) to the application.
void applySkin(const QString& skin, bool native);
}
