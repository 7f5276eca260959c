#include "WindowOpener.h"

#include <functional>

#include "SessionBranch.h"
#include "OpenerWindows.h"
#include "TFSimple.h"
#include "TFormML.h"
#include "WindowPresence.h"
#include "WindowTabs.h"
#include "core/ConnectionFault.h"
#include "core/UiHooks.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/ReadOnlyQuery.h"
#include "core/TDDSet.h"
#include "core/UiHooks.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QTabWidget>
#include <map>
#include <unordered_map>

namespace morvian {

using namespace opener;

namespace {

Session& session() { return CurrentSession(); }

// Statements from data read only the tables the signed-in user may list.
const bool listableTablesByRights = [] {
    setListableTableCheck([](const QString& table) { return HasListRight(CurrentSession().GroupCode, table); });
    return true;
}();

void mark(const char* step) { TraceSql(QString::fromLatin1(step)); }

// Marks on windows: closing (freed as soon as control returns to the event
// loop), watched by the opener, and the list filter the window declared
// itself, before any opener added to it.
const char* const kWatched = "morvianOpenerWatched";
const char* const kOwnFilter = "morvianOwnFilter";
const char* const kOwnFilterParams = "morvianOwnFilterParams";

struct Registry {
    // Upper-cased class name -> class. A map: the references handed out stay
    // valid while further classes register.
    std::map<QString, WindowClass> classes;
    std::unordered_map<std::type_index, QString> typeNames;
    QHash<QString, QPointer<QWidget>> windows;           // window name -> window
    QString openMessage;
    QString currentTable;
};

Registry& reg()
{
    static Registry r;
    return r;
}


} // namespace

namespace {

// The window the opener made under that name; windows created elsewhere are
// not the opener's to reuse or free.
QWidget* openerWindow(const QString& name)
{
    QWidget* w = reg().windows.value(name.toUpper());
    return isClosingWindow(w) ? nullptr : w;
}

void dropFromRegistry(const QWidget* w)
{
    for (auto it = reg().windows.begin(); it != reg().windows.end();) {
        if (!it.value() || it.value() == w)
            it = reg().windows.erase(it);
        else
            ++it;
    }
}

// Follows the opener's windows: one that closes to be freed leaves the
// tabs and the opener's list at once.
class WindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow())
            return false;
        if (trackClosing(w, e)) {
            RemoveWindowTab(w);
            dropFromRegistry(w);
        }
        return false;
    }
};

WindowWatcher* watcher()
{
    static QPointer<WindowWatcher> w;
    if (!w)
        w = new WindowWatcher(QCoreApplication::instance());
    return w;
}

} // namespace

namespace opener {

void watch(QWidget* w)
{
    if (!w || w->property(kWatched).toBool())
        return;
    w->setProperty(kWatched, true);
    w->installEventFilter(watcher());
    // The tabs follow their windows themselves.
    QObject::connect(w, &QObject::destroyed, watcher(), [] { dropFromRegistry(nullptr); });
}

} // namespace opener

namespace {

// Frees a window. One made by this very call is deleted at once; one that
// existed before may be the caller itself, running one of its own handlers,
// so it goes when control returns to the event loop.
void freeWindow(QWidget* w, bool now)
{
    if (!w)
        return;
    RemoveWindowTab(w);
    dropFromRegistry(w);
    setClosingWindow(w, true);
    w->hide();
    if (now)
        delete w;
    else
        w->deleteLater();
}

QWidget* createWindow(const WindowClass& cls, const QString& name)
{
    mark("FCSR_8.1");
    QWidget* w = cls.create(windowHost());
    if (!w)
        return nullptr;
    if (!w->isWindow())
        w->setWindowFlag(Qt::Window, true);
    w->setObjectName(name);
    mark("FCSR_9");
    reg().windows.insert(name.toUpper(), w);
    watch(w);
    return w;
}

IStdWindow* asStd(QWidget* w) { return dynamic_cast<IStdWindow*>(w); }

} // namespace

namespace opener {

void setFilterOf(TDDSet* ds, const BoundFilter& f)
{
    ds->eFilter = f.condition;
    ds->eFilterParams = f.params;
}

} // namespace opener

