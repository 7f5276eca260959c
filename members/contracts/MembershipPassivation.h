#pragma once
// Member cards set active or passive by the end of their membership: a card
// is active ('A') while its own UYEBITIS or the actual end of an active
// contract it holds as main or second member is today or later, and passive
// ('P') when every one of them lies before today. A card with neither is
// left as it is.
#include "core/TMorvianDB.h"

#include <QDate>
#include <QString>

namespace morvian {

struct PassivationResult {
    int activated = 0;   // cards set to 'A'
    int passivated = 0;  // cards set to 'P'
    QString error;       // set when nothing was written
    bool ok() const { return error.isEmpty(); }
};

// Two statements in one transaction; `today` comes from the program's clock.
PassivationResult PassivateByEndDate(TMorvianDB& db, const QDate& today);

} // namespace morvian
