#pragma once
// Counters of SAYACLAR beyond one number at a time: a run of numbers drawn
// in one committed statement, its unused tail given back, and a counter
// restarted from the keys in use without ever moving back. NextCounter,
// SPREADID2 and RepairCounter (QueryOps.h) stand on the same statements.
#include "SqlError.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QString>

namespace morvian {

class TMorvianDB;

// Numbers first .. first + count - 1, all handed to the caller.
struct CounterBlock {
    qint64 first = 0;
    int count = 0;
    qint64 end() const { return first + count; }
};

// Draws count numbers of the counter at once, seeded like SPREADID2 from
// the highest keyField of table when the counter has no row. A failure is
// reported as a single number is, and gives the fallback number alone.
CounterBlock DrawCounterBlock(TMorvianDB& db, const QString& counter, const QString& keyField, int count);

// Gives back first .. end - 1 of a block that ended at end, when no desk
// has drawn since (the counter still stands at end); otherwise nothing
// happens and the numbers stay unused. True when they were given back.
bool GiveBackCounterNumbers(TMorvianDB& db, const QString& counter, qint64 first, qint64 end);

// Moves the counter up to the highest key in use over the tables' fields
// plus margin, under the counter's row lock in one transaction, so that no
// desk draws in between; a counter already higher stays where it is. The
// highest key found goes to highest. False with error on failure.
bool RaiseCounterToKeys(TMorvianDB& conn, const QString& counter, const QList<QPair<QString, QString>>& keys,
                        qint64 margin, qint64* highest, SqlError& error);

// The numbers a cached group hands to the rows it inserts. Blocks grow
// fourfold from one number up to a ceiling as the group keeps inserting, so
// that a group of one row draws one number, and a thousand rows six
// statements instead of a thousand. What a group has not handed out goes
// back (when no desk drew since) when it has written its rows or cancelled.
class CounterReserve {
public:
    static constexpr int MaxBlock = 1024;
    ~CounterReserve();
    // The next number for the table's key, from the group's block.
    int next(TMorvianDB& conn, const QString& table, const QString& keyField);
    // Gives back every unused tail and starts the blocks from one again.
    void release();

private:
    struct Block {
        QPointer<TMorvianDB> conn;
        QString counter;
        qint64 next = 0;
        qint64 end = 0;        // one past the block's last number
        int nextSize = 1;
    };
    QHash<QString, Block> m_blocks;   // by connection and counter name
};

// The reserve of a cached group of datasets, kept for the group object;
// made on its first new row. DropGroupNumbers gives back what is unused
// and forgets it: the group does so when it has written its rows, when it
// cancels and when it goes.
CounterReserve& GroupNumbers(const void* group);
void DropGroupNumbers(const void* group);

} // namespace morvian
