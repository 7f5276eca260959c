#pragma once
// Tab walks a form the way it is read: the focusable controls under a
// window are chained row by row from the top, left to right within a row,
// by where they are shown (not by the order in which the code made them).
// Controls of a page that is not shown yet (a tab, a stacked page) have no
// place until it shows; the chain is made again whenever a page shows.
#include <QList>

class QWidget;

namespace morvian {

// Chains the controls now, and again each time the window or one of its
// pages is shown.
void KeepTabOrderAsShown(QWidget* window);

// The controls under the window in the order Tab reaches them when chained
// as shown (for the chain and for tests).
QList<QWidget*> ControlsAsShown(QWidget* window);

} // namespace morvian
