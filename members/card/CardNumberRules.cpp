/*
 * Holds the number forms, the look-up for a number held by another card, and the two hooks a card
 * dataset uses around a post. The check on entry and the reading of a failed save both go through
 * CardNumberTaken, so they agree on what counts as a conflict. The entry check only gives early
 * notice; the unique index decides when two desks save at once.
 */
#include "CardNumberRules.h"

#include "core/TDDSet.h"
#include "core/TMorvianDB.h"

namespace morvian {

namespace {

const QString kNumber = QStringLiteral("KARTNO");
const QString kId = QStringLiteral("UYEID");

bool isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

} // namespace

QString CardNumberInUseMessage() { return QStringLiteral("Bu Kartno Kullanılmaktadır"); }

QString NewCardNumber(int uyeId) { return QStringLiteral("ş") + QString::number(uyeId) + QLatin1Char(':'); }

// The sum is made in 64 bits, so an id near the top of int does not overflow: 2147483647 gives
// "2147583647".
QString EmptyCardNumber(int uyeId) { return QString::number(qint64(uyeId) + 100000); }

QString CardNumberToSave(const QVariant& number, int uyeId)
{
    return isBlank(number) ? EmptyCardNumber(uyeId) : number.toString();
}

// A missing id is bound as -1, because UYEID <> NULL is never true in SQL and would hide the cards
// that hold the number.
bool CardNumberTaken(TMorvianDB& db, const QString& number, const QVariant& uyeId)
{
    if (number.isEmpty())
        return false;
    // A card without an id yet is "another card" to every stored one.
    const SqlResult r = db.exec(QStringLiteral("SELECT 1 FROM UYEKART WHERE KARTNO = ? AND (UYEID IS NULL OR UYEID <> ?) "
                                               "LIMIT 1"),
                                {number, uyeId.isNull() ? QVariant(-1) : uyeId});
    // A failed query counts as not taken, which lets the typed number stay; a real duplicate is
    // still stopped by the index on saving.
    return r.ok() && !r.isEmpty();
}

QString CardNumberRefusal(TMorvianDB& db, const QString& number, const QVariant& uyeId)
{
    return CardNumberTaken(db, number, uyeId) ? CardNumberInUseMessage() : QString();
}

bool IsCardNumberConflict(TMorvianDB& db, const SqlError& error, const QString& number, const QVariant& uyeId)
{
    // The error class is tested first, so other failures cost no query.
    return error.kind == SqlErrorClass::Unique && CardNumberTaken(db, number, uyeId);
}

void ApplyCardNumberBeforePost(TDDSet& card)
{
    const QVariant id = card.value(kId);
    // The empty-number form is built from the id, so a row that has none yet is left alone.
    if (id.isNull() || !isBlank(card.value(kNumber)))
        return;
    card.setValue(kNumber, EmptyCardNumber(id.toInt()));
}

QString CardNumberPostError(TDDSet& card, const SqlError& error)
{
    TMorvianDB* db = card.connection();
    if (!db || card.fieldIndex(kNumber) < 0)
        return QString();
    return IsCardNumberConflict(*db, error, card.value(kNumber).toString(), card.value(kId)) ? CardNumberInUseMessage()
                                                                                              : QString();
}

} // namespace morvian
