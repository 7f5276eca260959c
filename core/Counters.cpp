// Numbers handed out from SAYACLAR. The counter row is advanced by one
// atomic UPDATE ... RETURNING, so two desks never receive the same number.
#include "Clock.h"
#include "Messages.h"
#include "QueryOps.h"
#include "TFSDM.h"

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

// Draws the next number; seed() gives the first number when no row exists.
template <typename Seed>
bool draw(TMorvianDB& db, const QString& name, Seed seed, int& result, SqlError& error)
{
    static const QString update = QStringLiteral(
        "UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 1) + 1 WHERE TABLENAME = ? RETURNING SIRANO - 1");
    static const QString insert = QStringLiteral(
        "INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?) ON CONFLICT (TABLENAME) DO NOTHING");
    for (int attempt = 0; attempt < 5; ++attempt) {
        const SqlResult r = db.exec(update, {name});
        if (!r.ok()) {
            error = r.error;
            if (r.error.kind == SqlErrorClass::Busy)
                continue;
            return false;
        }
        if (!r.isEmpty()) {
            result = r.first().toInt();
            return true;
        }
        int first = 1;
        if (!seed(first, error))
            return false;
        const SqlResult ins = db.exec(insert, {name, first});
        if (!ins.ok() && ins.error.kind != SqlErrorClass::Busy) {
            error = ins.error;
            return false;
        }
    }
    if (!error.isError())
        error = {SqlErrorClass::Other, {}, QStringLiteral("counter row not available")};
    return false;
}

int fallbackNumber() { return int(dayNumber(appClock().today())); }

} // namespace

int NextCounter(const QString& name, TMorvianDB* conn)
{
    TMorvianDB& db = counterConnection(conn ? *conn : FSDM->DB);
    int result = 0;
    SqlError error;
    if (draw(db, name, [](int&, SqlError&) { return true; }, result, error))
        return result;
    ReportError(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") + error.message
                + QLatin1Char(')'));
    return fallbackNumber();
}

int SPREADID2(const QString& tableName, const QString& fieldName, TMorvianDB* conn)
{
    TMorvianDB& main = conn ? *conn : FSDM->DB;
    TMorvianDB& db = counterConnection(main);
    auto seed = [&](int& first, SqlError& error) {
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
        first = r.first().toInt() + 1;
        return true;
    };
    int result = 0;
    SqlError error;
    if (draw(db, tableName, seed, result, error))
        return result;
    ReportError(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") + error.message
                + QLatin1Char(')'));
    return fallbackNumber();
}

void RepairCounter(const QString& table, const QString& field, const QString& table2, const QString& field2)
{
    TMorvianDB& db = FSDM->DB;
    const Dialect& d = db.dialect();
    auto highest = [&](const QString& t, const QString& f) -> double {
        if (t.isEmpty() || f.isEmpty() || !Dialect::isPlainIdentifier(t) || !Dialect::isPlainIdentifier(f))
            return 0;
        return SqlLookupFloat(QStringLiteral("SELECT MAX(%1) AS SONNO FROM %2").arg(d.id(f), d.id(t)));
    };
    const qint64 m = qint64(qMax(highest(table, field), highest(table2, field2)));
    SqlError error;
    {
        TransactionGuard tx(db);
        SqlResult r = db.exec(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME = ?"), {table});
        if (r.ok())
            r = db.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?)"), {table, m + 100});
        if (r.ok() && !tx.commit())
            r.error = db.lastError();
        error = r.error;
    }
    if (error.isError())
        ShowStatusText(table + QStringLiteral(" Tablosunun Sayacı Update Edilemedi; Hata : ") + error.message, 0);
    else
        ShowStatusText(table + QStringLiteral(" SAYAC BASARIYLA DUZELTILDI : ") + QString::number(m), 0);
}

} // namespace morvian
