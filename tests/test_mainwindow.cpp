// The main window as a desk sees it: the open visits on the check-in page,
// the card box and the double-click exit handing over to the check-in
// window, the menu with the entries not built yet disabled, the start-up
// seeds. Offscreen, both engines.
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/Dialect.h"
#include "framework/Desk.h"
#include "core/TDDSet.h"
#include "app/TFMain.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Runs the main window against a fresh database for each test, with the clock fixed at 11:00 on 15
// December 2026, so that visits and birthdays have known answers. The tests seed or configure
// first, then build a TFMain, call StartUp or a handler directly, and compare widgets and tables.
// Check-ins and contract checks leave the window through static hooks, which the tests replace
// with lambdas that note their arguments. These hooks outlive the window and the lambdas hold
// references to locals, so a hook must not stay set after its test.
class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

private slots:
    // The database comes first because every insert goes through it. A failed QVERIFY in init
    // makes Qt Test skip the test function, so no test runs on half the data.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(11, 0))));
        // Cem (i = 3) is the one born on 15 December, the clock's day; the others have 1 December.
        // The birthday list relies on this.
        for (int i = 1; i <= 4; ++i)
            QVERIFY(t->db().exec("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, DTARIHI) VALUES (?, ?, ?, ?, ?)",
                                 {i, QStringList{"Ayşe", "Burak", "Cem", "Deniz"}[i - 1], QStringLiteral("Yılmaz"),
                                  QStringLiteral("K%1").arg(i),
                                  Dialect::toDb(QDate(1990, 12, i == 3 ? 15 : 1))}).ok());
        // Visits start at 9:00, 10:00, 11:00 and 12:00 with keys 101 to 104. Only the fourth has
        // an exit time, which leaves three open visits.
        for (int i = 1; i <= 4; ++i) {
            const QVariant at = Dialect::toDb(QDateTime(QDate(2026, 12, 15), QTime(8 + i, 0)));
            QVERIFY(t->db().exec("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, ANAHTARNO, CIKISSAAT) VALUES (?, ?, ?, 'GIRIS', ?, ?)",
                                 {i, at, at, QString::number(100 + i), i == 4 ? at : QVariant()}).ok());
        }
        // Gives Burak, member 2, the 250 that his row on the check-in page must show as balance.
        QVERIFY(t->db().exec("INSERT INTO UYEISLEM (UYEID, ISLEM, GERCEK, TARIH, TAHSILAT, ISLEMTIPI) VALUES (2, ?, 0, ?, 250, 1)",
                             {QStringLiteral("Ödeme"), Dialect::toDb(QDate(2026, 12, 10))}).ok());
    }
    // Runs after a failed test too, so a check-in lambda never reaches the next test with
    // references to locals that are gone.
    void cleanup()
    {
        TFMain::checkInWindow() = nullptr;
        t.reset();
        setAppClock(nullptr);
    }

    void checkInPageListsOpenVisitsAndHandsOverToTheDoor()
    {
        TFMain w;
        w.show();
        w.StartUp();
        w.PCMain->setCurrentWidget(w.TSGirisCikis);
        QCoreApplication::processEvents();
        QCOMPARE(w.tDBG->recordCount(), 3);   // the one who left is not listed
        const QAbstractItemModel* m = w.DBGGiris->model();
        QStringList names;
        QString burakBalance;
        for (int r = 0; r < m->rowCount(); ++r) {
            // Read through the grid's model, so the text is what the user sees: column 3 is the
            // name, column 7 the formatted balance.
            names << m->index(r, 3).data().toString();
            if (names.last().startsWith(QStringLiteral("Burak")))
                burakBalance = m->index(r, 7).data().toString();
        }
        QCOMPARE(names.first(), QStringLiteral("Cem Yılmaz"));   // newest first
        QCOMPARE(burakBalance, QStringLiteral("250,00 (B)"));
        // Only asks that Burak's row has some background colour, not which one.
        QVERIFY(m->index(names.indexOf(QStringLiteral("Burak Yılmaz")), 0).data(Qt::BackgroundRole).isValid());

        // Without the door's window the card box says so.
        w.EKartNo->setText(QStringLiteral("K1"));
        // No hook is set yet, so the handler shows its message and then leaves by exception
        // instead of returning.
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w.CardBoxEnter());
        QVERIFY(t->prompt().texts().last().contains(QStringLiteral("bu kurulumda yok")));
        QString searched;
        int member = -1;
        TFMain::checkInWindow() = [&](const QString& text, int uyeId) {
            searched = text;
            member = uyeId;
        };
        w.CardBoxEnter();
        QCOMPARE(searched, QStringLiteral("K1"));
        // The exit passes the member, not a card number typed again.
        const int row = w.tDBG->locate("UYEID", 2) ? w.tDBG->recNo() : -1;
        // The answer has to be queued before VisitExit, which asks for confirmation while it runs.
        t->prompt().answers = {PromptAnswer::Yes};
        w.VisitExit(row);
        QCOMPARE(member, 2);
        // The search still held "K1" from the card box call, so an empty text proves that the exit
        // called the hook again with its own arguments.
        QVERIFY(searched.isEmpty());

        // A picture is saved only when the variable names a folder; an ordinary run writes
        // nothing.
        if (!qEnvironmentVariable("MORVIAN_SHOT_DIR").isEmpty())
            w.grab().save(qEnvironmentVariable("MORVIAN_SHOT_DIR") + QStringLiteral("/main.png"));
    }

    // After the door's window the card box is ready for the next card: it
    // has the focus and its text is selected, so a swipe replaces it.
    void cardBoxIsReadyForTheNextSwipe()
    {
        TFMain w;
        w.show();
        // hasFocus() is true only in an active window, so the focus checks below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.StartUp();
        w.PCMain->setCurrentWidget(w.TSGirisCikis);
        QCoreApplication::processEvents();
        QVERIFY(w.EKartNo->hasFocus());
        int opened = 0;
        TFMain::checkInWindow() = [&](const QString&, int) {
            // The door's window has the focus while it is open.
            ++opened;
            // Takes the focus away from the card box, so finding it there afterwards proves that
            // the window put it back once the hook returned.
            w.DBGGiris->setFocus();
        };
        QTest::keyClicks(w.EKartNo, QStringLiteral("K1"));
        QTest::keyClick(w.EKartNo, Qt::Key_Return);
        QCOMPARE(opened, 1);
        QVERIFY(w.EKartNo->hasFocus());
        QCOMPARE(w.EKartNo->selectedText(), QStringLiteral("K1"));
        // The next card typed replaces the last.
        QTest::keyClicks(w.EKartNo, QStringLiteral("K3"));
        // Had "K1" not been selected, typing would have given "K1K3".
        QCOMPARE(w.EKartNo->text(), QStringLiteral("K3"));
        // A visit closed from the list: the card box again.
        const int row = w.tDBG->locate("UYEID", 2) ? w.tDBG->recNo() : -1;
        // Starts from the list, so the focus found in the card box below must come from VisitExit.
        // The box still holds "K3", now selected again.
        w.DBGGiris->setFocus();
        t->prompt().answers = {PromptAnswer::Yes};
        w.VisitExit(row);
        QCOMPARE(opened, 2);
        QVERIFY(w.EKartNo->hasFocus());
        QCOMPARE(w.EKartNo->selectedText(), QStringLiteral("K3"));
    }

    void menuListsEveryEntryAndDisablesWhatIsNotBuilt()
    {
        TFMain w;
        // Entries are looked up by their captions, joined with a slash from the top menu down; a
        // changed caption breaks the lookup.
        QAction* log = w.menuAction(QStringLiteral("Sistem/Log Listesi"));
        QVERIFY(log && log->isEnabled());
        QAction* members = w.menuAction(QStringLiteral("Üye İşlem/Üye Kimlik Kartları"));
        QVERIFY(members && members->isEnabled());
        QCOMPARE(members->shortcut(), QKeySequence(Qt::Key_F3));
        QAction* contracts = w.menuAction(QStringLiteral("Üye İşlem/Sözleşme Listesi"));
        QVERIFY(contracts && contracts->isEnabled());
        QAction* guests = w.menuAction(QStringLiteral("Üye İşlem/Üye Misafir Listesi"));
        QVERIFY(guests && guests->isEnabled());
        QAction* baskets = w.menuAction(QStringLiteral("Üye İşlem/Üye İşlem Sepetleri"));
        // An entry not built yet must still be found, only disabled; a missing one would fail on
        // the null pointer first.
        QVERIFY(baskets && !baskets->isEnabled());
        QVERIFY(w.menuAction(QStringLiteral("Sistem/Kuruluş İşlemleri/Genel Bakım"))->isEnabled());
        QVERIFY(w.menuAction(QStringLiteral("Raporlar/Özel Rapor 3")));
        // Entries handled by caption (Turkish letters in the caption).
        QAction* sql = w.menuAction(QStringLiteral("Sistem/Kuruluş İşlemleri/SQL Göster"));
        QCOMPARE(w.mnuSQLGoster, sql);
        // The entry is a toggle: the first trigger shows the SQL tab, the second hides it again.
        sql->trigger();
        QVERIFY(w.PCMain->isTabVisible(w.PCMain->indexOf(w.TSSQL)));
        sql->trigger();
        QVERIFY(!w.PCMain->isTabVisible(w.PCMain->indexOf(w.TSSQL)));
    }

    void importantDaysSayWhenTheContractsAreMissing()
    {
        TFMain w;
        w.show();
        w.PCMain->setCurrentWidget(w.TSOnemliGunler);
        w.CBOnemli->setCurrentIndex(3);   // birthdays
        // One row, Cem: his birthday is the clock's day, and the three born on 1 December stay
        // out. The note must be filled even though the list itself works.
        QCOMPARE(w.tDBG2->recordCount(), 1);
        QVERIFY(!w.LOnemliNot->text().isEmpty());
    }

    void startUpSeedsOnce()
    {
        TFMain w;
        w.StartUp();
        w.StartUp();
        // Seeding again on the second StartUp would double the rows to 16 here and 32 below.
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM KRGUN").first().toInt(), 8);
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM ISLEMTIP").first().toInt(), 16);
    }

    void toolBarFollowsItsSettings_data()
    {
        QTest::addColumn<QString>("images");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("payment");
        // Empty strings mean that the three settings are not written at all, so this row tests the
        // window's own defaults.
        QTest::newRow("defaults") << "" << "" << "";
        QTest::newRow("no images, left, no payment") << "0" << "1" << "0";
        QTest::newRow("images, top, payment") << "1" << "0" << "1";
    }
    void toolBarFollowsItsSettings()
    {
        QFETCH(QString, images);
        QFETCH(QString, left);
        QFETCH(QString, payment);
        const QString section = QStringLiteral("Gorunum");
        if (!images.isEmpty()) {
            WriteConfig(section, QStringLiteral("ToolBar Resimleri Gorunsun"), images);
            WriteConfig(section, QStringLiteral("ToolBar Solda"), left);
            WriteConfig(section, QStringLiteral("Odeme Resmi Gorunsun"), payment);
        }
        // Settings are stored before the window is built and started, since StartUp applies them.
        WriteConfig(section, QStringLiteral("Ekrandaki UyeFoto Genisligi"), QStringLiteral("140"));
        TFMain w;
        w.show();
        w.StartUp();
        QCOMPARE(w.ToolBar->toolButtonStyle(),
                 images == "0" ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        QCOMPARE(w.toolBarArea(w.ToolBar), left == "1" ? Qt::LeftToolBarArea : Qt::TopToolBarArea);
        QCOMPARE(w.findChild<QAction*>("tbIslem")->isVisible(), payment != "0");
        QCOMPARE(w.UyeFotoGenislik, 140);
        // The defaults are written where a manager finds them.
        QCOMPARE(ReadConfigStr(section, QStringLiteral("ToolBar Solda"), QStringLiteral("x")), left.isEmpty() ? QStringLiteral("0") : left);
    }

    void homePictureIsSavedOnceAndThenRead()
    {
        const QString file = DataFolder::home() + QStringLiteral("/AnaResim.JPG");
        // Removes a picture left by an earlier run, so the file found below was written by this
        // window.
        QFile::remove(file);
        {
            TFMain w;
            QVERIFY(QFile::exists(file));
            QVERIFY(!static_cast<QLabel*>(w.TSAnaSayfa)->pixmap().isNull());
        }
        // The desk's own picture (any case of the name) is shown, not replaced.
        QFile::remove(file);
        QImage own(40, 20, QImage::Format_RGB32);
        own.fill(Qt::red);
        QVERIFY(own.save(DataFolder::home() + QStringLiteral("/anaresim.jpg"), "JPG"));
        TFMain w;
        // The name differs only in case. A window that looked for the exact name would have found
        // nothing and written AnaResim.JPG again.
        QVERIFY(!QFile::exists(file));
        const QImage shown = static_cast<QLabel*>(w.TSAnaSayfa)->pixmap().toImage();
        // Compares proportions by cross-multiplying, so the picture may be scaled: 80 x 40 gives
        // 80 * 20 = 40 * 40 = 1600.
        QCOMPARE(shown.width() * 20, shown.height() * 40);
    }

    void startUpOpensWhatTheUserAsked()
    {
        int checks = 0;
        bool quiet = false;
        TFMain::contractCheck() = [&](bool q) {
            ++checks;
            quiet = q;
        };
        TFMain w;
        w.StartUp();
        QCOMPARE(checks, 0);
        WriteConfig(QStringLiteral("SPA"), QStringLiteral("Baslangicda otomatik uye pasife alma sistemi devrede"),
                    QStringLiteral("1"));
        // The same window is started again, so the setting has to be read at each StartUp and not
        // once when the window is built.
        w.StartUp();
        // Cleared before the comparisons, because a failing one leaves the slot and the lambda
        // refers to its locals.
        TFMain::contractCheck() = nullptr;
        QCOMPARE(checks, 1);
        QVERIFY(quiet);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
