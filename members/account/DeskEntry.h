#pragma once
// A sale, expense or payment entered at the desk ("İşlem Girişi"), as plain
// rules: the checks before saving, in their order, with their messages; the
// amount an expense is stored with; the bonus a sale earns; the question
// the clerk confirms; and the writing of the sale and its payment row,
// which commit together or not at all.
#include "core/Money.h"
#include "core/SqlError.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace morvian {

class TMorvianDB;

// The payment method that takes no payment.
inline const QString kNoPayment = QStringLiteral("YAPILMADI");
// Kind types of ISLEMTIP.
inline const QString kKindIncome = QStringLiteral("GELIR");
inline const QString kKindPayment = QStringLiteral("TAHSILAT");
inline const QString kKindExpense = QStringLiteral("GIDER");
inline const QString kKindRefund = QStringLiteral("PARA IADE");

struct DeskEntry {
    QVariant uyeId;                 // null: no member chosen
    QDate day;                      // TARIH
    QString documentNo;             // EVRAKNO
    QString description;            // ACIKLAMA of the sale
    QString kind;                   // ISLEM: the kind's name; empty: none chosen
    QString kindType;               // the kind's TIPI
    std::optional<Money> amount;    // GELIR as typed; nothing when not typed
    Money bonus;                    // BONUS
    int entryType = 0;              // ISLEMTIPI: 0 extra, 1 membership
    bool paymentOnly = false;       // "Sadece Ödeme"
    QString payment = kNoPayment;   // the payment method's kind name
    bool realised = true;           // GERCEK
    QString user;                   // YETKILI
};

// The message of the first check the entry fails, in the dialog's order;
// empty when it may be saved.
QString DeskEntryRefusal(const DeskEntry& e);
// GELIR as stored: an expense kind turns a typed amount negative.
Money DeskEntryAmount(const DeskEntry& e);
// The bonus a sale earns: the amount times the percentage, to cents.
Money DeskEntryBonus(Money amount, const Rate& percent);
// The question the clerk answers before anything is written.
QString DeskEntryConfirmation(const DeskEntry& e, const QString& memberName);
// ACIKLAMA of the payment row that pays an entry.
QString DeskPaymentText(const QString& documentNo, const QString& kind);

struct DeskEntryWritten {
    QVariant saleId;      // UYEISLEMID of the sale row (null for a payment only)
    QVariant paymentId;   // of the payment row (null without a payment)
    SqlError error;
    bool ok() const { return !error.isError(); }
};
// Writes the sale (unless payment only) and its payment row (unless no
// payment is taken) in one transaction, every value bound; on a failure
// neither is written.
DeskEntryWritten WriteDeskEntry(TMorvianDB& db, const DeskEntry& e);

} // namespace morvian
