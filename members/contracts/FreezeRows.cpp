/*
 * Applies the rules of a freeze row and works out what a change would do to its contract. A
 * dataset row becomes a FreezeChange, which is either tested for a refusal or turned into a
 * preview by comparing the contract's accrual plans before and after. Refusals travel as text,
 * where empty means allowed, and the dataset hooks pass them to ShowError. AttachFreezeRules links
 * the steps of a write: the hooks before it note the contracts concerned, and those after it
 * update their actual ends.
 */
#include "FreezeRows.h"

#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/TDDSet.h"

#include <QMap>

#include <algorithm>
#include <memory>

namespace morvian {

const char* const kFreezeEndBeforeStartMessage = "Dondurma bitiş tarihi başlangıç tarihinden sonra olmalıdır!";
const char* const kFreezeNeedsTypeMessage = "Lütfen daha önce üyelik tipini belirleyiniz.";
const char* const kFreezeDayTypeMessage = "Günlük üyeliklerde dondurma işlemi yapamazsınız.";

namespace {

const QString kStart = QStringLiteral("BASLAMA");
const QString kEnd = QStringLiteral("BITIS");
const QString kContract = QStringLiteral("UYELIKID");

QDate dateOf(const QVariant& v) { return Dialect::dateTimeFromDb(v).date(); }

// Both end days count as frozen: 1 to 10 March is 9 days apart, plus 1, so 10. Overlapping spans
// would be counted twice, so callers must pass spans that do not overlap.
int frozenDays(const QList<DaySpan>& spans)
{
    int days = 0;
    for (const DaySpan& s : spans)
        days += int(s.from.daysTo(s.to)) + 1;
    return days;
}

// A month counts as changed when either its days or its amount differ.
struct MonthFigure {
    int days = 0;
    Money amount;
    bool operator==(const MonthFigure& o) const { return days == o.days && amount == o.amount; }
};

// The actual end is computed from the planned end plus the frozen days and not read from the
// contract, so the plans before and after a change rest on the same arithmetic. The (year, month)
// key keeps the map in calendar order.
QMap<QPair<int, int>, MonthFigure> planOf(const ContractTerm& c, const QList<DaySpan>& freezes)
{
    QMap<QPair<int, int>, MonthFigure> out;
    const QDate actual = c.plannedEnd.addDays(frozenDays(freezes));
    for (const MonthAccrual& m : AccrualPlan(c.start, c.plannedEnd, actual, freezes, c.total))
        out.insert({m.year, m.month}, {m.days, m.amount});
    return out;
}

} // namespace

const QStringList& TurkishMonthNames()
{
    static const QStringList names = {
        QStringLiteral("Ocak"),    QStringLiteral("Şubat"),   QStringLiteral("Mart"),  QStringLiteral("Nisan"),
        QStringLiteral("Mayıs"),   QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
        QStringLiteral("Eylül"),   QStringLiteral("Ekim"),    QStringLiteral("Kasım"), QStringLiteral("Aralık")};
    return names;
}

void StartFreezeRow(TDDSet& ds, int userId, const QDateTime& now)
{
    ds.setValue(QStringLiteral("KAYDEDEN"), userId);
    ds.setValue(QStringLiteral("TARIH"), now);
}

QString FreezeDatesRefusal(const QDate& start, const QDate& end)
{
    // A missing date passes, since the row may still be half filled in. Equal dates are refused: 5
    // to 5 March fails, 5 to 6 March passes and freezes two days.
    if (!start.isValid() || !end.isValid() || end > start)
        return {};
    return QString::fromUtf8(kFreezeEndBeforeStartMessage);
}

QString FreezeTypeRefusal(TMorvianDB& db, const QVariant& typeId)
{
    if (typeId.isNull() || typeId.toInt() == 0)
        return QString::fromUtf8(kFreezeNeedsTypeMessage);
    const SqlResult r = db.exec(QStringLiteral("SELECT SURETURU FROM UYELIKTIP WHERE UTIPID = ?"), {typeId.toInt()});
    // A type key that finds no row gets the same message as no type at all.
    if (r.isEmpty())
        return QString::fromUtf8(kFreezeNeedsTypeMessage);
    return r.first().toInt() == 1 ? QString::fromUtf8(kFreezeDayTypeMessage) : QString();
}

FreezeChange FreezeChangeOf(const TDDSet& ds)
{
    FreezeChange c;
    c.contractId = ds.value(kContract).toInt();
    // A null id marks a new row. LoadFreezePreview relies on it to decide whether a stored row
    // must be kept out of the other freezes.
    c.id = ds.state() == DataSetState::Insert ? QVariant() : ds.oldValue(QStringLiteral("ID"));
    c.start = dateOf(ds.value(kStart));
    c.end = dateOf(ds.value(kEnd));
    if (!c.id.isNull()) {
        const QDate from = dateOf(ds.oldValue(kStart)), to = dateOf(ds.oldValue(kEnd));
        if (from.isValid() && to.isValid())
            c.previous = std::make_pair(from, to);
    }
    return c;
}

QString FreezeRowRefusal(TMorvianDB& db, const TDDSet& ds)
{
    const FreezeChange c = FreezeChangeOf(ds);
    if (!c.start.isValid() || !c.end.isValid())
        return {};   // the required-field check names what is missing
    // The date order is tested first because it needs no query, and FreezeRefusal then receives
    // two valid dates in the right order.
    const QString dates = FreezeDatesRefusal(c.start, c.end);
    if (!dates.isEmpty())
        return dates;
    return FreezeRefusal(db, c);
}

QString FreezePostErrorText(const SqlError& error)
{
    return error.kind == SqlErrorClass::Trigger ? RefusalText(error) : QString();
}

QString FreezeContractText(const QString& number, const QString& type, const QString& member,
                           const QString& secondMember)
{
    // Number 12, type A and member B give "Söz:12 - A (B) " with its trailing space. A second
    // member C adds " (C) ", so two spaces stand between the brackets.
    QString text = QStringLiteral("Söz:") + number + QStringLiteral(" - ") + type + QStringLiteral(" (") + member
        + QStringLiteral(") ");
    if (!secondMember.isEmpty())
        text += QStringLiteral(" (") + secondMember + QStringLiteral(") ");
    return text;
}

QList<QPair<int, QString>> LoadFreezeContractTexts(TMorvianDB& db)
{
    // The test for a zero second member belongs in the join condition. In a WHERE clause it would
    // drop the contracts of a single member, which here stay in the list with an empty second
    // name.
    const SqlResult r = db.exec(
        QStringLiteral("SELECT K.UUYELIKID, K.SOZLESMENO, T.UYELIKTIPI, U.ADISOYADI, D.ADISOYADI FROM KRUYEUYELIK K "
                       "LEFT JOIN UYELIKTIP T ON T.UTIPID = K.UTIPID LEFT JOIN UYEKART U ON U.UYEID = K.UYEID "
                       "LEFT JOIN UYEKART D ON D.UYEID = K.DOUBLE_UYEID AND K.DOUBLE_UYEID <> 0 "
                       "ORDER BY K.UUYELIKID"));
    QList<QPair<int, QString>> out;
    for (const QVariantList& row : r.rows)
        out.append({row[0].toInt(), FreezeContractText(row[1].toString(), row[2].toString(), row[3].toString().trimmed(),
                                                       row[4].toString().trimmed())});
    return out;
}

FreezePreview PreviewFreeze(const ContractTerm& contract, const QList<DaySpan>& others,
                            const std::optional<DaySpan>& before, const std::optional<DaySpan>& after)
{
    FreezePreview p;
    if (!contract.start.isValid() || !contract.plannedEnd.isValid() || contract.plannedEnd < contract.start)
        return p;
    // Both lists start from the untouched freezes. A new row adds only to `will`, a delete only to
    // `was`, and an edit to both. With a planned end of 30 June, 5 other frozen days and a freeze
    // going from 10 to 15 days, the end moves from 15 July to 20 July.
    QList<DaySpan> was = others, will = others;
    if (before)
        was << *before;
    // An incomplete or reversed new span is left out, so the preview can be worked out while dates
    // are still being typed.
    if (after && after->from.isValid() && after->to.isValid() && after->to >= after->from)
        will << *after;
    p.valid = true;
    p.previousEnd = contract.plannedEnd.addDays(frozenDays(was));
    p.actualEnd = contract.plannedEnd.addDays(frozenDays(will));
    const auto a = planOf(contract, was), b = planOf(contract, will);
    // The months of both plans are needed: a longer freeze can push the contract into a month that
    // only the new plan has, and a shorter one can drop a month.
    QList<QPair<int, int>> keys = a.keys();
    for (const auto& k : b.keys())
        if (!a.contains(k))
            keys << k;
    std::sort(keys.begin(), keys.end());
    // For a month one plan lacks, value() returns an empty figure, so the comparison needs no
    // special case.
    for (const auto& k : keys)
        if (!(a.value(k) == b.value(k)))
            p.months << k;
    return p;
}

FreezePreview LoadFreezePreview(TMorvianDB& db, const FreezeChange& change, bool deleting)
{
    const SqlResult c =
        db.exec(QStringLiteral("SELECT BTARIH, STARIH, TUTAR FROM KRUYEUYELIK WHERE UUYELIKID = ?"), {change.contractId});
    if (c.isEmpty())
        return {};
    ContractTerm term{dateOf(c.rows[0][0]), dateOf(c.rows[0][1]), Money::fromVariant(c.rows[0][2]).value_or(Money())};
    QString sql = QStringLiteral("SELECT BASLAMA, BITIS FROM KRUYELIK_DONDURMA WHERE UYELIKID = ?");
    QVariantList binds{change.contractId};
    // The changed row is taken out of the others because its stored and new spans are added
    // separately below. Left in, its days would be counted twice.
    if (!change.id.isNull()) {
        sql += QStringLiteral(" AND ID <> ?");
        binds << change.id;
    }
    QList<DaySpan> others;
    for (const QVariantList& row : db.exec(sql, binds).rows)
        others << DaySpan{dateOf(row[0]), dateOf(row[1])};
    std::optional<DaySpan> before, after;
    // For a delete the change carries the stored dates, so they are the state before and nothing
    // stands for the state after.
    if (deleting)
        before = DaySpan{change.start, change.end};
    else {
        if (change.previous)
            before = DaySpan{change.previous->first, change.previous->second};
        if (change.start.isValid() && change.end.isValid())
            after = DaySpan{change.start, change.end};
    }
    FreezePreview preview = PreviewFreeze(term, others, before, after);
    // What the save will say, said before it: the preview and the save
    // never disagree. A month whose accruals are written keeps its figures,
    // so it is not offered as one that changes.
    preview.refusal = FreezeRefusal(db, change, deleting);
    const QSet<QPair<int, int>> accrued = AccruedMonths(db, change.contractId);
    preview.months.removeIf([&](const QPair<int, int>& m) { return accrued.contains(m); });
    return preview;
}

QString FreezePreviewText(const FreezePreview& preview)
{
    if (!preview.valid)
        return {};
    // A refusal replaces the dates and months altogether, as the change they describe would not be
    // saved.
    if (!preview.refusal.isEmpty())
        return preview.refusal;
    QStringList months;
    for (const auto& m : preview.months)
        months << TurkishMonthNames().value(m.second - 1) + QLatin1Char(' ') + QString::number(m.first);
    return QStringLiteral("Yeni fiili bitiş tarihi: %1 (şimdiki: %2)\nTahakkuku değişecek aylar: %3")
        .arg(preview.actualEnd.toString(QStringLiteral("dd.MM.yyyy")),
             preview.previousEnd.toString(QStringLiteral("dd.MM.yyyy")),
             months.isEmpty() ? QStringLiteral("yok") : months.join(QStringLiteral(", ")));
}

// Each hook captures the one already in place and calls it first, except OnPostError, which tries
// its own text first. Calling this twice on one dataset would therefore run the rules twice. The
// connection is held by pointer and must outlive the hooks.
void AttachFreezeRules(TDDSet& ds, TMorvianDB& db, FreezeRowHooks hooks)
{
    TMorvianDB* conn = &db;
    // The contracts whose actual end the write moves: the row's, and the
    // one it left when its contract was changed.
    auto touched = std::make_shared<QList<int>>();

    auto beforeInsert = ds.BeforeInsert;
    ds.BeforeInsert = [beforeInsert, hooks](TDDSet& d) {
        if (beforeInsert)
            beforeInsert(d);
        if (hooks.beforeInsert)
            hooks.beforeInsert();
    };
    auto onNew = ds.OnNewRecord;
    ds.OnNewRecord = [onNew, hooks, conn](TDDSet& d) {
        if (onNew)
            onNew(d);
        // Runs after the earlier hook, so the user, the time and the page's contract overwrite
        // what that hook may have set in these fields.
        StartFreezeRow(d, conn->eUserID, appClock().now());
        if (hooks.contract)
            d.setValue(kContract, hooks.contract());
    };
    auto validate = ds.OnValidate;
    ds.OnValidate = [validate](TDDSet& d, const QString& field, const QVariant& v) {
        if (validate)
            validate(d, field, v);
        if (field != kEnd)
            return;
        // The end comes from the value being validated and the start from the row. A change of the
        // start alone is not tested here; BeforePost catches it through FreezeRowRefusal.
        const QString refusal = FreezeDatesRefusal(dateOf(d.value(kStart)), dateOf(v));
        if (!refusal.isEmpty())
            ShowError(refusal);
    };
    auto beforePost = ds.BeforePost;
    ds.BeforePost = [beforePost, hooks, conn, touched](TDDSet& d) {
        if (beforePost)
            beforePost(d);
        // The contract page's rows take the contract before their first post.
        if (hooks.contract && d.value(kContract).isNull())
            d.setValue(kContract, hooks.contract());
        // Must follow the filling in of the contract above, or the check would run against
        // contract 0.
        const QString refusal = FreezeRowRefusal(*conn, d);
        if (!refusal.isEmpty())
            ShowError(refusal);
        // Cleared first, because a write that failed never reaches the hook that empties the list.
        // A row moved from contract 7 to 9 leaves 9 and 7 here, since both ends change.
        touched->clear();
        touched->append(d.value(kContract).toInt());
        const QVariant old = d.state() == DataSetState::Insert ? QVariant() : d.oldValue(kContract);
        if (!old.isNull() && old.toInt() != touched->first())
            touched->append(old.toInt());
    };
    auto postError = ds.OnPostError;
    ds.OnPostError = [postError](TDDSet& d, const SqlError& e) {
        const QString own = FreezePostErrorText(e);
        if (!own.isEmpty())
            return own;
        return postError ? postError(d, e) : QString();
    };
    auto beforeDelete = ds.BeforeDelete;
    ds.BeforeDelete = [beforeDelete, conn, touched](TDDSet& d) {
        if (beforeDelete)
            beforeDelete(d);
        FreezeChange c;
        // Stored values are used throughout, so unsaved edits in the row cannot change which
        // freeze is tested.
        c.contractId = d.oldValue(kContract).toInt();
        c.id = d.oldValue(QStringLiteral("ID"));
        c.start = dateOf(d.oldValue(kStart));
        c.end = dateOf(d.oldValue(kEnd));
        const QString refusal = FreezeRefusal(*conn, c, true);
        if (!refusal.isEmpty())
            ShowError(refusal);
        touched->clear();
        touched->append(c.contractId);
    };
    auto moveEnds = [hooks, conn, touched] {
        // The list is copied and emptied before the loop, so a `changed` callback that writes
        // another freeze row does not disturb this pass.
        const QList<int> contracts = *touched;
        touched->clear();
        for (int id : contracts) {
            if (id == 0)
                continue;
            const SqlResult r = UpdateActualEnds(*conn, id);
            // The freeze row is already written at this point, so a failed update only warns; the
            // callback still runs and the remaining contracts are still handled.
            if (!r.ok())
                ShowWarning(RefusalText(r.error));
            if (hooks.changed)
                hooks.changed(id);
        }
    };
    auto afterPost = ds.AfterPost;
    ds.AfterPost = [afterPost, moveEnds](TDDSet& d) {
        if (afterPost)
            afterPost(d);
        moveEnds();
    };
    auto afterDelete = ds.AfterDelete;
    // The deleted row is not consulted for its contract, which BeforeDelete has already put in the
    // shared list.
    ds.AfterDelete = [afterDelete, moveEnds](TDDSet& d) {
        if (afterDelete)
            afterDelete(d);
        moveEnds();
    };
}

} // namespace morvian