namespace {

// The condition the window gave its list itself, taken the first time an
// opener is about to change it.
BoundFilter ownFilter(QWidget* w, const TDDSet* ds)
{
    if (!w->property(kOwnFilter).isValid()) {
        w->setProperty(kOwnFilter, ds->eFilter);
        w->setProperty(kOwnFilterParams, ds->eFilterParams);
    }
    return {w->property(kOwnFilter).toString(), w->property(kOwnFilterParams).toList()};
}

// Reopens the list on its current properties. A text the list built itself
// is written again; a failure adds the columns the window declares to the
// table and tries once more.
bool reopen(TDDSet* ds)
{
    ds->close();
    if (ds->sqlFromProperties())
        ds->setSqlText(QString());
    if (ds->open())
        return true;
    TraceSql(ds->lastError().message, true);
    // A database out of reach says nothing about the table's columns.
    if (!ConnectionFaultMessage(ds->lastError()).isEmpty())
        return false;
    ds->AlterTable();
    return ds->isActive();
}

bool canModify(const TDDSet* ds)
{
    const bool readOnly = ds->eTransaction() && ds->eTransaction()->ReadOnly;
    return !readOnly && (ds->eAllowedUpdateKinds & ukModify);
}

} // namespace

namespace opener {

void setStartPage(QWidget* w, IStdWindow* std, int page)
{
    QTabWidget* pc = std ? std->pageControl() : w->findChild<QTabWidget*>(QStringLiteral("PC"));
    if (std)
        std->AP = page;
    if (pc && page >= 0 && page < pc->count())
        pc->setCurrentIndex(page);
}

} // namespace opener

namespace {

void setModalFields(QWidget* w, IStdWindow* std, bool modal)
{
    if (std)
        std->Modal = modal;
    if (auto* simple = qobject_cast<TFSimple*>(w))
        simple->Modal = modal;
}

bool isLoginWindow(const QString& name)
{
    return name.compare(QLatin1String("FLOGIN"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("FLOGIN2"), Qt::CaseInsensitive) == 0;
}

bool rightsFree(const WindowClass& cls, const QWidget* w) { return cls.rightsFree || isLoginWindow(w->objectName()); }

// The module's windows are judged by their untranslated caption: a
// translated one would find no USERD row, and the level alone would decide.
QString rightsCaption(const QWidget* w) { return SourceCaption(w); }

} // namespace

namespace opener {

// The refusal; the message names the untranslated caption, which is what the
// rights window lists. The modal openers keep their older ASCII spelling.
void refuse(const QString& caption, bool asciiSpelling)
{
    const Session& s = session();
    QString text = s.NoRightMessage;
    if (text.isEmpty())
        text = s.GroupCode
             + (asciiSpelling ? QStringLiteral(" Kodlu Grup veya Kullanicinin ")
                              : QStringLiteral(" Kodlu Grup veya Kullanıcının "))
             + caption
             + (asciiSpelling ? QStringLiteral(" Formunu Acma Yetkisi Yok") : QStringLiteral(" Formunu Açma Yetkisi Yok"));
    reg().openMessage = text;
    ShowMsg(text);
}

bool refuseBadFilter(const BoundFilter& f)
{
    if (f.isWellFormed())
        return false;
    TraceSql(QStringLiteral("Pencere süzgeci reddedildi: ") + f.condition, true);
    ShowMsg(QStringLiteral("Pencere süzgeci değerleri ayrı taşımalı : ") + f.condition);
    return true;
}

// A modal run: a dialog's exec(), or a local event loop for a window that
// is not a dialog, ending when it hides.
int runModal(QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto* d = qobject_cast<QDialog*>(w))
        return d->exec();
    IStdWindow* std = asStd(w);
    QPointer<QWidget> guard(w);
    QEventLoop loop;
    struct Quit : QObject {
        QEventLoop* loop = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide && !e->spontaneous())
                loop->quit();
            return false;
        }
    } quit;
    quit.loop = &loop;
    w->installEventFilter(&quit);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    if (guard && guard->isVisible())
        loop.exec();
    if (!guard)
        return 0;
    w->removeEventFilter(&quit);
    w->setWindowModality(Qt::NonModal);
    return std ? std->ModalResult : 0;
}


} // namespace opener

