#include "AccountInvoiceLock.h"

namespace morvian {

namespace {

// The kinds of lock the monthly batches take (ContractAccruals,
// ContractClaims) and the one of invoicing, which is taken on a period no
// month of the program has, and so is one for every month.
constexpr int kAccrualLock = 41;
constexpr int kClaimLock = 42;
constexpr int kInvoiceLock = 43;
const contracts::Period kEveryMonth(1, 1);

} // namespace

ContractBatchResult RunInvoiceBatch(TMorvianDB& db, const QDate& upTo,
                                    const std::function<void(ContractBatchResult&)>& body)
{
    const contracts::Period month(upTo.year(), upTo.month());
    // The inner runs nest as savepoints; their locks last until the outer
    // transaction ends.
    return contracts::RunLockedBatch(db, kInvoiceLock, kEveryMonth, [&](ContractBatchResult& outer) {
        for (int kind : {kAccrualLock, kClaimLock}) {
            const bool last = kind == kClaimLock;
            const ContractBatchResult inner = contracts::RunLockedBatch(db, kind, month, [&](ContractBatchResult& r) {
                if (last)
                    body(r);
            });
            outer.inserted += inner.inserted;
            outer.updated += inner.updated;
            outer.statements += inner.statements;
            if (!inner.ok()) {
                outer.error = inner.error;
                outer.refused = inner.refused;
                return;
            }
        }
    });
}

} // namespace morvian
