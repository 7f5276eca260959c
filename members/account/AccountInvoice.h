#pragma once
// "Faturalandır" of the account tracking window as a service: one invoice
// row per contract and member over the realised rows dated up to a day,
// for members whose card is not passive. The amount is the smaller of the
// realised accruals and the realised payments less every earlier invoice of
// the contract, computed by the engine on the stored values and rounded
// once to cents; its rate is the same amount worked out on rate-weighted
// values divided by it. The run holds the monthly batches' lock, so that
// two desks never invoice the same rows twice.
#include "members/contracts/ContractBatch.h"

#include <QDate>
#include <QString>

namespace morvian {

// Writes the invoices dated `upTo` with the description; `inserted` of the
// result is the number of invoices. One transaction.
ContractBatchResult InvoiceRealisedRows(TMorvianDB& db, const QDate& upTo, const QString& description);

// The description offered for the invoices: "Uyelik"/"Fatura Aciklamasi".
QString DefaultInvoiceDescription(TMorvianDB& db);
// The question asked before invoicing up to the day.
QString InvoiceQuestionText(const QDate& upTo);
// The texts the window shows for the outcome.
QString InvoiceOutcomeText(int invoices);

} // namespace morvian
