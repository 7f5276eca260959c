#pragma once
// Whether an opened window is still there for the desk: the mark a window
// carries from the moment it closes to be freed until it is shown again,
// and bringing a window to the front.
class QEvent;
class QWidget;

namespace morvian {

// A window that is closing and about to be freed (or gone) counts as closed.
bool isClosingWindow(const QWidget* w);
void setClosingWindow(QWidget* w, bool closing);
// Keeps the closing mark by a window's hide and show events; true when the
// event is the window closing to be freed (minimizing hides too, but
// spontaneously).
bool trackClosing(QWidget* w, const QEvent* e);
// Shows a window (restoring it when minimized) and brings it to the front.
void bringUpWindow(QWidget* w);

} // namespace morvian
