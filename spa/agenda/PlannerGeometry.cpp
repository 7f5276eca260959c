/*
 * Converts between times of day and pixels, and between points and resource columns, for one page
 * of a day view. The setters bring step, row height and page size into range, so the divisions
 * below cannot meet a zero. yOf and timeAt run in opposite directions at the same scale, both
 * counted from m_first and the top of the area. lanes uses none of this state.
 */
#include "PlannerGeometry.h"

#include <algorithm>
#include <numeric>

namespace morvian::spa {

void PlannerGeometry::setDay(QTime first, QTime last)
{
    m_first = first.isValid() ? first : QTime(0, 0);
    m_last = last.isValid() && last > m_first ? last : QTime(23, 59, 59);
}

void PlannerGeometry::setStep(int minutes, int rowHeight)
{
    m_step = std::clamp(minutes, 5, 60);
    m_rowHeight = std::max(4, rowHeight);
}

void PlannerGeometry::setArea(const QRect& area) { m_area = area; }

void PlannerGeometry::setColumns(int columns, int perPage, int firstColumn)
{
    m_columns = std::max(0, columns);
    m_perPage = std::max(1, perPage);
    // The inner max keeps the upper bound at 0 when there are no columns; std::clamp must not get
    // one below the lower bound.
    m_firstColumn = std::clamp(firstColumn, 0, std::max(0, m_columns - 1));
}

int PlannerGeometry::rows() const
{
    // Both divisions round up: 00:00 to 23:59:59 counts as 1440 minutes, or 96 rows of 15.
    const int minutes = (m_first.secsTo(m_last) + 59) / 60;
    return (minutes + m_step - 1) / m_step;
}

int PlannerGeometry::yOf(QTime t) const
{
    const int secs = std::clamp(m_first.secsTo(t), 0, m_first.secsTo(m_last));
    // From 07:00, at 15 minutes and 20 pixels a row, 08:30 lies 5400 * 20 / 900 = 120 pixels below
    // the top.
    return m_area.top() + int(qint64(secs) * m_rowHeight / (60 * m_step));
}

QTime PlannerGeometry::timeAt(int y) const
{
    const int dy = std::clamp(y - m_area.top(), 0, std::max(0, contentHeight() - 1));
    return snap(m_first.addSecs(int(qint64(dy) * 60 * m_step / m_rowHeight)));
}

QTime PlannerGeometry::snap(QTime t) const
{
    const int minutes = m_first.secsTo(t) / 60;
    // The grid starts at m_first, not at the full hour: from 07:10 in steps of 15, 07:50 becomes
    // 07:40.
    return m_first.addSecs(60 * (minutes - minutes % m_step));
}

int PlannerGeometry::visibleColumns() const { return std::min(m_perPage, m_columns - m_firstColumn); }

QRect PlannerGeometry::columnRect(int column) const
{
    const int index = column - m_firstColumn;
    if (index < 0 || index >= visibleColumns())
        return {};
    // Divided by the page size, not by the visible columns, so a part-filled last page keeps the
    // same column width.
    const int width = m_area.width() / m_perPage;
    return QRect(m_area.left() + index * width, m_area.top(), width, contentHeight());
}

std::optional<PlannerGeometry::Cell> PlannerGeometry::cellAt(const QPoint& p) const
{
    if (p.y() < m_area.top() || p.y() >= m_area.top() + contentHeight() || p.x() < m_area.left())
        return std::nullopt;
    const int width = std::max(1, m_area.width() / m_perPage);
    const int index = (p.x() - m_area.left()) / width;
    if (index >= visibleColumns())
        return std::nullopt;
    return Cell{m_firstColumn + index, timeAt(p.y())};
}

QRect PlannerGeometry::itemRect(int column, QTime start, QTime finish, int lane, int lanes) const
{
    const QRect col = columnRect(column);
    if (col.isEmpty())
        return {};
    const int top = yOf(start);
    // At least 4 pixels high, so a very short item can still be seen and hit.
    const int bottom = std::max(top + 4, yOf(finish));
    const int width = col.width() / std::max(1, lanes);
    return QRect(col.left() + lane * width, top, width, bottom - top);
}

QList<PlannerGeometry::Lane> PlannerGeometry::lanes(const QList<QPair<QDateTime, QDateTime>>& items)
{
    QList<Lane> out(items.size());
    QList<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal starts fall back to the index, as std::sort does not preserve their order.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return items[a].first != items[b].first ? items[a].first < items[b].first : a < b;
    });
    // A group runs while items keep overlapping it; each item takes the
    // first lane free at its start.
    QList<int> group;
    QList<QDateTime> laneEnds;
    QDateTime groupEnd;
    auto closeGroup = [&] {
        for (int i : group)
            out[i].of = int(laneEnds.size());
        group.clear();
        laneEnds.clear();
    };
    for (int i : order) {
        // Example: 9:00-10:00 and 9:30-11:00 take lanes 0 and 1, 10:00-10:30 reuses lane 0, and
        // all three get of = 2; 11:00-12:00 then opens a new group.
        if (!group.isEmpty() && items[i].first >= groupEnd)
            closeGroup();
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] > items[i].first)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(items[i].second);
        else
            laneEnds[lane] = items[i].second;
        out[i].lane = lane;
        group.append(i);
        groupEnd = group.size() == 1 ? items[i].second : std::max(groupEnd, items[i].second);
    }
    // The last group has no later item to close it.
    closeGroup();
    return out;
}

} // namespace morvian::spa
