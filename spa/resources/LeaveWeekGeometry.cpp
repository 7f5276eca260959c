/*
 * Maps between week time and widget pixels: seven equal days to the right of the hour strip, each
 * split evenly among the staff, with the working day stretched over the height below the header.
 * yOf and blockRects go from time to pixels, cellAt and timeAt go back. The constructor sees to it
 * that the working day starts before it ends, which the other methods rely on.
 */
#include "LeaveWeekGeometry.h"

#include <algorithm>

namespace morvian::spa {

LeaveWeekGeometry::LeaveWeekGeometry(const QDate& monday, int staffCount, const QTime& dayStart,
                                     const QTime& dayEnd, const QSizeF& area)
    : m_monday(monday), m_staff(std::max(staffCount, 0)), m_start(dayStart), m_end(dayEnd), m_area(area)
{
    // A working day that ends before it starts (a bad setting) shows the
    // whole day instead of nothing.
    if (!m_start.isValid() || !m_end.isValid() || m_end <= m_start) {
        m_start = QTime(0, 0);
        m_end = QTime(23, 59);
    }
}

double LeaveWeekGeometry::dayWidth() const { return std::max(0.0, (m_area.width() - kTimeWidth) / 7.0); }

double LeaveWeekGeometry::columnWidth() const { return m_staff > 0 ? dayWidth() / m_staff : dayWidth(); }

// Times outside the working day land on its top or bottom edge. With 07:00 to 22:00, 14:30 is
// 27000 of 54000 seconds, half way down.
double LeaveWeekGeometry::yOf(const QTime& t) const
{
    const double span = m_start.secsTo(m_end);
    const double at = std::clamp<double>(m_start.secsTo(t), 0.0, span);
    const double height = std::max(0.0, m_area.height() - kHeaderHeight);
    return kHeaderHeight + (span > 0 ? at / span * height : 0);
}

QRectF LeaveWeekGeometry::dayRect(int day) const
{
    return QRectF(kTimeWidth + day * dayWidth(), 0, dayWidth(), m_area.height());
}

QRectF LeaveWeekGeometry::columnRect(int day, int staff) const
{
    return QRectF(kTimeWidth + day * dayWidth() + staff * columnWidth(), kHeaderHeight, columnWidth(),
                  std::max(0.0, m_area.height() - kHeaderHeight));
}

LeaveCell LeaveWeekGeometry::cellAt(const QPointF& p) const
{
    if (m_staff <= 0 || dayWidth() <= 0 || p.x() < kTimeWidth || p.y() < kHeaderHeight || p.y() >= m_area.height())
        return {};
    const double x = p.x() - kTimeWidth;
    const int day = int(x / dayWidth());
    if (day < 0 || day > 6)
        return {};
    // Rounding at the right edge of a day could give m_staff, one past the last column.
    const int staff = std::min(m_staff - 1, int((x - day * dayWidth()) / columnWidth()));
    return {day, staff};
}

QDateTime LeaveWeekGeometry::timeAt(const QPointF& p, int stepMinutes) const
{
    const double x = std::clamp(p.x() - kTimeWidth, 0.0, std::max(0.0, 7 * dayWidth() - 1));
    const int day = dayWidth() > 0 ? std::clamp(int(x / dayWidth()), 0, 6) : 0;
    const double height = std::max(1.0, m_area.height() - kHeaderHeight);
    const double share = std::clamp((p.y() - kHeaderHeight) / height, 0.0, 1.0);
    const int span = m_start.secsTo(m_end) / 60;
    const int step = std::max(1, stepMinutes);
    // Rounds to the nearest step: 128 minutes at a step of 15 is 8.53 steps, so 9 steps or 135
    // minutes.
    int minutes = int(share * span / step + 0.5) * step;
    // Rounding can pass the end: a day from 00:00 to 23:59 has 1439 minutes, which a step of 15
    // lifts to 1440, the next midnight.
    minutes = std::clamp(minutes, 0, span);
    return QDateTime(dayAt(day), m_start).addSecs(qint64(minutes) * 60);
}

QPair<QDateTime, QDateTime> LeaveWeekGeometry::workingDay(const QDate& day) const
{
    return {QDateTime(day, m_start), QDateTime(day, m_end)};
}

// Cuts the interval to each working day: with 07:00 to 22:00, Monday 20:00 to Tuesday 09:00 gives
// Monday 20:00 to 22:00 and Tuesday 07:00 to 09:00.
QList<QRectF> LeaveWeekGeometry::blockRects(int staff, const QDateTime& start, const QDateTime& finish) const
{
    QList<QRectF> out;
    if (staff < 0 || staff >= m_staff || !(finish > start))
        return out;
    for (int day = 0; day < 7; ++day) {
        const auto [from, to] = workingDay(dayAt(day));
        const QDateTime a = std::max(start, from);
        const QDateTime b = std::min(finish, to);
        if (!(b > a))
            continue;
        const QRectF col = columnRect(day, staff);
        const double top = yOf(a.time());
        const double bottom = b == to ? yOf(m_end) : yOf(b.time());
        out << QRectF(col.left() + 1, top, col.width() - 2, std::max(2.0, bottom - top));
    }
    return out;
}

} // namespace morvian::spa
