/*
 * Paints one day of the agenda as columns of items and turns mouse, keyboard and drag events into
 * signals for its owner. PlannerGeometry supplies the positions and PlannerInteraction follows the
 * gesture; a finished gesture leaves as proposed() and does not alter m_items itself. Changes of
 * day, step, columns or size go through relayout, which updates the geometry, assigns the lanes
 * and passes the items on to the interaction. A selected id of 0 means no selection.
 */
#include "PlannerView.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace morvian::spa {

QString PlannerView::itemMimeType() { return QStringLiteral("application/x-morvian-agenda-item"); }

PlannerView::PlannerView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Moves now arrive without a button held as well; the interaction ignores them while idle.
    setMouseTracking(true);
    setAcceptDrops(true);
    m_geometry.setStep(15, kRow);
    relayout();
}

void PlannerView::setDay(const QDate& day, QTime first, QTime last)
{
    m_day = day;
    m_geometry.setDay(first, last);
    relayout();
}

void PlannerView::setStep(int minutes)
{
    m_geometry.setStep(minutes, kRow);
    relayout();
}

void PlannerView::setColumns(const QStringList& names, int perPage)
{
    m_columns = names;
    m_perPage = std::max(1, perPage);
    m_firstColumn = 0;
    relayout();
}

void PlannerView::setFirstColumn(int column)
{
    // Kept as given; PlannerGeometry::setColumns clamps its own copy, the one used for drawing.
    m_firstColumn = column;
    relayout();
}

void PlannerView::setItems(const QList<PlannerItem>& items)
{
    m_items = items;
    // Overwrites the lane values of the items passed in for the columns that exist.
    layoutItems();
    update();
}

void PlannerView::setNow(const QDateTime& now)
{
    m_now = now;
    update();
}

void PlannerView::selectItem(int id)
{
    // An unchanged id sends no signal, so a slot that answers selectionChanged by selecting the
    // same id does not loop.
    if (m_selected == id)
        return;
    m_selected = id;
    emit selectionChanged(id);
    update();
}

QPoint PlannerView::pointOf(int column, QTime t) const
{
    const QRect r = m_geometry.columnRect(column);
    // Two pixels down puts the point inside the row that starts at t, not on its border line.
    return QPoint(r.center().x(), m_geometry.yOf(t) + 2);
}

QSize PlannerView::sizeHint() const
{
    return QSize(kRuler + 160 * std::max(1, std::min(m_perPage, int(m_columns.size()))), kHeader + m_geometry.contentHeight() + 1);
}

void PlannerView::relayout()
{
    m_geometry.setArea(QRect(kRuler, kHeader, std::max(1, width() - kRuler), m_geometry.contentHeight()));
    m_geometry.setColumns(int(m_columns.size()), m_perPage, m_firstColumn);
    // The height follows from the day and the step, not from the widget's size, so a resize caused
    // here leads back to the same height when resizeEvent calls this again.
    setMinimumHeight(kHeader + m_geometry.contentHeight() + 1);
    layoutItems();
    update();
}

void PlannerView::layoutItems()
{
    // Lanes per column, for the items that overlap there.
    for (int c = 0; c < m_columns.size(); ++c) {
        QList<int> indexes;
        QList<QPair<QDateTime, QDateTime>> spans;
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i].column == c) {
                indexes << i;
                spans.append({QDateTime(m_day, m_items[i].start), QDateTime(m_day, m_items[i].finish)});
            }
        // Result k belongs to spans[k], and indexes[k] leads back to the item in m_items.
        const QList<PlannerGeometry::Lane> lanes = PlannerGeometry::lanes(spans);
        for (int k = 0; k < indexes.size(); ++k) {
            m_items[indexes[k]].lane = lanes[k].lane;
            m_items[indexes[k]].lanes = lanes[k].of;
        }
    }
    // Has to follow the lane assignment: with older lanes, itemAt would test rectangles other than
    // those painted.
    m_interaction.setItems(m_items);
}

