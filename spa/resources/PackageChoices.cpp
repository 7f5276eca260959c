/*
 * Reads the KRHIZMET rows whose PAKETMI is 0 or null and puts the number before the first space,
 * where lineNumber in PackageContent cuts it off again.
 */
#include "PackageChoices.h"

#include "core/TMorvianDB.h"

namespace morvian::spa {

QStringList packageChoiceLines(TMorvianDB& db)
{
    QStringList lines;
    const SqlResult r = db.exec(QStringLiteral("SELECT HIZMETID, HIZMETADI FROM KRHIZMET "
                                               "WHERE COALESCE(PAKETMI, 0) = 0 ORDER BY HIZMETID"));
    for (const QVariantList& row : r.rows)
        lines << QString::number(row.value(0).toInt()) + QLatin1Char(' ') + row.value(1).toString().trimmed();
    return lines;
}

} // namespace morvian::spa
