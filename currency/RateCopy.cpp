/*
 * Copies rate rows of DOVIZISL from one day to another inside a single transaction. The codes
 * already on the target day are collected first, then the source rows are walked and those with a
 * new code inserted. A failure at any step returns an empty list, which also is the answer when
 * there was nothing to copy; only ok tells the two apart.
 */
#include "RateCopy.h"

#include "core/TMorvianDB.h"

#include <QSet>

namespace morvian {

QStringList CopyRates(TMorvianDB& db, const QDate& from, const QDate& to, RateCopyColumns columns, bool* ok)
{
    if (ok)
        *ok = false;
    // The same list serves the SELECT and the INSERT, so values and columns keep one order; count
    // must match its length.
    const QString list = columns == RateCopyColumns::All
                             ? QStringLiteral("KUR1, KUR2, KUR3, KUR4, MBDOVSATIS, MBEFALIS, MBEFSATIS")
                             : QStringLiteral("KUR1, KUR2, KUR3, KUR4");
    const int count = columns == RateCopyColumns::All ? 7 : 4;
    TransactionGuard tx(db);
    if (!tx.active())
        return {};
    const SqlResult target = db.exec(QStringLiteral("SELECT KODU FROM DOVIZISL WHERE TARIH >= ? AND TARIH < ?"),
                                     {Dialect::toDb(to), Dialect::toDb(to.addDays(1))});
    const SqlResult source = db.exec(
        QStringLiteral("SELECT KODU, %1 FROM DOVIZISL WHERE TARIH >= ? AND TARIH < ? ORDER BY ID").arg(list),
        {Dialect::toDb(from), Dialect::toDb(from.addDays(1))});
    if (!target.ok() || !source.ok())
        return {};
    QSet<QString> present;
    for (const QVariantList& row : target.rows)
        present.insert(row.value(0).toString());
    const QString insert = QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, %1) VALUES (?, ?%2)")
                               .arg(list, QStringLiteral(", ?").repeated(count));
    QStringList copied;
    for (const QVariantList& row : source.rows) {
        const QString code = row.value(0).toString();
        if (present.contains(code))
            continue;
        // The source is ordered by ID, so the row with the lowest ID is the one kept.
        present.insert(code);   // a day with two rows of a currency gives one
        QVariantList binds = {Dialect::toDb(to), code};
        binds << row.mid(1, count);
        if (!db.exec(insert, binds).ok())
            return {};
        copied << code;
    }
    if (!tx.commit())
        return {};
    if (ok)
        *ok = true;
    return copied;
}

} // namespace morvian
