/*
 * Turns one sale request into agenda rows. The sold item is read first, a package is opened into
 * its items, and the prices become lines with an amount in the sold currency and one in the local
 * currency. Row numbers are then drawn, and a single transaction writes the lines. Database
 * failures go to the result's error and business reasons to its refusal; either one ends the sale
 * at once, and the row numbers are handed out only after the commit.
 */
#include "SpaSale.h"

#include "PackageShares.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/QueryOps.h"
#include "core/SqlText.h"
#include "core/TMorvianDB.h"
#include "spa/resources/SpaProducts.h"
#include "spa/resources/SpaRates.h"

#include <QHash>
#include <QUuid>
#include <optional>

namespace morvian::spa {

namespace {

struct Item {
    int id = 0;
    Money price;
    QString currency;
};

struct Line {
    int item = 0;
    Money amount;        // in the line's currency
    QString currency;
    Money local;         // UCRET / ODEME
};

// Day and kind are fixed for the object's life, so the currency alone is enough as the key. It
// holds the database by reference and must not outlive it.
class Rates {
public:
    Rates(TMorvianDB& db, const QDate& day, int kind) : m_db(db), m_day(day), m_kind(kind) {}
    // Each currency is looked up once per sale.
    std::optional<Rate> of(const QString& currency)
    {
        const auto kept = m_kept.constFind(currency);
        if (kept != m_kept.constEnd())
            return *kept;
        // A missing rate is kept too, as an empty optional, so asking again for that currency does
        // not repeat the lookup.
        return *m_kept.insert(currency, rateOn(m_db, currency, m_day, m_kind));
    }

private:
    TMorvianDB& m_db;
    QDate m_day;
    int m_kind;
    QHash<QString, std::optional<Rate>> m_kept;
};

} // namespace

SaleResult SP_AJANDA_INSERT(TMorvianDB& db, const SaleRequest& req)
{
    SaleResult out;
    const SqlResult head = db.exec(
        QStringLiteral("SELECT FIYAT, DOVIZ, PAKETMI, PAKETICERIK FROM KRHIZMET WHERE HIZMETID = ?"), {req.item});
    if (!head.ok()) {
        out.error = head.error;
        return out;
    }
    if (head.isEmpty()) {
        out.refusal = QStringLiteral("Hizmet bulunamadı!!");
        return out;
    }
    // A price that cannot be read as an amount becomes the default Money and does not stop the
    // sale.
    const Item sold{req.item, Money::fromVariant(head.value(0, 0)).value_or(Money()), head.value(0, 1).toString()};
    // Both the flag and a non-blank list are needed; with either one absent the item is sold as a
    // single service.
    const bool package = head.value(0, 2).toInt() == 1 && !head.value(0, 3).toString().trimmed().isEmpty();
    Rates rates(db, req.at.date(), priceRateKind(db));

    // The items of a package, in the order of its list, read in one
    // statement; pieces naming no item are left out and named.
    QList<Item> parts;
    if (package) {
        QStringList pieces;
        QVariantList ids;
        // A list "12, x,,12" gives the pieces 12, x and 12: the blank one is dropped, x ends in
        // skipped, and item 12, if it exists, is sold twice.
        for (const QString& raw : head.value(0, 3).toString().split(QLatin1Char(','))) {
            const QString piece = raw.trimmed();
            if (piece.isEmpty())
                continue;
            pieces << piece;
            bool number = false;
            const int id = piece.toInt(&number);
            if (number)
                ids << id;
        }
        // IN returns a repeated id once and in no promised order, so the rows are kept by id and
        // the loop over the pieces restores the order and the repeats.
        QHash<int, Item> known;
        // Without a numeric piece the statement would end in an empty IN (), which PostgreSQL
        // rejects.
        if (!ids.isEmpty()) {
            const SqlResult r = db.exec(
                QStringLiteral("SELECT HIZMETID, FIYAT, DOVIZ FROM KRHIZMET WHERE HIZMETID IN (%1)").arg(placeholders(int(ids.size()))),
                ids);
            if (!r.ok()) {
                out.error = r.error;
                return out;
            }
            for (const QVariantList& row : r.rows)
                known.insert(row.value(0).toInt(), Item{row.value(0).toInt(),
                                                        Money::fromVariant(row.value(1)).value_or(Money()),
                                                        row.value(2).toString()});
        }
        for (const QString& piece : pieces) {
            bool number = false;
            const int id = piece.toInt(&number);
            if (number && known.contains(id))
                parts << known.value(id);
            else
                out.skipped << piece;
        }
    }

    const std::optional<Rate> soldRate = rates.of(sold.currency);
    if (!soldRate) {
        out.refusal = noRateMessage(sold.currency, req.at.date());
        return out;
    }
    QList<Line> lines;
    // This also takes a package none of whose pieces named an item: it is sold as one row at its
    // own price, with PAKETID left null.
    if (parts.isEmpty()) {
        lines << Line{sold.id, sold.price, sold.currency, sold.price.times(*soldRate).roundedToCents()};
    } else {
        // Items may be priced in different currencies, so they are weighed after conversion: 10 at
        // rate 30 weighs as much as 300 at rate 1, and a package of 100 then splits 50 and 50.
        QList<Money> weights;
        for (const Item& p : parts) {
            const std::optional<Rate> r = rates.of(p.currency);
            if (!r) {
                out.refusal = noRateMessage(p.currency, req.at.date());
                return out;
            }
            weights << p.price.times(*r);
        }
        const QList<Money> shares = packageShares(sold.price, weights);
        for (int i = 0; i < parts.size(); ++i)
            lines << Line{parts[i].id, shares[i], sold.currency, shares[i].times(*soldRate).roundedToCents()};
    }

    // Numbers are drawn before the transaction, so that two desks selling
    // at once do not wait on the counter row.
    QList<int> ids;
    for (int i = 0; i < lines.size(); ++i) {
        const int id = NextCounter(db, QStringLiteral("AJANDA"));
        // Row numbers are positive, so 0 or less means the draw failed. Numbers already drawn are
        // not given back, which can leave gaps in the IDs.
        if (id <= 0) {
            out.error = db.lastError();
            return out;
        }
        ids << id;
    }
    const QString group = QUuid::createUuid().toString(QUuid::WithoutBraces);
    TransactionGuard tx(db);
    if (!tx.active()) {
        out.error = db.lastError();
        return out;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // TYPE and ODEMES are literals, so 14 values serve 16 columns and must keep the column
        // order. The local amount is bound twice, for UCRET and ODEME.
        const SqlResult w = db.exec(
            QStringLiteral("INSERT INTO AJANDA (ID, TYPE, UYEID, ISLEMTARIH, ISLEMSAAT, LABELCOLOR, DURUM, HIZMETID, "
                           "DOVIZTUTAR, DOVIZKODU, UCRET, ODEME, ODEMES, USERCODE, PAKETGRUP, PAKETID) "
                           "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Peşin', ?, ?, ?)"),
            {ids[i], req.member, Dialect::toDb(req.at.date()), Dialect::toDb(req.at), req.labelColor, req.state, l.item,
             l.amount.toDbValue(), l.currency, l.local.toDbValue(), l.local.toDbValue(), req.userCode, group,
             parts.isEmpty() ? QVariant() : QVariant(sold.id)});
        // Returning here skips the commit, and rows stays empty, so the caller never receives
        // numbers of rows that were not kept.
        if (!w.ok()) {
            out.error = w.error;
            return out;
        }
    }
    if (!tx.commit()) {
        out.error = db.lastError();
        return out;
    }
    out.rows = ids;
    return out;
}

} // namespace morvian::spa
