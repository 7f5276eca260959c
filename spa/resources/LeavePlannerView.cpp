/*
 * Draws a week of staff leave and turns mouse, drop and key input into signals. Each call that
 * needs positions builds a LeaveWeekGeometry from the current week, staff and widget size, so
 * painting and hit testing agree. A press picks a block and a drag kind, moves only repaint, and
 * the release emits the new times; meanwhile dragged() works out the interval to show and m_blocks
 * keeps the old one. A drag holds its block by index, the selection by id, so the selection can
 * outlive a new block list.
 */
#include "LeavePlannerView.h"

#include <QDragEnterEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace morvian {

using namespace spa;

namespace {

constexpr double kEdge = 5;   // how near a block's edge a press resizes it

// The payload is the staff id as decimal text; no mime data, an empty payload or other text leaves
// ok false.
int staffOfMime(const QMimeData* mime, bool* ok)
{
    *ok = false;
    return mime ? mime->data(LeavePlannerView::kStaffMime).toInt(ok) : 0;
}

} // namespace

LeavePlannerView::LeavePlannerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Planner"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and the cursor could not
    // change over a block.
    setMouseTracking(true);
    setMinimumSize(640, 360);
}

void LeavePlannerView::setWeek(const QDate& monday, const QList<StaffMember>& staff, const QTime& dayStart,
                               const QTime& dayEnd)
{
    m_monday = monday;
    m_staff = staff;
    m_start = dayStart;
    m_end = dayEnd;
    update();
}

void LeavePlannerView::setBlocks(const QList<LeaveBlock>& blocks)
{
    m_blocks = blocks;
    // Ids survive a reload and list positions need not, so a selected block that is still there
    // stays selected, and Delete cannot name one that is gone.
    if (std::none_of(blocks.begin(), blocks.end(), [this](const LeaveBlock& b) { return b.id == m_selected; }))
        m_selected = 0;
    update();
}

LeaveWeekGeometry LeavePlannerView::geometryNow() const
{
    return LeaveWeekGeometry(m_monday, m_staff.size(), m_start, m_end, QSizeF(size()));
}

int LeavePlannerView::staffColumn(int staffId) const
{
    for (int i = 0; i < m_staff.size(); ++i)
        if (m_staff[i].id == staffId)
            return i;
    return -1;
}

// Searches backwards because later blocks are painted over earlier ones, so the topmost wins. The
// rectangles are widened by kEdge above and below to let a press just outside an edge grab it. A
// block whose person is not shown has column -1, hence no rectangles and no hit.
int LeavePlannerView::blockAt(const QPointF& p) const
{
    const LeaveWeekGeometry g = geometryNow();
    for (int i = m_blocks.size() - 1; i >= 0; --i)
        for (const QRectF& r : g.blockRects(staffColumn(m_blocks[i].staffId), m_blocks[i].start, m_blocks[i].finish))
            if (r.adjusted(0, -kEdge, 0, kEdge).contains(p))
                return i;
    return -1;
}

void LeavePlannerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const LeaveWeekGeometry g = geometryNow();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QColor grid(205, 210, 215);
    // Hours on the left, a line per hour across the week.
    p.setPen(Qt::darkGray);
    // Starts at the full hour: for a day from 07:30 the loop begins at 07:00, which is skipped
    // below, and the first line drawn is 08:00.
    for (QTime t(m_start.hour(), 0); t.isValid() && t <= m_end; t = t.addSecs(3600)) {
        const double y = g.yOf(t);
        if (t >= m_start) {
            p.drawText(QRectF(0, y - 2, LeaveWeekGeometry::kTimeWidth - 6, 16), Qt::AlignRight | Qt::AlignTop,
                       t.toString(QStringLiteral("HH:mm")));
            p.setPen(grid);
            p.drawLine(QPointF(LeaveWeekGeometry::kTimeWidth, y), QPointF(width(), y));
            p.setPen(Qt::darkGray);
        }
        // QTime wraps at midnight: 23:00 plus an hour is 00:00, which would pass t <= m_end and
        // keep the loop going for ever.
        if (t.hour() == 23)
            break;
    }
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    for (int day = 0; day < 7; ++day) {
        const QRectF d = g.dayRect(day);
        p.fillRect(QRectF(d.left(), 0, d.width(), 22), QColor(231, 236, 240));
        p.setPen(Qt::black);
        const QDate date = g.dayAt(day);
        p.drawText(QRectF(d.left(), 0, d.width(), 22), Qt::AlignCenter,
                   tr.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ')
                       + date.toString(QStringLiteral("dd.MM")));
        p.setFont(small);
        for (int s = 0; s < m_staff.size(); ++s) {
            const QRectF c = g.columnRect(day, s);
            p.setPen(Qt::darkGray);
            p.drawText(QRectF(c.left() + 1, 22, c.width() - 2, LeaveWeekGeometry::kHeaderHeight - 22),
                       Qt::AlignCenter, p.fontMetrics().elidedText(m_staff[s].name, Qt::ElideRight, int(c.width()) - 2));
            p.setPen(grid);
            p.drawLine(c.topLeft(), c.bottomLeft());
        }
        p.setFont(font());
        p.setPen(QPen(Qt::gray, 1.5));
        p.drawLine(d.topLeft(), d.bottomLeft());
    }
    // The blocks, and the one being dragged where it would go.
    for (int i = 0; i < m_blocks.size(); ++i) {
        const LeaveBlock& b = m_blocks[i];
        auto [start, finish] = i == m_dragIndex && m_drag != Drag::None ? dragged(m_dragAt)
                                                                         : qMakePair(b.start, b.finish);
        // A block over several days yields a rectangle for each day it touches, and each one
        // carries the caption.
        for (const QRectF& r : g.blockRects(staffColumn(b.staffId), start, finish)) {
            p.setPen(b.id == m_selected ? QPen(Qt::black, 2) : QPen(blockColour().darker(140)));
            p.setBrush(blockColour());
            p.drawRect(r);
            p.setPen(Qt::black);
            p.setFont(small);
            p.drawText(r.adjusted(3, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       leaveLocationText(b) + QLatin1Char('\n') + b.caption);
            p.setFont(font());
        }
    }
}

