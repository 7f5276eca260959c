#pragma once
// What the opener's companions (the window tabs, the table list) share with
// the opener itself: the marks it keeps on its windows and the modal run.
// Not for windows: they open others through WindowOpener.h.
#include <QString>

class QWidget;

namespace morvian {

struct BoundFilter;
class IStdWindow;
class TDDSet;

namespace opener {

// Follows a window the opener made: one that closes to be freed leaves the
// tabs and the opener's list at once.
void watch(QWidget* w);
// A modal run: a dialog's exec(), or a local event loop for a window that is
// not a dialog, ending when it hides. The window's result.
int runModal(QWidget* w);
// The refusal to open a window for want of the right, with its message.
void refuse(const QString& caption, bool asciiSpelling);
// A filter that carries its values in its text is refused with a message.
bool refuseBadFilter(const BoundFilter& f);
void setFilterOf(TDDSet* ds, const BoundFilter& f);
// Puts a window on its start page (0 list, 1 record, 2 detail).
void setStartPage(QWidget* w, IStdWindow* std, int page);

} // namespace opener

} // namespace morvian
