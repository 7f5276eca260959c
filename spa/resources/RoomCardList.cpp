/*
 * Draws the rooms as a column of cards and turns mouse input into a selection, a window drag or an
 * activation. cardRect places the cards for both painting and hit testing, so a click lands on the
 * card that is seen. Setters and clicks only change members and ask for a repaint; paintEvent
 * draws from those members.
 */
#include "RoomCardList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace morvian {

RoomCardList::RoomCardList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Cards"));
    setAutoFillBackground(false);
}

void RoomCardList::setRooms(const QList<spa::RoomChoice>& rooms)
{
    m_rooms = rooms;
    // The selection goes back to the first card, or to -1 without rooms, so locate() has to be
    // called after this method to have a lasting effect.
    m_selected = rooms.isEmpty() ? -1 : 0;
    // sizeHint depends on the number of rooms, so the layout must ask for it again.
    updateGeometry();
    update();
}

void RoomCardList::setAssigned(int roomId)
{
    m_assigned = roomId;
    update();
}

bool RoomCardList::locate(int roomId)
{
    for (int i = 0; i < m_rooms.size(); ++i)
        if (m_rooms[i].id == roomId) {
            m_selected = i;
            update();
            return true;
        }
    return false;
}

QRect RoomCardList::cardRect(int index) const
{
    // Card 2 starts at y = 6 + 2 * 46 = 98 and is 40 high, which leaves a gap of 6 before card 3
    // at 144.
    return QRect(kGap, kGap + index * (kCardHeight + kGap), width() - 2 * kGap, kCardHeight);
}

int RoomCardList::cardAt(const QPoint& p) const
{
    for (int i = 0; i < m_rooms.size(); ++i)
        if (cardRect(i).contains(p))
            return i;
    return -1;
}

QSize RoomCardList::sizeHint() const
{
    return QSize(220, kGap + int(m_rooms.size()) * (kCardHeight + kGap));
}

void RoomCardList::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    for (int i = 0; i < m_rooms.size(); ++i) {
        const QRectF outer = cardRect(i);
        p.setPen(Qt::NoPen);
        p.setBrush(frameColour());
        p.drawRoundedRect(outer, 9, 9);
        // The frame is the 3 pixel rim of the outer rectangle that the inner one leaves uncovered.
        const QRectF inner = outer.adjusted(3, 3, -3, -3);
        p.setBrush(m_rooms[i].id == m_assigned ? assignedColour() : otherColour());
        p.drawRoundedRect(inner, 7, 7);
        const bool selected = i == m_selected;
        if (selected) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.5, Qt::DotLine));
            p.drawRoundedRect(inner.adjusted(2, 2, -2, -2), 6, 6);
        }
        p.setPen(selected ? Qt::white : Qt::black);
        QFont f = font();
        f.setBold(selected);
        p.setFont(f);
        p.drawText(outer.adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignLeft | Qt::AlignVCenter, m_rooms[i].name);
    }
}

void RoomCardList::mousePressEvent(QMouseEvent* e)
{
    const int i = cardAt(e->position().toPoint());
    if (i >= 0) {
        m_selected = i;
        update();
    }
    // Any button selects a card, but only the left one on a card arms the drag. A press in a gap
    // keeps the selection.
    m_pressed = e->button() == Qt::LeftButton && i >= 0;
    m_pressGlobal = e->globalPosition().toPoint();
}

void RoomCardList::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed)
        return;
    // Global coordinates are needed because the window moves along with the mouse. The reference
    // point then advances, so each signal carries only the step since the previous one.
    const QPoint now = e->globalPosition().toPoint();
    emit dragWindow(now - m_pressGlobal);
    m_pressGlobal = now;
}

void RoomCardList::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The first press of the double click has armed the drag; it is disarmed here so that the
    // window does not move while a room is activated.
    m_pressed = false;
    const int i = cardAt(e->position().toPoint());
    if (i >= 0)
        emit roomActivated(m_rooms[i].id);
}

} // namespace morvian
