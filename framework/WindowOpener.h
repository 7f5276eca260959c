#pragma once
// Windows are never created by their callers: one opener creates or reuses a
// window by its class, decides between a modal run and a window listed in
// the main window's window tabs (by MdiDefault), checks the group's right to
// open it by its untranslated caption, prepares a standard window's list for
// listing, editing or a new record, shows it and frees it afterwards. Every
// step leaves a "FCSR_n" marker in the SQL trace, so that a window that
// hangs while opening can be located.
//
// A window class is known by its name ("TFUyeKart"); the window it makes is
// named after it without the first letter, upper-cased ("FUYEKART"), and at
// most one window of a name exists. Filters carry bound values (BoundFilter).
#include "StdWindow.h"
// The opener's companions, so that a caller needs one header: the window
// tabs, the branch condition set at each opening and the filling of
// controls. (The table list, TableListWindow.h, is built on the standard
// window and so sits above the opener.)
#include "SessionBranch.h"
#include "ControlFilling.h"
#include "WindowTabs.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <typeindex>

namespace morvian {

// ---------------------------------------------------------------- classes

using WindowFactory = std::function<QWidget*(QWidget* parent)>;

struct WindowClass {
    QString className;          // "TFUyeKart"
    WindowFactory create;
    bool rightsFree = false;    // the login windows: no right is needed to open them
    bool isValid() const { return !className.isEmpty() && bool(create); }
};

// Registers a window class under its name. Classes are also registered on
// first use through the templates below (by their Qt class name); registering
// by name is for callers that only know the name (menus, design rows).
void registerWindowClass(const QString& className, WindowFactory factory, bool rightsFree = false);
// Null when no class of that name is known (names compare without case).
const WindowClass* findWindowClass(const QString& className);
// The names of every class registered so far, sorted.
QStringList registeredWindowClasses();

namespace detail {
const WindowClass* windowClassOfType(std::type_index type);
void bindWindowClassType(std::type_index type, const QString& className);
QString qtClassName(const char* qualified);
}

template <class T>
void registerWindowClass(const QString& className, bool rightsFree = false)
{
    registerWindowClass(className, [](QWidget* parent) -> QWidget* { return new T(parent); }, rightsFree);
    detail::bindWindowClassType(std::type_index(typeid(T)), className);
}

template <class T>
const WindowClass& windowClass()
{
    static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value,
                  "a window class carries Q_OBJECT, so that its name is its own");
    if (const WindowClass* c = detail::windowClassOfType(std::type_index(typeid(T))))
        return *c;
    registerWindowClass<T>(detail::qtClassName(T::staticMetaObject.className()));
    return *detail::windowClassOfType(std::type_index(typeid(T)));
}

// "TFUyeKart" -> "FUYEKART".
QString WindowNameOf(const QString& className);
// The open window of that name (compared without case), null when none; a
// window that is closing and about to be freed counts as gone.
QWidget* FindWindow(const QString& windowName);

// ---------------------------------------------------------------- session values

// The last message about a missing right to open a window.
QString& OpenMessage();
// The first word of the text an OpenTableList call is listing, while its
// window is open.
QString& CurrentTableName();

// ---------------------------------------------------------------- openers

// The caller's window variable: receives the instance, cleared when it is freed.
using WindowRef = std::function<void(QWidget*)>;

namespace detail {
template <class T>
WindowRef refTo(QPointer<T>& ref)
{
    return [&ref](QWidget* w) { ref = dynamic_cast<T*>(w); };
}
}

// mode: 0 list; 1 edit the record the filter selects; -1 a new record on an
// empty list. Its absolute value is the window's start page. Modal false
// with MdiDefault on gives a non-modal window in the window tabs, otherwise
// the window runs modally and is freed when it closes.
void OpenStdWindow(const WindowClass& cls, const WindowRef& ref, int mode = 0, const BoundFilter& filter = {},
                   bool modal = true, QObject* opener = nullptr);
void OpenStdWindow(const QString& className, QPointer<QWidget>& ref, int mode = 0, const BoundFilter& filter = {},
                   bool modal = true, QObject* opener = nullptr);
template <class T>
void OpenStdWindow(QPointer<T>& ref, int mode = 0, const BoundFilter& filter = {}, bool modal = true,
                   QObject* opener = nullptr)
{
    OpenStdWindow(windowClass<T>(), detail::refTo(ref), mode, filter, modal, opener);
}

// Runs the window modally on the given page and returns its result; 0 when
// the right to open it is missing.
int OpenWindowModal(const WindowClass& cls, const WindowRef& ref, int page = 0, QObject* opener = nullptr);
template <class T>
int OpenWindowModal(QPointer<T>& ref, int page = 0, QObject* opener = nullptr)
{
    return OpenWindowModal(windowClass<T>(), detail::refTo(ref), page, opener);
}

// Runs a window in selection mode on the filtered list: 99 when a record was
// picked (its key is then in PickedValue), else the modal result; 0 when the
// right to open it is missing.
int OpenFilteredWindowModal(const WindowClass& cls, const WindowRef& ref, const BoundFilter& filter = {});
template <class T>
int OpenFilteredWindowModal(QPointer<T>& ref, const BoundFilter& filter = {})
{
    return OpenFilteredWindowModal(windowClass<T>(), detail::refTo(ref), filter);
}

// ---------------------------------------------------------------- host

// The main window registers itself: non-modal windows become its own
// windows, and placeTabs puts the tab strip (created on first need) at its
// bottom. Without a host the strip exists but is never shown.
void setWindowHost(QWidget* mainWindow, std::function<void(QTabBar*)> placeTabs);
void clearWindowHost(QWidget* mainWindow);
// Whether the signed-in group holds a right on a window's data, for paths
// that reach it without opening the window (a picker, a review list, a
// tool button). Refused with the opener's message unless quiet.
bool CheckWindowRight(const QString& caption, QChar right, bool quiet = false);

// Closes every window of the session but `except` (the sign-in asking):
// the opener's windows, shown or kept hidden, and the module's other
// windows; each asks about its pending edits as closing it would. False
// when one of them stayed open (the clerk chose to keep an edit).
bool CloseSessionWindows(QWidget* except = nullptr);
// Brings up the window named by the sender's object name from its fifth
// character on ("mnu_FUYEKART" -> FUYEKART), restoring it when minimized.
void ShowNavForm(QObject* sender);

} // namespace morvian
