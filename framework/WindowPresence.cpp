// The closing mark on opened windows, and bringing one to the front.
#include "WindowPresence.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace morvian {

namespace {

const char* const kClosing = "morvianClosing";

} // namespace

// A null pointer reads as closed, so a cleared QPointer can be passed in unchecked.
bool isClosingWindow(const QWidget* w) { return !w || w->property(kClosing).toBool(); }

void setClosingWindow(QWidget* w, bool closing)
{
    // An invalid QVariant removes the dynamic property rather than storing false.
    w->setProperty(kClosing, closing ? QVariant(true) : QVariant());
}

bool trackClosing(QWidget* w, const QEvent* e)
{
    if (e->type() == QEvent::Show)
        setClosingWindow(w, false);
    // Without WA_DeleteOnClose a hidden window can still come back, so its hiding sets no mark.
    if (e->type() != QEvent::Hide || e->spontaneous() || !w->testAttribute(Qt::WA_DeleteOnClose))
        return false;
    setClosingWindow(w, true);
    return true;
}

void bringUpWindow(QWidget* w)
{
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

} // namespace morvian
