// The main window's window tabs: the strip, its tabs and the host window.
#include "WindowTabs.h"

#include "WindowPresence.h"

#include <QEvent>

#include <QHash>
#include <QPointer>
#include <QCoreApplication>
#include <QTabBar>

namespace morvian {

namespace {

struct Tabs {
    QPointer<QWidget> host;
    std::function<void(QTabBar*)> placeTabs;
    QPointer<QTabBar> bar;
    // The key is the window's address as a number, so an entry and its tab can still be found once
    // the window is destroyed and its QPointer has gone null.
    QHash<quintptr, QPointer<QWidget>> windows;       // tab data -> window
};

Tabs& tabs()
{
    static Tabs t;
    return t;
}

void removeTabOf(quintptr id)
{
    Tabs& t = tabs();
    t.windows.remove(id);
    if (!t.bar)
        return;
    // Runs from the last tab down, as removing one shifts the indexes of those behind it.
    for (int i = t.bar->count() - 1; i >= 0; --i)
        if (t.bar->tabData(i).value<quintptr>() == id)
            t.bar->removeTab(i);
}

// Follows the windows in the tabs: a tab takes a new caption with its
// window, and a window that closes to be freed leaves the tabs at once.
class TabWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow())
            return false;
        if (e->type() == QEvent::WindowTitleChange && WindowTabIndex(w) >= 0)
            SetWindowTabCaption(w->windowTitle(), w);
        // trackClosing also sets or clears the closing mark, so it has to see each event, not only
        // the hides. Returning false below lets the event go on to the window.
        if (trackClosing(w, e))
            RemoveWindowTab(w);
        return false;
    }
};

void watchTabWindow(QWidget* w)
{
    // One watcher serves all the windows and belongs to the application object; the QPointer
    // notices when it is gone, and a new one is made.
    static QPointer<TabWatcher> watcher;
    if (!watcher)
        watcher = new TabWatcher(QCoreApplication::instance());
    const char* const kTabWatched = "morvianTabWatched";
    if (w->property(kTabWatched).toBool())
        return;
    // AddWindowTab comes here again for a window opened a second time. The property keeps the
    // destroyed connection from being made twice.
    w->setProperty(kTabWatched, true);
    w->installEventFilter(watcher);
    const quintptr id = quintptr(w);
    // Captures the address alone, since the window can no longer be used at this point. Were the
    // tab left behind, a new window allocated at the same address would be taken for its owner.
    QObject::connect(w, &QObject::destroyed, watcher, [id] { removeTabOf(id); });
}

void activateTab(int index)
{
    Tabs& t = tabs();
    if (!t.bar)
        return;
    const quintptr id = t.bar->tabData(index).value<quintptr>();
    QWidget* w = t.windows.value(id);
    // Covers a window that is gone as well as one about to be freed. A click beside the tabs
    // arrives as index -1: its data converts to 0, no window is found, and removing id 0 changes
    // nothing.
    if (isClosingWindow(w)) {
        removeTabOf(id);
        return;
    }
    bringUpWindow(w);
}

void closeTab(int index)
{
    Tabs& t = tabs();
    if (!t.bar)
        return;
    const quintptr id = t.bar->tabData(index).value<quintptr>();
    QPointer<QWidget> w = t.windows.value(id);
    // close() returns false when the window refuses, and then its tab stays. The removal goes by
    // id and not by index, because the watcher may already have taken the tab out during close(),
    // moving the others up.
    if (!w || w->close())
        removeTabOf(id);
}

} // namespace

void setTabsHost(QWidget* mainWindow, std::function<void(QTabBar*)> placeTabs)
{
    Tabs& t = tabs();
    t.host = mainWindow;
    t.placeTabs = std::move(placeTabs);
    // A strip made before the main window existed moves into it.
    if (t.bar && mainWindow && t.bar->parentWidget() != mainWindow) {
        t.bar->setParent(mainWindow);
        if (t.placeTabs)
            t.placeTabs(t.bar);
        // setParent hides a widget, so the strip has to be shown again after the move.
        t.bar->show();
    }
}

