/*
 * Draws a picture scaled and centred in the widget and lets the user drag a rectangle over it.
 * Mouse points pass through toPicture into picture pixels, where the selection is kept, and
 * paintEvent scales it back for drawing; resizing the widget therefore does not change what is
 * selected. Both directions rest on pictureArea. Changes of the selection are announced by
 * selectionChanged.
 */
#include "PictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace morvian {

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureView::setPicture(const QImage& picture)
{
    // The picture is replaced first, so a slot called by clearSelection already sees the new one.
    // A selection that still fits is kept, as with a series of camera frames of one size.
    m_picture = picture;
    // A selection outside a new picture's size means nothing any more.
    if (!QRect(QPoint(0, 0), m_picture.size()).contains(m_selection))
        clearSelection();
    update();
}

void PictureView::setSelecting(bool on)
{
    m_selecting = on;
    // Switching the mode in mid-drag ends the drag, and later mouse moves no longer select.
    m_dragging = false;
    setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!on)
        clearSelection();
}

void PictureView::clearSelection()
{
    // With nothing selected there is no signal and no repaint.
    if (m_selection.isNull())
        return;
    m_selection = QRect();
    update();
    emit selectionChanged(m_selection);
}

QImage PictureView::selectedPart() const
{
    if (m_picture.isNull() || m_selection.isEmpty())
        return m_picture;
    return m_picture.copy(m_selection);
}

QRect PictureView::pictureArea() const
{
    if (m_picture.isNull())
        return {};
    QSize shown = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    // A very flat picture can scale to a height of 0, as 4000 x 10 does in 120 x 120. At least one
    // pixel each way keeps toPicture from dividing by zero.
    shown = shown.expandedTo(QSize(1, 1));
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QPoint PictureView::toPicture(const QPoint& widgetPoint) const
{
    const QRect area = pictureArea();
    if (area.isEmpty())
        return {};
    // A 640 x 480 picture in a 320 x 320 widget is drawn 320 x 240 from y = 40, so the point (160,
    // 160) becomes (320, 240).
    const int x = (widgetPoint.x() - area.x()) * m_picture.width() / area.width();
    const int y = (widgetPoint.y() - area.y()) * m_picture.height() / area.height();
    // The upper bound is the width itself, not the last pixel: points are edges between pixels,
    // and a drag beyond the border can take in the last column and row.
    return {qBound(0, x, m_picture.width()), qBound(0, y, m_picture.height())};
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (m_picture.isNull())
        return;
    const QRect area = pictureArea();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, m_picture);
    if (m_selection.isEmpty())
        return;
    // The selection in widget coordinates, drawn as a dashed frame over a
    // light veil so it shows on dark and light pictures alike.
    const double sx = double(area.width()) / m_picture.width();
    const double sy = double(area.height()) / m_picture.height();
    const QRectF shown(area.x() + m_selection.x() * sx, area.y() + m_selection.y() * sy, m_selection.width() * sx,
                       m_selection.height() * sy);
    painter.fillRect(shown, QColor(255, 255, 255, 50));
    // The solid white frame lies under the black dashes and shows in their gaps.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(shown);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(shown);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    if (!m_selecting || m_picture.isNull() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_anchor = toPicture(event->position().toPoint());
    clearSelection();
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    dragTo(event->position().toPoint());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The release point counts as well, as it may differ from the last move.
    dragTo(event->position().toPoint());
    m_dragging = false;
}

void PictureView::dragTo(const QPoint& widgetPoint)
{
    const QPoint p = toPicture(widgetPoint);
    // Corners on pixel edges: the rectangle from the anchor to the pointer.
    const QRect selected = QRect(QPoint(qMin(p.x(), m_anchor.x()), qMin(p.y(), m_anchor.y())),
                                 QPoint(qMax(p.x(), m_anchor.x()) - 1, qMax(p.y(), m_anchor.y()) - 1));
    m_selection = selected.isValid() ? selected : QRect();
    update();
    emit selectionChanged(m_selection);
}

} // namespace morvian