namespace {

// A tab window opened again: its list follows the new filter.
void refilterShown(QWidget* w, IStdWindow* std, int mode, const BoundFilter& filter)
{
    TDDSet* ds = std->gridDataSet();
    if (!ds)
        return;
    if (mode == -1) {
        setFilterOf(ds, BoundFilter(QStringLiteral("1=0")));
        mark("FCSR_3");
        reopen(ds);
        mark("FCSR_4");
        ds->append();
        return;
    }
    if (std->FCSRFilitre != filter) {
        std->FCSRFilitre = filter;
        if (!std->isQueryWindow())
            std->OrgEFilter = filter;
        setFilterOf(ds, mode == 1 ? filter : ownFilter(w, ds).andAlso(filter));
        mark("FCSR_3");
        reopen(ds);
        mark("FCSR_4");
    }
    if (mode == 1 && ds->isActive() && !ds->isEmpty() && canModify(ds))
        ds->edit();
}

// A standard window's list made ready for listing (its own condition and
// the filter), editing (the key alone) or a new record (an empty list);
// false when the record to edit is missing.
bool prepareList(QWidget* w, TDDSet* ds, int mode, const BoundFilter& filter)
{
    const BoundFilter own = ownFilter(w, ds);
    if (mode == -1) {
        setFilterOf(ds, BoundFilter(QStringLiteral("1=0")));
        reopen(ds);
        mark("FCSR_20");
        ds->append();
        mark("FCSR_21");
        return true;
    }
    if (mode == 1) {
        // The key alone: the window's own condition must not hide the record asked for.
        setFilterOf(ds, filter);
        reopen(ds);
        mark("FCSR_22");
        if (!ds->isActive() || ds->isEmpty()) {
            ShowWarning(QStringLiteral("Aradığınız kayıt bulunmadı ! (") + ds->sqlText() + QLatin1Char(')'));
            return false;
        }
        mark("FCSR_23");
        if (canModify(ds))
            ds->edit();
        mark("FCSR_24");
        return true;
    }
    if (!filter.isEmpty()) {
        if (ds->isActive())
            ds->close();
        setFilterOf(ds, own.andAlso(filter));
    }
    return true;
}

void setRef(const WindowRef& ref, QWidget* w)
{
    if (ref)
        ref(w);
}

// Creates a window for one modal run, freeing any other of its name first.
QWidget* createForModalRun(const WindowClass& cls)
{
    if (!cls.isValid()) {
        TraceSql(QStringLiteral("Tanımsız pencere sınıfı"), true);
        return nullptr;
    }
    const QString name = WindowNameOf(cls.className);
    if (QWidget* old = openerWindow(name))
        freeWindow(old, false);
    return createWindow(cls, name);
}

} // namespace

// ====================================================================== classes

void RegisterWindowClass(const QString& className, WindowFactory factory, bool rightsFree)
{
    reg().classes[className.toUpper()] = WindowClass{className, std::move(factory), rightsFree};
}

const WindowClass* findWindowClass(const QString& className)
{
    const auto it = reg().classes.find(className.toUpper());
    return it == reg().classes.end() ? nullptr : &it->second;
}

QStringList registeredWindowClasses()
{
    QStringList out;
    for (const auto& entry : reg().classes)
        out << entry.second.className;
    out.sort();
    return out;
}

namespace detail {

const WindowClass* windowClassOfType(std::type_index type)
{
    const auto it = reg().typeNames.find(type);
    return it == reg().typeNames.end() ? nullptr : findWindowClass(it->second);
}

void bindWindowClassType(std::type_index type, const QString& className) { reg().typeNames[type] = className; }

QString qtClassName(const char* qualified)
{
    const QString name = QString::fromLatin1(qualified);
    const int at = name.lastIndexOf(QLatin1String("::"));
    return at < 0 ? name : name.mid(at + 2);
}

} // namespace detail

QString WindowNameOf(const QString& className) { return className.mid(1).toUpper(); }

QWidget* FindWindow(const QString& windowName)
{
    if (windowName.isEmpty())
        return nullptr;
    if (QWidget* w = openerWindow(windowName))
        return w;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().compare(windowName, Qt::CaseInsensitive) == 0 && !isClosingWindow(w))
            return w;
    return nullptr;
}

