/*
 * Gives UYEKART its unique card-number index, after renumbering the cards that share a number.
 * Settling and index creation run in one transaction that is tried up to three times, so either
 * both hold or neither does. The index catalog is read once at the start and decides whether there
 * is anything to make and whether the old plain index has to go.
 */
#include "CardNumberIndex.h"
#include "CardNumberRules.h"

#include "core/AuditLog.h"
#include "core/Messages.h"
#include "core/SchemaStatements.h"
#include "core/Session.h"
#include "core/TMorvianDB.h"

#include <QSet>

namespace morvian {

namespace {

const QString kTable = QStringLiteral("UYEKART");
// The plain index of databases made before the unique one.
const QString kOldIndex = QStringLiteral("UYEKART_KARTNO_IX");

// Names are folded to upper case because engines differ in the case they report (PostgreSQL folds
// unquoted names to lower case), while the constants here are upper case.
QSet<QString> indexesOf(TMorvianDB& db)
{
    QSet<QString> present;
    const SqlResult r = db.exec(db.dialect().tableIndexesSql(), {kTable});
    for (const QVariantList& row : r.rows)
        present.insert(row.value(0).toString().toUpper());
    return present;
}

// A failed query shows only in error, which is left untouched on success; the caller has to look
// at it before it trusts the answer.
bool numberHeld(TMorvianDB& db, const QString& number, SqlError& error)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT 1 FROM UYEKART WHERE KARTNO = ? LIMIT 1"), {number});
    if (!r.ok())
        error = r.error;
    return !r.isEmpty();
}

// The first number of the card's own forms that no card holds.
QString freeNumberFor(TMorvianDB& db, int uyeId, SqlError& error)
{
    // For card 57 the tries are "100057", "ş57:", "100057-2", "100057-3" and so on. The loop needs
    // no upper limit, as the stored cards hold only a finite set of numbers. It also ends on a
    // query error, and the number returned then has not been proved free.
    for (int k = 0;; ++k) {
        const QString number = k == 0 ? EmptyCardNumber(uyeId)
            : k == 1                  ? NewCardNumber(uyeId)
                                      : EmptyCardNumber(uyeId) + QLatin1Char('-') + QString::number(k);
        if (!numberHeld(db, number, error) || error.isError())
            return number;
    }
}

QString actingUser(TMorvianDB& db)
{
    // The connection's own user code goes before the session's. Upkeep can run with neither, and
    // the audit row then carries a fixed name; a code is cut to 15 characters.
    const QString user = !db.eUserCode.isEmpty() ? db.eUserCode : SessionOf(db).UserCode;
    return user.isEmpty() ? QStringLiteral("Genel Bakım") : user.left(15);
}

// Cards 3, 8 and 12 all holding "555" end as 3 with "555", 8 with "100008" and 12 with "100012",
// if those are free. Rows without a number are left out, since a unique index lets several NULLs
// stand. The first error is returned at once, and the caller must then not commit.
SqlError settleDuplicates(TMorvianDB& db)
{
    const SqlResult groups = db.exec(QStringLiteral("SELECT KARTNO, MIN(UYEID) FROM UYEKART WHERE KARTNO IS NOT NULL "
                                                    "GROUP BY KARTNO HAVING COUNT(*) > 1"));
    if (!groups.ok())
        return groups.error;
    for (const QVariantList& g : groups.rows) {
        const QString number = g.value(0).toString();
        const QVariant keeper = g.value(1);
        const SqlResult later = db.exec(QStringLiteral("SELECT UYEID FROM UYEKART WHERE KARTNO = ? AND UYEID <> ? "
                                                       "ORDER BY UYEID"),
                                        {number, keeper});
        if (!later.ok())
            return later.error;
        for (const QVariantList& row : later.rows) {
            const int id = row.value(0).toInt();
            SqlError error;
            // The search runs again for each card, after the previous update on the same
            // connection, so a number just given out counts as held.
            const QString fresh = freeNumberFor(db, id, error);
            if (error.isError())
                return error;
            const SqlResult u = db.exec(QStringLiteral("UPDATE UYEKART SET KARTNO = ? WHERE UYEID = ?"), {fresh, id});
            if (!u.ok())
                return u.error;
            const AuditRow audit{actingUser(db), QStringLiteral("YENILE"), kTable, QString::number(id),
                                 QStringLiteral("BP : KARTNO:%1->%2 / ").arg(number, fresh),
                                 QStringLiteral("Kart numarası %1 aynı zamanda %2 numaralı üyenin kartında; "
                                                "bu karta %3 verildi.")
                                     .arg(number, keeper.toString(), fresh)};
            // The audit row runs under a savepoint; a failure there would
            // leave a change without its trace, so the whole step waits.
            const SqlError logged = WriteAuditRow(db, audit);
            if (logged.isError())
                return logged;
        }
    }
    return {};
}

} // namespace

bool EnsureCardNumberIndex(TMorvianDB& db)
{
    if (!db.tableExists(kTable))
        return false;
    const QString name = QString::fromLatin1(CardNumberIndexName());
    QSet<QString> present = indexesOf(db);
    SqlError failure;
    // With the index already there the loop is not entered and no card is touched. Each round
    // opens its own transaction and settles again, which picks up duplicates written since the
    // last try.
    for (int attempt = 0; attempt < 3 && !present.contains(name); ++attempt) {
        TransactionGuard tx(db);
        failure = tx.active() ? settleDuplicates(db) : db.lastError();
        if (!failure.isError())
            failure = db.exec(db.dialect().createIndexSql(kTable, {name, {QStringLiteral("KARTNO")}, true})).error;
        // The name is added only after the commit has succeeded, because the checks below take it
        // as proof that the index exists.
        if (!failure.isError() && tx.commit()) {
            present.insert(name);
            break;
        }
        // No failure recorded at this point means that the commit itself was refused, so its error
        // is fetched for the report.
        if (!failure.isError())
            failure = db.lastError();
    }
    if (!present.contains(name)) {
        ReportSchemaFailure(db, kTable + QStringLiteral(".KARTNO: ") + failure.message);
        return false;
    }
    // The unique index serves every look-up the plain one did.
    if (present.contains(kOldIndex))
        RunSchemaStatement(QStringLiteral("DROP INDEX IF EXISTS ") + kOldIndex, db, false);
    return true;
}

} // namespace morvian
