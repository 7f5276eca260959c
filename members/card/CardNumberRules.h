#pragma once
// The rules of a member card's number (UYEKART.KARTNO), without a window:
// what a new card and a card saved without a number get, whether another
// card holds a number, and the message for both the check on entry and a
// save that lost the race on the unique index to another desk.
#include "core/SqlError.h"

#include <QString>
#include <QVariant>

namespace morvian {

class TDDSet;
class TMorvianDB;

// "Bu Kartno Kullanılmaktadır"
QString CardNumberInUseMessage();

// A new card's number: "ş", the id, ":" (what a magnetic card reader types
// around the number on a Turkish keyboard). It holds the id, so it is unique.
QString NewCardNumber(int uyeId);
// The number of a card saved without one: the id + 100000, in decimal.
QString EmptyCardNumber(int uyeId);
// The number a card is saved with: its own, or the empty-number form when
// it has none (blank counts as none).
QString CardNumberToSave(const QVariant& number, int uyeId);

// True when another card (another UYEID) holds the number. An empty number
// is never taken. The number is bound and found through the unique index.
bool CardNumberTaken(TMorvianDB& db, const QString& number, const QVariant& uyeId);
// The message refusing a number typed on the card, or empty when the number
// may stay.
QString CardNumberRefusal(TMorvianDB& db, const QString& number, const QVariant& uyeId);

// True when a failed save was refused by the unique card-number index. The
// engines do not name the index in a structured way (PostgreSQL's error
// carries it, Qt does not pass it on; SQLite only in the text), so a unique
// violation is taken for this index when another card now holds the number
// the save wrote. Asked right after the failed statement, on the same
// connection: the save's own transaction or savepoint has been rolled back
// by then, and the winner's row is committed (that is what made ours fail).
bool IsCardNumberConflict(TMorvianDB& db, const SqlError& error, const QString& number, const QVariant& uyeId);

// The card dataset's part of the rules: before a post the empty-number
// form; when the engine refuses the post for the card number, the message
// instead of the engine's text. Returns the message for the dataset's
// OnPostError, or empty to leave the failure to the window's own text.
void ApplyCardNumberBeforePost(TDDSet& card);
QString CardNumberPostError(TDDSet& card, const SqlError& error);

} // namespace morvian
