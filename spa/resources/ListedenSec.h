#pragma once
// The multi-select list of the package editor: lines "number name" to
// tick, the current comma list in, the new list out. Closing without
// "Seçili Olanları Aktar" gives back the list as it was.
#include <QString>
#include <QStringList>

class QWidget;

namespace morvian {

QString ListedenSec(const QStringList& lines, const QString& current, QWidget* parent = nullptr);

} // namespace morvian