// ====================================================================== opening values

QString& OpenMessage() { return reg().openMessage; }
QString& CurrentTableName() { return reg().currentTable; }

// ====================================================================== OpenStdWindow

namespace {

// One call of OpenStdWindow, in the steps it takes. Each step leaves its
// "FCSR_n" marker in the SQL trace.
class StdOpening {
public:
    StdOpening(const WindowClass& cls, const WindowRef& ref, int mode, const BoundFilter& filter, bool modal)
        : m_cls(cls), m_ref(ref), m_mode(mode), m_filter(filter), m_name(WindowNameOf(cls.className)),
          m_runModally(modal || !session().MdiDefault)
    {
    }

    // A tab window of that name already open is shown again, its list
    // following the new filter; true when it was.
    bool showOpenTabWindow()
    {
        if (m_runModally)
            return false;
        EnsureWindowTabs();
        mark("FCSR_2");
        QWidget* w = openerWindow(m_name);
        if (!w)
            return false;
        // A window kept open (or hidden by Kapat) is the group's to see only
        // while its rights allow: they are checked again at every opening.
        m_window = w;
        m_std = asStd(w);
        if (!mayOpen()) {
            freeWindow(w, false);
            m_window = nullptr;
            m_std = nullptr;
            return true;
        }
        setRef(m_ref, w);
        if (IStdWindow* std = asStd(w))
            refilterShown(w, std, m_mode, m_filter);
        mark(w->isMinimized() ? "FCSR_5" : "FCSR_6");
        bringUpWindow(w);
        if (WindowTabIndex(w) < 0)
            AddWindowTab(w->windowTitle(), w);
        else
            SelectWindowTab(w);
        return true;
    }

    // A modal run starts from a new window; a tab window keeps the one it
    // has. False when no window could be made.
    bool obtainWindow()
    {
        mark("FCSR_7");
        if (m_runModally)
            if (QWidget* old = openerWindow(m_name))
                freeWindow(old, false);
        mark("FCSR_8");
        m_window = openerWindow(m_name);
        m_created = !m_window;
        if (m_window)
            m_window->hide();
        else
            m_window = createWindow(m_cls, m_name);
        if (!m_window)
            return false;
        setRef(m_ref, m_window);
        m_std = asStd(m_window);
        m_ds = m_std ? m_std->gridDataSet() : nullptr;
        return true;
    }

    // The filter, the opener, the branch condition, the start page and the
    // modal flag, as the window reads them while it is shown.
    void passOpeningValues(QObject* opener)
    {
        if (m_std) {
            m_std->FCSRFilitre = m_filter;
            if (!m_std->isQueryWindow())
                m_std->OrgEFilter = m_filter;
        }
        if (FormML* ml = FormML::of(m_window))
            ml->FCSRSender = opener;
        mark("FCSR_10");
        SetBranchCondition();
        mark("FCSR_11");
        setStartPage(m_window, m_std, std::abs(m_mode));
        mark("FCSR_12");
        setModalFields(m_window, m_std, m_runModally);
        mark("FCSR_13");
    }

    // The group's right to open it by its untranslated caption: to list it,
    // or to change or pick its records; refused with the message.
    bool mayOpen()
    {
        mark("FCSR_14");
        bool allowed = true;
        const QString caption = rightsCaption(m_window);
        if (!rightsFree(m_cls, m_window)) {
            mark("FCSR_15");
            const QString& group = session().GroupCode;
            if (m_std)
                allowed = m_mode == 0 ? HasListRight(group, caption)
                                      : HasEditRight(group, caption) || HasSelectRight(group, caption);
            else
                allowed = HasEditRight(group, caption);
        }
        mark("FCSR_16");
        if (!allowed) {
            refuse(caption, false);
            mark("FCSR_17");
        }
        return allowed;
    }

    // A standard window's list is made ready for listing, editing or a new
    // record; false when the record to edit is missing.
    bool prepareContent()
    {
        mark("FCSR_18");
        session().PickedValue = QVariant();
        mark("FCSR_19");
        if (m_ds)
            return prepareList(m_window, m_ds, m_mode, m_filter);
        if (session().CaptionSaveMode)
            AddCaptionToUsersCfg(rightsCaption(m_window));
        return true;
    }

