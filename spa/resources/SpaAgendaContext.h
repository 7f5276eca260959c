#pragma once
// What the room picker and the leave planner take from the agenda: the
// item in hand, the staff column under the mouse, the working day and the
// outlet's staff, and the room set on an appointment. The agenda fills it;
// until it does, the desk's own context reads the staff and the working
// hours from the database and writes the room directly.
#include "core/SqlError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

// The agenda's current item: a sale being dragged, or the focused
// appointment.
struct AgendaItem {
    int appointmentId = 0;   // AJANDA.ID; 0 for none
    int serviceId = 0;
    int roomId = 0;          // the room already assigned, 0 for none
    QString memberName;
    QString serviceName;
    QDateTime start, finish;
    bool draggedSale = false;
};

struct StaffMember {
    int id = 0;
    QString name;
};

class SpaAgendaContext {
public:
    virtual ~SpaAgendaContext() = default;
    virtual TMorvianDB& db() = 0;
    virtual AgendaItem currentItem() const = 0;
    // The staff of the day-view column under the mouse; 0 over no column
    // or when the agenda is not grouped by staff.
    virtual int staffUnderMouse() const = 0;
    virtual QTime dayStart() const = 0;
    virtual QTime dayEnd() const = 0;
    // The outlet's active staff, in their agenda order.
    virtual QList<StaffMember> outletStaff() const = 0;
    // Sets the appointment's room and posts it; false with the reason.
    virtual bool setRoom(int appointmentId, int roomId, SqlError* error) = 0;
};

// The context of a desk without the agenda: every active staff member by
// SIRANO and name, the working day of "Ajanda"/"Başlama Saati" and "Bitiş
// Saati", an item set by the caller, and the room written to AJANDA.
class DeskAgendaContext : public SpaAgendaContext {
public:
    explicit DeskAgendaContext(TMorvianDB& db) : m_db(db) {}
    TMorvianDB& db() override { return m_db; }
    AgendaItem currentItem() const override { return item; }
    int staffUnderMouse() const override { return staffColumn; }
    QTime dayStart() const override;
    QTime dayEnd() const override;
    QList<StaffMember> outletStaff() const override;
    bool setRoom(int appointmentId, int roomId, SqlError* error) override;

    AgendaItem item;
    int staffColumn = 0;

private:
    TMorvianDB& m_db;
};

// A time of day written as "HH:mm" or "HH:mm:ss"; the fallback otherwise.
QTime timeOfSetting(const QString& text, const QTime& fallback);

} // namespace morvian::spa