void PlannerView::resizeEvent(QResizeEvent*) { relayout(); }

void PlannerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QColor line = palette().mid().color();
    // The ruler and the rows.
    for (int r = 0; r <= m_geometry.rows(); ++r) {
        // The loop makes one pass more than there are rows: 07:00-22:00 at 15 minutes has 60, and
        // the pass with r = 60 draws the closing line at 22:00, without a label.
        const QTime t = m_geometry.firstTime().addSecs(60 * r * m_geometry.step());
        const int y = m_geometry.yOf(t);
        p.setPen(t.minute() == 0 ? line : palette().midlight().color());
        p.drawLine(kRuler, y, width(), y);
        if (t.minute() == 0 && r < m_geometry.rows()) {
            p.setPen(palette().text().color());
            p.drawText(QRect(0, y, kRuler - 4, kRow), Qt::AlignRight | Qt::AlignTop, t.toString(QStringLiteral("HH:mm")));
        }
    }
    // Column headers and borders.
    for (int c = 0; c < m_columns.size(); ++c) {
        const QRect r = m_geometry.columnRect(c);
        if (r.isEmpty())
            continue;
        p.setPen(line);
        p.drawLine(r.left(), 0, r.left(), r.bottom());
        p.setPen(palette().text().color());
        p.drawText(QRect(r.left(), 0, r.width(), kHeader), Qt::AlignCenter, m_columns[c]);
    }
    // Items.
    for (const PlannerItem& it : m_items) {
        // Empty for an item whose column is not on this page, which is then skipped.
        const QRect r = m_geometry.itemRect(it.column, it.start, it.finish, it.lane, it.lanes).adjusted(1, 1, -1, -1);
        if (r.isEmpty())
            continue;
        p.fillRect(r, it.closed ? QColor(145, 182, 173) : QColor(255, 255, 204));
        // Compared by id, so both halves of a two-therapist item are marked.
        p.setPen(it.id == m_selected ? QPen(palette().highlight().color(), 2) : QPen(line));
        p.drawRect(r);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, it.text);
    }
    // What the mouse proposes.
    const PlannerProposal& pr = m_interaction.preview();
    if (pr.kind != PlannerProposal::None && pr.column >= 0) {
        // No lane is given, so the proposal covers the full width of its column.
        const QRect r = m_geometry.itemRect(pr.column, pr.start, pr.finish).adjusted(1, 1, -1, -1);
        const bool cells = pr.kind == PlannerProposal::SelectCells;
        p.fillRect(r, cells ? palette().highlight().color().lighter(160) : QColor(128, 0, 0));
        if (!cells) {
            p.setPen(Qt::white);
            p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop,
                       pr.start.toString(QStringLiteral("HH:mm")) + QLatin1Char('-')
                           + pr.finish.toString(QStringLiteral("HH:mm")));
        }
    }
    // Now.
    if (m_now.date() == m_day && m_now.time() >= m_geometry.firstTime() && m_now.time() <= m_geometry.lastTime()) {
        // The range test above is needed because yOf clamps: a time outside the hours shown would
        // otherwise be drawn at the edge.
        const int y = m_geometry.yOf(m_now.time());
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(kRuler, y, width(), y);
    }
}

void PlannerView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    setFocus();
    // A slot of selectionChanged may replace the items and leave hit dangling, so hit is not used
    // after this call and press looks the item up again.
    if (const PlannerItem* hit = m_interaction.itemAt(e->position().toPoint()))
        selectItem(hit->id);
    m_interaction.press(e->position().toPoint());
    update();
}

void PlannerView::mouseMoveEvent(QMouseEvent* e)
{
    m_interaction.move(e->position().toPoint());
    if (m_interaction.mode() != PlannerMode::Idle)
        update();
}

