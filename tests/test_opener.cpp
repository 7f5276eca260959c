// Opening windows: tab windows shown again and re-filtered, modal runs freed
// afterwards, rights judged by the untranslated caption, a standard window's
// list prepared for listing, editing or a new record, the window tabs, combo
// lists, picking in selection mode and the generic table list. Offscreen,
// scripted prompts, both engines.
#include "core/Dictionary.h"
#include "framework/Desk.h"
#include "core/TDDSet.h"
#include "core/UiHooks.h"
#include "framework/DDSetModel.h"
#include "framework/TFStdDev.h"
#include "framework/TFormML.h"
#include "framework/TableListWindow.h"
#include "framework/WindowOpener.h"
#include "app/TFMain.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// A dialog of the module.
class TFOrnek : public TFormML {
    Q_OBJECT
public:
    // This window does not implement IStdWindow, so it offers the opener no list and no pages. Its
    // caption is the name that the refusal messages quote.
    explicit TFOrnek(QWidget* parent = nullptr) : TFormML(parent)
    {
        setWindowTitle(QStringLiteral("Örnek Pencere"));
        resize(380, 220);
        auto* l = new QVBoxLayout(this);
        auto* text = new QLabel(QStringLiteral("Randevu notları burada düzenlenir."), this);
        text->setAlignment(Qt::AlignCenter);
        l->addWidget(text);
        ++alive;
    }
    ~TFOrnek() override { --alive; }
    // The constructor raises this count and the destructor lowers it, so a test can tell a freed
    // window from a hidden one. cleanup() expects zero after every test.
    static inline int alive = 0;
};

// A standard list window over the small table OPTEST, shaped as the
// standard table window will be: a list page and a record page, its list
// opened when it is shown.
class TFOpList : public TFormML, public IStdWindow {
    Q_OBJECT
public:
    // The window's own condition is copied into the list here, once. Changing ownCondition later
    // affects only windows built afterwards.
    explicit TFOpList(QWidget* parent = nullptr) : TFormML(parent)
    {
        setWindowTitle(QStringLiteral("Üye Listesi"));
        resize(520, 300);
        ds = new TDDSet(this, &FSDM->DB);
        ds->eTableName = QStringLiteral("OPTEST");
        ds->eOrder = QStringLiteral("ID");
        ds->eFilter = ownCondition.condition;
        ds->eFilterParams = ownCondition.params;
        // Counts every opening of the list, so a test can tell a window merely shown again from
        // one whose list was queried again.
        connect(ds, &TDDSet::opened, this, [this] { ++opens; });

        auto* l = new QVBoxLayout(this);
        pc = new QTabWidget(this);
        pc->setObjectName(QStringLiteral("PC"));
        auto* grid = new QTableView(pc);
        grid->setModel(new DDSetModel(ds, grid));
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        // The page order matters to the tests: index 0 is the list, index 1 the record page they
        // expect for editing and new records.
        pc->addTab(grid, QStringLiteral("Liste"));
        pc->addTab(new QLabel(QStringLiteral("Kayıt"), pc), QStringLiteral("Kayıt"));
        l->addWidget(pc);
        ++alive;
        // As a window translated before (in its constructor) would be.
        if (translateEarly)
            TranslateForm(this);
    }
    ~TFOpList() override { --alive; }

    // Through these two overrides of IStdWindow a caller reaches the list and the pages without
    // knowing the concrete class.
    TDDSet* gridDataSet() const override { return ds; }
    QTabWidget* pageControl() const override { return pc; }

    // Seç in selection mode.
    void pick()
    {
        // The key has to be stored before done() ends the modal run, because the window and its
        // list are freed by the time the caller gets 99 back.
        FSDM->session.PickedValue = ds->value(QStringLiteral("ID"));
        SecModu = false;
        Secildi = true;
        done(99);
    }

    TDDSet* ds;
    QTabWidget* pc;
    int opens = 0;
    static inline int alive = 0;
    static inline bool translateEarly = false;
    static inline BoundFilter ownCondition;

protected:
    void showEvent(QShowEvent* e) override
    {
        // Opens the list only when it is not open yet. Without the check, a list opened before the
        // window is shown would be queried twice and opens would no longer be 1.
        if (!ds->isActive())
            ds->open();
        TFormML::showEvent(e);
    }
};

// A real standard table window over OPTEST.
class TFOpStd : public TFStdDev {
    Q_OBJECT
public:
    // The window is described by a declaration: caption, table, order and two columns. The
    // caption, "Standart Liste", is also the name under which its rights are looked up.
    explicit TFOpStd(QWidget* parent = nullptr) : TFStdDev(parent)
    {
        StdListDeclaration d;
        d.caption = QStringLiteral("Standart Liste");
        d.table = QStringLiteral("OPTEST");
        d.order = QStringLiteral("ID");
        d.columns = {column(QStringLiteral("ID"), QStringLiteral("No")), column(QStringLiteral("ADI"), QStringLiteral("Adı"))};
        declare(d);
        ++alive;
    }
    ~TFOpStd() override { --alive; }
    static inline int alive = 0;
};

