#pragma once
// "Ödeme Kayıtlarını Oluştur": the month's instalment claims of every
// contract ('Ödeme' rows not yet realised, on the invoiced member), in one
// transaction with a fixed number of set-based statements.
#include "ContractBatch.h"

namespace morvian {

// Claim = TUTAR / TAKSIT in cents, capped at what the contract's other rows
// leave of TUTAR (the month's own unrealised claim not counted, so a re-run
// gives the same amount); a remainder of half a cent or less is no claim.
// Dated on the payment day (the month's last day when the month is
// shorter). An unrealised claim of the month is overwritten, or deleted when
// nothing is left to claim; a realised one is kept.
ContractBatchResult CreateClaims(TMorvianDB& db, int year, int month);

} // namespace morvian
