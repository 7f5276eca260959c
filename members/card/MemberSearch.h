#pragma once
// Finding members by name and by card number. Names are searched as a
// prefix of the surname or of "first last", case-insensitively by Turkish
// rules ("ışık" finds "IŞIK" and "Işık", "işık" finds "İŞIK"; "ISIK" finds
// neither "IŞIK" nor "İŞİK"), through the upper-cased search keys the
// database keeps in UYEKART (MemberSearchColumns) and their indexes: the
// condition is a range from the typed prefix to its successor, which both
// engines answer from an index.
#include "core/BoundFilter.h"

#include <QString>
#include <QVariant>

namespace morvian {

class Dialect;
class TMorvianDB;

// What a clerk typed as the stored keys hold it: trimmed, blanks inside
// as one, upper-cased by Turkish rules.
QString MemberSearchKey(const QString& typed);
// The least text after every text that starts with the prefix, in
// code-point order; empty when there is none (the prefix is all U+10FFFF).
QString PrefixSuccessor(const QString& prefix);

// The card list's condition for a typed name: cards whose "first last" or
// surname starts with it. Empty typing gives no condition (every card).
BoundFilter MemberNameFilter(const Dialect& dialect, const QString& typed);
// The door's condition for a typed name: cards whose "first last" holds it
// anywhere ("ilmaz" finds "Yilmaz"), by the same Turkish case rules, with
// "%" and "_" taken as the letters they are. Empty typing gives none.
BoundFilter MemberNameContainsFilter(const QString& typed);

// The card holding the number (exact, bound, through the unique index);
// null when no card has it or the number is empty.
QVariant MemberIdOfCardNumber(TMorvianDB& db, const QString& number);

} // namespace morvian
