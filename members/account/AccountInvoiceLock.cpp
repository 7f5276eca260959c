#include "AccountInvoiceLock.h"

namespace morvian {

namespace {

// The kinds of lock the monthly batches take (ContractAccruals,
// ContractClaims) and the one of invoicing.
constexpr int kAccrualLock = 41;
constexpr int kClaimLock = 42;
constexpr int kInvoiceLock = 43;

} // namespace

ContractBatchResult RunInvoiceBatch(TMorvianDB& db, const std::function<void(ContractBatchResult&)>& body)
{
    // The inner runs nest as savepoints; their locks last until the outer
    // transaction ends.
    return contracts::RunLockedBatch(db, kInvoiceLock, [&](ContractBatchResult& outer) {
        for (int kind : {kAccrualLock, kClaimLock}) {
            const bool last = kind == kClaimLock;
            const ContractBatchResult inner = contracts::RunLockedBatch(db, kind, [&](ContractBatchResult& r) {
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
