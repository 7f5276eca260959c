#pragma once
// How many appointments a room holds at once (KRMEKAN.KAPASITE), checked
// before an appointment is moved into it. The load of a room over an
// interval is the most of its appointments that run at any one moment of
// it: ends that only touch do not overlap (back-to-back bookings are
// allowed, as on the agenda) and deleted rows (DURUM 9) do not count.
#include "core/SqlError.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

using Interval = QPair<QDateTime, QDateTime>;

// The most intervals that overlap at one moment within [from, to).
int peakOverlap(const QList<Interval>& intervals, const QDateTime& from, const QDateTime& to);

struct RoomLoad {
    bool found = false;     // the room exists
    QString roomName;
    int capacity = 1;
    int peak = 0;           // appointments at once at the busiest moment
    SqlError error;
    // Room for one more: no such room, or capacity above the peak.
    bool allows() const { return !found || capacity - peak > 0; }
};

// The room's load over [start, finish), leaving out the agenda row being
// placed (exceptId, 0 for none).
RoomLoad roomLoad(TMorvianDB& db, int roomId, const QDateTime& start, const QDateTime& finish, int exceptId = 0);
// The question asked when the room would go over its capacity.
QString capacityQuestion(const RoomLoad& load);
// Whether the appointment may go into the room: yes when there is room,
// else the desk is asked.
bool KapasiteKontrol(TMorvianDB& db, int roomId, const QDateTime& start, const QDateTime& finish, int exceptId = 0);

} // namespace morvian::spa
