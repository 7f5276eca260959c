/*
 * Selects the rows of a member's account for the card, gives each row's share of the balance and
 * fills in its exchange rate. The rate is set on the dataset's current row before posting, and the
 * returned flag lets the caller warn that 1 was used.
 */
#include "MemberAccount.h"

#include "core/Dialect.h"
#include "core/RateLookup.h"
#include "core/TDDSet.h"
#include "core/TMorvianDB.h"

namespace morvian {

const QStringList& AccountRowKinds()
{
    static const QStringList kinds = {QStringLiteral("Ödeme"), QStringLiteral("Gelir"), QStringLiteral("Fatura")};
    return kinds;
}

void SelectMemberAccount(TDDSet& ds, const QVariant& uyeId)
{
    ds.eTableName = QStringLiteral("UYEISLEM");
    // Accruals and income belong to the contract's own lists.
    ds.eFilter = QStringLiteral("UYEID = ? AND (ISLEM IS NULL OR ISLEM NOT IN (?, ?))");
    // The binds follow the order of the filter's "?". The filter tests for NULL separately because
    // NOT IN is never true for a NULL ISLEM.
    ds.eFilterParams = {uyeId, QStringLiteral("Tahakkuk"), QStringLiteral("Gelir")};
    ds.eOrder = QStringLiteral("TARIH, UYEISLEMID");
}

Money AccountRowBalance(const QVariant& payment, const QVariant& realised)
{
    const Money paid = Money::fromVariant(payment).value_or(Money());
    // A payment of 100 gives -100 when realised and 100 while planned; a NULL GERCEK counts as
    // planned.
    return realised.toInt() != 0 ? -paid : paid;
}

AccountRate AccountRowRate(TMorvianDB& db, const QString& currency, const QDate& day)
{
    bool found = true;
    const Rate rate = LatestRate(db, currency, QStringLiteral("KUR3"), day, &found);
    return {rate, !found};
}

bool SetAccountRowRate(TDDSet& row, TMorvianDB& db, const QString& currency)
{
    // A row with a fixed rate keeps its KUR untouched and reports nothing missing.
    if (row.value(QStringLiteral("SABITKUR")).toInt() != 0)
        return false;
    const QDate day = Dialect::dateTimeFromDb(row.value(QStringLiteral("TARIH"))).date();
    const AccountRate rate = AccountRowRate(db, currency, day.isValid() ? day : QDate());
    row.setValue(QStringLiteral("KUR"), Money::fromUnits(rate.rate.units()).toDbValue());
    return rate.missing;
}

} // namespace morvian
