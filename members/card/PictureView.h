#pragma once
// A picture shown as large as the widget allows with its proportions kept,
// centred. With selecting on, a rectangle dragged with the left mouse button
// selects part of the picture (kept in picture pixels).
#include <QImage>
#include <QRect>
#include <QWidget>

namespace morvian {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    void setSelecting(bool on);
    bool selecting() const { return m_selecting; }
    // The selected rectangle in picture pixels; empty when nothing is selected.
    QRect selection() const { return m_selection; }
    void clearSelection();
    // The selected part, or the whole picture without a selection.
    QImage selectedPart() const;

    // Where the picture is drawn in the widget.
    QRect pictureArea() const;
    QPoint toPicture(const QPoint& widgetPoint) const;

    QSize sizeHint() const override { return {240, 320}; }

signals:
    void selectionChanged(const QRect& selection);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dragTo(const QPoint& widgetPoint);

    QImage m_picture;
    bool m_selecting = false;
    bool m_dragging = false;
    QPoint m_anchor;   // picture pixels
    QRect m_selection;
};

} // namespace morvian
