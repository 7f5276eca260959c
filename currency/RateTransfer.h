#pragma once
// Writing a bulletin's figures as the rates of a day. Every figure is read
// first; only when all of them are numbers are the rows written, together
// in one transaction. The buying and selling rates carry the commission:
// buying = base / (1 + c/100) (or base * (1 - c/100)), selling = base *
// (1 + c/100), each rounded half to even to the setting's decimals.
#include "BulletinParser.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

namespace morvian {

class TMorvianDB;
struct RateSettings;

enum class TransferFailure { None, AlreadyThere, Malformed, Fault };

struct WrittenRate {
    QString code;                  // as stored (the euro under the list's euro code)
    Money kur1, kur2, forexBuying, forexSelling;
    std::optional<Money> banknoteBuying, banknoteSelling;
};

struct TransferResult {
    TransferFailure failure = TransferFailure::None;
    QString message;
    QList<WrittenRate> written;
    QStringList skipped;           // currencies that had a row of the day already
    bool ok() const { return failure == TransferFailure::None; }
};

// Whether the day has a rate row of a currency other than the local one
// (false also when the rows cannot be read).
bool DayHasForeignRates(TMorvianDB& db, const QDate& day);

// The TCMB transfer: refused when the day has any foreign-currency row;
// the currencies of the reader are made sure of; after the rows, KUR3 of
// the day takes the column "KUR3 Yerine Kullanılacak Kur Tipi" names.
TransferResult TransferTcmbRates(TMorvianDB& db, const QDate& day, const QList<CurrencyFigures>& figures,
                                 const RateSettings& s);
// The Northern Cyprus transfer: currencies of the bulletin added to the
// list when missing; a currency that has a row of the day is left alone
// (all of them left alone is a refusal); the commission is a whole
// percentage on the forex rates, included in the buying rate.
TransferResult TransferKktcRates(TMorvianDB& db, const QDate& day, const QList<CurrencyFigures>& figures,
                                 const RateSettings& s);
// Either, by the settings.
TransferResult TransferRates(TMorvianDB& db, const QDate& day, const QList<CurrencyFigures>& figures,
                             const RateSettings& s);

// One line per written currency, as the job prints it.
QString RateLine(const QDate& day, const WrittenRate& w);

} // namespace morvian
