#pragma once
// The rules of a freeze row, the same in the freeze window and on the
// contract page: who entered it and when, an end after the start, the
// trigger's checks made before posting, the trigger's own refusal shown as
// its message alone, and the contract's actual end recomputed after a save
// or a delete. Also what the clerk sees before saving: the contract's new
// actual end and the months whose accruals the change moves.
#include "BillableDays.h"
#include "ContractFreezes.h"
#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace morvian {

class TDDSet;

extern const char* const kFreezeEndBeforeStartMessage;
extern const char* const kFreezeNeedsTypeMessage;
extern const char* const kFreezeDayTypeMessage;

// "Ocak" ... "Aralık".
const QStringList& TurkishMonthNames();

// A new row: KAYDEDEN the user, TARIH now.
void StartFreezeRow(TDDSet& ds, int userId, const QDateTime& now);
// The refusal of the dates (the end must come after the start); empty when
// either is still missing or they are right.
QString FreezeDatesRefusal(const QDate& start, const QDate& end);
// Why the contract's membership type takes no freeze: none chosen, or a
// day type. Empty when it takes one.
QString FreezeTypeRefusal(TMorvianDB& db, const QVariant& typeId);
// The current row of a freeze dataset as the change about to be posted
// (the stored dates as `previous` for a row being changed).
FreezeChange FreezeChangeOf(const TDDSet& ds);
// The first rule the current row breaks (dates, overlap, accrued month);
// empty when it may be posted.
QString FreezeRowRefusal(TMorvianDB& db, const TDDSet& ds);
// What to show for an engine's refusal of a freeze write: a trigger's
// message alone; empty for any other error (the dataset's own text then).
QString FreezePostErrorText(const SqlError& error);

// "Söz:" + number + " - " + type + " (" + member + ") ", and for a double
// contract " (" + second member + ") " after it.
QString FreezeContractText(const QString& number, const QString& type, const QString& member,
                           const QString& secondMember);
// Every contract's text by its key, in key order.
QList<QPair<int, QString>> LoadFreezeContractTexts(TMorvianDB& db);

// ---- the preview before saving

struct ContractTerm {
    QDate start;        // BTARIH
    QDate plannedEnd;   // STARIH
    Money total;        // TUTAR
};

struct FreezePreview {
    bool valid = false;          // the contract has a start and a planned end
    QDate previousEnd;           // the actual end as it is
    QDate actualEnd;             // the actual end after the change
    QList<QPair<int, int>> months;   // (year, month) whose accrual days or amount change, in order
    QString refusal;             // why the save would refuse the change (empty: it would not)
};

// `others` are the contract's freezes the change leaves alone; `before` the
// changed row as stored (none for a new row), `after` as it will be (none
// for a delete).
FreezePreview PreviewFreeze(const ContractTerm& contract, const QList<DaySpan>& others,
                            const std::optional<DaySpan>& before, const std::optional<DaySpan>& after);
// The same read from the database for a change (or, `deleting`, a delete)
// of a freeze row.
FreezePreview LoadFreezePreview(TMorvianDB& db, const FreezeChange& change, bool deleting = false);
// Two lines for the dialog; empty when the preview is not valid.
QString FreezePreviewText(const FreezePreview& preview);

// ---- the dataset's hooks

struct FreezeRowHooks {
    // The contract a new row belongs to (the contract page); unset: the row
    // names its own (the freeze window).
    std::function<QVariant()> contract;
    // Refuses a new row before it starts (the contract page's type rule).
    std::function<void()> beforeInsert;
    // After a save or a delete, once the contract's actual end was updated.
    std::function<void(int contractId)> changed;
};
// Puts the rules into the dataset's hooks, keeping the hooks it had (the
// standard window's own checks run first).
void AttachFreezeRules(TDDSet& ds, TMorvianDB& db, FreezeRowHooks hooks);

} // namespace morvian
