/*
 * Turns presses, moves and releases into a proposed change without applying it. press or dragIn
 * picks the mode, updatePreview recomputes m_preview from the mouse position, and release hands
 * that preview out and returns to Idle. m_item is a copy taken when the gesture starts, so items
 * replaced meanwhile do not disturb it. The geometry is held by reference and must outlive this
 * object.
 */
#include "PlannerInteraction.h"

#include <algorithm>

namespace morvian::spa {

const PlannerItem* PlannerInteraction::itemAt(const QPoint& p) const
{
    // Backwards, because the view paints in list order and the last item lies on top. The pointer
    // returned leads into m_items and must not be kept across setItems.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
        if (m_g.itemRect(it->column, it->start, it->finish, it->lane, it->lanes).contains(p))
            return &*it;
    return nullptr;
}

void PlannerInteraction::press(const QPoint& p)
{
    m_pressAt = p;
    m_preview = {};
    const PlannerItem* hit = itemAt(p);
    if (!hit) {
        const auto cell = m_g.cellAt(p);
        if (!cell)
            return;
        m_mode = PlannerMode::Selecting;
        m_grabTime = cell->time;
        m_preview = {PlannerProposal::SelectCells, 0, cell->column, cell->column, cell->time,
                     cell->time.addSecs(60 * m_g.step())};
        return;
    }
    m_item = *hit;
    if (hit->locked) {
        // Idle makes move and release ignore a locked item.
        m_mode = PlannerMode::Idle;
        return;
    }
    const QRect r = m_g.itemRect(hit->column, hit->start, hit->finish, hit->lane, hit->lanes);
    // On an item only a few pixels high both edges match, and the top one wins.
    if (p.y() <= r.top() + edge)
        m_mode = PlannerMode::ResizingTop;
    else if (p.y() >= r.bottom() - edge)
        m_mode = PlannerMode::ResizingBottom;
    else
        m_mode = PlannerMode::Moving;
    m_grabTime = m_g.timeAt(p.y());
    m_preview = {PlannerProposal::Move, hit->id, hit->column, hit->column, hit->start, hit->finish};
}

void PlannerInteraction::dragIn(int id, int minutes, const QPoint& p)
{
    m_mode = PlannerMode::DraggingIn;
    m_item = PlannerItem{id};
    m_minutes = minutes > 0 ? minutes : 15;
    updatePreview(p);
}

void PlannerInteraction::move(const QPoint& p)
{
    if (m_mode != PlannerMode::Idle)
        updatePreview(p);
}

void PlannerInteraction::updatePreview(const QPoint& p)
{
    const auto cell = m_g.cellAt(p);
    const int step = 60 * m_g.step();
    switch (m_mode) {
    case PlannerMode::Moving: {
        if (!cell)
            return;
        const int length = m_item.start.secsTo(m_item.finish);
        // Keeps the grabbed time under the mouse: on a 15-minute grid, a 10:00-10:50 item gripped
        // at 10:30 and taken to 11:15 becomes 10:45-11:35.
        const QTime start = m_g.snap(m_item.start.addSecs(m_grabTime.secsTo(cell->time)));
        m_preview = {PlannerProposal::Move, m_item.id, m_item.column, cell->column, start, start.addSecs(length)};
        break;
    }
    case PlannerMode::ResizingTop: {
        const QTime t = m_g.timeAt(p.y());
        // Leaves at least one step: with a finish of 11:00 and a step of 15, dragging down to
        // 11:30 stops the start at 10:45.
        const QTime start = std::min(t, m_item.finish.addSecs(-step));
        m_preview = {PlannerProposal::Move, m_item.id, m_item.column, m_item.column, start, m_item.finish};
        break;
    }
    case PlannerMode::ResizingBottom: {
        // timeAt gives the start of the row under the mouse; adding the step makes the item end
        // with that row.
        const QTime t = m_g.timeAt(p.y()).addSecs(step);
        const QTime finish = std::max(t, m_item.start.addSecs(step));
        m_preview = {PlannerProposal::Move, m_item.id, m_item.column, m_item.column, m_item.start, finish};
        break;
    }
    case PlannerMode::Selecting: {
        if (!cell)
            return;
        // From the cell first pressed to the cell under the mouse.
        m_preview.start = std::min(m_grabTime, cell->time);
        // Works upwards too: pressed at 10:00 and drawn to 09:15 with a step of 15, the selection
        // is 09:15-10:15.
        m_preview.finish = std::max(m_grabTime, cell->time).addSecs(step);
        break;
    }
    case PlannerMode::DraggingIn:
        if (!cell) {
            // Off the cells a dragged-in item has no proposal, whereas Moving and Selecting keep
            // their last one.
            m_preview = {};
            return;
        }
        m_preview = {PlannerProposal::Plan, m_item.id, -1, cell->column, cell->time,
                     cell->time.addSecs(60 * m_minutes)};
        break;
    case PlannerMode::Idle:
        break;
    }
}

PlannerProposal PlannerInteraction::release(const QPoint& p)
{
    if (m_mode == PlannerMode::Idle)
        return {};
    // Takes in the final position even if no move event came before the release.
    updatePreview(p);
    PlannerProposal out = m_preview;
    const bool unchanged = out.kind == PlannerProposal::Move && out.column == m_item.column
                           && out.start == m_item.start && out.finish == m_item.finish;
    m_mode = PlannerMode::Idle;
    m_preview = {};
    return unchanged ? PlannerProposal{} : out;
}

void PlannerInteraction::cancel()
{
    m_mode = PlannerMode::Idle;
    m_preview = {};
}

} // namespace morvian::spa
