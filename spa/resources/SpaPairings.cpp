/*
 * Reads and changes the tables that pair two kinds of resource. A caller gets a Pairing, usually
 * from findPairing, and passes it on; table and column names in the SQL are built from it, while
 * ids and the search text are bound. The reading functions return rows and report an error through
 * an optional pointer. The changing functions share inOneTransaction, which runs one statement per
 * id and returns either the total of changed rows or an error with a count of 0.
 */
#include "SpaPairings.h"

#include "core/Dialect.h"
#include "core/LikePattern.h"
#include "core/TMorvianDB.h"
#include "core/TurkishText.h"

namespace morvian::spa {

// The order inside a pair matters, since it forms the table name: MEKAN before HIZMET gives
// KRMEKANHIZMET, the reverse would give KRHIZMETMEKAN. The static list is built on the first call
// and lives on, so the returned reference stays valid.
const QList<Pairing>& pairings()
{
    static const QList<Pairing> list = {
        {{QStringLiteral("MEKAN")}, {QStringLiteral("HIZMET")}},
        {{QStringLiteral("MEKAN")}, {QStringLiteral("ALET")}},
        {{QStringLiteral("MEKAN")}, {QStringLiteral("GOREVLI")}},
        {{QStringLiteral("HIZMET")}, {QStringLiteral("ALET")}},
        {{QStringLiteral("HIZMET")}, {QStringLiteral("GOREVLI")}},
        {{QStringLiteral("ALET")}, {QStringLiteral("GOREVLI")}},
    };
    return list;
}

// These two lists follow pairings() by hand: GOREVLI is never first and MEKAN never second. Not
// every combination they allow is a pairing, for example ALET with HIZMET, so the choice still has
// to go through findPairing.
QStringList firstKinds() { return {QStringLiteral("MEKAN"), QStringLiteral("HIZMET"), QStringLiteral("ALET")}; }
QStringList secondKinds() { return {QStringLiteral("HIZMET"), QStringLiteral("ALET"), QStringLiteral("GOREVLI")}; }

// Order and case both count: "MEKAN", "HIZMET" is found, while "HIZMET", "MEKAN" gives nullopt.
std::optional<Pairing> findPairing(const QString& first, const QString& second)
{
    for (const Pairing& p : pairings())
        if (p.first.kind == first && p.second.kind == second)
            return p;
    return std::nullopt;
}

QString noSuchPairingMessage() { return QStringLiteral("Bu iki tablo için eşleme tanımı yok."); }

// Also writes when there was no error, so a variable used for several calls does not keep the
// error of an earlier one.
static void keep(SqlError* out, const SqlError& e)
{
    if (out)
        *out = e;
}

QList<PairRow> resourcesOf(TMorvianDB& db, const ResourceKind& kind, SqlError* error)
{
    return resourcesOf(db, kind, QString(), error);
}

QList<PairRow> resourcesOf(TMorvianDB& db, const ResourceKind& kind, const QString& search, SqlError* error)
{
    // The kind comes from the fixed list, never from free input; the text
    // is bound.
    QString where;
    QVariantList binds;
    // Text of blanks only counts as empty and adds neither the WHERE nor a bound value, which
    // keeps the placeholders and binds in step.
    if (!search.trimmed().isEmpty()) {
        where = QStringLiteral(" WHERE %1 LIKE ?%2").arg(db.dialect().upperExpr(kind.name()), likeEscapeClause());
        // Column and text are both brought to upper case, so "cilt" is sought as "CİLT". The
        // pattern's escaping relies on likeEscapeClause() standing in the WHERE above.
        binds << containsPattern(turkishUpper(search.trimmed()));
    }
    // The key as second sort column gives resources of the same name a fixed order.
    const SqlResult r = db.exec(QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %2, %1")
                                    .arg(kind.key(), kind.name(), kind.table(), where),
                                binds);
    keep(error, r.error);
    QList<PairRow> out;
    for (const QVariantList& row : r.rows)
        out << PairRow{row.value(0).toInt(), row.value(1).toString()};
    return out;
}

QList<PairRow> unpairedWith(TMorvianDB& db, const Pairing& p, int firstId, SqlError* error)
{
    const ResourceKind& s = p.second;
    // Takes the second kind's rows for which no pairing row with this first id exists. For MEKAN
    // with HIZMET and firstId 5 these are the KRHIZMET rows without a KRMEKANHIZMET row of MEKANID
    // 5.
    const SqlResult r = db.exec(QStringLiteral("SELECT R.%1, R.%2 FROM %3 R WHERE NOT EXISTS (SELECT 1 FROM %4 P "
                                               "WHERE P.%5 = ? AND P.%1 = R.%1) ORDER BY R.%2, R.%1")
                                    .arg(s.key(), s.name(), s.table(), p.table(), p.first.key()),
                                {firstId});
    keep(error, r.error);
    QList<PairRow> out;
    for (const QVariantList& row : r.rows)
        out << PairRow{row.value(0).toInt(), row.value(1).toString()};
    return out;
}

QList<PairedRow> pairedWith(TMorvianDB& db, const Pairing& p, int firstId, SqlError* error)
{
    const ResourceKind& a = p.first;
    const ResourceKind& b = p.second;
    // Left joins keep a pairing row whose resource no longer exists, so it can still be seen and
    // removed. %1 is the second kind's key and %6 the first kind's; RECID settles the order of
    // equal names.
    const SqlResult r = db.exec(QStringLiteral("SELECT P.RECID, P.%1, A.%2, B.%3, P.UYGUN FROM %4 P "
                                               "LEFT JOIN %5 A ON A.%6 = P.%6 LEFT JOIN %7 B ON B.%1 = P.%1 "
                                               "WHERE P.%6 = ? ORDER BY B.%3, P.RECID")
                                    .arg(b.key(), a.name(), b.name(), p.table(), a.table(), a.key(), b.table()),
                                {firstId});
    keep(error, r.error);
    QList<PairedRow> out;
    // A NULL name becomes an empty text, and UYGUN counts as suitable only when it is exactly 1;
    // NULL reads as not suitable.
    for (const QVariantList& row : r.rows)
        out << PairedRow{row.value(0).toInt(), row.value(1).toInt(), row.value(2).toString(), row.value(3).toString(),
                         row.value(4).toInt() == 1};
    return out;
}

namespace {

// Runs each(id) for the ids in turn and adds up the affected rows. The first failure returns
// without a commit and sets the count back to 0, so that no partial success is reported. An empty
// list succeeds with 0 changed.
template <typename Each>
PairingChange inOneTransaction(TMorvianDB& db, const QList<int>& ids, Each each)
{
    PairingChange out;
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError();
        return out;
    }
    for (int id : ids) {
        const SqlResult r = each(id);
        if (!r.ok()) {
            out.error = r.error;
            out.changed = 0;
            return out;
        }
        // A negative count, which Qt uses for "not known", must not lower the total.
        out.changed += qMax(0, r.rowsAffected);
    }
    // The statements count for nothing until this succeeds, hence the reset when the commit fails.
    if (!tx.commit()) {
        out.error = db.lastError();
        out.changed = 0;
    }
    return out;
}

} // namespace

