#pragma once
// "Tahakkukları Oluştur": the month's usage accruals of every contract
// ('Gelir' rows of UYEISLEM on the member, dated the month's last day), in
// one transaction with a fixed number of set-based statements.
#include "ContractBatch.h"

namespace morvian {

// The billed days are the contract's days in the month not covered by a
// freeze; the amount is TUTAR / (planned days) x billed days in cents, and
// the month of the actual end takes what the other months leave of TUTAR.
// An unrealised row of the month is overwritten or, with no billed day,
// deleted; a realised row is kept and only its rate refreshed. A currency
// without a rate on the month's last day rolls everything back.
ContractBatchResult CreateAccruals(TMorvianDB& db, int year, int month);

} // namespace morvian
