#include "MemberBalances.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"
#include "core/ListTotals.h"

namespace morvian {

std::optional<MemberAccountTotals> MemberAccountTotalsOf(TMorvianDB& db, int uyeId, const QDate& today,
                                                         SqlError* error)
{
    const QList<BalanceTerm> terms{
        {QStringLiteral("TAHSILAT"), {}, QStringLiteral("ISLEM = ? AND COALESCE(GERCEK, 0) = 0 AND TARIH < ?"),
         {QStringLiteral("Ödeme"), Dialect::toDb(today.addDays(1))}},
        {QStringLiteral("GELIR"), QStringLiteral("TAHSILAT"), QStringLiteral("ISLEMTIPI = 0"), {}},
        {QStringLiteral("GELIR"), QStringLiteral("TAHSILAT"), {}, {}},
        {QStringLiteral("BONUS"), {}, {}, {}},
    };
    const std::optional<QList<Money>> sums =
        BalanceSums(db, QStringLiteral("UYEISLEM WHERE UYEID = ?"), {uyeId}, terms, error);
    if (!sums)
        return std::nullopt;
    return MemberAccountTotals{sums->at(0), sums->at(1), sums->at(2), sums->at(3)};
}

} // namespace morvian