// Each test runs against its own database and main window, built in init() and torn down in
// cleanup(). Modal windows block the call that opens them, so tests arm whenModal() first and let
// it look at the window and end it from inside the modal loop. The FCSR_ lines gathered in markers
// show which steps an opening went through.
class OpenerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<TFMain> mainWindow;
    QStringList markers;
    QPointer<QTimer> modalTimer;
    int modalsSeen = 0;

    Session& s() { return t->fsdm().session; }
    // The untranslated text is compared, so the expected messages hold whatever language a test
    // sets.
    QString lastMessage() { return t->prompt().messages.isEmpty() ? QString() : t->prompt().messages.last().originalText; }
    int tabCount() { return WindowTabs() ? WindowTabs()->count() : 0; }
    // Objects given to deleteLater() are destroyed only when their deferred-delete event is
    // delivered. Tests call this before they expect a QPointer to be null or a count to have
    // dropped.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Runs act on the next modal window once it shows; act must end it.
    void whenModal(std::function<void(QWidget*)> act)
    {
        // Only one watcher exists at a time. One left over from an opening that showed no window
        // would otherwise act on the next modal window with the wrong action.
        delete modalTimer.data();
        auto* timer = new QTimer(this);
        timer->setInterval(5);
        // The timer polls every 5 ms and fires inside the event loop of the modal window, the only
        // place where test code can run while the opening call is blocked.
        connect(timer, &QTimer::timeout, this, [this, timer, act] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible())
                return;
            // Stopped before act runs, so that an action which spins the event loop cannot be
            // entered twice. The timer is in the middle of its own signal here, hence
            // deleteLater() and not delete.
            timer->stop();
            timer->deleteLater();
            ++modalsSeen;
            act(m);
        });
        modalTimer = timer;
        timer->start();
    }
    static void reject(QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }

    void addRights(const QString& group, const QString& form, const QString& digits)
    {
        QStringList cols = {"KODU", "FORM"};
        QVariantList values = {group, form};
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            // Each digit from 1 to 9 in digits sets the right column at that place: "5" gives 1 in
            // the fifth column and 0 in the other eight, and an empty text gives a row that grants
            // nothing.
            values << (digits.contains(QChar(u'1' + i)) ? 1 : 0);
        }
        // Column names go into the text and values are bound. Two key columns and nine rights make
        // eleven placeholders.
        const SqlResult r = t->db().exec(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)")
                                             .arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
                                         values);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        // The cache may already hold this group's rights; without clearing it the new row might
        // not be seen.
        RightsCache::instance().clear();
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        QVERIFY(t->db().exec("CREATE TABLE OPTEST (ID INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(40), SUBEID INTEGER)").ok());
        // Three rows with an empty, a matching and a foreign branch number. The row counts in the
        // tests rest on these: ID>=2 finds two rows, and branch 3 together with the empty branch
        // also finds two.
        QVERIFY(t->db().exec("INSERT INTO OPTEST (ID, ADI, SUBEID) VALUES (1, 'Ayşe', NULL)").ok());
        QVERIFY(t->db().exec("INSERT INTO OPTEST (ID, ADI, SUBEID) VALUES (2, 'Burak', 3)").ok());
        QVERIFY(t->db().exec("INSERT INTO OPTEST (ID, ADI, SUBEID) VALUES (3, 'Cem', 5)").ok());
        // The cache is shared by the whole process and outlives each test's database, so rights
        // read in the last test have to go.
        RightsCache::instance().clear();
        mainWindow = std::make_unique<TFMain>();
        markers.clear();
        uiHooks().traceOn = true;
        // A trace line has a part before the first " : ", which is cut off here; only texts
        // beginning with FCSR_ are kept, in the order they arrive.
        uiHooks().traceLine = [this](const QString& line, bool) {
            const QString text = line.section(QStringLiteral(" : "), 1);
            if (text.startsWith(QLatin1String("FCSR_")))
                markers << text;
        };
        // The starting point of every test: level 4 with no rights row of its own, which lets
        // windows open, and MdiDefault on, so that windows go to the tabs unless a call asks for a
        // modal run.
        s().GroupCode = QStringLiteral("GENEL");
        s().UserLevel = 4;
        s().MdiDefault = true;
        s().NoRightMessage.clear();
        s().BranchId.clear();
        // Static switches survive from one test to the next, so they are put back here and not
        // left to the test that set them.
        TFOpList::translateEarly = false;
        TFOpList::ownCondition = BoundFilter();
        modalsSeen = 0;
    }
    void cleanup()
    {
        delete modalTimer.data();
        // The order matters: the main window goes first, then pending deletions are delivered, and
        // only then are the counts checked. The database goes last because the windows' lists work
        // on it.
        mainWindow.reset();
        settle();
        QCOMPARE(TFOpList::alive, 0);
        QCOMPARE(TFOrnek::alive, 0);
        QCOMPARE(TFOpStd::alive, 0);
        t.reset();
    }

    // A standard window in the window tabs: Kapat without the keep-in-memory
    // setting frees it and takes its tab away; with it the window is only
    // hidden and its tab's close button frees it.
    void closedStandardWindowLeavesTheTabs_data()
    {
        QTest::addColumn<QString>("keep");
        QTest::newRow("not kept") << "0";
        QTest::newRow("kept in memory") << "1";
    }
    void closedStandardWindowLeavesTheTabs()
    {
        QFETCH(QString, keep);
        WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"), keep);
        mainWindow->show();
        QPointer<TFOpStd> w;
        // The second argument is the mode: 0 lists, 1 edits the record found, -1 starts a new one.
        // The last argument forces a modal run when true; when false the session's MdiDefault
        // decides.
        OpenStdWindow(w, 0, {}, false);
        QVERIFY(w && w->isVisible());
        QCOMPARE(tabCount(), 1);
        QCOMPARE(w->tDBG->recordCount(), 3);
        w->AKapat->trigger();
        settle();
        if (keep == QLatin1String("0")) {
            QVERIFY(!w);
            QCOMPARE(TFOpStd::alive, 0);
            QCOMPARE(tabCount(), 0);
            // Windows are found by object name, which is the class name without its leading T, in
            // capitals: TFOpStd becomes FOPSTD.
            QVERIFY(!FindWindow(QStringLiteral("FOPSTD")));
            return;
        }
        QVERIFY(w && !w->isVisible());
        // Closed for the clerk: no tab is left to click.
        QCOMPARE(tabCount(), 0);
        // Opened again: the same window, with its tab.
        QPointer<TFOpStd> again;
        OpenStdWindow(again, 0, {}, false);
        // again started out null, so getting the same address shows that the hidden instance was
        // found and reused, not a second one built.
        QCOMPARE(again.data(), w.data());
        QVERIFY(w->isVisible());
        QCOMPARE(tabCount(), 1);
        // Sends the signal that the tab's close button sends. Unlike Kapat it frees the window
        // even with the keep-in-memory setting on.
        emit WindowTabs()->tabCloseRequested(WindowTabIndex(w));
        settle();
        QVERIFY(!w);
        QCOMPARE(tabCount(), 0);
    }

    // A window only hidden by Kapat keeps nothing for its next opening: a
    // typed password is forgotten, a pending edit is asked about (kept
    // when the clerk says so, else cancelled), and its rights are checked
    // again when it is opened once more.
    void hiddenWindowKeepsNothing()
    {
        WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"), QStringLiteral("1"));
        mainWindow->show();
        QPointer<TFOpStd> w;
        OpenStdWindow(w, 0, {}, false);
        QVERIFY(w && w->isVisible());
        // Any password field inside the window has to be emptied on hiding, so one is added to the
        // form at run time.
        auto* secret = new QLineEdit(w->TSG);
        secret->setEchoMode(QLineEdit::Password);
        secret->setText(QStringLiteral("gizli"));
        // A pending edit of the list, which the clerk chooses not to save.
        w->tDBG->first();
        w->tDBG->edit();
        w->tDBG->setValue(QStringLiteral("ADI"), QStringLiteral("Değişmiş"));
        // The scripted No has to be in place before Kapat is triggered, as the question is asked
        // while the window closes.
        t->prompt().answers = {PromptAnswer::No};
        w->AKapat->trigger();
        settle();
        QVERIFY(w && !w->isVisible());
        QCOMPARE(secret->text(), QString());
        // Refusing to save has to cancel the edit as well: the list is back to browsing, and the
        // table still holds the old name.
        QCOMPARE(w->tDBG->state(), DataSetState::Browse);
        QCOMPARE(t->db().exec("SELECT ADI FROM OPTEST WHERE ID = 1").first().toString(), QStringLiteral("Ayşe"));
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Yaptığınız değişiklik kaydedilecektir emin misiniz?")));
        // Meanwhile the group lost the right to list the window.
        addRights(QStringLiteral("GENEL"), QStringLiteral("Standart Liste"), QStringLiteral("5"));
        // The save question from before is dropped, so that the message checked at the end belongs
        // to this opening.
        t->prompt().messages.clear();
        QPointer<TFOpStd> again;
        OpenStdWindow(again, 0, {}, false);
        settle();
        QVERIFY(!again);
        // A refused opening also frees the hidden instance; it does not stay behind in memory
        // where nobody may open it.
        QVERIFY(!w);
        QCOMPARE(tabCount(), 0);
        QVERIFY2(lastMessage().contains(QStringLiteral("Standart Liste Formunu Açma Yetkisi Yok")), qPrintable(lastMessage()));
    }

    void sameWindowTwiceInTabMode()
    {
        QPointer<TFOpList> first;
        // ID>=2 matches Burak and Cem, hence the two records expected below.
        OpenStdWindow(first, 0, {"ID>=?", {2}}, false);
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral("FOPLIST"));
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QVERIFY(!first->Modal);
        QCOMPARE(first->window()->parentWidget(), mainWindow.get());
        QCOMPARE(first->opens, 1);
        QCOMPARE(first->ds->recordCount(), 2);
        QCOMPARE(tabCount(), 1);
        QCOMPARE(WindowTabs()->objectName(), QStringLiteral("PCForms"));
        QCOMPARE(WindowTabs()->window(), mainWindow.get());
        QCOMPARE(WindowTabs()->tabToolTip(0), QStringLiteral("Üye Listesi"));
        QCOMPARE(WindowOfTab(0), first.data());

        // The same filter: the first instance comes back, nothing re-queried.
        QPointer<TFOpList> again;
        // The markers start afresh here, so the absence of FCSR_3 speaks for the second opening
        // alone, and its presence further down can come only from the third.
        markers.clear();
        OpenStdWindow(again, 0, {"ID>=?", {2}}, false);
        QCOMPARE(again.data(), first.data());
        QCOMPARE(TFOpList::alive, 1);
        QCOMPARE(first->opens, 1);
        QCOMPARE(tabCount(), 1);
        QVERIFY(markers.contains("FCSR_6"));
        QVERIFY(!markers.contains("FCSR_3"));

        // Another filter: the same window, its list queried again.
        OpenStdWindow(again, 0, {"ID>=?", {3}}, false);
        QCOMPARE(again.data(), first.data());
        QCOMPARE(first->opens, 2);
        QCOMPARE(first->ds->recordCount(), 1);
        QCOMPARE(first->ds->value("ADI").toString(), QStringLiteral("Cem"));
        // The window remembers the filter it was last opened with, condition and values together;
        // a change of the value alone, from 2 to 3, is enough to query again.
        QCOMPARE(first->FCSRFilitre, BoundFilter("ID>=?", {3}));
        QVERIFY(markers.contains("FCSR_3") && markers.contains("FCSR_4"));
        QCOMPARE(tabCount(), 1);

        // Mode 1 on the shown window edits the record it now lists.
        OpenStdWindow(again, 1, {"ID=?", {2}}, false);
        QCOMPARE(first->ds->state(), DataSetState::Edit);
        QCOMPARE(first->ds->value("ID").toInt(), 2);
        // Ends the edit that mode 1 began, so that closing the window is tested without a pending
        // change.
        first->ds->cancel();

        // Closing frees it and takes its tab away.
        first->close();
        settle();
        QVERIFY(!first);
        QVERIFY(!again);
        QCOMPARE(tabCount(), 0);
        QVERIFY(!FindWindow("FOPLIST"));
    }

    void windowsOwnConditionStays()
    {
        TFOpList::ownCondition = BoundFilter("ID<>? OR ADI=?", {3, "Cem"}); // an OR inside the window's own text
        QPointer<TFOpList> w;
        // The own condition matches all three rows, and ID>=2 leaves two. Joined by AND without
        // brackets, the new filter would bind only to ADI='Cem', and row 1 would come back through
        // ID<>3, giving three.
        OpenStdWindow(w, 0, {"ID>=?", {2}}, false);
        QVERIFY(w);
        QCOMPARE(w->ds->recordCount(), 2); // 2 and 3: the OR keeps its meaning inside brackets
        // The window reads its own condition when it is built, so it has to be closed and freed
        // before the new one can take effect.
        TFOpList::ownCondition = BoundFilter("ID<>?", {3});
        w->close();
        settle();
        OpenStdWindow(w, 0, {"ID>=?", {2}}, false);
        // ID<>3 and ID>=2 leave row 2 alone. With ID>=1 in the next call rows 1 and 2 match; had
        // the new filter been added to the last one, the count would have stayed at 1.
        QCOMPARE(w->ds->recordCount(), 1);
        OpenStdWindow(w, 0, {"ID>=?", {1}}, false);
        QCOMPARE(w->ds->recordCount(), 2); // re-filtered on the window's own condition, not on the last filter
        // The window's own value comes first and the filter's second, in the order of their
        // placeholders in the joined text.
        QCOMPARE(w->ds->eFilterParams, QVariantList({3, 1}));
    }

    void withoutTabModeEveryWindowIsModal()
    {
        s().MdiDefault = false;
        QPointer<TFOpList> ref;
        QPointer<QWidget> seen;
        bool wasModal = false, modalField = false, refSet = false;
        QObject opener;
        QObject* sender = nullptr;
        // Everything is recorded inside the action, since the window no longer exists when
        // OpenStdWindow returns. refSet shows that the caller's pointer is already filled while
        // the window runs.
        whenModal([&](QWidget* w) {
            seen = w;
            wasModal = w->isModal();
            modalField = dynamic_cast<TFOpList*>(w)->Modal;
            refSet = ref.data() == w;
            sender = FormML::of(w)->FCSRSender.data();
            reject(w);
        });
        OpenStdWindow(ref, 0, {}, false, &opener);
        QCOMPARE(modalsSeen, 1);
        QVERIFY(wasModal);
        QVERIFY(modalField);
        QVERIFY(refSet);
        QCOMPARE(sender, &opener);
        QVERIFY(!seen); // freed, not merely hidden
        QVERIFY(!ref);
        QCOMPARE(TFOpList::alive, 0);
        QCOMPARE(tabCount(), 0);
        // The whole sequence is compared, so a step added, left out or moved in a plain modal
        // opening fails here. FCSR_17 is absent because it belongs to a refusal, and FCSR_20 and
        // FCSR_21 because they belong to a new record.
        const QStringList expected = {"FCSR_1", "FCSR_7", "FCSR_8", "FCSR_8.1", "FCSR_9", "FCSR_10", "FCSR_11",
                                      "FCSR_12", "FCSR_13", "FCSR_14", "FCSR_15", "FCSR_16", "FCSR_18", "FCSR_19",
                                      "FCSR_25", "FCSR_29"};
        QCOMPARE(markers, expected);

        // A dialog too.
        QPointer<TFOrnek> d;
        whenModal([&](QWidget* w) { wasModal = w->isModal(); reject(w); });
        OpenStdWindow(d, 0, {}, false);
        QVERIFY(wasModal);
        QCOMPARE(TFOrnek::alive, 0);
    }

    void levelZeroWithoutRowCannotList()
    {
        // This group has no rights row, so the level alone decides, and level 0 may not even list.
        s().GroupCode = QStringLiteral("KASA");
        s().UserLevel = 0;
        QPointer<TFOpList> ref;
        // Armed although no window is expected: should one appear it is closed and counted, and
        // the test fails on modalsSeen instead of hanging.
        whenModal([&](QWidget* w) { reject(w); });
        const QString refused = QStringLiteral("KASA Kodlu Grup veya Kullanıcının Üye Listesi Formunu Açma Yetkisi Yok");
        OpenStdWindow(ref, 0, {}, false);
        QCOMPARE(lastMessage(), refused);
        QCOMPARE(OpenMessage(), refused);
        QVERIFY(!ref);
        QCOMPARE(TFOpList::alive, 0);
        QCOMPARE(tabCount(), 0);
        QVERIFY(markers.contains("FCSR_17"));
        OpenStdWindow(ref, 0, {}, true);
        QCOMPARE(lastMessage(), refused);
        QCOMPARE(modalsSeen, 0);

        // The setting's own text replaces it.
        s().NoRightMessage = QStringLiteral("Bu pencere için yetkiniz yok.");
        OpenStdWindow(ref, 0, {}, true);
        QCOMPARE(lastMessage(), QStringLiteral("Bu pencere için yetkiniz yok."));
        s().NoRightMessage.clear();

        // Level 2 lists but does not change: a dialog needs the change right,
        // editing a record needs it or the select right.
        s().UserLevel = 2;
        // The level has changed for the same group, and rights worked out at level 0 must not be
        // used again.
        RightsCache::instance().clear();
        QPointer<TFOrnek> d;
        OpenStdWindow(d, 0, {}, true);
        QCOMPARE(lastMessage(), QStringLiteral("KASA Kodlu Grup veya Kullanıcının Örnek Pencere Formunu Açma Yetkisi Yok"));
        QCOMPARE(modalsSeen, 0);
        QCOMPARE(OpenWindowModal(d, 1), 0); // a page other than the first needs the change right
        // This wording differs from that of OpenStdWindow: it has "Kullanicinin" and "Acma" with
        // plain letters where the other has "Kullanıcının" and "Açma". The comparison is exact, so
        // the two texts are not interchangeable.
        QCOMPARE(lastMessage(), QStringLiteral("KASA Kodlu Grup veya Kullanicinin Örnek Pencere Formunu Acma Yetkisi Yok"));
        QCOMPARE(TFOrnek::alive, 0);
        whenModal([&](QWidget* w) { reject(w); });
        OpenStdWindow(ref, 1, {"ID=?", {1}}, true); // level 2 has the select right
        QCOMPARE(modalsSeen, 1);
    }

    void rightsFollowTheUntranslatedCaption()
    {
        // The order counts: the dictionary tables have to exist and the language has to be set
        // before the labels are loaded, and the translation is entered after that.
        PrepareDictionaryTables();
        s().SessionLanguage = QStringLiteral("en");
        s().IsForeignLanguage = true;
        QVERIFY(LoadLabelDictionary());
        SetTranslation("Üye Listesi", LabelEntry, "Member List");
        TFOpList::translateEarly = true;

        // The level alone would allow everything, and a row for the
        // translated caption grants it; the row for the source caption refuses.
        s().GroupCode = QStringLiteral("KASA");
        s().UserLevel = 4;
        // The two rows contradict each other on purpose. If the translated caption were looked up,
        // all nine rights would be granted and a window would open.
        addRights("KASA", "Member List", "123456789");
        addRights("KASA", "ÜYE LİSTESİ", "");
        QPointer<TFOpList> ref;
        whenModal([&](QWidget* w) { reject(w); });
        OpenStdWindow(ref, 0, {}, true);
        QCOMPARE(modalsSeen, 0);
        QCOMPARE(lastMessage(), QStringLiteral("KASA Kodlu Grup veya Kullanıcının Üye Listesi Formunu Açma Yetkisi Yok"));
        QCOMPARE(TFOpList::alive, 0);

        // A level-0 group with a row for the source caption may list.
        s().GroupCode = QStringLiteral("RESEPSIYON");
        s().UserLevel = 0;
        // Level 0 alone refuses, so the opening below succeeds only through this row. It is in
        // small letters and the refusing row above in capitals, yet both have to match "Üye
        // Listesi", Turkish letters included.
        addRights("RESEPSIYON", "üye listesi", "1");
        QString title, source;
        whenModal([&](QWidget* w) {
            // The window shows the translated title while SourceCaption still gives the text it
            // was built with; the rights lookup depends on the latter.
            title = w->windowTitle();
            source = SourceCaption(w);
            reject(w);
        });
        OpenStdWindow(ref, 0, {}, true);
        QCOMPARE(modalsSeen, 1);
        QCOMPARE(title, QStringLiteral("Member List"));
        QCOMPARE(source, QStringLiteral("Üye Listesi"));
    }

    void newRecordOnAnEmptyList()
    {
        QPointer<TFOpList> ref;
        DataSetState state = DataSetState::Inactive;
        // The starting values are ones the window cannot have at that point, so an action that
        // never ran does not pass for a right result.
        int rows = -1, page = -1, ap = -1;
        QString filter;
        QVariant key;
        whenModal([&](QWidget* w) {
            auto* l = dynamic_cast<TFOpList*>(w);
            state = l->ds->state();
            rows = l->ds->recordCount();
            filter = l->ds->eFilter;
            key = l->ds->value("ID");
            page = l->pc->currentIndex();
            ap = l->AP;
            reject(w);
        });
        OpenStdWindow(ref, -1, {}, true);
        QCOMPARE(modalsSeen, 1);
        QCOMPARE(state, DataSetState::Insert);
        QCOMPARE(rows, 1);
        // The list is opened with a condition that no row meets, so the one row counted is the new
        // record itself.
        QCOMPARE(filter, QStringLiteral("1=0"));
        QVERIFY(!key.isNull()); // numbered as new rows are
        QCOMPARE(ap, 1);
        QCOMPARE(page, 1);
        QVERIFY(markers.contains("FCSR_20") && markers.contains("FCSR_21"));
        // Rejecting the window drops the unsaved record, and the table keeps its three rows.
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM OPTEST").first().toInt(), 3); // nothing posted
    }

    void editingARecord()
    {
        QPointer<TFOpList> ref;
        whenModal([&](QWidget*) { QFAIL("no window expected"); });
        OpenStdWindow(ref, 1, {"ID=?", {99}}, true);
        QCOMPARE(modalsSeen, 0);
        const MessageRequest m = t->prompt().messages.last();
        QCOMPARE(m.kind, MessageKind::Warning);
        // The message quotes the query that found nothing. The key travels as a bound value, so
        // the text shows a SELECT on OPTEST but not the 99 that was looked for.
        QVERIFY2(m.originalText.startsWith(QStringLiteral("Aradığınız kayıt bulunmadı ! (SELECT ")), qPrintable(m.originalText));
        QVERIFY(m.originalText.contains(QStringLiteral("OPTEST")));
        QVERIFY(m.originalText.endsWith(QLatin1Char(')')));
        QVERIFY(!m.originalText.contains(QStringLiteral("99"))); // the key went bound
        QVERIFY(!ref);
        QCOMPARE(TFOpList::alive, 0);
        // FCSR_29 also ends the ordinary modal run, so a record that is not found still goes
        // through to the closing step.
        QVERIFY(markers.endsWith("FCSR_29"));
        // In tab mode as well.
        OpenStdWindow(ref, 1, {"ID=?", {99}}, false);
        QCOMPARE(TFOpList::alive, 0);
        QCOMPARE(tabCount(), 0);

        // Found: the record is being edited on the record page.
        DataSetState state = DataSetState::Inactive;
        int id = 0, page = -1;
        whenModal([&](QWidget* w) {
            auto* l = dynamic_cast<TFOpList*>(w);
            state = l->ds->state();
            id = l->ds->value("ID").toInt();
            page = l->pc->currentIndex();
            reject(w);
        });
        OpenStdWindow(ref, 1, {"ID=?", {2}}, true);
        QCOMPARE(state, DataSetState::Edit);
        QCOMPARE(id, 2);
        QCOMPARE(page, 1);
    }

    void filtersCarryBoundValues_data()
    {
        // Each row breaks one rule of a filter: no quoted literals, one statement only, no
        // comments, and exactly as many values as question marks. "ID=? OR ID=?" with one value is
        // one short, and "ID=1" with one value has no place for it.
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("params");
        QTest::newRow("a literal") << "ADI='Cem'" << QVariantList();
        QTest::newRow("a second statement") << "ID=?; DELETE FROM OPTEST" << QVariantList{1};
        QTest::newRow("a comment") << "ID=? -- x" << QVariantList{1};
        QTest::newRow("a value missing") << "ID=? OR ID=?" << QVariantList{1};
        QTest::newRow("a value too many") << "ID=1" << QVariantList{1};
    }
    void filtersCarryBoundValues()
    {
        QFETCH(QString, condition);
        QFETCH(QVariantList, params);
        // The filter has to be recognised as malformed by itself, and both ways of opening have to
        // refuse it: no window is left, no modal run starts and the message names the condition.
        QVERIFY(!BoundFilter(condition, params).isWellFormed());
        QPointer<TFOpList> ref;
        whenModal([&](QWidget* w) { reject(w); });
        OpenStdWindow(ref, 0, {condition, params}, true);
        QCOMPARE(modalsSeen, 0);
        QCOMPARE(TFOpList::alive, 0);
        QCOMPARE(OpenFilteredWindowModal(ref, {condition, params}), 0);
        QCOMPARE(modalsSeen, 0);
        QVERIFY(lastMessage().contains(condition));
        // Still three rows, so the DELETE in the second case never reached the table.
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM OPTEST").first().toInt(), 3);
    }

    void branchConditionOnEveryCall()
    {
        s().BranchId = QStringLiteral("3");
        // A leftover key from an earlier pick. The opening has to clear it before the window runs,
        // or closing without a pick would look like choosing record 7. picked starts at 1 so that
        // a null value proves the action ran.
        s().PickedValue = 7;
        QPointer<TFOrnek> d;
        QVariant picked = 1;
        whenModal([&](QWidget* w) { picked = s().PickedValue; reject(w); });
        OpenStdWindow(d, 0, {}, true);
        QVERIFY(picked.isNull());
        // The same condition in two forms: the session text carries the branch padded to two
        // digits, "03", while BranchFilter() binds the number 3.
        QCOMPARE(s().BranchCondition, QStringLiteral(" (SUBEID=03 OR SUBEID IS NULL OR SUBEID=0) "));
        QCOMPARE(BranchFilter(), BoundFilter(" (SUBEID=? OR SUBEID IS NULL OR SUBEID=0) ", {3}));
        const SqlResult r = t->db().exec("SELECT COUNT(*) FROM OPTEST WHERE " + BranchFilter().condition, BranchFilter().params);
        // Row 1 counts through its empty branch and row 2 through branch 3; row 3 belongs to
        // branch 5 and is left out.
        QCOMPARE(r.first().toInt(), 2);
        s().BranchId.clear();
        whenModal([&](QWidget* w) { reject(w); });
        OpenStdWindow(d, 0, {}, true);
        // Without a branch the condition becomes one that is always true, so it can still be
        // joined to others with AND.
        QCOMPARE(s().BranchCondition, QStringLiteral(" 1=1 "));
        QCOMPARE(BranchFilter(), BoundFilter(" 1=1 "));
    }

    void tabCaption_data()
    {
        // A caption with a dash is cut twenty characters from its first dash, the dash included.
        // In "Tam-12345678901234567890" the dash is at index 3, so 3 + 20 = 23 characters stay and
        // the last 0 goes. Text before the dash is not counted, and a trailing space left by the
        // cut is kept.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no dash") << "Üye Kartı" << "Üye Kartı";
        QTest::newRow("long, one dash") << "Üye - Kartı Listesi Detaylı Görünüm" << "Üye - Kartı Listesi Deta";
        QTest::newRow("short after the dash") << "Kasa-Raporu" << "Kasa-Raporu";
        QTest::newRow("dash first") << "-Baştan tireli uzun bir başlık" << "-Baştan tireli uzun ";
        QTest::newRow("two dashes: the first counts") << "A - B - C çok uzun bir başlık metni" << "A - B - C çok uzun bir";
        QTest::newRow("exactly twenty from the dash") << "Tam-1234567890123456789" << "Tam-1234567890123456789";
        QTest::newRow("one more") << "Tam-12345678901234567890" << "Tam-1234567890123456789";
        QTest::newRow("empty") << "" << "";
    }
    void tabCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(WindowTabCaption(caption), shown);
        QWidget w;
        AddWindowTab(caption, &w);
        const int i = WindowTabIndex(&w);
        QCOMPARE(i, 0);
        QCOMPARE(WindowTabs()->tabText(i), shown);
        // The tab's tooltip keeps the full caption, so a shortened one can still be read.
        QCOMPARE(WindowTabs()->tabToolTip(i), caption);
        QCOMPARE(WindowTabs()->currentIndex(), 0);
        RemoveWindowTab(&w);
        QCOMPARE(WindowTabIndex(&w), -1);
    }

    void tabStripFollowsItsWindows()
    {
        mainWindow->resize(1000, 640);
        // The window has to be shown, since the height, the tab rectangles and the positions
        // checked below come from a real layout.
        mainWindow->show();
        QPointer<TFOrnek> a;
        QPointer<TFOpList> b;
        OpenStdWindow(a, 0, {}, false);
        OpenStdWindow(b, 0, {}, false);
        QTabBar* bar = WindowTabs();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->height(), 25);
        QVERIFY(bar->tabsClosable());
        QCOMPARE(bar->count(), 2);
        // The newest at the end: the tabs there stay under the pointer.
        QCOMPARE(bar->tabText(0), QStringLiteral("Örnek Pencere"));
        QCOMPARE(bar->tabText(1), QStringLiteral("Üye Listesi"));
        QCOMPARE(bar->currentIndex(), 1);
        // Remembered so that the renaming of the second window further down can be shown not to
        // move or resize the first tab.
        const QRect firstTab = bar->tabRect(0);
        // The bottom of the main window, above the status bar.
        const QPoint at = bar->mapTo(mainWindow.get(), QPoint(0, 0));
        QVERIFY(at.y() > mainWindow->height() / 2);
        // Both positions are mapped to the main window, because the strip and the status bar may
        // have different parents and their own coordinates could not be compared.
        QVERIFY(at.y() + bar->height() <= mainWindow->SB->mapTo(mainWindow.get(), QPoint(0, 0)).y());

        // The tab follows the caption.
        b->setWindowTitle(QStringLiteral("Üye - Kartı Listesi Detaylı Görünüm"));
        QCOMPARE(bar->tabText(WindowTabIndex(b)), QStringLiteral("Üye - Kartı Listesi Deta"));
        QCOMPARE(bar->tabToolTip(WindowTabIndex(b)), QStringLiteral("Üye - Kartı Listesi Detaylı Görünüm"));
        QCOMPARE(bar->tabRect(0), firstTab);

        // Clicking a tab brings back a minimized window.
        b->showMinimized();
        QVERIFY(b->isMinimized());
        emit bar->tabBarClicked(WindowTabIndex(b));
        QVERIFY(!b->isMinimized());
        // ...and so does the navigation entry named after it.
        b->showMinimized();
        QObject nav;
        // The navigation entry leads to its window by its object name: "mnu_" followed by the
        // window's name.
        nav.setObjectName(QStringLiteral("mnu_FOPLIST"));
        ShowNavForm(&nav);
        QVERIFY(!b->isMinimized());
        // The hook is asked for "FOpList" although the window is named FOPLIST, so the lookup does
        // not depend on capitals.
        QVERIFY(uiHooks().isWindowOpen && uiHooks().isWindowOpen("FOpList"));

        // The close button closes the window, and the window its tab.
        emit bar->tabCloseRequested(WindowTabIndex(a));
        settle();
        QVERIFY(!a);
        QCOMPARE(bar->count(), 1);
        // A window gone behind the strip's back leaves it when clicked, if
        // not before.
        delete b.data();
        // Deleting the object directly sends it no close event, so the strip has to notice the
        // destruction itself.
        QCOMPARE(bar->count(), 0);
        QVERIFY(!uiHooks().isWindowOpen("FOpList"));
    }

    void picture()
    {
        mainWindow->resize(1000, 640);
        mainWindow->show();
        QPointer<TFOrnek> a;
        QPointer<TFOpList> b;
        OpenStdWindow(a, 0, {}, false);
        OpenStdWindow(b, 0, {"ID>=?", {1}}, false);
        b->setWindowTitle(QStringLiteral("Üye - Kartı Listesi Detaylı Görünüm"));
        // The windows are placed relative to the main window; the same origin is subtracted when
        // drawing, which turns their screen positions into places in the picture.
        const QPoint origin = mainWindow->geometry().topLeft();
        a->move(origin + QPoint(70, 110));
        b->move(origin + QPoint(420, 160));
        QTest::qWait(20);

        // The main window with its windows drawn where they stand.
        QPixmap shot = mainWindow->grab();
        QPainter p(&shot);
        // Drawn in the order opened, so the newer window covers the older one where they overlap.
        for (QWidget* w : {static_cast<QWidget*>(a.data()), static_cast<QWidget*>(b.data())}) {
            const QPoint pos = w->geometry().topLeft() - origin;
            // grab() returns only a widget's own area without the frame of the window system, so a
            // 24 pixel title bar is painted above each window by hand.
            const QRect titleBar(pos - QPoint(0, 24), QSize(w->width(), 24));
            p.fillRect(titleBar, QColor(0x3b, 0x5b, 0x86));
            p.setPen(Qt::white);
            p.drawText(titleBar.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
            p.drawPixmap(pos, w->grab());
            p.setPen(QColor(0x3b, 0x5b, 0x86));
            p.drawRect(QRect(pos - QPoint(0, 24), QSize(w->width(), w->height() + 24)).adjusted(0, 0, -1, -1));
        }
        // The painter has to let go of the pixmap before it is saved.
        p.end();
        QDir().mkpath("/tmp/morvian-shots");
        QVERIFY(shot.save("/tmp/morvian-shots/opener-window-tabs.png"));
        QCOMPARE(WindowTabs()->count(), 2);
    }

    void comboFromSql()
    {
        QComboBox c;
        // An old entry, to show that filling replaces the list: only the two names found by ID>=2
        // are there afterwards.
        c.addItems({"eski"});
        QVERIFY(FillComboFromSql("SELECT ADI FROM OPTEST WHERE ID >= ? ORDER BY ID", {2}, &c));
        QCOMPARE(c.count(), 2);
        QCOMPARE(c.itemText(0), QStringLiteral("Burak"));
        QCOMPARE(c.itemText(1), QStringLiteral("Cem"));
        // A value that looks like SQL stays a value.
        QVERIFY(FillComboFromSql("SELECT ADI FROM OPTEST WHERE ADI = ?", {"x' OR '1'='1"}, &c));
        // An empty result is a success that empties the list; only a failing query returns false,
        // and it leaves the entries as they were.
        QCOMPARE(c.count(), 0);
        // A failure shows the message and leaves the list alone.
        QVERIFY(FillComboFromSql("SELECT ADI FROM OPTEST ORDER BY ID", {}, &c));
        const int before = t->prompt().messages.size();
        QVERIFY(!FillComboFromSql("SELECT YOKALAN FROM OPTEST", {}, &c));
        QCOMPARE(t->prompt().messages.size(), before + 1);
        QCOMPARE(c.count(), 3);
    }

    void pickedInSelectionMode()
    {
        QPointer<TFOpList> ref;
        bool secModu = false, modal = false;
        int rows = -1, page = -1;
        // A leftover key that must never come back as the result, whether a row is picked or the
        // window is closed.
        s().PickedValue = 42;
        whenModal([&](QWidget* w) {
            auto* l = dynamic_cast<TFOpList*>(w);
            secModu = l->SecModu;
            modal = l->Modal;
            rows = l->ds->recordCount();
            page = l->pc->currentIndex();
            l->pick();
        });
        QCOMPARE(OpenFilteredWindowModal(ref, {"ID>=?", {2}}), 99);
        // The first listed row under ID>=2 is the current one, so pick() takes key 2, and the 99
        // it passes to done() arrives as the return value.
        QCOMPARE(s().PickedValue.toInt(), 2);
        QVERIFY(secModu);
        QVERIFY(modal);
        QCOMPARE(rows, 2);
        QCOMPARE(page, 0);
        QVERIFY(!ref);
        QCOMPARE(TFOpList::alive, 0);

        // Closed without a pick: the window's own result, no key.
        whenModal([&](QWidget* w) { reject(w); });
        QCOMPARE(OpenFilteredWindowModal(ref), int(QDialog::Rejected));
        // Closing without a pick has to leave no key, not even the 2 from the run before.
        QVERIFY(s().PickedValue.isNull());

        // Without the list right: 0 and the message.
        s().GroupCode = QStringLiteral("KASA");
        s().UserLevel = 0;
        RightsCache::instance().clear();
        // 0 is also QDialog::Rejected, so the return value alone cannot tell a refusal from a
        // closed window; the message does.
        QCOMPARE(OpenFilteredWindowModal(ref, {"ID>=?", {2}}), 0);
        QCOMPARE(lastMessage(), QStringLiteral("KASA Kodlu Grup veya Kullanicinin Üye Listesi Formunu Acma Yetkisi Yok"));
    }

    void tableList()
    {
        QString title;
        int rows = -1;
        // Chooses the second row when there is one, else the first, and then triggers the
        // selection action as a user would.
        auto pickSecondRow = [&](QWidget* w) {
            title = w->windowTitle();
            if (!qEnvironmentVariable("MORVIAN_SHOT_DIR").isEmpty())
                w->grab().save(qEnvironmentVariable("MORVIAN_SHOT_DIR") + QStringLiteral("/tablelist.png"));
            auto* grid = w->findChild<QTableView*>("DBG");
            rows = grid->model()->rowCount();
            grid->setCurrentIndex(grid->model()->index(rows > 1 ? 1 : 0, 0));
            w->findChild<QAction*>("ASec")->trigger();
        };
        whenModal(pickSecondRow);
        QCOMPARE(OpenTableList("OPTEST", {"ID>=?", {2}}), 99);
        QCOMPARE(title, QStringLiteral("OPTEST Listesi"));
        QCOMPARE(rows, 2);
        // The picked value is that of the first column. Here it is ID, so the second row gives 3;
        // in the query below ADI stands first and the result is a name.
        QCOMPARE(s().PickedValue.toInt(), 3);
        // The table name is kept only while the list runs and has to be empty again afterwards.
        QVERIFY(CurrentTableName().isEmpty());

        whenModal(pickSecondRow);
        QCOMPARE(OpenTableList("SELECT ADI, ID FROM OPTEST", {"ID<=?", {2}}, "Üyeler"), 99);
        QCOMPARE(title, QStringLiteral("Üyeler"));
        QCOMPARE(rows, 2);
        QCOMPARE(s().PickedValue.toString(), QStringLiteral("Burak"));

        // Closed: the dialog's result.
        whenModal([&](QWidget* w) { reject(w); });
        // The table name is accepted in small letters too.
        QCOMPARE(OpenTableList("optest"), int(QDialog::Rejected));
    }

    void tableListRefuses_data()
    {
        // Only a known table name or one plain SELECT may be listed. The rows try what could
        // change data, create a table, hold locks or hide a second statement behind a harmless
        // beginning.
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown table") << "YOKTABLO";
        QTest::newRow("statement after a name") << "OPTEST; DROP TABLE OPTEST";
        QTest::newRow("not a SELECT") << "DELETE FROM OPTEST";
        QTest::newRow("SELECT INTO") << "SELECT * INTO KOPYA FROM OPTEST";
        QTest::newRow("second statement") << "SELECT 1; DELETE FROM OPTEST";
        QTest::newRow("comment") << "SELECT * FROM OPTEST -- x";
        QTest::newRow("locks") << "SELECT * FROM OPTEST FOR UPDATE";
    }
    void tableListRefuses()
    {
        QFETCH(QString, text);
        QVERIFY(!IsListableText(text));
        whenModal([&](QWidget* w) { reject(w); });
        // A refusal returns 0 without starting a modal run, and the message repeats the rejected
        // text in full.
        QCOMPARE(OpenTableList(text), 0);
        QCOMPARE(modalsSeen, 0);
        QCOMPARE(lastMessage(), QStringLiteral("Tablo veya sorgu listelenemez : ") + text);
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM OPTEST").first().toInt(), 3);
        // Rights come first, by the caption or else the text.
        s().UserLevel = 0;
        RightsCache::instance().clear();
        // OPTEST itself can be listed, so this refusal comes from the rights alone, and the
        // message names the caption given and not the table.
        QCOMPARE(OpenTableList("OPTEST", {}, "Üye Tablosu"), 0);
        QCOMPARE(lastMessage(), QStringLiteral("GENEL Kodlu Grup veya Kullanıcının Üye Tablosu Formunu Açma Yetkisi Yok"));
    }

    void formShortcut()
    {
        // The setting's name contains the caption of the button, "Ekle", so the caption decides
        // which shortcut applies.
        WriteConfig("Sistem", "Standart Form Ekle Kısayolu", "F2");
        QPushButton add(QStringLiteral("Ekle"));
        add.setToolTip(QStringLiteral("Yeni kayıt"));
        ApplyFormShortcut(&add);
        QCOMPARE(add.shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(add.toolTip(), QStringLiteral("Yeni kayıt (F2)"));
        // A second call must not append "(F2)" to the tooltip again.
        ApplyFormShortcut(&add); // once only
        QCOMPARE(add.toolTip(), QStringLiteral("Yeni kayıt (F2)"));
        QAction del(QStringLiteral("Sil"));
        ApplyFormShortcut(&del);
        QVERIFY(del.shortcut().isEmpty());
        WriteConfig("Sistem", "Standart Form Sil Kısayolu", "Ctrl+D");
        // The earlier call found no setting and did not mark the action as done, so it can still
        // receive its shortcut now.
        ApplyFormShortcut(&del);
        QCOMPARE(del.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QVERIFY(del.toolTip().endsWith(" (Ctrl+D)"));
    }

    void classesByName()
    {
        QCOMPARE(WindowNameOf("TFUyeKart"), QStringLiteral("FUYEKART"));
        // Registered under a name other than that of the class, so the object name checked below
        // shows that the registered name is used: TFOrnekPencere becomes FORNEKPENCERE.
        registerWindowClass<TFOrnek>("TFOrnekPencere");
        QVERIFY(findWindowClass("tfornekpencere"));
        QPointer<QWidget> w;
        OpenStdWindow("TFOrnekPencere", w, 0, {}, false);
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("FORNEKPENCERE"));
        QVERIFY(qobject_cast<TFOrnek*>(w));
        // An unknown name opens nothing.
        QPointer<QWidget> none;
        OpenStdWindow("TFYok", none, 0, {}, false);
        // The pointer stays null, so a caller that opens windows by name has to test it before
        // use.
        QVERIFY(!none);
    }
};

// Widgets, modal windows and grabbed pictures need a full QApplication, which this macro creates.
QTEST_MAIN(OpenerTest)
#include "test_opener.moc"