void LeavePlannerView::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(kStaffMime))
        e->acceptProposedAction();
}

void LeavePlannerView::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(kStaffMime) && geometryNow().cellAt(e->position()).valid())
        e->acceptProposedAction();
    else
        e->ignore();
}

void LeavePlannerView::dropEvent(QDropEvent* e)
{
    bool ok = false;
    const int staff = staffOfMime(e->mimeData(), &ok);
    const LeaveCell cell = geometryNow().cellAt(e->position());
    if (!ok || !cell.valid())
        return;
    e->acceptProposedAction();
    // The day comes from the mouse; the column is always the dragged
    // person's own.
    emit staffDropped(staff, geometryNow().dayAt(cell.day));
}

// Works out the dragged block's interval for a mouse position; m_dragIndex must be valid. A move
// shifts both ends by the difference of two snapped times, which keeps the length: pressed at
// Monday 10:00 and now at Tuesday 11:00, the block goes 25 hours later.
QPair<QDateTime, QDateTime> LeavePlannerView::dragged(const QPointF& at) const
{
    const LeaveBlock& b = m_blocks[m_dragIndex];
    const LeaveWeekGeometry g = geometryNow();
    const qint64 delta = g.timeAt(m_pressAt).secsTo(g.timeAt(at));
    switch (m_drag) {
    case Drag::Move: return {b.start.addSecs(delta), b.finish.addSecs(delta)};
    case Drag::ResizeTop: {
        // Stops 15 minutes short of the other end: a block ending at 12:00 whose top is pulled to
        // 13:00 starts at 11:45.
        const QDateTime start = std::min(g.timeAt(at), b.finish.addSecs(-15 * 60));
        return {start, b.finish};
    }
    case Drag::ResizeBottom: {
        const QDateTime finish = std::max(g.timeAt(at), b.start.addSecs(15 * 60));
        return {b.start, finish};
    }
    case Drag::None: break;
    }
    return {b.start, b.finish};
}

void LeavePlannerView::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    const int i = blockAt(e->position());
    m_selected = i >= 0 ? m_blocks[i].id : 0;
    m_drag = Drag::None;
    m_dragIndex = i;
    if (i >= 0 && e->button() == Qt::LeftButton) {
        const LeaveWeekGeometry g = geometryNow();
        m_drag = Drag::Move;
        // Edges are tried on the rectangle that was pressed, top before bottom, so a very thin
        // block is resized from its top.
        for (const QRectF& r : g.blockRects(staffColumn(m_blocks[i].staffId), m_blocks[i].start, m_blocks[i].finish)) {
            if (!r.adjusted(0, -kEdge, 0, kEdge).contains(e->position()))
                continue;
            if (std::abs(e->position().y() - r.top()) <= kEdge)
                m_drag = Drag::ResizeTop;
            else if (std::abs(e->position().y() - r.bottom()) <= kEdge)
                m_drag = Drag::ResizeBottom;
        }
        m_pressAt = m_dragAt = e->position();
    }
    update();
}

void LeavePlannerView::mouseMoveEvent(QMouseEvent* e)
{
    if (m_drag == Drag::None) {
        const int i = blockAt(e->position());
        setCursor(i >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    m_dragAt = e->position();
    update();
}

void LeavePlannerView::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_drag == Drag::None || m_dragIndex < 0)
        return;
    const auto [start, finish] = dragged(e->position());
    // Copied, and the drag ended before the signal: a slot may call setBlocks() at once, which
    // would leave a reference or an index pointing into the old list.
    const LeaveBlock b = m_blocks[m_dragIndex];
    m_drag = Drag::None;
    m_dragIndex = -1;
    update();
    if (start != b.start || finish != b.finish)
        emit changeRequested(b.id, start, finish);
}

void LeavePlannerView::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete && m_selected > 0) {
        emit deleteRequested(m_selected);
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace morvian
