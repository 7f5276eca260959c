/*
 * Finds the rooms that suit a service and a staff member with one query and returns them with
 * trimmed names.
 */
#include "RoomChoice.h"

#include "core/TMorvianDB.h"

namespace morvian::spa {

QList<RoomChoice> roomsFor(TMorvianDB& db, int serviceId, int staffId, SqlError* error)
{
    // EXISTS yields each room once even if a pairing is stored twice; MEKANID settles the order of
    // equal names.
    const SqlResult r = db.exec(
        QStringLiteral("SELECT M.MEKANID, M.MEKANADI FROM KRMEKAN M WHERE M.AKTIF = 1 "
                       "AND EXISTS (SELECT 1 FROM KRMEKANHIZMET H WHERE H.MEKANID = M.MEKANID AND H.HIZMETID = ?) "
                       "AND EXISTS (SELECT 1 FROM KRMEKANGOREVLI G WHERE G.MEKANID = M.MEKANID AND G.GOREVLIID = ?) "
                       "ORDER BY M.MEKANADI, M.MEKANID"),
        {serviceId, staffId});
    // Written on success too, which lets the caller tell no rooms from a failed query.
    if (error)
        *error = r.error;
    QList<RoomChoice> out;
    for (const QVariantList& row : r.rows)
        out << RoomChoice{row.value(0).toInt(), row.value(1).toString().trimmed()};
    return out;
}

} // namespace morvian::spa
