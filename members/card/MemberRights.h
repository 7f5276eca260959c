#pragma once
// The window whose rights cover the member cards' data wherever it shows:
// its list right to see members (a picker, a review list), its change
// right to change their cards.
#include <QString>

namespace morvian {

inline QString memberCardsCaption() { return QStringLiteral("Üye Kartları"); }

} // namespace morvian
