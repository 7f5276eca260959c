#pragma once
// Copying one day's rates to another day: only the currencies that have no
// row on the target day yet are copied, so a day never gets two rows of a
// currency from a copy.
#include <QDate>
#include <QStringList>

namespace morvian {

class TMorvianDB;

enum class RateCopyColumns {
    Own,    // KUR1..KUR4 (copy to today)
    All     // the seven rates (copy to the next day)
};

// The codes copied; nothing when the copy failed (and nothing was written),
// with `ok` false.
QStringList CopyRates(TMorvianDB& db, const QDate& from, const QDate& to, RateCopyColumns columns, bool* ok = nullptr);

} // namespace morvian
