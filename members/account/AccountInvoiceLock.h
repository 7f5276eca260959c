#pragma once
// The lock under which invoices are written: the monthly batches' own lock
// (members/ContractBatch) taken for the accruals and the claims, so that an
// invoice never reads a month a batch is rewriting, and before them one lock of all invoicing, so that two desks
// invoicing up to different days still take turns (an invoice subtracts
// every earlier invoice of its contract, whatever its date).
#include "members/contracts/ContractBatch.h"

namespace morvian {

// Runs `body` in one write transaction holding those locks; rolls back when
// `body` sets an error.
ContractBatchResult RunInvoiceBatch(TMorvianDB& db, const std::function<void(ContractBatchResult&)>& body);

} // namespace morvian
