// A group of datasets whose changes are cached and written together.
#include "Counters.h"
#include "Messages.h"
#include "TDDSet.h"

#include <algorithm>

namespace morvian {

// Writes the cached changes of several datasets in one database transaction, so that they are
// stored together or not at all. Datasets join the group and collect their own pending rows; Post
// first closes open edits into those lists, then has each member apply them, masters before
// details. On success the applied rows take over their stored values, and on failure the pending
// lists are restored. Cancel drops the lists and reloads the members.
TDDTransaction::TDDTransaction(QObject* parent) : QObject(parent) {}

TDDTransaction::~TDDTransaction()
{
    DropGroupNumbers(this);
    // Members are held by QPointer, so those already destroyed read as null. The surviving ones
    // are detached, or their cachedMode would follow a dangling pointer.
    for (auto& m : m_members)
        if (m)
            m->m_transaction = nullptr;
}

void TDDTransaction::AddDataSet(TDDSet* ds)
{
    if (!ds || m_members.contains(ds))
        return;
    // A dataset belongs to one group at a time, so it leaves the old one first.
    if (ds->m_transaction && ds->m_transaction != this)
        ds->m_transaction->RemoveDataSet(ds);
    ds->m_transaction = this;
    m_members << ds;
}

void TDDTransaction::RemoveDataSet(TDDSet* ds)
{
    m_members.removeAll(ds);
    // Cleared just when it points here, so that a dataset of another group keeps its link.
    if (ds && ds->m_transaction == this)
        ds->m_transaction = nullptr;
}

static int depth(const TDDSet* ds)
{
    int d = 0;
    // A dataset without a master has depth 0, its detail 1, and so on. The limit of 32 ends the
    // walk if masters form a ring.
    for (const TDDSet* m = ds->master(); m && d < 32; m = m->master())
        ++d;
    return d;
}

// Members, masters before their details.
static QList<TDDSet*> ordered(const QList<QPointer<TDDSet>>& members)
{
    QList<TDDSet*> out;
    for (const auto& m : members)
        if (m)
            out << m.data();
    // Stable, so datasets of equal depth keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(), [](TDDSet* a, TDDSet* b) { return depth(a) < depth(b); });
    return out;
}

void TDDTransaction::Post()
{
    if (ReadOnly)
        return;
    m_committing = true;
    const QList<TDDSet*> members = ordered(m_members);
    try {
        // A refused row throws out of the group before anything cached is written; the flag is
        // reset on the way.
        for (TDDSet* ds : members)
            if (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert)
                ds->post();
    } catch (...) {
        m_committing = false;
        throw;
    }
    // Without caching, each post above has already written its row in its own transaction.
    if (!CachedUpdates || members.isEmpty()) {
        m_committing = false;
        return;
    }
    // The first member's connection serves the whole group, as one transaction cannot span
    // several.
    TMorvianDB* db = members.first()->connection();
    SqlError failure;
    TDDSet* failed = nullptr;
    {
        TransactionGuard tx(*db);
        if (!tx.active())
            failure = db->lastError();
        // Masters go first so that detail rows find their keys; the first failure stops the rest
        // and skips the commit.
        for (TDDSet* ds : members) {
            if (failure.isError())
                break;
            if (!ds->HasUncommittedChanges())
                continue;
            failure = ds->applyPending(*db);
            if (failure.isError())
                failed = ds;
        }
        if (!failure.isError() && !tx.commit())
            failure = db->lastError();
    }
    if (failure.isError()) {
        for (TDDSet* ds : members)
            ds->restorePending();
        // Reset before failWrite, which leaves by exception.
        m_committing = false;
        if (failed)
            failed->failWrite(failure);
        ShowError(failure.message);
    }
    for (TDDSet* ds : members) {
        for (quint64 s : ds->m_applied.inserted + ds->m_applied.updated) {
            const int row = ds->rowOfSerial(s);
            // Positions may have shifted, so rows are found by serial, and one no longer in the
            // list is skipped.
            if (row < 0)
                continue;
            TDDSet::Row& r = ds->m_rows[row];
            r.isNew = false;
            if (!r.fresh)
                ds->reReadRow(r);
            r.fresh = false;
            r.original = r.values;
            emit ds->rowChanged(row);
        }
        ds->clearPending();
    }
    // The number blocks belonged to the rows just written; the next group draws new ones.
    DropGroupNumbers(this);
    m_committing = false;
}

void TDDTransaction::Cancel()
{
    if (ReadOnly)
        return;
    m_rollingBack = true;
    for (TDDSet* ds : ordered(m_members)) {
        if (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert)
            ds->cancel();
        // Asked before clearPending, which empties the lists that the answer rests on.
        const bool had = ds->HasUncommittedChanges();
        ds->clearPending();
        // Cached rows go back to what the database holds.
        if (had && ds->isActive())
            ds->RefreshWithoutBlink();
    }
    DropGroupNumbers(this);
    m_rollingBack = false;
}

void TDDTransaction::Open()
{
    std::function<void(TDDSet*)> openOne = [&](TDDSet* ds) {
        if (ds->isActive())
            return;
        // Opens the master chain from the top down, even where a master is not a member of the
        // group.
        if (ds->master() && !ds->master()->isActive())
            openOne(ds->master());
        if (ds->eTableName.isEmpty() && ds->sqlText().isEmpty())
            return;
        ds->open();
    };
    for (TDDSet* ds : ordered(m_members))
        openOne(ds);
}

void TDDTransaction::Close()
{
    QList<TDDSet*> members = ordered(m_members);
    // Details close before the masters they depend on.
    std::reverse(members.begin(), members.end());
    for (TDDSet* ds : members)
        ds->close();
}

bool TDDTransaction::HasChanges() const
{
    for (const auto& m : m_members)
        if (m && m->HasChanges())
            return true;
    return false;
}

bool TDDTransaction::HasUncommittedChanges() const
{
    for (const auto& m : m_members)
        if (m && m->HasUncommittedChanges())
            return true;
    return false;
}

// Ignores case and returns the first match in the order of adding, or null if there is none.
TDDSet* TDDTransaction::FindDataSet(const QString& name) const
{
    for (const auto& m : m_members)
        if (m && m->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return m.data();
    return nullptr;
}

} // namespace morvian