    // Runs the window modally, or shows it with its tab.
    void present()
    {
        mark("FCSR_25");
        if (m_runModally) {
            runModal(m_window);
            return;
        }
        // A window of ours without the base window's freeing rule is freed
        // when closed too; standard windows decide for themselves.
        if (!FormML::of(m_window) && !m_std)
            m_window->setAttribute(Qt::WA_DeleteOnClose, true);
        bringUpWindow(m_window);
        m_shown = true;
        mark("FCSR_26");
        AddWindowTab(m_window->windowTitle(), m_window);
        mark("FCSR_27");
    }

    // The window is freed unless it stays open in the tabs. A tab window
    // that never showed is not kept either: it would come back through
    // showOpenTabWindow without its rights ever having been checked.
    bool keepsWindow() const { return !m_runModally && m_shown; }

    // Gives the list its own condition back, frees the window and clears
    // the caller's reference (once).
    void cleanup()
    {
        if (m_cleanedUp)
            return;
        m_cleanedUp = true;
        if (m_window && m_ds && m_window->property(kOwnFilter).isValid())
            setFilterOf(m_ds, ownFilter(m_window, m_ds));
        if (m_window)
            freeWindow(m_window, m_created);
        setRef(m_ref, nullptr);
        mark("FCSR_29");
    }

private:
    const WindowClass& m_cls;
    const WindowRef& m_ref;
    const int m_mode;
    const BoundFilter& m_filter;
    const QString m_name;
    const bool m_runModally;
    QPointer<QWidget> m_window;
    IStdWindow* m_std = nullptr;
    TDDSet* m_ds = nullptr;
    bool m_created = false;
    bool m_shown = false;
    bool m_cleanedUp = false;
};

} // namespace

void OpenStdWindow(const WindowClass& cls, const WindowRef& ref, int mode, const BoundFilter& filter, bool modal,
                   QObject* opener)
{
    mark("FCSR_1");
    if (!cls.isValid()) {
        TraceSql(QStringLiteral("Tanımsız pencere sınıfı"), true);
        return;
    }
    if (refuseBadFilter(filter))
        return;
    StdOpening opening(cls, ref, mode, filter, modal);
    if (opening.showOpenTabWindow() || !opening.obtainWindow())
        return;
    try {
        opening.passOpeningValues(opener);
        if (opening.mayOpen() && opening.prepareContent())
            opening.present();
        if (!opening.keepsWindow())
            opening.cleanup();
    } catch (...) {
        if (!opening.keepsWindow())
            opening.cleanup();
        throw;
    }
}

void OpenStdWindow(const QString& className, QPointer<QWidget>& ref, int mode, const BoundFilter& filter, bool modal,
                   QObject* opener)
{
    const WindowClass* cls = findWindowClass(className);
    if (!cls) {
        TraceSql(QStringLiteral("Tanımsız pencere sınıfı: ") + className, true);
        return;
    }
    OpenStdWindow(*cls, [&ref](QWidget* w) { ref = w; }, mode, filter, modal, opener);
}

// ====================================================================== modal openers

// Creates a window for one modal run, hands it to the caller's reference and
// frees it (clearing the reference) however the run ends.
static int withModalWindow(const WindowClass& cls, const WindowRef& ref,
                           const std::function<int(QPointer<QWidget>&)>& run)
{
    QPointer<QWidget> w = createForModalRun(cls);
    if (!w)
        return 0;
    setRef(ref, w);
    auto done = [&] {
        if (w)
            freeWindow(w, true);
        setRef(ref, nullptr);
    };
    int result = 0;
    try {
        result = run(w);
    } catch (...) {
        done();
        throw;
    }
    done();
    return result;
}

