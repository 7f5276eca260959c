#pragma once
// The planner's mouse as a small state machine, with no widget: idle,
// moving an item, resizing its top or bottom, selecting cells, and a sold
// item dragged in from outside. It reads the geometry and the items the
// view shows and ends in a proposal; the view shows the proposal while the
// mouse moves and hands it on when the button is released. It never writes.
#include "PlannerGeometry.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

namespace morvian::spa {

// One item as the view shows it: in one column (a two-therapist item is
// two of these with the same id).
struct PlannerItem {
    int id = 0;
    int column = 0;
    QTime start, finish;
    QString text;
    bool closed = false;     // a closed-time block
    bool locked = false;     // not to be moved or resized (started, finished, posted)
    int lane = 0, lanes = 1;
};

enum class PlannerMode { Idle, Moving, ResizingTop, ResizingBottom, Selecting, DraggingIn };

struct PlannerProposal {
    enum Kind { None, Move, Plan, SelectCells } kind = None;
    int id = 0;               // the item moved, or the sold item planned
    int fromColumn = -1;      // the column it left
    int column = -1;
    QTime start, finish;
};

class PlannerInteraction {
public:
    explicit PlannerInteraction(const PlannerGeometry& geometry) : m_g(geometry) {}
    void setItems(const QList<PlannerItem>& items) { m_items = items; }
    const QList<PlannerItem>& items() const { return m_items; }

    PlannerMode mode() const { return m_mode; }
    // The item under a point (the top one), and whether the point is on its
    // top or bottom edge (within `edge` pixels).
    const PlannerItem* itemAt(const QPoint& p) const;

    void press(const QPoint& p);
    void move(const QPoint& p);
    // Ends the gesture; the proposal to apply (None when nothing changed).
    PlannerProposal release(const QPoint& p);
    void cancel();

    // A sold item of `minutes` dragged in from the member's waiting list.
    void dragIn(int id, int minutes, const QPoint& p);
    void dragInMove(const QPoint& p) { move(p); }
    PlannerProposal drop(const QPoint& p) { return release(p); }

    // What the view shows while the mouse moves.
    const PlannerProposal& preview() const { return m_preview; }

    static constexpr int edge = 5;

private:
    void updatePreview(const QPoint& p);

    const PlannerGeometry& m_g;
    QList<PlannerItem> m_items;
    PlannerMode m_mode = PlannerMode::Idle;
    PlannerItem m_item;
    QPoint m_pressAt;
    QTime m_grabTime;         // the time under the press (in the item, or the first cell)
    int m_minutes = 0;        // length of an item dragged in
    PlannerProposal m_preview;
};

} // namespace morvian::spa