QWidget* windowHost() { return tabs().host; }

QTabBar* WindowTabs() { return tabs().bar; }

QTabBar* EnsureWindowTabs()
{
    Tabs& t = tabs();
    if (t.bar)
        return t.bar;
    // With a host the strip is its child and is destroyed with it; t.bar then goes null and the
    // next call builds another.
    auto* bar = new QTabBar(t.host);
    bar->setObjectName(QStringLiteral("PCForms"));
    bar->setShape(QTabBar::RoundedSouth);
    bar->setTabsClosable(true);
    bar->setFixedHeight(25);
    bar->setExpanding(false);
    bar->setDocumentMode(true);
    bar->setUsesScrollButtons(true);
    bar->setElideMode(Qt::ElideNone);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setIconSize(QSize(12, 12));
    // Listens to clicks and not to currentChanged: selecting a tab from code then raises no
    // window, and a click on the tab that is already current still does.
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [](int i) { activateTab(i); });
    QObject::connect(bar, &QTabBar::tabCloseRequested, bar, [](int i) { closeTab(i); });
    t.bar = bar;
    if (t.host) {
        if (t.placeTabs)
            t.placeTabs(bar);
        bar->show();
    }
    return bar;
}

QString WindowTabCaption(const QString& caption)
{
    const int dash = caption.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return caption;
    // At most the dash position plus 20 characters remain: with the dash at position 12, a caption
    // of 60 characters is cut to 32.
    return caption.left(dash) + caption.mid(dash, 20);
}

int WindowTabIndex(const QWidget* window)
{
    const Tabs& t = tabs();
    if (!t.bar || !window)
        return -1;
    const quintptr id = quintptr(window);
    for (int i = 0; i < t.bar->count(); ++i)
        if (t.bar->tabData(i).value<quintptr>() == id)
            return i;
    return -1;
}

QWidget* WindowOfTab(int index)
{
    const Tabs& t = tabs();
    if (!t.bar || index < 0 || index >= t.bar->count())
        return nullptr;
    return t.windows.value(t.bar->tabData(index).value<quintptr>());
}

void AddWindowTab(const QString& caption, QWidget* window)
{
    QTabBar* bar = EnsureWindowTabs();
    if (!window)
        return;
    watchTabWindow(window);
    // A new tab goes at the end: the tabs already there stay where the
    // clerk's pointer last found them.
    if (WindowTabIndex(window) < 0) {
        const quintptr id = quintptr(window);
        tabs().windows.insert(id, window);
        const int at = bar->addTab(QString());
        // Must be set before the caption, because WindowTabIndex finds a tab by this data.
        bar->setTabData(at, QVariant::fromValue(id));
    }
    SetWindowTabCaption(caption, window);
    bar->setCurrentIndex(WindowTabIndex(window));
}

void SetWindowTabCaption(const QString& caption, QWidget* window)
{
    const int i = WindowTabIndex(window);
    if (i < 0)
        return;
    QString shown = WindowTabCaption(caption);
    // A single & would mark a shortcut key in a tab's text, so "A & B" is passed as "A && B".
    // Doubling comes after the cut, so the added signs don't use up the 20 characters; the tooltip
    // keeps the full caption.
    tabs().bar->setTabText(i, shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    tabs().bar->setTabToolTip(i, caption);
}

void SelectWindowTab(QWidget* window)
{
    const int i = WindowTabIndex(window);
    if (i >= 0 && i != tabs().bar->currentIndex())
        tabs().bar->setCurrentIndex(i);
}

void RemoveWindowTab(QWidget* window)
{
    // Only the address is used: the window may be half destroyed.
    if (window)
        removeTabOf(quintptr(window));
}

} // namespace morvian
