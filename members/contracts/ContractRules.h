#pragma once
// The rules of a membership contract as the contract window applies them
// while the clerk types: the end dates of a type and a start, the amount of
// the type's price on the contract date in the contract's currency after the
// discount, the payment day following the contract date, the invoiced member
// following the member, the instalment and local-currency figures, what has
// been paid and invoiced on the contract, the list colour by the actual end
// and who may delete a contract of another day. No window: each takes the
// connection and the day it works on.
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace morvian {

class TMorvianDB;

// SURETURU of a type counted in days; every other kind counts months.
constexpr int kDayTypeKind = 1;

struct ContractEnds {
    QDate planned;   // STARIH
    QDate actual;    // FIILI_BTARIH
    bool isNull() const { return !planned.isValid(); }
};

// A day type ends duration - 1 days after the start and is never frozen; a
// month type ends a day before the same day `duration` months later (a
// month end clamps), moved on by the frozen days. No start or no duration:
// no ends.
ContractEnds EndsOf(const QDate& start, int duration, int kind, int frozenDays);
// The days of the contract's freezes, each counting end - start + 1.
int FrozenDaysOf(TMorvianDB& db, const QVariant& contractId);

// The type as the contract reads it.
struct ContractType {
    int id = 0;
    QString name;
    int duration = 0;        // SURESI
    int kind = 30;           // SURETURU
    QVariant entries;        // GIRISSAYISI
    bool isDouble = false;   // DOUBLE
    bool isDayType() const { return kind == kDayTypeKind; }
};
std::optional<ContractType> ContractTypeOf(TMorvianDB& db, const QVariant& typeId);
// The ends of a contract of that type from the start; none without either.
ContractEnds ContractEndsOf(TMorvianDB& db, const QVariant& typeId, const QDate& start, const QVariant& contractId);

// The rate kind of the window: "KUR" and the fourth character of
// "SPA"/"Dovizli Fiyatta Kur Tipi" (default "KUR3").
QString ContractRateKind(TMorvianDB& db);
// The rate of the currency on the contract date (the latest one up to that
// day); 1 for the local currency and when there is none (found false).
Rate ContractRateOn(TMorvianDB& db, const QString& currency, const QDate& day, bool* found = nullptr);

struct ContractAmount {
    bool priced = false;          // the type has a price row on the date
    Money amount;                 // TUTAR, to cents
    QString priceCurrency;        // the price row's currency
};
// The price row of the contract date in the contract currency: the price as
// it is when the currencies agree, else converted through the price
// currency's rate over the contract's rate (nothing is divided by a zero
// rate), less the discount percent. An empty contract currency takes the
// price row's.
ContractAmount ContractAmountOf(TMorvianDB& db, const QVariant& typeId, const QDate& contractDate,
                                const QString& contractCurrency, const QVariant& contractRate, const QVariant& discount);

// The payment day after the contract date changed from `previous` to
// `date`: the new day of the month when the payment day was empty, 0 or the
// previous date's day; otherwise it stays.
QVariant PaymentDayAfter(const QVariant& paymentDay, const QDate& previous, const QDate& date);
// The invoiced member after the member changed from `previous` to
// `member`: it follows the member unless it is the double member or was set
// to someone other than the previous member.
QVariant InvoicedMemberAfter(const QVariant& invoiced, const QVariant& previous, const QVariant& member,
                             const QVariant& doubleMember);

// TAKSIT_TUTAR, TL_TUTAR and TL_TAKSIT_TUTAR of an amount, a count and a
// rate (0 where a division would be by 0).
struct ContractFigures {
    Money instalment;
    Money local;
    Money localInstalment;
};
ContractFigures FiguresOf(const QVariant& amount, const QVariant& instalments, const QVariant& rate);

// What the contract's account rows hold: paid (realised TAHSILAT),
// invoiced (realised FATURALANAN) and the number of rows; and what is left
// of the amount, also in the local currency.
struct ContractTotals {
    Money paid;
    Money invoiced;
    int rows = 0;
    Money remaining;         // TUTAR - paid
    Money localPaid;         // paid x KUR
    Money localInvoiced;
    Money localRemaining;    // TL_TUTAR - paid x KUR
};
ContractTotals ContractTotalsOf(TMorvianDB& db, const QVariant& contractId, const QVariant& amount,
                                const QVariant& rate);
// Whether the contract has account rows: then its type and dates stay.
bool ContractHasRows(TMorvianDB& db, const QVariant& contractId);

// The list colour of a contract by its actual end: none without an end,
// running (ends today or later), ended within the days of the setting,
// ended earlier.
enum class EndColour { None, Running, EndedRecently, EndedEarlier };
EndColour EndColourOf(const QVariant& actualEnd, const QDate& today, int warnDays);
// `Bitiş Tarihine "X" Gün Kala Renklendir` of section "SPA" (default 15).
int EndWarnDays(TMorvianDB& db);

// A contract dated another day than today may be deleted only by a group
// with the right "Gecmis Tarihli Uyelik Silme".
extern const char* const kPastContractDeleteRight;
bool MayDeleteContract(TMorvianDB& db, const QString& group, const QDate& contractDate, const QDate& today);

// The next contract number: the counter "KRUYEUYELIK_SOZNO" + 10000.
QString NextContractNumber(TMorvianDB& db);

} // namespace morvian
