/*
 * Derives card numbers from member ids and detects a number already in use, by query or from a
 * failed write's error class.
 */
#include "CardNumberRules.h"

#include "core/TMorvianDB.h"

namespace morvian {

// Member 42 gets "ş42:" here and "100042" below.
QString PresetCardNumber(int memberId) { return QStringLiteral("ş") + QString::number(memberId) + QLatin1Char(':'); }
QString EmptyCardNumber(int memberId) { return QString::number(qint64(memberId) + 100000); }

bool CardNumberTaken(TMorvianDB& db, const QString& number, const QVariant& memberId)
{
    // A null id becomes -1, because UYEID <> NULL would match no row.
    const SqlResult r = db.exec(QStringLiteral("SELECT 1 FROM UYEKART WHERE KARTNO = ? AND UYEID <> ? LIMIT 1"),
                                {number, memberId.isNull() ? QVariant(-1) : memberId});
    return r.ok() && !r.rows.isEmpty();
}

QString CardNumberTakenMessage() { return QStringLiteral("Bu Kartno Kullanılmaktadır"); }
bool IsCardNumberConflict(const SqlError& e) { return e.kind == SqlErrorClass::Unique; }

} // namespace morvian
