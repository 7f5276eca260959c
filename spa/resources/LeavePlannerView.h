#pragma once
// The leave planner's week: day columns split by staff, the working day
// from top to bottom, leave blocks drawn in their person's column. A staff
// name dropped on a day, a block moved, resized or deleted is only proposed
// (a signal); the window writes it and gives the view its blocks again.
#include "LeaveWeekGeometry.h"
#include "SpaAgendaContext.h"
#include "StaffLeave.h"

#include <QWidget>

namespace morvian {

class LeavePlannerView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kStaffMime = "application/x-morvian-staff";
    static QColor blockColour() { return QColor(145, 182, 173); }

    explicit LeavePlannerView(QWidget* parent = nullptr);

    void setWeek(const QDate& monday, const QList<spa::StaffMember>& staff, const QTime& dayStart, const QTime& dayEnd);
    void setBlocks(const QList<spa::LeaveBlock>& blocks);
    const QList<spa::LeaveBlock>& blocks() const { return m_blocks; }
    spa::LeaveWeekGeometry geometryNow() const;
    // The column of a staff member, -1 when not shown.
    int staffColumn(int staffId) const;
    // The block under a point, -1 for none.
    int blockAt(const QPointF& p) const;
    int selectedBlock() const { return m_selected; }   // its id, 0 for none

signals:
    void staffDropped(int staffId, const QDate& day);
    void changeRequested(int id, const QDateTime& start, const QDateTime& finish);
    void deleteRequested(int id);

protected:
    void paintEvent(QPaintEvent*) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    enum class Drag { None, Move, ResizeTop, ResizeBottom };
    QPair<QDateTime, QDateTime> dragged(const QPointF& at) const;

    QDate m_monday;
    QList<spa::StaffMember> m_staff;
    QTime m_start{7, 0}, m_end{22, 0};
    QList<spa::LeaveBlock> m_blocks;
    int m_selected = 0;
    Drag m_drag = Drag::None;
    int m_dragIndex = -1;
    QPointF m_pressAt;
    QPointF m_dragAt;
};

} // namespace morvian
