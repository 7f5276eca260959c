#include "WindowOpener.h"

#include "core/SqlText.h"

#include <functional>

#include "DDSetModel.h"
#include "TFSimple.h"
#include "TFStdDev.h"
#include "TFormML.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/ReadOnlyQuery.h"
#include "core/TDDSet.h"
#include "core/UiHooks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <map>
#include <unordered_map>

namespace morvian {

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
const char* const kClosing = "morvianClosing";
const char* const kWatched = "morvianOpenerWatched";
const char* const kOwnFilter = "morvianOwnFilter";
const char* const kOwnFilterParams = "morvianOwnFilterParams";
const char* const kShortcutApplied = "morvianShortcutApplied";

struct Registry {
    // Upper-cased class name -> class. A map: the references handed out stay
    // valid while further classes register.
    std::map<QString, WindowClass> classes;
    std::unordered_map<std::type_index, QString> typeNames;
    QHash<QString, QPointer<QWidget>> windows;           // window name -> window
    QPointer<QWidget> host;
    std::function<void(QTabBar*)> placeTabs;
    QPointer<QTabBar> tabs;
    QHash<quintptr, QPointer<QWidget>> tabWindows;       // tab data -> window
    BoundFilter branch{QStringLiteral(" 1=1 ")};
    QString openMessage;
    QString currentTable;
};

Registry& reg()
{
    static Registry r;
    return r;
}

bool isClosing(const QWidget* w) { return !w || w->property(kClosing).toBool(); }

// The window the opener made under that name; windows created elsewhere are
// not the opener's to reuse or free.
QWidget* openerWindow(const QString& name)
{
    QWidget* w = reg().windows.value(name.toUpper());
    return isClosing(w) ? nullptr : w;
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

void removeTabOf(quintptr id)
{
    Registry& r = reg();
    r.tabWindows.remove(id);
    if (!r.tabs)
        return;
    for (int i = r.tabs->count() - 1; i >= 0; --i)
        if (r.tabs->tabData(i).value<quintptr>() == id)
            r.tabs->removeTab(i);
}

// Follows the opener's windows: their tab takes a new caption with the
// window, and a window that closes to be freed leaves the tabs at once.
class WindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow())
            return false;
        switch (e->type()) {
        case QEvent::WindowTitleChange:
            if (WindowTabIndex(w) >= 0)
                SetWindowTabCaption(w->windowTitle(), w);
            break;
        case QEvent::Hide:
            // Minimizing hides spontaneously; closing does not.
            if (!e->spontaneous() && w->testAttribute(Qt::WA_DeleteOnClose)) {
                w->setProperty(kClosing, true);
                RemoveWindowTab(w);
                dropFromRegistry(w);
            }
            break;
        case QEvent::Show:
            w->setProperty(kClosing, QVariant());
            break;
        default:
            break;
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

void watch(QWidget* w)
{
    if (!w || w->property(kWatched).toBool())
        return;
    w->setProperty(kWatched, true);
    w->installEventFilter(watcher());
    const quintptr id = quintptr(w);
    QObject::connect(w, &QObject::destroyed, watcher(), [id] {
        removeTabOf(id);
        dropFromRegistry(nullptr);
    });
}

// Frees a window. One made by this very call is deleted at once; one that
// existed before may be the caller itself, running one of its own handlers,
// so it goes when control returns to the event loop.
void freeWindow(QWidget* w, bool now)
{
    if (!w)
        return;
    RemoveWindowTab(w);
    dropFromRegistry(w);
    w->setProperty(kClosing, true);
    w->hide();
    if (now)
        delete w;
    else
        w->deleteLater();
}

QWidget* createWindow(const WindowClass& cls, const QString& name)
{
    mark("FCSR_8.1");
    QWidget* w = cls.create(reg().host);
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

void setFilterOf(TDDSet* ds, const BoundFilter& f)
{
    ds->eFilter = f.condition;
    ds->eFilterParams = f.params;
}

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
    ds->AlterTable();
    return ds->isActive();
}

bool canModify(const TDDSet* ds)
{
    const bool readOnly = ds->eTransaction() && ds->eTransaction()->ReadOnly;
    return !readOnly && (ds->eAllowedUpdateKinds & ukModify);
}

void setStartPage(QWidget* w, IStdWindow* std, int page)
{
    QTabWidget* pc = std ? std->pageControl() : w->findChild<QTabWidget*>(QStringLiteral("PC"));
    if (std)
        std->AP = page;
    if (pc && page >= 0 && page < pc->count())
        pc->setCurrentIndex(page);
}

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

void bringUp(QWidget* w)
{
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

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

// Step 11 for a standard window; false when the record to edit is missing.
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

void registerWindowClass(const QString& className, WindowFactory factory, bool rightsFree)
{
    reg().classes[className.toUpper()] = WindowClass{className, std::move(factory), rightsFree};
}

const WindowClass* findWindowClass(const QString& className)
{
    const auto it = reg().classes.find(className.toUpper());
    return it == reg().classes.end() ? nullptr : &it->second;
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
        if (w->objectName().compare(windowName, Qt::CaseInsensitive) == 0 && !isClosing(w))
            return w;
    return nullptr;
}

// ====================================================================== session values

const BoundFilter& BranchFilter() { return reg().branch; }

void SetBranchCondition()
{
    Session& s = session();
    bool ok = false;
    const int branch = s.BranchId.trimmed().toInt(&ok);
    if (!ok) {
        s.BranchCondition = QStringLiteral(" 1=1 ");
        reg().branch = BoundFilter(QStringLiteral(" 1=1 "));
        return;
    }
    // The report texts have always read "SUBEID=0<branch>"; the number is
    // checked, so the text holds nothing but digits.
    s.BranchCondition = QStringLiteral(" (SUBEID=") + (branch >= 0 ? QStringLiteral("0") : QString())
                      + QString::number(branch) + QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
    reg().branch = BoundFilter(QStringLiteral(" (SUBEID=? OR SUBEID IS NULL OR SUBEID=0) "), {branch});
}

QString& OpenMessage() { return reg().openMessage; }
QString& CurrentTableName() { return reg().currentTable; }

// ====================================================================== OpenStdWindow

void OpenStdWindow(const WindowClass& cls, const WindowRef& ref, int mode, const BoundFilter& filter, bool modal,
                   QObject* opener)
{
    // 1.
    mark("FCSR_1");
    if (!cls.isValid()) {
        TraceSql(QStringLiteral("Tanımsız pencere sınıfı"), true);
        return;
    }
    if (refuseBadFilter(filter))
        return;
    const QString name = WindowNameOf(cls.className);
    Session& s = session();
    const bool tabMode = !modal && s.MdiDefault;
    const bool runModally = !tabMode;

    // 2. A tab window of that name is shown again.
    if (tabMode) {
        EnsureWindowTabs();
        mark("FCSR_2");
        if (QWidget* w = openerWindow(name)) {
            setRef(ref, w);
            if (IStdWindow* std = asStd(w))
                refilterShown(w, std, mode, filter);
            mark(w->isMinimized() ? "FCSR_5" : "FCSR_6");
            bringUp(w);
            if (WindowTabIndex(w) < 0)
                AddWindowTab(w->windowTitle(), w);
            else
                SelectWindowTab(w);
            return;
        }
    }

    // 3.
    mark("FCSR_7");
    if (runModally)
        if (QWidget* old = openerWindow(name))
            freeWindow(old, false);

    // 4.
    mark("FCSR_8");
    QPointer<QWidget> w = openerWindow(name);
    const bool created = !w;
    if (w)
        w->hide();
    else
        w = createWindow(cls, name);
    if (!w)
        return;
    setRef(ref, w);
    IStdWindow* std = asStd(w);
    TDDSet* ds = std ? std->gridDataSet() : nullptr;
    bool shown = false;
    bool cleanedUp = false;

    // 14.
    auto cleanup = [&] {
        if (cleanedUp)
            return;
        cleanedUp = true;
        if (w && ds && w->property(kOwnFilter).isValid())
            setFilterOf(ds, ownFilter(w, ds));
        if (w)
            freeWindow(w, created);
        setRef(ref, nullptr);
        mark("FCSR_29");
    };

    try {
        // 5.
        if (std) {
            std->FCSRFilitre = filter;
            if (!std->isQueryWindow())
                std->OrgEFilter = filter;
        }
        if (FormML* ml = FormML::of(w))
            ml->FCSRSender = opener;
        mark("FCSR_10");
        // 6.
        SetBranchCondition();
        mark("FCSR_11");
        // 7.
        setStartPage(w, std, std::abs(mode));
        mark("FCSR_12");
        // 8.
        setModalFields(w, std, runModally);
        mark("FCSR_13");

        // 9.
        mark("FCSR_14");
        bool allowed = true;
        const QString caption = rightsCaption(w);
        if (!rightsFree(cls, w)) {
            mark("FCSR_15");
            const QString& group = s.GroupCode;
            if (std)
                allowed = mode == 0 ? HasListRight(group, caption)
                                    : HasEditRight(group, caption) || HasSelectRight(group, caption);
            else
                allowed = HasEditRight(group, caption);
        }
        mark("FCSR_16");

        // 10.
        if (!allowed) {
            refuse(caption, false);
            mark("FCSR_17");
            cleanup();
            return;
        }

        // 11.
        mark("FCSR_18");
        s.PickedValue = QVariant();
        mark("FCSR_19");
        if (ds) {
            if (!prepareList(w, ds, mode, filter)) {
                cleanup();
                return;
            }
        } else if (s.CaptionSaveMode) {
            AddCaptionToUsersCfg(caption);
        }

        // 12.
        mark("FCSR_25");
        if (runModally) {
            runModal(w);
            // 13.
            cleanup();
            return;
        }
        // A window of ours without the base window's freeing rule is freed
        // when closed too; standard windows decide for themselves.
        if (!FormML::of(w) && !std)
            w->setAttribute(Qt::WA_DeleteOnClose, true);
        bringUp(w);
        shown = true;
        mark("FCSR_26");
        AddWindowTab(w->windowTitle(), w);
        mark("FCSR_27");
    } catch (...) {
        // A tab window that never showed is not kept either: it would come
        // back through step 2 without its rights ever having been checked.
        if (runModally || !shown)
            cleanup();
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

// ====================================================================== table list

bool IsListableText(const QString& tableOrSelect)
{
    const QString t = tableOrSelect.trimmed();
    if (t.isEmpty())
        return false;
    if (!FSDM)
        return false;
    // A SELECT must also be one statement the engine accepts, over tables
    // the user may list; it then runs held to reading.
    if (IsSelectText(t))
        return IsReadOnlySelect(t) && RefusalForTablesOf(FSDM->DB, t).isEmpty();
    return Dialect::isPlainIdentifier(t) && FSDM->DB.tableExists(t) && MayListTable(t.toUpper());
}

int OpenTableList(const QString& tableOrSelect, const BoundFilter& filter, const QString& caption)
{
    const QString text = tableOrSelect.trimmed();
    // 1.
    CurrentTableName() = text.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    struct Forget {
        ~Forget() { CurrentTableName().clear(); }
    } forget;

    // 2.
    const QString rightsName = caption.isEmpty() ? text : caption;
    if (!HasListRight(session().GroupCode, rightsName)) {
        refuse(rightsName, false);
        return 0;
    }
    if (refuseBadFilter(filter))
        return 0;
    if (!IsListableText(text)) {
        TraceSql(QStringLiteral("Listelenemeyen tablo veya sorgu: ") + text, true);
        ShowMsg(QStringLiteral("Tablo veya sorgu listelenemez : ") + text);
        return 0;
    }

    // 3. A bare standard window: no declaration, the columns of the table
    // or query as they come.
    QPointer<TFStdDev> w = new TFStdDev(reg().host);
    watch(w);
    w->SecModu = true;
    w->Modal = true;
    setStartPage(w, w, 0);
    TDDSet* ds = w->gridDataSet();

    // 4.
    if (IsSelectText(text)) {
        // The SELECT runs as given, held to reading; the filter narrows its
        // rows from outside.
        ds->eReadOnlySql = true;
        if (filter.isEmpty())
            ds->setSqlText(text);
        else
            ds->setSqlText(QStringLiteral("SELECT * FROM (") + text + QStringLiteral(") LISTE WHERE ")
                               + filter.condition,
                           filter.params);
        w->setObjectName(QStringLiteral("F") + ds->TableNameFind());
    } else {
        ds->eTableName = text;
        setFilterOf(ds, filter);
        w->setObjectName(text);
    }

    // 5. Few columns share the grid's width; many keep their own and scroll.
    w->setWindowTitle(caption.isEmpty() ? text + QStringLiteral(" Listesi") : caption);
    QObject::connect(ds, &TDDSet::opened, w, [view = QPointer<QTableView>(w->DBG)] {
        if (view && view->model() && view->model()->columnCount() < 10)
            view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    });

    // 6.
    session().PickedValue = QVariant();
    int result = 0;
    try {
        result = runModal(w);
    } catch (...) {
        delete w.data();
        throw;
    }
    if (w && w->Secildi)
        result = 99;
    delete w.data();
    return result;
}

// ====================================================================== helpers

namespace {

QString shortcutSetting(const QString& caption)
{
    return ReadConfigStr(QStringLiteral("Sistem"), QStringLiteral("Standart Form ") + caption + QStringLiteral(" Kısayolu"),
                         QString())
        .trimmed();
}

QString plainCaption(QString text) { return text.remove(QLatin1Char('&')); }

} // namespace

void ApplyFormShortcut(QAction* action)
{
    if (!action || action->property(kShortcutApplied).toBool())
        return;
    const QString value = shortcutSetting(SourceText(action));
    if (value.isEmpty())
        return;
    action->setProperty(kShortcutApplied, true);
    action->setShortcut(QKeySequence::fromString(value, QKeySequence::PortableText));
    action->setToolTip(action->toolTip() + QStringLiteral(" (") + value + QLatin1Char(')'));
}

void ApplyFormShortcut(QAbstractButton* button)
{
    if (!button || button->property(kShortcutApplied).toBool())
        return;
    const QString caption = SourceText(button);
    const QString value = shortcutSetting(caption);
    if (value.isEmpty())
        return;
    button->setProperty(kShortcutApplied, true);
    button->setShortcut(QKeySequence::fromString(value, QKeySequence::PortableText));
    const QString hint = button->toolTip().isEmpty() ? plainCaption(button->text()) : button->toolTip();
    button->setToolTip(hint + QStringLiteral(" (") + value + QLatin1Char(')'));
}

bool FillComboFromSql(const QString& sql, const QVariantList& binds, QComboBox* combo)
{
    if (!combo || !FSDM)
        return false;
    if (!isResultSql(sql)) {
        ShowMsg(QStringLiteral("Liste için bir SELECT gerekir : ") + sql);
        return false;
    }
    const SqlResult r = FSDM->DB.exec(sql, binds);
    if (!r.ok()) {
        ShowMsg(r.error.message);
        return false;
    }
    QStringList items;
    items.reserve(r.rows.size());
    for (const QVariantList& row : r.rows)
        items << row.value(0).toString();
    // The items are data: a translation must not touch them.
    KeepUntranslated(combo);
    combo->clear();
    combo->addItems(items);
    return true;
}

void ShowNavForm(QObject* sender)
{
    if (!sender)
        return;
    QWidget* w = FindWindow(sender->objectName().mid(4));
    if (!w)
        return;
    bringUp(w);
    SelectWindowTab(w);
}

// ====================================================================== window tabs

namespace {

void activateTab(int index)
{
    Registry& r = reg();
    if (!r.tabs)
        return;
    const quintptr id = r.tabs->tabData(index).value<quintptr>();
    QWidget* w = r.tabWindows.value(id);
    if (isClosing(w)) {
        removeTabOf(id);
        return;
    }
    bringUp(w);
}

void closeTab(int index)
{
    Registry& r = reg();
    if (!r.tabs)
        return;
    const quintptr id = r.tabs->tabData(index).value<quintptr>();
    QPointer<QWidget> w = r.tabWindows.value(id);
    if (!w || w->close())
        removeTabOf(id);
}

} // namespace

void setWindowHost(QWidget* mainWindow, std::function<void(QTabBar*)> placeTabs)
{
    Registry& r = reg();
    r.host = mainWindow;
    r.placeTabs = std::move(placeTabs);
    // A strip made before the main window existed moves into it.
    if (r.tabs && mainWindow && r.tabs->parentWidget() != mainWindow) {
        r.tabs->setParent(mainWindow);
        if (r.placeTabs)
            r.placeTabs(r.tabs);
        r.tabs->show();
    }
    uiHooks().isWindowOpen = [](const QString& name) { return FindWindow(name) != nullptr; };
    formHooks().removeFromWindowList = [](QWidget* w) { RemoveWindowTab(w); };
}

void clearWindowHost(QWidget* mainWindow)
{
    Registry& r = reg();
    if (r.host && r.host != mainWindow)
        return;
    r.host = nullptr;
    r.placeTabs = nullptr;
    uiHooks().isWindowOpen = nullptr;
    formHooks().removeFromWindowList = nullptr;
}

QWidget* windowHost() { return reg().host; }

QTabBar* WindowTabs() { return reg().tabs; }

QTabBar* EnsureWindowTabs()
{
    Registry& r = reg();
    if (r.tabs)
        return r.tabs;
    auto* bar = new QTabBar(r.host);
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
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [](int i) { activateTab(i); });
    QObject::connect(bar, &QTabBar::tabCloseRequested, bar, [](int i) { closeTab(i); });
    r.tabs = bar;
    if (r.host) {
        if (r.placeTabs)
            r.placeTabs(bar);
        bar->show();
    }
    return bar;
}

QString WindowTabCaption(const QString& caption)
{
    const int dash = caption.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return caption;
    return caption.left(dash) + caption.mid(dash, 20);
}

int WindowTabIndex(const QWidget* window)
{
    const Registry& r = reg();
    if (!r.tabs || !window)
        return -1;
    const quintptr id = quintptr(window);
    for (int i = 0; i < r.tabs->count(); ++i)
        if (r.tabs->tabData(i).value<quintptr>() == id)
            return i;
    return -1;
}

QWidget* WindowOfTab(int index)
{
    const Registry& r = reg();
    if (!r.tabs || index < 0 || index >= r.tabs->count())
        return nullptr;
    return r.tabWindows.value(r.tabs->tabData(index).value<quintptr>());
}

void AddWindowTab(const QString& caption, QWidget* window)
{
    QTabBar* bar = EnsureWindowTabs();
    if (!window)
        return;
    watch(window);
    if (WindowTabIndex(window) < 0) {
        const quintptr id = quintptr(window);
        reg().tabWindows.insert(id, window);
        bar->insertTab(0, QString());
        bar->setTabData(0, QVariant::fromValue(id));
    }
    SetWindowTabCaption(caption, window);
    bar->setCurrentIndex(0);
}

void SetWindowTabCaption(const QString& caption, QWidget* window)
{
    const int i = WindowTabIndex(window);
    if (i < 0)
        return;
    QString shown = WindowTabCaption(caption);
    reg().tabs->setTabText(i, shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    reg().tabs->setTabToolTip(i, caption);
}

void SelectWindowTab(QWidget* window)
{
    const int i = WindowTabIndex(window);
    if (i >= 0 && i != reg().tabs->currentIndex())
        reg().tabs->setCurrentIndex(i);
}

void RemoveWindowTab(QWidget* window)
{
    // Only the address is used: the window may be half destroyed.
    if (window)
        removeTabOf(quintptr(window));
}

} // namespace morvian
