#pragma once
// A member's account as the member card shows it: the member's UYEISLEM rows
// without the accruals ('Tahakkuk') and income rows ('Gelir'), by date; the
// balance a row shows; and the rate a row takes from the card's currency
// unless the row keeps a fixed rate.
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace morvian {

class TDDSet;
class TMorvianDB;

// The kinds of row a desk picks from on the account.
const QStringList& AccountRowKinds();

// Points the dataset at the member's account rows (bound), by date.
void SelectMemberAccount(TDDSet& ds, const QVariant& uyeId);

// What a row adds to the balance shown: the payment taken away when the
// row is realised (GERCEK), added while it is only planned.
Money AccountRowBalance(const QVariant& payment, const QVariant& realised);

// The rate of the card's currency for a row of `day`: the currency's latest
// KUR3 on or before the day, 1 when there is none. `missing` says the 1
// stands in for a rate of a foreign currency.
struct AccountRate {
    Rate rate;
    bool missing = false;
};
AccountRate AccountRowRate(TMorvianDB& db, const QString& currency, const QDate& day);

// The rule before a row is posted: a row without a fixed rate (SABITKUR)
// takes AccountRowRate of its date. Returns whether the rate stood in as 1.
bool SetAccountRowRate(TDDSet& row, TMorvianDB& db, const QString& currency);

// Told after such a row is posted.
inline const QString kAccountRateMissing =
    QStringLiteral("Bugüne ait kur bulunamadığından kura 1 yazıldı, lütfen kuru elle giriniz");

} // namespace morvian
