#pragma once
// A member's balance: the one rule that the visit list, the door's tiles and
// its command, the card inspection window, the entry dialog and the member
// card read, so that no two of them can differ, not even by a rounding. The
// engine works it out over the member's account rows (UYEISLEM), each part a
// sum of its own rows in whole ten-thousandths, rounded once to cents:
//
//  - due, the membership's part: the instalment claims due (ISLEM 'Ödeme',
//    not realised, dated before tomorrow) plus what the desk entered on the
//    membership (ISLEMTIPI not 0: sales less the payments taken);
//  - extra, what the desk entered outside the membership (ISLEMTIPI 0).
//
// Accruals ('Gelir', 'Tahakkuk') and invoices ('Fatura') owe nothing, and a
// realised claim is the payment of itself. A payment taken at the desk
// leaves the claims as they are: they become payments only where the
// account's tracking window realises them, and until then the desk's
// payments cover the oldest claims first (OpenClaims).
#include "core/BoundFilter.h"
#include "core/Money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

namespace morvian {

class TMorvianDB;
struct SqlError;

struct MemberBalances {
    Money due;     // claims due plus the desk's membership rows (BORC, TOPLAMBORCU)
    Money extra;   // the desk's rows outside the membership (EK_BORC, EXTRABORCU)
    Money bonus;   // the bonus earned (BBONUS): the sum of BONUS
    // The balance (BAKIYE): what the member owes, a credit when negative.
    Money total() const { return due + extra; }
};

// The member's balances on `today`; nothing when the account cannot be read
// (error says why). A member without rows has zeros.
std::optional<MemberBalances> MemberBalancesOf(TMorvianDB& db, int uyeId, const QDate& today,
                                               SqlError* error = nullptr);
// The same, read as none (zeros) when the account cannot be read.
MemberBalances BalancesOf(TMorvianDB& db, int uyeId, const QDate& today);

// The same balances as columns of a list that has a member on each row:
// select-list items TOPLAMBORCU, EXTRABORCU and BAKIYE over the member id
// in `memberColumn` (a qualified column of the outer query), amounts of
// cents, with the values their "?" take, in order.
BoundFilter MemberBalanceColumns(const QString& memberColumn, const QDate& today);

// The claims not realised yet (UYEISLEMID → the part still open): the
// desk's membership payments less its membership sales cover them oldest
// first; a covered claim is open by zero. Nothing when it cannot be read.
std::optional<QHash<qint64, Money>> OpenClaims(TMorvianDB& db, int uyeId, SqlError* error = nullptr);

// "#,##0.00 (B) ; #,##0.00 (A) ; '-'": debit, credit, a dash for zero; the
// extra balance writes a dash for a credit too.
QString FormatBalance(Money value, bool extraBalance = false);
// The caption a balance stands beside, by its mark: "Bakiye Borç : " for a
// debit (B) or none, "Bakiye Alacak : " for a credit (A).
QString BalanceCaption(Money value);
// The same for a value as the list's query gives it (read as an amount).
QString FormatBalance(double value, bool extraBalance = false);

} // namespace morvian
