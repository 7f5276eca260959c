#pragma once
// The planner's day view: resource columns side by side, a time ruler, the
// items in their lanes, the current time as a line. Mouse and keys become
// proposals through PlannerInteraction; the view never writes, the agenda
// applies what it proposes (AgendaBooking) and gives it the items again.
#include "PlannerGeometry.h"
#include "PlannerInteraction.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

namespace morvian::spa {

class PlannerView : public QWidget {
    Q_OBJECT
public:
    // The MIME type of a sold item dragged in: "id;minutes".
    static QString itemMimeType();

    explicit PlannerView(QWidget* parent = nullptr);

    void setDay(const QDate& day, QTime first, QTime last);
    void setStep(int minutes);
    void setColumns(const QStringList& names, int perPage);
    void setFirstColumn(int column);
    void setItems(const QList<PlannerItem>& items);
    void setNow(const QDateTime& now);

    QDate day() const { return m_day; }
    const PlannerGeometry& geometry() const { return m_geometry; }
    int selectedItem() const { return m_selected; }
    void selectItem(int id);
    // The point of a time in a column, for tests and the room picker.
    QPoint pointOf(int column, QTime t) const;
    QSize sizeHint() const override;

signals:
    void proposed(const morvian::spa::PlannerProposal& proposal);
    void activated(int id);
    void deleteRequested(int id);
    void dayStepRequested(int days);
    void selectionChanged(int id);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void layoutItems();
    void relayout();
    QList<int> itemOrder() const;

    PlannerGeometry m_geometry;
    PlannerInteraction m_interaction{m_geometry};
    QList<PlannerItem> m_items;
    QStringList m_columns;
    int m_perPage = 4;
    int m_firstColumn = 0;
    QDate m_day;
    QDateTime m_now;
    int m_selected = 0;
    static constexpr int kRuler = 48;
    static constexpr int kHeader = 24;
    static constexpr int kRow = 18;
};

} // namespace morvian::spa
