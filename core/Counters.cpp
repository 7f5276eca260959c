// Numbers handed out from SAYACLAR. The counter row is advanced by one
// atomic UPDATE ... RETURNING, so two desks never receive the same number;
// a run of numbers is drawn by the same statement.
#include "Counters.h"
#include "Clock.h"
#include "Messages.h"
#include "QueryOps.h"

#include <QThread>

namespace morvian {

namespace {

// Counters are never drawn inside a long transaction on PostgreSQL: the row
// lock would be held until that transaction ends and serialise every desk.
TMorvianDB& counterConnection(TMorvianDB& db)
{
    if (db.engine() == Engine::Postgres && db.inTransaction())
        return db.sideConnection();
    return db;
}

// Draws count numbers in one statement and gives the first; seed() gives
// the first number when no row exists.
template <typename Seed>
bool draw(TMorvianDB& db, const QString& name, int count, Seed seed, qint64& result, SqlError& error)
{
    static const QString update = QStringLiteral(
        "UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 1) + ? WHERE TABLENAME = ? RETURNING SIRANO - ?");
    static const QString insert = QStringLiteral(
        "INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?) ON CONFLICT (TABLENAME) DO NOTHING");
    // A desk that meets another desk's write in SQLite's lock upgrade gets
    // "busy" at once, without the engine's own wait: wait a little longer at
    // each attempt (about ten seconds in all) before giving up.
    auto pause = [](int attempt) { QThread::msleep(qMin(5 << qMin(attempt, 6), 250)); };
    for (int attempt = 0; attempt < 50; ++attempt) {
        const SqlResult r = db.exec(update, {count, name, count});
        if (!r.ok()) {
            error = r.error;
            if (r.error.kind == SqlErrorClass::Busy) {
                pause(attempt);
                continue;
            }
            return false;
        }
        if (!r.isEmpty()) {
            result = r.first().toLongLong();
            return true;
        }
        qint64 first = 1;
        if (!seed(first, error)) {
            if (error.kind != SqlErrorClass::Busy)
                return false;
            pause(attempt);
            continue;
        }
        const SqlResult ins = db.exec(insert, {name, first});
        if (!ins.ok()) {
            error = ins.error;
            if (ins.error.kind != SqlErrorClass::Busy)
                return false;
            pause(attempt);
        }
    }
    if (!error.isError())
        error = {SqlErrorClass::Other, {}, QStringLiteral("counter row not available")};
    return false;
}

// The seed of a table's key counter: its highest key + 1 (1 when the table
// or the field is missing or not a plain name).
auto keySeed(TMorvianDB& main, const QString& tableName, const QString& fieldName)
{
    return [&main, tableName, fieldName](qint64& first, SqlError& error) {
        first = 1;
        if (fieldName.isEmpty() || !Dialect::isPlainIdentifier(fieldName) || !Dialect::isPlainIdentifier(tableName)
            || !main.tableExists(tableName))
            return true;
        const Dialect& d = main.dialect();
        const SqlResult r = main.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(d.id(fieldName), d.id(tableName)));
        if (!r.ok()) {
            error = r.error;
            return false;
        }
        first = r.first().toLongLong() + 1;
        return true;
    };
}

void reportDrawFailure(TMorvianDB& db, const SqlError& error)
{
    ReportError(db.settingsHome(), QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") + error.message
                + QLatin1Char(')'));
}

int fallbackNumber() { return int(dayNumber(appClock().today())); }

} // namespace

int NextCounter(TMorvianDB& main, const QString& name)
{
    TMorvianDB& db = counterConnection(main);
    qint64 result = 0;
    SqlError error;
    if (draw(db, name, 1, [](qint64&, SqlError&) { return true; }, result, error))
        return int(result);
    reportDrawFailure(main, error);
    return fallbackNumber();
}

int SPREADID2(TMorvianDB& db, const QString& tableName, const QString& fieldName)
{
    return int(DrawCounterBlock(db, tableName, fieldName, 1).first);
}

CounterBlock DrawCounterBlock(TMorvianDB& main, const QString& counter, const QString& keyField, int count)
{
    TMorvianDB& db = counterConnection(main);
    qint64 first = 0;
    SqlError error;
    if (draw(db, counter, qMax(1, count), keySeed(main, counter, keyField), first, error))
        return {first, qMax(1, count)};
    reportDrawFailure(main, error);
    return {fallbackNumber(), 1};
}