// An id standing twice in secondIds breaks the unique index as well, and with it the whole call.
PairingChange pair(TMorvianDB& db, const Pairing& p, int firstId, const QList<int>& secondIds)
{
    const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3, UYGUN) VALUES (?, ?, 1)")
                            .arg(p.table(), p.first.key(), p.second.key());
    return inOneTransaction(db, secondIds, [&](int id) { return db.exec(sql, {firstId, id}); });
}

// An id that is not paired deletes no row and is no error: for ids 3 and 4 with only 3 paired,
// changed is 1.
PairingChange unpair(TMorvianDB& db, const Pairing& p, int firstId, const QList<int>& secondIds)
{
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(p.table(), p.first.key(), p.second.key());
    return inOneTransaction(db, secondIds, [&](int id) { return db.exec(sql, {firstId, id}); });
}

// An unknown recId still gives ok() with changed 0, so only the count shows that nothing was
// updated.
PairingChange setSuitable(TMorvianDB& db, const Pairing& p, int recId, bool suitable)
{
    const QString sql = QStringLiteral("UPDATE %1 SET UYGUN = ? WHERE RECID = ?").arg(p.table());
    return inOneTransaction(db, {recId}, [&](int id) { return db.exec(sql, {suitable ? 1 : 0, id}); });
}

} // namespace morvian::spa
