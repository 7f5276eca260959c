#pragma once
// The agenda's rules as plain functions: whether an interval may still be
// planned, whether it collides with what a resource already holds, how long
// a sold item runs, the automatic caption and the state commands. Facts in,
// a verdict out; no database, no window.
#include <QDateTime>
#include <QList>
#include <QString>

namespace morvian::spa {

// DURUM of an agenda row.
enum AgendaState : int { Tentative = 0, Confirmed = 1, Cancelled = 2, Started = 3, Finished = 4, Deleted = 9 };
// OPTIONS of a closed-time block (leave, a room or equipment closed).
constexpr int kClosedBlock = 2;

// What the planner's columns are.
enum class Grouping { Staff, Room, Equipment };

// "Degistirilemeyecek saat periodu" and "Gecmis Gunlere Planlama Yapilamaz".
struct TimeRules {
    int lockedHours = 0;        // 0: no limit
    bool pastForbidden = true;  // "1" (default): days before today are refused
};
// IslemZamaniUygun: the interval may be planned or changed now.
bool islemZamaniUygun(const QDateTime& start, const QDateTime& finish, const QDateTime& now, const TimeRules& rules);

// The end of an item of the service's duration; a service of no duration
// takes 15 minutes, both when it is checked and when it is written.
QDateTime finishOf(const QDateTime& start, int durationMinutes);

// One row a resource already holds.
struct Booked {
    int id = 0;
    QDateTime start, finish;
    bool closed = false;   // a closed-time block
};
struct Collision {
    bool free = true;
    int withId = 0;        // the row it collides with
    bool closedTime = false;
};
// CakismaYok: the interval [start, finish) collides with none of the rows
// (the row itself and deleted rows left out by the caller); ends that touch
// do not collide. A room takes up to its capacity at once; staff and
// equipment one; a closed block refuses whatever the capacity.
Collision collision(const QList<Booked>& rows, int rowId, const QDateTime& start, const QDateTime& finish,
                    int capacity = 1);

// The text of the planner's caption, built from the parts the settings
// switch on ("Bilgiyi Otomatik Olustur" and the five "... Goster").
struct CaptionParts {
    bool name = true, message = true, service = true, room = true, staff = true;
};
QString autoCaption(const CaptionParts& on, const QString& guest, const QString& message, const QString& service,
                    const QString& room, const QString& staff);

// The state commands: whether the command of value `to` is enabled for a
// row in `from`, and whether a row may take it (each selected row is
// judged on its own; a row posted to the hotel folio is not cancelled).
bool stateCommandEnabled(int from, int to);
QString stateName(int state);
QString stateCommandCaption(int command, int firstSelectedState);
// Why the row may not take the state ("" when it may).
QString stateChangeRefusal(int from, int to, bool postedToFolio);

// RESOURCESID: the staff an appointment is shared with ("3" or "3,7").
QString resourceList(int staff, int secondStaff);

} // namespace morvian::spa
