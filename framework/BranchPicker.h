#pragma once
// Choosing codes from a check list, and branches in particular.
#include <QString>
#include <QVariantList>

namespace morvian {

// Lists the first column of the query's rows in "Liste"; items whose code
// (the text up to the first blank) occurs in the current list start ticked.
// OK gives the ticked codes comma-enclosed (",X,Y,", empty when none); any
// other close gives the current list back unchanged.
QString PickCodes(const QString& sql, const QVariantList& binds, const QString& currentCodes);
// The branches as "code name", limited to the session's branch codes when the
// user has any.
QString PickBranches(const QString& currentCodes);

} // namespace morvian
