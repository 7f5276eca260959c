#pragma once
// The room picker's cards: one rounded card per room on white, the room
// already assigned in red, the others in light blue, the selected one with
// a focus frame and white text.
#include "RoomChoice.h"

#include <QWidget>

namespace morvian {

class RoomCardList : public QWidget {
    Q_OBJECT
public:
    static QColor frameColour() { return QColor(0, 162, 232); }
    static QColor assignedColour() { return QColor(237, 28, 36); }
    static QColor otherColour() { return QColor(153, 217, 234); }
    static constexpr int kCardHeight = 40;
    static constexpr int kGap = 6;
    static constexpr int kTextInset = 15;

    explicit RoomCardList(QWidget* parent = nullptr);

    void setRooms(const QList<spa::RoomChoice>& rooms);
    const QList<spa::RoomChoice>& rooms() const { return m_rooms; }
    void setAssigned(int roomId);
    int assigned() const { return m_assigned; }
    // Selects the room's card; false when it is not listed.
    bool locate(int roomId);
    int selectedIndex() const { return m_selected; }
    QRect cardRect(int index) const;
    int cardAt(const QPoint& p) const;
    QSize sizeHint() const override;

signals:
    void roomActivated(int roomId);
    // A press on a card drags the window it is in.
    void dragWindow(const QPoint& globalDelta);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QList<spa::RoomChoice> m_rooms;
    int m_assigned = 0;
    int m_selected = -1;
    QPoint m_pressGlobal;
    bool m_pressed = false;
};

} // namespace morvian