bool GiveBackCounterNumbers(TMorvianDB& main, const QString& counter, qint64 first, qint64 end)
{
    if (first >= end)
        return false;
    TMorvianDB& db = counterConnection(main);
    // Only while the counter still stands where the block left it: then no
    // desk holds any of these numbers.
    const SqlResult r = db.exec(QStringLiteral("UPDATE SAYACLAR SET SIRANO = ? WHERE TABLENAME = ? AND SIRANO = ?"),
                                {first, counter, end});
    return r.ok() && r.rowsAffected == 1;
}

bool RaiseCounterToKeys(TMorvianDB& conn, const QString& counter, const QList<QPair<QString, QString>>& keys,
                        qint64 margin, qint64* highest, SqlError& error)
{
    const Dialect& d = conn.dialect();
    TransactionGuard tx(conn);
    if (!tx.active()) {
        error = conn.lastError();
        return false;
    }
    // The row is made when missing and then locked: a desk drawing now waits
    // until the new value is committed (SQLite's write transaction already
    // holds the whole database).
    SqlResult r = conn.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, 1) "
                                           "ON CONFLICT (TABLENAME) DO NOTHING"),
                            {counter});
    if (r.ok())
        r = conn.exec(QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO WHERE TABLENAME = ?"), {counter});
    qint64 m = 0;
    for (const auto& [table, field] : keys) {
        if (!r.ok())
            break;
        if (table.isEmpty() || field.isEmpty() || !Dialect::isPlainIdentifier(table) || !Dialect::isPlainIdentifier(field))
            continue;
        r = conn.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(d.id(field.toUpper()), d.id(table.toUpper())));
        if (r.ok())
            m = qMax(m, qint64(r.first().toDouble()));
    }
    // Never lower: numbers above the keys in use may already be on rows not
    // yet written, or on rows deleted since.
    if (r.ok())
        r = conn.exec(QStringLiteral("UPDATE SAYACLAR SET SIRANO = ? WHERE TABLENAME = ? AND (SIRANO IS NULL OR SIRANO < ?)"),
                      {m + margin, counter, m + margin});
    if (!r.ok()) {
        error = r.error;
        return false;
    }
    if (!tx.commit()) {
        error = conn.lastError();
        return false;
    }
    if (highest)
        *highest = m;
    return true;
}

void RepairCounter(TMorvianDB& db, const QString& table, const QString& field, const QString& table2,
                   const QString& field2)
{
    qint64 m = 0;
    SqlError error;
    if (!RaiseCounterToKeys(db, table, {{table, field}, {table2, field2}}, 100, &m, error))
        ShowStatusText(table + QStringLiteral(" Tablosunun Sayacı Update Edilemedi; Hata : ") + error.message, 0);
    else
        ShowStatusText(table + QStringLiteral(" SAYAC BASARIYLA DUZELTILDI : ") + QString::number(m), 0);
}

// ------------------------------------------------------------------ a cached group's numbers

CounterReserve::~CounterReserve() { release(); }

int CounterReserve::next(TMorvianDB& conn, const QString& table, const QString& keyField)
{
    // A block drawn inside a transaction of SQLite would go back with it while
    // the group still held it: such numbers are drawn one at a time.
    if (counterConnection(conn).inTransaction())
        return SPREADID2(conn, table, keyField);
    Block& b = m_blocks[conn.name() + QLatin1Char('\n') + table];
    if (b.conn != &conn) {
        b = Block();
        b.conn = &conn;
        b.counter = table;
    }
    if (b.next >= b.end) {
        const CounterBlock drawn = DrawCounterBlock(conn, table, keyField, b.nextSize);
        b.next = drawn.first;
        b.end = drawn.end();
        b.nextSize = qMin(b.nextSize * 4, MaxBlock);
    }
    return int(b.next++);
}

static QHash<const void*, CounterReserve>& groupReserves()
{
    static QHash<const void*, CounterReserve> reserves;
    return reserves;
}

CounterReserve& GroupNumbers(const void* group) { return groupReserves()[group]; }

void DropGroupNumbers(const void* group)
{
    const auto it = groupReserves().find(group);
    if (it == groupReserves().end())
        return;
    it->release();
    groupReserves().erase(it);
}

void CounterReserve::release()
{
    for (Block& b : m_blocks)
        if (b.conn && b.conn->isOpen() && b.next < b.end)
            GiveBackCounterNumbers(*b.conn, b.counter, b.next, b.end);
    m_blocks.clear();
}

} // namespace morvian
