// The cached group's pending rows: written together when the group is
// applied, restored or forgotten when it is cancelled.
#include "AuditLog.h"
#include "Settings.h"
#include "TDDSet.h"

namespace morvian {

SqlError TDDSet::applyPending(TMorvianDB& db)
{
    while (!m_pending.deletedKeys.isEmpty()) {
        const QVariant key = m_pending.deletedKeys.first();
        const Row r = m_pending.deletedRows.first();
        const SqlError e = deleteRow(db, key);
        if (e.isError())
            return e;
        writeDeleteLog(db, r);
        m_applied.deletedKeys << m_pending.deletedKeys.takeFirst();
        m_applied.deletedRows << m_pending.deletedRows.takeFirst();
    }
    while (!m_pending.inserted.isEmpty()) {
        const quint64 serial = m_pending.inserted.first();
        const int row = rowOfSerial(serial);
        if (row >= 0) {
            const SqlError e = writeRow(db, m_rows[row], true, {});
            if (e.isError())
                return e;
            writeInsertLog(db, m_rows[row]);
        }
        m_applied.inserted << m_pending.inserted.takeFirst();
    }
    // Every insert is written: none is pending any more (one by one would
    // cost a hash removal per row).
    m_pending.insertedSet.clear();
    while (!m_pending.updated.isEmpty()) {
        const quint64 serial = m_pending.updated.first();
        const int row = rowOfSerial(serial);
        const QStringList fields = m_pending.modifiedFields.value(serial);
        if (row >= 0 && !fields.isEmpty()) {
            const SqlError e = writeRow(db, m_rows[row], false, fields);
            if (e.isError())
                return e;
            writeChangeLog(db, m_rows[row], fields);
        }
        m_applied.updated << m_pending.updated.takeFirst();
    }
    return {};
}

void TDDSet::restorePending()
{
    // Everything applied in the failed transaction is pending again.
    for (quint64 s : m_applied.inserted) {
        const int row = rowOfSerial(s);
        if (row >= 0) {
            m_rows[row].fresh = false;
            if (!m_fields.isEmpty() && m_fields.first().identity)
                m_rows[row].values[0] = QVariant();
        }
        m_pending.insertedSet.insert(s);
    }
    m_pending.deletedKeys = m_applied.deletedKeys + m_pending.deletedKeys;
    m_pending.deletedRows = m_applied.deletedRows + m_pending.deletedRows;
    m_pending.inserted = m_applied.inserted + m_pending.inserted;
    m_pending.updated = m_applied.updated + m_pending.updated;
    m_applied = Pending();
}

void TDDSet::clearPending()
{
    m_pending = Pending();
    m_applied = Pending();
}

} // namespace morvian
