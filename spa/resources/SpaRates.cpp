/*
 * Asks the database function FNGET_KUR for a rate and words the message for when there is none.
 */
#include "SpaRates.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"

namespace morvian::spa {

std::optional<Rate> rateOn(TMorvianDB& db, const QString& currency, const QDate& day, int rateKind)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT FNGET_KUR(%1, ?, ?)").arg(db.dialect().dateParam()),
                                {Dialect::toDb(day), currency, rateKind});
    // A failed query and a currency without a rate both end as nullopt; the caller cannot tell
    // them apart.
    if (!r.ok() || r.first().isNull())
        return std::nullopt;
    return Rate::fromVariant(r.first());
}

QString noRateMessage(const QString& currency, const QDate& day)
{
    return QStringLiteral("%1 para birimi için %2 tarihli kur bilgisi yok.")
        .arg(currency, day.toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace morvian::spa
