#pragma once
// Filling a window's controls from the settings and the database: the
// keyboard shortcuts of the standard buttons, and combo box lists read by SQL.
#include <QString>
#include <QVariantList>

class QAbstractButton;
class QAction;
class QComboBox;

namespace morvian {

// "Sistem"/"Standart Form " + caption + " Kısayolu": a keyboard shortcut for
// a standard button, appended to its hint as " (" + shortcut + ")".
void ApplyFormShortcut(QAction* action);
void ApplyFormShortcut(QAbstractButton* button);
// The first column of every row becomes the combo box's item list; a failure
// shows the message and leaves the list as it was.
bool FillComboFromSql(const QString& sql, const QVariantList& binds, QComboBox* combo);

} // namespace morvian
