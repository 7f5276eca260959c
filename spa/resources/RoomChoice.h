#pragma once
// The rooms the room picker offers for a service and a therapist: active
// rooms paired with both, by name.
#include "core/SqlError.h"

#include <QList>
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

struct RoomChoice {
    int id = 0;
    QString name;
};

QList<RoomChoice> roomsFor(TMorvianDB& db, int serviceId, int staffId, SqlError* error = nullptr);

} // namespace morvian::spa
