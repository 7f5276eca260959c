#pragma once
// What the core hands to the main window without knowing it: status-bar
// texts, SQL trace lines and whether a named window is open.
#include <QString>
#include <functional>

namespace morvian {

struct UiHooks {
    std::function<void(const QString& text, int panel)> statusText;
    // Receives trace lines while the trace is on; the window decides where
    // each line goes.
    std::function<void(const QString& line, bool isError)> traceLine;
    std::function<bool(const QString& windowName)> isWindowOpen;
    // A hint balloon near the main window's lower right corner.
    std::function<void(const QString& caption, const QString& text)> balloon;
    // The signed-in user changed (or nobody is signed in any more): the main
    // window shows who and since when.
    std::function<void()> sessionChanged;
    // A member card was saved or deleted: the member-name lookups read again.
    std::function<void()> memberNamesChanged;
    bool traceOn = false;
};

UiHooks& uiHooks();

// One line to the SQL trace while it is on (secrets masked).
void TraceSql(const QString& text, bool isError = false);
// A text in a panel of the main window's status bar; nothing without one.
void ShowStatusText(const QString& text, int panel = 0);

} // namespace morvian
