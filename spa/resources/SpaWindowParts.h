#pragma once
// What the spa's definition windows share: columns of a time, a flag or a
// looked-up name, the combo boxes of those lookups, the refusal to delete a
// resource in use, the percentage check and the telephone mask.
#include "framework/StdListDeclaration.h"

#include <QString>

class QComboBox;

namespace morvian {

class TFStdDev;
class TMorvianDB;

namespace spa {

// A time of day shown and edited as "HH:mm".
StdColumn timeColumn(const QString& field, const QString& label, int width = 70);
StdColumn flagColumn(const QString& field, const QString& label, int width = 60);
// A number shown as the name of its row in another table, picked from a
// combo box on the record page.
StdColumn lookupColumn(const QString& field, const QString& label, const QString& table, const QString& key,
                       const QString& result, int width = 140);
// A day off: the name of its KRGUN row.
StdColumn dayOffColumn(const QString& label, int width = 90);

// Every key and name of the table (of its rows meeting the program's own
// condition), by name, an empty choice first.
void FillLookupCombo(QComboBox* combo, TMorvianDB& db, const QString& table, const QString& key,
                     const QString& result, const QString& condition = QString());
// Fills the combo box of each declared lookup column of the window.
void FillDeclaredLookups(TFStdDev* window);
// The window refuses to delete a row of the table that something uses.
void RefuseDeletesInUse(TFStdDev* window, const QString& table, const QString& key);
// A percentage outside 0..100 is refused with its message.
void CheckPercent(const QVariant& value);
QString percentMessage();
// The telephone editor of the record page gets its mask.
void MaskPhone(TFStdDev* window, const QString& field);

} // namespace spa
} // namespace morvian
