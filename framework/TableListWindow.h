#pragma once
// A list of any table or read-only SELECT, shown in a bare standard window
// in selection mode (the lookup lists reached from data and menus).
#include "core/BoundFilter.h"

#include <QString>

namespace morvian {

// A list of any table (a plain name the catalog knows) or of a read-only
// SELECT, in selection mode; returns the modal result (99 when a record was
// picked, its first field in PickedValue).
int OpenTableList(const QString& tableOrSelect, const BoundFilter& filter = {}, const QString& caption = {});
// Whether OpenTableList accepts the text: a single SELECT that writes
// nothing, or a plain identifier the catalog knows as a table or view.
bool IsListableText(const QString& tableOrSelect);

} // namespace morvian
