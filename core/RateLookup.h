#pragma once
// The program's rate lookup: the rate of a currency on exactly one day.
// (SQL texts use the database function FNGET_KUR, which takes the latest
// rate on or before the day.)
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace morvian {

class TMorvianDB;

// The DOVIZISL column a rate kind reads: "KUR1".."KUR4" as they are,
// "KUR5" MBDOVSATIS, "KUR6" MBEFALIS, "KUR7" MBEFSATIS. An empty kind reads
// KUR3; a kind that does not begin with "KUR" is replaced by `standardKind`
// ("Sistem"/"Standart Kur Tipi"). Empty when the result names no rate
// column: such a kind is refused, never put into SQL.
QString RateColumnOfKind(const QString& kind, const QString& standardKind);

// The rate, or why there is none.
struct RateAnswer {
    std::optional<Rate> rate;
    QString message;   // set when rate is empty
};

// The checked form: the rate of `code` of exactly `day`; a refusal naming
// the currency when the kind is not a rate kind or no non-zero rate of that
// day exists. An empty code and the local currency are 1.
RateAnswer CheckedRate(TMorvianDB& db, const QString& code, const QString& kind, const QDate& day);

// The lenient form the rules give to a few callers: 1 for an empty code, for
// no row, a null or zero rate and a failed read. A kind that names no rate
// column is refused with a message (the current action is abandoned).
Rate GetRate(TMorvianDB& db, const QString& code, const QString& kind, const QDate& day);

// The lenient form over the currency's latest row on or before `day` (the
// day's end included): that row's rate; 1 when that rate is null or zero,
// when there is no row or the read fails, and then `found` (when given) is
// false. An empty code and the local currency are 1 and count as found. A
// kind that names no rate column is refused as above.
Rate LatestRate(TMorvianDB& db, const QString& code, const QString& kind, const QDate& day, bool* found = nullptr);

} // namespace morvian
