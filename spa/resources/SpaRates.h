#pragma once
// The rate of a currency on a day for the spa's amounts: the rate function's
// (the latest rate on or before the day; 1 for the local currency), of the
// rate kind the spa uses. Nothing when the currency has no rate then.
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

std::optional<Rate> rateOn(TMorvianDB& db, const QString& currency, const QDate& day, int rateKind);
// "EURO para birimi için 20.12.2026 tarihli kur bilgisi yok."
QString noRateMessage(const QString& currency, const QDate& day);

} // namespace morvian::spa
