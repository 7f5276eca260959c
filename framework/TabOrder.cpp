#include "TabOrder.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWidget>
#include <algorithm>

namespace morvian {

namespace {

// A control Tab stops at: shown (controls of a hidden page keep their
// place until it shows), and not a part of another control (the line edit
// inside a date box or a combo box).
bool isStop(const QWidget* w, const QWidget* window)
{
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->isWindow() || !w->isVisibleTo(window))
        return false;
    // A page that scrolls is no stop of its own: its controls are.
    if (qobject_cast<const QScrollArea*>(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    return true;
}

const char* const kKeeperName = "tabOrderKeeper";

struct Placed {
    QWidget* w;
    QRect at;   // in the window's coordinates
};

class Keeper : public QObject {
public:
    explicit Keeper(QWidget* window) : QObject(window), m_window(window) { setObjectName(QLatin1String(kKeeperName)); }

    void watch()
    {
        // Every page container's pages, and the window itself.
        m_window->removeEventFilter(this);
        m_window->installEventFilter(this);
        for (QStackedWidget* s : m_window->findChildren<QStackedWidget*>())
            for (int i = 0; i < s->count(); ++i) {
                s->widget(i)->removeEventFilter(this);
                s->widget(i)->installEventFilter(this);
            }
    }

    void chain()
    {
        const QList<QWidget*> order = ControlsAsShown(m_window);
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && m_window) {
            watch();   // pages made since
            chain();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

QList<QWidget*> ControlsAsShown(QWidget* window)
{
    QList<Placed> all;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isStop(w, window))
            all.append({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    std::stable_sort(all.begin(), all.end(), [](const Placed& a, const Placed& b) { return a.at.top() < b.at.top(); });
    // A row is what begins within half a line of its first control (a tall
    // control, a grid or a memo, does not swallow the rows beside it);
    // within it, left to right.
    QList<QWidget*> out;
    for (int i = 0; i < all.size();) {
        const int middle = all[i].at.top() + qMin(all[i].at.height() / 2, 12);
        int end = i + 1;
        while (end < all.size() && all[end].at.top() < middle)
            ++end;
        std::stable_sort(all.begin() + i, all.begin() + end,
                         [](const Placed& a, const Placed& b) { return a.at.left() < b.at.left(); });
        for (int k = i; k < end; ++k)
            out << all[k].w;
        i = end;
    }
    return out;
}

void KeepTabOrderAsShown(QWidget* window)
{
    if (!window)
        return;
    auto* keeper = static_cast<Keeper*>(window->findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new Keeper(window);
    keeper->watch();
    if (window->isVisible())
        keeper->chain();
}

} // namespace morvian
