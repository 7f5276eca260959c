#pragma once
// Where things sit on the planner's day view, with no painting: time to y
// and back at a minute step and zoom, the resource columns of a page, the
// cell under a point, snapping, and lanes for items that overlap in one
// column. The planner widget paints from it; tests check it alone.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QTime>
#include <optional>

namespace morvian::spa {

class PlannerGeometry {
public:
    // The part of the day shown: from `first` to `last` (working hours, or
    // the whole day), `step` minutes a row of `rowHeight` pixels.
    void setDay(QTime first, QTime last);
    void setStep(int minutes, int rowHeight);
    // The area the columns share, `columns` resources of which `perPage`
    // are shown from `firstColumn` on.
    void setArea(const QRect& area);
    void setColumns(int columns, int perPage, int firstColumn = 0);

    int step() const { return m_step; }
    int rows() const;
    int contentHeight() const { return rows() * m_rowHeight; }
    QTime firstTime() const { return m_first; }
    QTime lastTime() const { return m_last; }

    // The y of a time of day (clamped to the shown part) and the time of a
    // y, snapped down to the step.
    int yOf(QTime t) const;
    QTime timeAt(int y) const;
    QTime snap(QTime t) const;

    int visibleColumns() const;
    // The rectangle of the resource column (by its index among all), empty
    // when it is not on the page.
    QRect columnRect(int column) const;
    struct Cell {
        int column = -1;
        QTime time;
    };
    std::optional<Cell> cellAt(const QPoint& p) const;
    // The rectangle of an item of the column, in lane `lane` of `lanes`.
    QRect itemRect(int column, QTime start, QTime finish, int lane = 0, int lanes = 1) const;

    // Lanes of items in one column: for each item its lane and the number of
    // lanes of the group of overlapping items it belongs to. Items that
    // only touch share a lane.
    struct Lane {
        int lane = 0;
        int of = 1;
    };
    static QList<Lane> lanes(const QList<QPair<QDateTime, QDateTime>>& items);

private:
    QTime m_first{8, 0};
    QTime m_last{22, 0};
    int m_step = 15;
    int m_rowHeight = 20;
    QRect m_area;
    int m_columns = 0;
    int m_perPage = 1;
    int m_firstColumn = 0;
};

} // namespace morvian::spa
