/*
 * Fills and extends the DOVIZ table, where currencies are looked up by KODU. The functions add
 * what is missing and leave existing rows as they are, so they can be called again on each start
 * or transfer. EnsureEuro also reports which euro code the list uses, because callers must store
 * rates under that code.
 */
#include "CurrencyList.h"

#include "core/Session.h"
#include "core/TMorvianDB.h"
#include "core/TMorvianDB.h"

namespace morvian {

bool SeedCurrencyList(TMorvianDB& db)
{
    // Start-up adds the local currency before any window opens the list, so
    // a list holding that row alone counts as empty.
    const QString local = SessionOf(db).LocalCurrencyCode;
    const SqlResult r = db.exec(QStringLiteral("SELECT KODU FROM DOVIZ"));
    if (!r.ok())
        return false;
    QStringList present;
    for (const QVariantList& row : r.rows)
        present << row.value(0).toString();
    if (!present.isEmpty() && present != QStringList{local})
        return true;
    // The inserts share one transaction: a failing one returns before commit(), so the list is not
    // committed half seeded.
    TransactionGuard tx(db);
    for (const char* code : {"TL", "USD", "EURO", "GBP"})
        if (!present.contains(QString::fromLatin1(code))
            && !db.exec(QStringLiteral("INSERT INTO DOVIZ (KODU) VALUES (?)"), {QString::fromLatin1(code)}).ok())
            return false;
    return tx.commit();
}

QString EnsureEuro(TMorvianDB& db, const QString& code, const QString& name)
{
    // With both EUR and EURO in the list the order makes EUR the answer each time.
    const QString find = QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU LIKE 'EUR%' ORDER BY KODU LIMIT 1");
    SqlResult r = db.exec(find);
    if (!r.ok())
        return {};
    if (r.isEmpty()) {
        if (!db.exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI, TCMBKODU) VALUES (?, ?, ?)"),
                     {code, name, QStringLiteral("EUR")})
                 .ok())
            return {};
        // The new row is found by the same query, so a code passed in must begin with EUR.
        r = db.exec(find);
    }
    return r.first().toString();
}

bool EnsureCurrency(TMorvianDB& db, const QString& code, const QString& name, const QString& bankCode)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU = ?"), {code});
    if (!r.ok())
        return false;
    if (r.first().toInt() > 0)
        return true;
    return db.exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI, TCMBKODU) VALUES (?, ?, ?)"), {code, name, bankCode})
        .ok();
}

} // namespace morvian
