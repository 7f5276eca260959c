#pragma once
// Cutting a spa bill over a member's items: the discount, the items' new
// amounts and the stamp with the bill number, in one transaction. Stamping
// is conditional on the items being unbilled, so a second desk billing the
// same items meanwhile is told so and nothing of its bill is written.
#include "BillAmounts.h"
#include "core/SqlError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

struct BillTotals {
    int count = 0;
    Money total;            // in the bill's currency, non-chargeable items as 0
    QString highestCurrency;
    QString refusal;        // a currency without a rate, no items
    SqlError error;
};
// The unbilled, not deleted items among the ids, totalled in the currency
// at each item's sale-day rate.
BillTotals billTotals(TMorvianDB& db, const QList<int>& ids, const QString& currency, const QDateTime& now);

struct BillRequest {
    QList<int> ids;
    QString currency = QStringLiteral("TL");
    DiscountKind kind = DiscountKind::Percent;
    std::optional<Money> value;   // the discount typed; none for no discount
    QString note;                 // INDIRIMNOTU
    QString billNumber;           // EVRAKNO
    bool stamp = true;            // false: "Ind Uygula" alone
};

struct BillResult {
    int changed = 0;
    Money net;
    QString refusal;
    SqlError error;
    bool ok() const { return refusal.isEmpty() && !error.isError(); }
};

// "Ind Uygula" (stamp false) or "Adisyon Kes".
BillResult cutBill(TMorvianDB& db, const BillRequest& request, const QDateTime& now);
// The proposed bill number: the counter "SPAADISYON" + 10000.
QString proposedBillNumber(TMorvianDB& db);

} // namespace morvian::spa
