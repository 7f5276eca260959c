#pragma once
// Where things sit on the leave planner: seven day columns from the Monday,
// each split into one column per staff member, and the working day from
// top to bottom under a header. Only arithmetic: no painting, no events.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QTime>

namespace morvian::spa {

struct LeaveCell {
    int day = -1;     // 0 = Monday
    int staff = -1;   // index into the planner's staff
    bool valid() const { return day >= 0 && staff >= 0; }
};

class LeaveWeekGeometry {
public:
    static constexpr double kHeaderHeight = 44;   // day names, then staff names
    static constexpr double kTimeWidth = 46;      // the hour scale on the left

    LeaveWeekGeometry() = default;
    LeaveWeekGeometry(const QDate& monday, int staffCount, const QTime& dayStart, const QTime& dayEnd,
                      const QSizeF& area);

    QDate monday() const { return m_monday; }
    int staffCount() const { return m_staff; }
    QTime dayStart() const { return m_start; }
    QTime dayEnd() const { return m_end; }
    QDate dayAt(int day) const { return m_monday.addDays(day); }

    double dayWidth() const;
    double columnWidth() const;
    double yOf(const QTime& t) const;        // clamped to the working day
    QRectF dayRect(int day) const;           // the day's whole column, header included
    QRectF columnRect(int day, int staff) const;   // below the header
    // The day and staff column under a point; invalid outside them.
    LeaveCell cellAt(const QPointF& p) const;
    // The moment under a point (its day and the time of its height, on a
    // whole number of minutes of the step), within the working day.
    QDateTime timeAt(const QPointF& p, int stepMinutes = 15) const;
    // The working day of a date: what a block dragged onto it covers.
    QPair<QDateTime, QDateTime> workingDay(const QDate& day) const;
    // The parts of a block of the staff column shown on each day of the
    // week, clipped to the working day (none when it lies outside).
    QList<QRectF> blockRects(int staff, const QDateTime& start, const QDateTime& finish) const;

private:
    QDate m_monday;
    int m_staff = 0;
    QTime m_start{7, 0}, m_end{22, 0};
    QSizeF m_area;
};

} // namespace morvian::spa
