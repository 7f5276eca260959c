#pragma once
// A member's balances, as every window and the door show them, worked out
// by the engine over the member's account rows (UYEISLEM) in one statement:
// each is a sum over the rows of its own condition, added in whole
// ten-thousandths and rounded once to cents. No balance is added up from
// rows read into the program.
#include "core/Money.h"

#include <QDate>
#include <optional>

namespace morvian {

class TMorvianDB;
struct SqlError;

struct MemberAccountTotals {
    // Instalments due: TAHSILAT of the 'Ödeme' rows not realised (GERCEK
    // null or 0) dated before tomorrow.
    Money due;
    // Sales outside the membership (ISLEMTIPI 0): GELIR minus TAHSILAT.
    Money extra;
    // The whole account ("Bakiye Borç"): GELIR minus TAHSILAT of every row.
    Money account;
    // The bonus earned (BBONUS): the sum of BONUS.
    Money bonus;
    // What the door shows as the balance: due instalments plus the extra.
    Money total() const { return due + extra; }
};

// The member's totals on `today`; nothing when the account cannot be read
// (error says why). A member without rows has zeros.
std::optional<MemberAccountTotals> MemberAccountTotalsOf(TMorvianDB& db, int uyeId, const QDate& today,
                                                         SqlError* error = nullptr);

} // namespace morvian