int OpenWindowModal(const WindowClass& cls, const WindowRef& ref, int page, QObject* opener)
{
    return withModalWindow(cls, ref, [&](QPointer<QWidget>& w) {
        int result = 0;
        IStdWindow* std = asStd(w);
        setStartPage(w, std, page);
        setModalFields(w, std, true);
        bool allowed = true;
        const QString caption = rightsCaption(w);
        // Windows that are not the module's own carry no rights.
        if ((FormML::of(w) || std) && !rightsFree(cls, w)) {
            const QString& group = session().GroupCode;
            allowed = page != 0 ? HasEditRight(group, caption) : HasListRight(group, caption);
        }
        if (FormML* ml = FormML::of(w))
            ml->FCSRSender = opener;
        if (allowed)
            result = runModal(w);
        else
            refuse(caption, true);
        return result;
    });
}

int OpenFilteredWindowModal(const WindowClass& cls, const WindowRef& ref, const BoundFilter& filter)
{
    if (refuseBadFilter(filter))
        return 0;
    return withModalWindow(cls, ref, [&](QPointer<QWidget>& w) {
        int result = 0;
        IStdWindow* std = asStd(w);
        if (std) {
            std->FCSRFilitre = filter;
            std->Modal = true;
            std->SecModu = true;
            setStartPage(w, std, 0);
        }
        if (auto* simple = qobject_cast<TFSimple*>(w))
            simple->Modal = true;
        const QString caption = rightsCaption(w);
        bool allowed = true;
        if (!rightsFree(cls, w)) {
            const QString& group = session().GroupCode;
            allowed = std ? HasListRight(group, caption) : HasEditRight(group, caption);
        }
        if (allowed) {
            if (std) {
                if (TDDSet* ds = std->gridDataSet()) {
                    if (ds->isActive())
                        ds->close();
                    setFilterOf(ds, ownFilter(w, ds).andAlso(filter));
                }
            } else if (session().CaptionSaveMode) {
                AddCaptionToUsersCfg(caption);
            }
            // The caller reads PickedValue after a pick; an older one must not pass for it.
            session().PickedValue = QVariant();
            result = runModal(w);
            if (w && std && std->Secildi)
                result = 99;
        } else {
            refuse(caption, true);
        }
        return result;
    });
}

// ====================================================================== host

void setWindowHost(QWidget* mainWindow, std::function<void(QTabBar*)> placeTabs)
{
    setTabsHost(mainWindow, std::move(placeTabs));
    uiHooks().isWindowOpen = [](const QString& name) { return FindWindow(name) != nullptr; };
    formHooks().removeFromWindowList = [](QWidget* w) { RemoveWindowTab(w); };
}

void clearWindowHost(QWidget* mainWindow)
{
    if (windowHost() && windowHost() != mainWindow)
        return;
    setTabsHost(nullptr, nullptr);
    uiHooks().isWindowOpen = nullptr;
    formHooks().removeFromWindowList = nullptr;
}

bool CheckWindowRight(const QString& caption, QChar right, bool quiet)
{
    if (HasRight(session().GroupCode, caption, right))
        return true;
    if (!quiet)
        refuse(caption, false);
    return false;
}

bool CloseSessionWindows(QWidget* except)
{
    QList<QPointer<QWidget>> windows;
    for (const QPointer<QWidget>& w : std::as_const(reg().windows))
        if (w && w != except)
            windows << w;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const FormML* ml = FormML::of(w);
            const bool modules = asStd(w) || (ml && ml->form() == w);
            if (modules && w != except && w != windowHost() && !windows.contains(w) && w->isVisible())
                windows << w;
        }
    bool allClosed = true;
    for (const QPointer<QWidget>& w : windows) {
        if (!w || isClosingWindow(w))
            continue;
        const bool ours = reg().windows.value(w->objectName().toUpper()) == w;
        const bool runningModally = w->windowModality() != Qt::NonModal;
        // Each window settles its pending edits as its own closing does.
        if (!w->close()) {
            allClosed = false;
            continue;
        }
        // A modal run is freed by whoever runs it, once its loop ends.
        if (w && ours && !runningModally)
            freeWindow(w, false);
        else if (w)
            RemoveWindowTab(w);
    }
    return allClosed;
}

void ShowNavForm(QObject* sender)
{
    if (!sender)
        return;
    QWidget* w = FindWindow(sender->objectName().mid(4));
    if (!w)
        return;
    bringUpWindow(w);
    SelectWindowTab(w);
}

} // namespace morvian
