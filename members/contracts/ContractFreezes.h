#pragma once
// Freezes of a membership contract: the database trigger that guards them
// across desks, the same checks made before saving so the clerk sees the
// message first, the message a refusing database sends, and the contract's
// actual end moved on by its frozen days.
#include "core/SqlResult.h"
#include "core/TMorvianDB.h"

#include <QDate>
#include <QString>
#include <QPair>
#include <QSet>
#include <optional>

namespace morvian {

extern const char* const kFreezeOverlapMessage;
extern const char* const kFreezeClosedMonthMessage;

// TR_KRUYELIK_DONDURMA_INS_UPD for insert, update and delete: an overlapping
// freeze of the same contract, or a change (also a delete) touching a month
// whose accrual row exists, is refused with the texts above. On PostgreSQL
// it first locks the contract row, so two desks adding freezes to one
// contract take turns and the second sees the first's row.
void InstallFreezeTrigger(TMorvianDB& db);

// A freeze as the clerk is about to save it: `id` is null for a new row,
// `previous` the stored dates of a changed row.
struct FreezeChange {
    int contractId = 0;
    QVariant id;
    QDate start;
    QDate end;
    std::optional<std::pair<QDate, QDate>> previous;
};
// The trigger's refusal for the change, empty when it would be accepted.
// For a delete pass the stored dates as start and end and `deleting`.
QString FreezeRefusal(TMorvianDB& db, const FreezeChange& change, bool deleting = false);

// The months (year, month) of the contract whose accruals were written:
// their figures no longer change with a freeze.
QSet<QPair<int, int>> AccruedMonths(TMorvianDB& db, int contractId);

// The text a refusing trigger gave (the message alone, without the engine's
// and driver's decorations); the whole error text for any other error.
QString RefusalText(const SqlError& error);

// FIILI_BTARIH := STARIH plus the contract's frozen days (each freeze counts
// its end - start + 1 days), for one contract or (0) for every contract whose
// value differs. One statement.
SqlResult UpdateActualEnds(TMorvianDB& db, int contractId = 0);

} // namespace morvian
