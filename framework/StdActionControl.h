#pragma once
// Which standard actions of a table window are enabled: the window's rights
// read for its caption (and its own menu's items for "<caption> MENU"), the
// change kinds the list dataset then allows, and the states worked out by
// ComputeActionStates put on the window's actions.
//
// It does not make the actions (the window does) nor carry out what they do
// (StdRecordFlows); it only switches them on and off.
#include "StdActions.h"

namespace morvian {

class StdPartsHost;

class StdActionControl {
public:
    explicit StdActionControl(StdPartsHost& window);

    StdRights rights() const { return m_rights; }
    // The change kinds the declaration allows, before the rights narrow them.
    int baseUpdateKinds() const { return m_baseUpdateKinds; }
    void setBaseUpdateKinds(int kinds) { m_baseUpdateKinds = kinds; }

    // Reads the rights again, enables the window's menu items by them and
    // narrows the list dataset's change kinds to them, then updates.
    void applyRights();
    // Enables the actions for the page in front and the list's record.
    void update();

private:
    void readRights(const QString& group, const QString& caption);
    void enableMenuItems(const QString& group, const QString& caption);
    void narrowChangeKinds();
    StdActionInput input();
    void enable(const StdActionStates& s);

    StdPartsHost& m_window;
    StdRights m_rights;
    int m_baseUpdateKinds;
};

} // namespace morvian
