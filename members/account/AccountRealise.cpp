/*
 * Marks chosen account rows as realised in one transaction, then announces the change once it is
 * committed. The keys are bound in portions, the counts of the portions are added up, and an error
 * sets the count back to 0.
 */
#include "AccountRealise.h"
#include "AccountChanges.h"

#include "core/Dialect.h"

namespace morvian {

namespace {

// Keys bound into one statement; a longer selection takes several
// statements of one transaction (the engines limit bound values).
constexpr int kKeysPerStatement = 30000;

QString placeholders(int n)
{
    QString out;
    out.reserve(n * 2);
    for (int i = 0; i < n; ++i)
        out += i ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}

} // namespace

RealiseResult RealiseAccountRows(TMorvianDB& db, const QList<qint64>& keys, const QDate& day)
{
    RealiseResult r;
    if (keys.isEmpty())
        return r;
    const QVariant stamp = Dialect::toDb(day);
    TransactionGuard tx(db);
    if (!tx.active()) {
        r.error = db.lastError().message;
        return r;
    }
    // 70000 keys make three statements of 30000, 30000 and 10000. A key given twice counts once,
    // as its row no longer has GERCEK 0 when met again.
    for (qsizetype from = 0; from < keys.size(); from += kKeysPerStatement) {
        const QList<qint64> part = keys.mid(from, kKeysPerStatement);
        // GERCEK and the day come before the keys, in the order of the placeholders.
        QVariantList binds{1, stamp};
        binds.reserve(part.size() + 2);
        for (qint64 k : part)
            binds << k;
        const SqlResult res = db.exec(QStringLiteral("UPDATE UYEISLEM SET GERCEK = ?, TAHSILAT_TARIHI = ? "
                                                     "WHERE GERCEK = 0 AND UYEISLEMID IN (%1)")
                                          .arg(placeholders(int(part.size()))),
                                      binds);
        if (!res.ok()) {
            r.error = res.error.message;
            // The counts of earlier portions fall with the transaction, which is left uncommitted.
            r.realised = 0;
            return r;
        }
        r.realised += res.rowsAffected;
    }
    if (!tx.commit()) {
        r.error = db.lastError().message;
        r.realised = 0;
    }
    // 0 stands for any member, as the keys may belong to several.
    if (r.realised > 0)
        AccountChanges::announce(0);
    return r;
}

QString RealiseOutcomeText(const RealiseResult& r)
{
    if (r.realised == 0)
        return QStringLiteral("Kayıt Bulunamadı.");
    return QString::number(r.realised) + QStringLiteral(" Adet İşlem Gerçekleştiye Alındı");
}

} // namespace morvian
