/*
 * Totals unbilled agenda items in one currency and cuts a bill over them. Both billTotals and
 * cutBill load through readItems, which converts each amount at the rate of the item's sale day,
 * so the total shown and the total billed follow the same rules. cutBill then takes the discount
 * from discountOf, writes the reduced amounts, stamps the rows and commits, in that order and
 * inside one transaction. A refusal or an SQL error on the way returns before the commit.
 */
#include "SpaBill.h"

#include "core/Dialect.h"
#include "core/QueryOps.h"
#include "core/SqlText.h"
#include "core/TMorvianDB.h"
#include "spa/resources/SpaProducts.h"
#include "spa/resources/SpaRates.h"

#include <QHash>
#include <QPair>
#include <QStringList>

namespace morvian::spa {

namespace {

// One AJANDA row as read, before any discount of this bill. foreign is in the item's own currency,
// and inBill is that same amount converted to the bill's currency, not rounded to cents.
struct Item {
    int id = 0;
    Money foreign;        // DOVIZTUTAR
    QString currency;     // DOVIZKODU
    Money local;          // UCRET
    bool chargeable = true;
    Money percent;        // INDORAN
    Money discount;       // INDTUTAR
    QDate day;            // the sale's day, for its rate
    Money inBill;         // in the bill's currency
};

QVariantList bound(const QList<int>& ids)
{
    QVariantList out;
    for (int id : ids)
        out << id;
    return out;
}

Money money(const QVariant& v) { return Money::fromVariant(v).value_or(Money()); }

// The items and their amounts in the bill's currency.
QList<Item> readItems(TMorvianDB& db, const QList<int>& ids, const QString& currency, const QDateTime& now,
                      QString& refusal, SqlError& error)
{
    QList<Item> items;
    if (ids.isEmpty())
        return items;
    // Rows already stamped or with DURUM 9 drop out without a message, so the list can be shorter
    // than ids; cutBill compares the sizes to notice. The order by ID also settles which
    // chargeable item is last and takes the rounding remainder.
    const SqlResult r = db.exec(QStringLiteral("SELECT ID, DOVIZTUTAR, DOVIZKODU, UCRET, ODENMEZ, INDORAN, INDTUTAR, "
                                               "ISLEMTARIH FROM AJANDA WHERE ID IN (%1) AND ADSTARIH IS NULL "
                                               "AND COALESCE(DURUM, 0) <> 9 ORDER BY ID")
                                    .arg(placeholders(ids.size())),
                                bound(ids));
    error = r.error;
    if (!r.ok())
        return {};
    const int kind = priceRateKind(db);
    // A rate is looked up once per currency and day, not once per item.
    QHash<QPair<QString, QDate>, std::optional<Rate>> rates;
    auto rate = [&](const QString& code, const QDate& day) {
        const QPair<QString, QDate> key{code, day};
        // A missing rate is kept as well, so it is not looked up again for the next item.
        if (!rates.contains(key))
            rates.insert(key, rateOn(db, code, day, kind));
        return rates.value(key);
    };
    for (const QVariantList& v : r.rows) {
        Item it;
        it.id = v.value(0).toInt();
        it.foreign = money(v.value(1));
        it.currency = v.value(2).toString().isEmpty() ? QStringLiteral("TL") : v.value(2).toString();
        it.local = money(v.value(3));
        it.chargeable = v.value(4).toInt() != 1;
        it.percent = money(v.value(5));
        it.discount = money(v.value(6));
        const QDateTime sold = Dialect::dateTimeFromDb(v.value(7));
        // An item without a readable sale time is converted at today's rate.
        it.day = sold.isValid() ? sold.date() : now.date();
        if (it.currency == currency) {
            it.inBill = it.foreign;
        } else {
            // Both rates are of the same day, and the amount goes through their common base: 100
            // at a rate of 40, billed in a currency at 32, becomes 125.
            const std::optional<Rate> from = rate(it.currency, it.day);
            const std::optional<Rate> to = rate(currency, it.day);
            if (!from || !to) {
                // One missing rate refuses the whole list, since a total over the rest would be
                // too low. The message names the item's currency first, and the bill's only if the
                // item's has a rate.
                refusal = noRateMessage(from ? currency : it.currency, it.day);
                return {};
            }
            it.inBill = it.foreign.times(*from).dividedBy(*to).value_or(Money());
        }
        items << it;
    }
    return items;
}

} // namespace

BillTotals billTotals(TMorvianDB& db, const QList<int>& ids, const QString& currency, const QDateTime& now)
{
    BillTotals t;
    const QList<Item> items = readItems(db, ids, currency, now, t.refusal, t.error);
    for (const Item& it : items) {
        ++t.count;
        if (it.chargeable)
            t.total += it.inBill;
        // Highest by the spelling of the code, not by value: "USD" wins over "TL", and "TL" over
        // "EUR".
        if (it.currency > t.highestCurrency)
            t.highestCurrency = it.currency;
    }
    // Rounded once, after adding, exactly as cutBill does, so a final amount typed against this
    // total meets the same maximum there.
    t.total = t.total.roundedToCents();
    return t;
}

QString proposedBillNumber(TMorvianDB& db)
{
    // A counter of 42 proposes 10042; without a positive counter the proposal is empty, and
    // cutBill refuses to stamp with an empty number.
    const int n = NextCounter(db, QStringLiteral("SPAADISYON"));
    return n > 0 ? QString::number(n + 10000) : QString();
}

BillResult cutBill(TMorvianDB& db, const BillRequest& req, const QDateTime& now)
{
    BillResult out;
    const QString number = req.billNumber.trimmed();
    if (req.stamp && number.isEmpty()) {
        out.refusal = QStringLiteral("Adisyon Nosunu Giriniz !");
        return out;
    }
    // Opened before the items are read, so that reading, discounting and stamping belong to the
    // same transaction.
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError();
        return out;
    }
    const QList<Item> items = readItems(db, req.ids, req.currency, now, out.refusal, out.error);
    if (!out.ok())
        return out;
    if (items.isEmpty()) {
        out.refusal = req.stamp ? QStringLiteral("Adisyon Kesilmemiş İşlem Yok !")
                                : QStringLiteral("İndirim Uygulanacak İşlem Yok !");
        return out;
    }
    // Fewer rows than ids means that some item was billed or deleted since the list was shown. A
    // repeated id also ends here, because the query returns its row once.
    if (items.size() != req.ids.size()) {
        out.refusal = QStringLiteral("Seçili işlemlerin bir kısmı başka bir masada adisyona bağlandı; liste yenilendikten "
                                     "sonra tekrar deneyin.");
        return out;
    }
    // Only a stamp uses the number, so a discount alone skips this check.
    if (req.stamp) {
        const SqlResult used = db.exec(QStringLiteral("SELECT 1 FROM AJANDA WHERE EVRAKNO = ? LIMIT 1"), {number});
        if (!used.ok()) {
            out.error = used.error;
            return out;
        }
        if (!used.isEmpty()) {
            out.refusal = QStringLiteral("Bu adisyon numarası başka bir adisyonda kullanılmış.");
            return out;
        }
    }
    Money total;
    QList<Money> amounts;
    QList<bool> chargeable;
    for (const Item& it : items) {
        amounts << it.inBill;
        chargeable << it.chargeable;
        if (it.chargeable)
            total += it.inBill;
    }
    total = total.roundedToCents();
    const std::optional<Discount> d = discountOf(req.kind, req.value, total, &out.refusal);
    if (!d)
        return out;
    out.net = d->net;
    // Without a discount the amounts stay untouched and only the stamp below writes to the rows.
    if (req.value && !d->percent.isZero()) {
        const QList<Money> inBill = discountedAmounts(amounts, chargeable, total, d->net);
        // The local amounts add up to the local net the same way.
        QList<Money> locals;
        Money localTotal;
        for (const Item& it : items) {
            locals << it.local;
            if (it.chargeable)
                localTotal += it.local;
        }
        // The local net keeps the bill's ratio: with a total of 100 and a net of 90, a local total
        // of 4000 leads to 3600.
        const QList<Money> localNet =
            discountedAmounts(locals, chargeable, localTotal, scaled(localTotal, total, d->net));
        for (int i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            // inBill[i] carries the cent correction but is in the bill's currency, and it is 0 for
            // a non-chargeable item. Items in another currency and non-chargeable ones therefore
            // have their own amount scaled.
            const Money foreign = it.currency == req.currency && it.chargeable ? inBill[i] : scaled(it.foreign, total, d->net);
            const Money local = it.chargeable ? localNet[i] : scaled(it.local, total, d->net);
            // A non-chargeable item keeps its reduced price but gets an ODEME of 0. INDORAN and
            // INDTUTAR build on earlier discounts: with 5 already given, going from 100 to 90
            // makes INDTUTAR 15.
            const SqlResult w = db.exec(
                QStringLiteral("UPDATE AJANDA SET INDIRIMNOTU = ?, UCRET = ?, DOVIZTUTAR = ?, ODEME = ?, INDORAN = ?, "
                               "INDTUTAR = ? WHERE ID = ?"),
                {req.note, local.toDbValue(), foreign.toDbValue(), (it.chargeable ? local : Money()).toDbValue(),
                 accumulatedPercent(it.percent, d->percent).toDbValue(), (it.discount + it.foreign - foreign).toDbValue(),
                 it.id});
            if (!w.ok()) {
                out.error = w.error;
                return out;
            }
            ++out.changed;
        }
    }
    if (req.stamp) {
        // The binds follow the question marks: number and time first, then the ids.
        QVariantList binds{number, Dialect::toDb(now)};
        binds << bound(req.ids);
        const SqlResult s = db.exec(QStringLiteral("UPDATE AJANDA SET EVRAKNO = ?, ADSTARIH = ? WHERE ID IN (%1) "
                                                   "AND ADSTARIH IS NULL")
                                        .arg(placeholders(req.ids.size())),
                                    binds);
        if (!s.ok()) {
            out.error = s.error;
            return out;
        }
        // The update skips rows that another desk has stamped in the meantime, and a smaller count
        // shows it. Returning here also gives up the discounts written above.
        if (s.rowsAffected != items.size()) {
            out.refusal = QStringLiteral("Seçili işlemlerin bir kısmı başka bir masada adisyona bağlandı; liste "
                                         "yenilendikten sonra tekrar deneyin.");
            return out;
        }
        // Set rather than added, so an item both discounted and stamped counts once.
        out.changed = int(items.size());
    }
    // net and changed are already filled when the commit fails, so a caller must look at ok()
    // before using them.
    if (!tx.commit())
        out.error = db.lastError();
    return out;
}

} // namespace morvian::spa
