#pragma once
// The main window's window tabs ("PCForms"): one tab per non-modal window
// the opener shows, at the bottom of the main window. A click brings the
// window up, the tab's cross closes it.
#include <QString>
#include <functional>

class QTabBar;
class QWidget;

namespace morvian {

// The main window that hosts the opened windows and the strip (set through
// setWindowHost of the opener); placeTabs puts the strip at its bottom.
void setTabsHost(QWidget* mainWindow, std::function<void(QTabBar*)> placeTabs);
QWidget* windowHost();

// The strip "PCForms", null before its first need.
QTabBar* WindowTabs();
QTabBar* EnsureWindowTabs();
// A caption as its tab shows it: up to the first "-", then the 20 characters
// that start at it.
QString WindowTabCaption(const QString& caption);
void AddWindowTab(const QString& caption, QWidget* window);
void SetWindowTabCaption(const QString& caption, QWidget* window);
void SelectWindowTab(QWidget* window);
void RemoveWindowTab(QWidget* window);
// The tab of a window, -1 when it has none; the window of a tab.
int WindowTabIndex(const QWidget* window);
QWidget* WindowOfTab(int index);

} // namespace morvian
