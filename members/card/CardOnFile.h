#pragma once
// Payment cards a member keeps on file (UYEKREDIKARTI): only what a desk
// needs. The number is sealed with the program's secret box and only its
// last four digits stay in clear for display; the security code is never
// stored. The first card saved for a member is the default, and the
// database keeps one default per member.
#include <QString>
#include <optional>

namespace morvian {

class TDDSet;
class TMorvianDB;

// What every list of cards shows instead of the number.
inline const QString kCardMaskPrefix = QStringLiteral("•••• ");
// "•••• 1234"; empty without digits.
QString MaskedCardNumber(const QString& lastFour);

// The digits of a typed number (the spaces typed between groups dropped);
// nothing when another character is in it.
std::optional<QString> CardNumberDigits(const QString& typed);
// Card numbers run from 12 to 19 digits.
bool PlausibleCardLength(const QString& digits);
// The check digit of a card number (Luhn).
bool LuhnValid(const QString& digits);
// "Visa" or "Master" by the number's issuer prefix; empty for others.
QString CardBrand(const QString& digits);

// A typed number checked as the desk takes it: refused (message, abandon)
// when it has other characters or an implausible length; a wrong check
// digit is only a warning. Returns the digits.
QString AcceptTypedCardNumber(const QString& typed);
// Puts a typed number on the current row: sealed, its last four in clear,
// the brand when none is chosen.
void SetCardNumber(TDDSet& cards, const QString& digits);
// The number of the current row in clear (for the one who edits it);
// empty when there is none or it cannot be opened.
QString OpenedCardNumber(const TDDSet& cards);

// Before a card row is written: a number still in clear is sealed, the
// security code is dropped, and the member's first card becomes the default.
void PrepareCardRow(TDDSet& cards, TMorvianDB& db);

} // namespace morvian
