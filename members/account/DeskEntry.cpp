/*
 * Holds the rules that turn one desk entry into account rows in UYEISLEM, free of any widget. A
 * caller is expected to ask for the refusal first, then show the confirmation, then write: the
 * writing repeats none of the checks. The confirmation and the writing share the same signed
 * amount and the same test for "no payment", so the clerk agrees to what is stored. A sale carries
 * its amount in GELIR and a payment carries it in TAHSILAT, which lets the balance be read as one
 * less the other.
 */
#include "DeskEntry.h"
#include "AccountChanges.h"

#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/Prompt.h"
#include "core/TMorvianDB.h"

#include <QStringList>

namespace morvian {

namespace {

// A blank method counts as no payment, just like kNoPayment, so an empty combo box writes no
// payment row.
bool paysNothing(const DeskEntry& e) { return e.payment.trimmed().isEmpty() || e.payment == kNoPayment; }

// Binds NULL in place of an empty string, so a column left blank at the desk reads as unset.
QVariant orNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// The values are bound by position and must keep the order of the twelve columns named here. The
// new row's key comes back as the first value of the result.
SqlResult insertRow(TMorvianDB& db, const QVariantList& values)
{
    return db.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, EVRAKNO, ACIKLAMA, ISLEM, ISLEMADI, GELIR, "
                                  "TAHSILAT, BONUS, GERCEK, YETKILI, ISLEMTIPI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                  "RETURNING UYEISLEMID"),
                   values);
}

} // namespace

QString DeskEntryRefusal(const DeskEntry& e)
{
    // An expense of the club itself needs no member.
    if (e.uyeId.isNull() && e.kindType != kKindExpense)
        return QStringLiteral("Lütfen Üyeyi Seçiniz");
    // A negative amount passes; only a missing one and zero are refused.
    if (!e.amount || e.amount->isZero())
        return QStringLiteral("Lütfen Tutarı Yazınız");
    if (e.paymentOnly && paysNothing(e))
        return QStringLiteral("Lütfen Ödemeyi Seçiniz");
    if (!e.paymentOnly && e.kind.trimmed().isEmpty())
        return QStringLiteral("Sadece Ödeme Değilse Lütfen İşlemi Seçiniz");
    if (!e.realised && e.payment == QLatin1String("KK"))
        return QStringLiteral("KK İşlemini bu şekilde kaydedemezsiniz !");
    return QString();
}

Money DeskEntryAmount(const DeskEntry& e)
{
    const Money typed = e.amount.value_or(Money());
    // An expense typed as 50 is stored as -50, and one already typed as -50 stays as it is rather
    // than turning positive.
    return e.kindType == kKindExpense && !typed.isNegative() ? -typed : typed;
}

Money DeskEntryBonus(Money amount, const Rate& percent)
{
    // For example 250.00 at 2 percent gives 500 / 100 = 5.00.
    return amount.times(percent).dividedBy(100).value_or(Money()).roundedToCents();
}

QString DeskEntryConfirmation(const DeskEntry& e, const QString& memberName)
{
    // Each line in the session's language, its figures filled in.
    QStringList lines;
    if (!e.paymentOnly)
        lines << FormatMessage(translateMessage(QStringLiteral("%s İçin %s Tutarındaki %s İşlemi Hesabına Yazılacaktır. ")),
                               {memberName, DeskEntryAmount(e).format(2), e.kind});
    lines << (paysNothing(e) ? translateMessage(QStringLiteral("Ödemesi Yapılmamıştır"))
                             : FormatMessage(translateMessage(QStringLiteral("Ödeme %s Olarak Alınacaktır")), {e.payment}));
    lines << translateMessage(QStringLiteral("Lütfen Onaylayınız"));
    return lines.join(QLatin1Char('\n'));
}

QString DeskPaymentText(const QString& documentNo, const QString& kind)
{
    return documentNo + QStringLiteral(" NOLU ") + kind + QStringLiteral(" OTOMATIK ODEMESİ");
}

DeskEntryWritten WriteDeskEntry(TMorvianDB& db, const DeskEntry& e)
{
    DeskEntryWritten w;
    const Money amount = DeskEntryAmount(e);
    const QVariant day = Dialect::toDb(e.day);
    const int realised = e.realised ? 1 : 0;
    // Both inserts run under this guard, and each early return below leaves before the commit.
    TransactionGuard tx(db);
    if (!tx.active()) {
        w.error = db.lastError();
        return w;
    }
    if (!e.paymentOnly) {
        const SqlResult sale = insertRow(db, {e.uyeId, day, e.documentNo, orNull(e.description), e.kind, e.kind,
                                              amount.toDbValue(), 0, e.bonus.toDbValue(), realised, orNull(e.user),
                                              e.entryType});
        if (!sale.ok()) {
            w.error = sale.error;
            return w;
        }
        w.saleId = sale.first();
    }
    if (!paysNothing(e)) {
        const SqlResult paid = insertRow(db, {e.uyeId, day, e.documentNo, DeskPaymentText(e.documentNo, e.kind),
                                              e.payment, e.payment, 0, amount.toDbValue(), QVariant(), realised,
                                              orNull(e.user), e.entryType});
        if (!paid.ok()) {
            w.error = paid.error;
            // The sale row does not outlive the failed payment, so its key is dropped and the
            // result names no row that is gone.
            w.saleId = QVariant();
            return w;
        }
        w.paymentId = paid.first();
    }
    if (!tx.commit()) {
        w.error = db.lastError();
        w.saleId = w.paymentId = QVariant();
        return w;
    }
    // Announced only after the commit, so a window that reads the account again in response finds
    // the new rows.
    AccountChanges::announce(e.uyeId.toInt());
    return w;
}

} // namespace morvian
