// Transactions of a connection: the outermost begin, savepoints inside it,
// and a connection lost in the middle failing the whole unit of work.
#include "TMorvianDB.h"

#include <QSqlError>

namespace morvian {

void TMorvianDB::notifyTransaction(bool begun, bool committed, const SqlError& e)
{
    if (m_inListener)
        return;
    m_inListener = true;
    for (auto& l : m_listeners) {
        if (begun && l.second.transactionBegun)
            l.second.transactionBegun(*this);
        if (!begun && l.second.transactionEnded)
            l.second.transactionEnded(*this, committed, e);
    }
    m_inListener = false;
}

bool TMorvianDB::endLostLevel(bool result)
{
    if (--m_depth <= 0) {
        m_depth = 0;
        m_lost = false;
        notifyTransaction(false, false, lostInTransaction());
    }
    return result;
}

bool TMorvianDB::beginTransaction()
{
    if (m_lost) {
        m_lastError = lostInTransaction();
        return false;
    }
    if (m_depth == 0) {
        const SqlResult r = run(dialect().beginWriteSql(), {}, false);
        if (!r.ok())
            return false;
        m_depth = 1;
        notifyTransaction(true, false, {});
        return true;
    }
    const SqlResult r = run(QStringLiteral("SAVEPOINT SP%1").arg(m_depth), {}, false);
    if (!r.ok())
        return false;
    ++m_depth;
    return true;
}

bool TMorvianDB::commit()
{
    if (m_depth <= 0)
        return false;
    if (m_lost) {
        m_lastError = lostInTransaction();
        return endLostLevel(false);
    }
    if (m_depth == 1) {
        // The connection's prepared statements outlive the transaction: they
        // are done with (every run finishes its statement), and preparing
        // them again after each commit cost a round trip per statement.
        const SqlResult r = run(QStringLiteral("COMMIT"), {}, false);
        if (!r.ok()) {
            m_catalog.reset();
            run(QStringLiteral("ROLLBACK"), {}, false);
            m_depth = 0;
            m_lost = false;
            notifyTransaction(false, false, r.error);
            return false;
        }
        m_depth = 0;
        notifyTransaction(false, true, {});
        return true;
    }
    --m_depth;
    return run(QStringLiteral("RELEASE SAVEPOINT SP%1").arg(m_depth), {}, false).ok();
}

bool TMorvianDB::rollback()
{
    if (m_depth <= 0)
        return false;
    // Tables made in the work rolled back are gone again.
    m_catalog.reset();
    if (m_lost)
        return endLostLevel(true); // the engine has rolled the work back
    if (m_depth == 1) {
        const SqlResult r = run(QStringLiteral("ROLLBACK"), {}, false);
        m_depth = 0;
        m_lost = false;
        notifyTransaction(false, false, m_lastError);
        return r.ok();
    }
    --m_depth;
    run(QStringLiteral("ROLLBACK TO SAVEPOINT SP%1").arg(m_depth), {}, false);
    return run(QStringLiteral("RELEASE SAVEPOINT SP%1").arg(m_depth), {}, false).ok();
}

int TMorvianDB::StartTrans()
{
    if (m_depth == 0)
        beginTransaction();
    return 0;
}

} // namespace morvian
