#include "SpaMembershipType.h"

#include "core/TMorvianDB.h"

namespace morvian {

bool EnsureSpaMembershipType(TMorvianDB& db)
{
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM UYELIKTIP WHERE UTIPID = ?");
    if (db.exec(exists, {kSpaMembershipTypeId}).first().toInt() > 0)
        return true;
    // The key is given, not numbered: both engines' identity columns take
    // a value the statement names.
    const SqlResult ins = db.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, ACIKLAMA) VALUES (?, ?, ?)"),
                                  {kSpaMembershipTypeId, QStringLiteral("SPA"), QStringLiteral("Spa")});
    // Another desk may have put it in meanwhile.
    return ins.ok() || db.exec(exists, {kSpaMembershipTypeId}).first().toInt() > 0;
}

} // namespace morvian