void PlannerView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const PlannerProposal p = m_interaction.release(e->position().toPoint());
    update();
    // Sent last, when the interaction is already idle and p is a copy, so a slot may load new
    // items.
    if (p.kind != PlannerProposal::None)
        emit proposed(p);
}

void PlannerView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Back to idle, so the release that ends a double-click proposes nothing. On an empty cell the
    // first click has already sent its selection.
    m_interaction.cancel();
    if (const PlannerItem* hit = m_interaction.itemAt(e->position().toPoint()); hit && !hit->closed)
        emit activated(hit->id);
}

QList<int> PlannerView::itemOrder() const
{
    QList<int> order;
    for (int i = 0; i < m_items.size(); ++i)
        order << i;
    // Column first, then start, so the arrow keys run down one column before entering the next.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const PlannerItem& x = m_items[a];
        const PlannerItem& y = m_items[b];
        return x.column != y.column ? x.column < y.column : x.start < y.start;
    });
    return order;
}

void PlannerView::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Tested before the switch, which would take these arrows as steps between items.
    if (ctrl && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
        emit dayStepRequested(e->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const QList<int> order = itemOrder();
        if (order.isEmpty())
            return;
        int at = -1;
        for (int k = 0; k < order.size(); ++k)
            if (m_items[order[k]].id == m_selected)
                at = k;
        const bool back = e->key() == Qt::Key_Up || e->key() == Qt::Key_Left;
        // With nothing selected, any arrow takes the first item; the clamp stops at both ends
        // instead of wrapping round.
        at = at < 0 ? 0 : std::clamp(at + (back ? -1 : 1), 0, int(order.size()) - 1);
        selectItem(m_items[order[at]].id);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected)
            emit activated(m_selected);
        return;
    case Qt::Key_Delete:
        if (m_selected)
            emit deleteRequested(m_selected);
        return;
    case Qt::Key_Escape:
        m_interaction.cancel();
        update();
        return;
    default:
        // Lets keys not handled here travel on to the parent widget.
        QWidget::keyPressEvent(e);
    }
}

static bool readDragged(const QMimeData* mime, int& id, int& minutes)
{
    if (!mime || !mime->hasFormat(PlannerView::itemMimeType()))
        return false;
    // The payload is "id;minutes": "42;50" is item 42 for 50 minutes. A missing length reads as 0,
    // which dragIn turns into 15 minutes; a missing or non-numeric id reads as 0 and is refused.
    const QList<QByteArray> parts = mime->data(PlannerView::itemMimeType()).split(';');
    id = parts.value(0).toInt();
    minutes = parts.value(1).toInt();
    return id > 0;
}

void PlannerView::dragEnterEvent(QDragEnterEvent* e)
{
    int id = 0, minutes = 0;
    // Returning without accepting means Qt sends no move or drop events here for this drag.
    if (!readDragged(e->mimeData(), id, minutes))
        return;
    m_interaction.dragIn(id, minutes, e->position().toPoint());
    e->acceptProposedAction();
    update();
}

void PlannerView::dragMoveEvent(QDragMoveEvent* e)
{
    m_interaction.dragInMove(e->position().toPoint());
    // The preview is a Plan only while the mouse is over a cell, so the ruler and the header
    // refuse the drop.
    const bool over = m_interaction.preview().kind == PlannerProposal::Plan;
    over ? e->acceptProposedAction() : e->ignore();
    update();
}

void PlannerView::dragLeaveEvent(QDragLeaveEvent*)
{
    // Otherwise the mode would stay DraggingIn and plain mouse moves would go on drawing a
    // preview.
    m_interaction.cancel();
    update();
}

void PlannerView::dropEvent(QDropEvent* e)
{
    const PlannerProposal p = m_interaction.drop(e->position().toPoint());
    update();
    // A drop beside the cells ends the gesture with nothing proposed.
    if (p.kind == PlannerProposal::Plan) {
        e->acceptProposedAction();
        emit proposed(p);
    }
}

} // namespace morvian::spa
