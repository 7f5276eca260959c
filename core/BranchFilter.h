#pragma once
// Branch code lists and the conditions built from them. Lists are kept
// comma-enclosed (",A,C,"): a comma before the first code, between codes and
// after the last one. Columns that list branches (KSKODU, SKODU) use the same
// form, and an empty one means every branch.
#include "BoundFilter.h"

#include <QString>
#include <QStringList>

namespace morvian {

class TMorvianDB;

// ",A,,B ," -> {"A","B"}: trimmed, no empties, no duplicates, in order.
QStringList SplitBranchCodes(const QString& codes);
// {"A","B"} -> ",A,B,"; {} -> "".
QString JoinBranchCodes(const QStringList& codes);
// The codes of the list that exist in SUBELER and that the user may see
// (an empty allowed list: all); unknown codes are dropped.
QStringList CheckedBranchCodes(TMorvianDB& db, const QString& codes, const QString& allowedCodes);
// Rows whose SUBEID belongs to one of the branches; "1=1" for no codes.
BoundFilter BranchIdFilter(const QStringList& codes);
// Rows whose code-list column names one of the branches, or names none at
// all; an empty filter for no codes.
BoundFilter BranchCodeFilter(const QStringList& codes, const QString& column);

} // namespace morvian
