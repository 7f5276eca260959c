#pragma once
// Applies a change the planner proposes (planning a sold item, moving or
// resizing an appointment, a closed-time block) in one write transaction
// under a lock per resource, after re-reading the row and re-checking the
// rules against the database, so that two desks never book one therapist,
// room or piece of equipment twice. The planner's own check only saves a
// round trip.
#include "AgendaRules.h"
#include "core/SqlError.h"

#include <QDateTime>
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

struct ProposedChange {
    int agendaId = 0;
    Grouping grouping = Grouping::Staff;
    int resourceId = 0;          // the column it goes to
    QDateTime start, finish;
    // The interval the planner loaded (invalid for an item not yet planned):
    // a row another desk moved, planned or un-planned meanwhile is refused.
    QDateTime loadedStart, loadedFinish;
};

struct BookingResult {
    QString refusal;   // for the desk; empty when written
    SqlError error;    // a fault
    bool ok() const { return refusal.isEmpty() && !error.isError(); }
};

// The rows a resource holds over an interval, from the database, without
// the deleted ones: for staff both its own and its second-therapist rows.
QList<Booked> bookedOn(TMorvianDB& db, Grouping g, int resourceId, const QDateTime& start, const QDateTime& finish,
                       SqlError* error = nullptr);

// Plans, moves or resizes the row. Staff: the target therapist takes the
// place of the therapist whose column the row was dragged from (fromStaff;
// 0 for a new plan), the second therapist is kept and checked too.
BookingResult applyChange(TMorvianDB& db, const ProposedChange& change, const QDateTime& now, const TimeRules& rules,
                          int fromStaff = 0);

// A closed-time block (leave, a room or equipment closed) on the resource.
BookingResult addClosedTime(TMorvianDB& db, Grouping g, int resourceId, const QDateTime& start,
                            const QDateTime& finish, const QString& kind, const QString& caption, int newId);

} // namespace morvian::spa
