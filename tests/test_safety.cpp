// Faults a desk meets in use: the connection lost in the middle of a
// multi-row write, a user code that could end a schema statement's comment,
// statements from data (saved tab queries, the table list) that try to
// write or read what the user may not list, and the database choice opened
// from the menu without the system password. Both engines.
#include "core/Clock.h"
#include "core/ConnectionString.h"
#include "core/FormDesign.h"
#include "core/ReadOnlyQuery.h"
#include "framework/Desk.h"
#include "framework/TableListWindow.h"
#include "framework/WindowOpener.h"
#include "app/TFMain.h"
#include "support/TestDatabase.h"
#include "users/LoginDelay.h"
#include "users/TFDYSec.h"
#include "users/TFLogin.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

class SafetyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }
    int rows(const QString& table) { return db().exec("SELECT COUNT(*) FROM " + table).first().toInt(); }

    // The desk's connection goes away under it.
    void dropConnection()
    {
        if (isPostgresRun()) {
            QVERIFY(t->terminateServerSession());
        } else {
            db().close();
        }
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        QVERIFY(db().exec("CREATE TABLE SATIR (ID INTEGER, ADI VARCHAR(20))").ok());
        QVERIFY(db().exec("INSERT INTO SATIR (ID, ADI) VALUES (1, 'bir')").ok());
        Session& s = t->fsdm().session;
        s.UserCode = "S";
        s.GroupCode = "GENEL";
        s.UserLevel = 7;
        RightsCache::instance().clear();
    }
    void cleanup()
    {
        setListableTableCheck([](const QString& table) { return HasListRight(CurrentSession().GroupCode, table); });
        t.reset();
    }

    // Rows written one by one, each under its own savepoint, inside one
    // unit of work: a connection lost at the third row fails them all, and
    // nothing written after the loss commits on its own.
    void lostConnectionFailsTheWholeMultiRowWrite()
    {
        {
            TransactionGuard all(db());
            QVERIFY(all.active());
            for (int id = 10; id < 15; ++id) {
                if (id == 12)
                    dropConnection();
                TransactionGuard row(db());
                const SqlResult r = db().exec("INSERT INTO SATIR (ID, ADI) VALUES (?, 'yeni')", {id});
                if (id >= 12) {
                    QVERIFY(!r.ok());
                    QCOMPARE(r.error.kind, SqlErrorClass::LostConnection);
                }
                if (r.ok())
                    row.commit();
            }
            QVERIFY(db().inTransaction());
            QVERIFY(!all.commit());
        }
        QVERIFY(!db().inTransaction());
        // The unit of work is over: the next statement connects anew.
        QCOMPARE(rows("SATIR"), 1);
        {
            TransactionGuard again(db());
            QVERIFY(again.active());
            QVERIFY(db().exec("INSERT INTO SATIR (ID, ADI) VALUES (20, 'sonra')").ok());
            QVERIFY(again.commit());
        }
        QCOMPARE(rows("SATIR"), 2);
    }

    void lostConnectionOutsideATransactionReconnects()
    {
        dropConnection();
        // PostgreSQL tells the loss on the next statement, SQLite's closed
        // connection opens again at once.
        const SqlResult first = db().exec("SELECT COUNT(*) FROM SATIR");
        if (!first.ok())
            QCOMPARE(first.error.kind, SqlErrorClass::LostConnection);
        QCOMPARE(rows("SATIR"), 1);
    }

    // A code holding "*/" or "$$" cannot end the comment or the function
    // body it is written into.
    void userCodeStaysOutOfSchemaStatements()
    {
        t->fsdm().session.UserCode = "A*/B$$'C";
        const QString comment = VersionComment("9");
        QVERIFY2(comment.contains("Created by ABC at"), qPrintable(comment));
        QCOMPARE(comment.count("*/"), 1);
        InstallView("9", "V_SATIR", "SELECT ID, ADI FROM SATIR", db(), true);
        QVERIFY(db().viewExists("V_SATIR"));
        QCOMPARE(rows("V_SATIR"), 1);
        QVERIFY(t->prompt().messages.isEmpty());
    }

    // Statements from data run held to reading by the engine.
    void readOnlyStatementsCannotWrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("delete") << "DELETE FROM SATIR";
        QTest::newRow("insert") << "INSERT INTO SATIR (ID) VALUES (5)";
        QTest::newRow("update") << "UPDATE SATIR SET ADI = 'x'";
        QTest::newRow("create") << "CREATE TABLE KOPYA (ID INTEGER)";
        QTest::newRow("two statements") << "SELECT 1; DELETE FROM SATIR";
        // Passes a look at the text (the quotes pair up), not the engine.
        QTest::newRow("escaped quote") << "SELECT E'\\'' AS A; DELETE FROM SATIR; SELECT E'\\'' AS B";
    }
    void readOnlyStatementsCannotWrite()
    {
        QFETCH(QString, sql);
        for (bool inTransaction : {false, true}) {
            TransactionGuard outer(db());
            if (!inTransaction)
                outer.rollback();
            const SqlResult r = ExecReadOnlySelect(db(), sql);
            QVERIFY2(!r.ok(), qPrintable(sql));
            QCOMPARE(db().inTransaction(), inTransaction);
            // The connection writes again afterwards.
            QVERIFY(db().exec("INSERT INTO SATIR (ID, ADI) VALUES (2, 'iki')").ok());
            QVERIFY(db().exec("DELETE FROM SATIR WHERE ID = 2").ok());
            if (inTransaction)
                QVERIFY(outer.commit());
        }
        QCOMPARE(rows("SATIR"), 1);
        QCOMPARE(db().exec("SELECT ADI FROM SATIR").first().toString(), QStringLiteral("bir"));
        QVERIFY(!db().tableExists("KOPYA"));
        const SqlResult read = ExecReadOnlySelect(db(), "SELECT ADI FROM SATIR");
        QVERIFY2(read.ok(), qPrintable(read.error.message));
        QCOMPARE(read.first().toString(), QStringLiteral("bir"));
    }

    // Closes the next modal window as soon as it shows.
    void rejectNextModal()
    {
        auto* timer = new QTimer(this);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, this, [timer] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
        });
        timer->start();
    }

    // A write in a saved tab query or the table list's text does not
    // happen; on PostgreSQL also a function that writes, called from a
    // plain SELECT (nothing in the text says so).
    void savedTabQueryAndTableListCannotWrite()
    {
        QStringList writes = {"DELETE FROM SATIR", "SELECT E'\\'' AS A; DELETE FROM SATIR; SELECT E'\\'' AS B"};
        if (isPostgresRun()) {
            QVERIFY(db().exec("CREATE FUNCTION YAZAN() RETURNS integer LANGUAGE sql AS "
                              "'DELETE FROM SATIR; SELECT 1'").ok());
            writes << "SELECT YAZAN()";
        }
        for (const QString& sql : writes) {
            FormDesign d;
            d.tabs = QStringList{"Varsayılan"};
            d.tabSql = sql;
            QCOMPARE(FormDesignTabValues(db(), d), d.tabs);
            QCOMPARE(rows("SATIR"), 1);
            rejectNextModal();
            const int result = OpenTableList(sql);
            QVERIFY(result != 99);
            QCOMPARE(rows("SATIR"), 1);
            delete findChild<QTimer*>();
        }
        // A saved query that only reads gives the tabs.
        FormDesign d;
        d.tabs = QStringList{"Varsayılan"};
        d.tabSql = "SELECT ADI FROM SATIR";
        QCOMPARE(FormDesignTabValues(db(), d), QStringList{"bir"});
    }

    void statementsReadOnlyListableTables()
    {
        QVERIFY(db().exec("CREATE TABLE GIZLI (ID INTEGER)").ok());
        QVERIFY(db().exec("CREATE VIEW V_GIZLI AS SELECT ID FROM GIZLI").ok());
        setListableTableCheck([](const QString& table) { return table != QLatin1String("GIZLI"); });
        SqlError e;
        QCOMPARE(TablesReadBy(db(), "SELECT S.ADI FROM SATIR S JOIN GIZLI G ON G.ID = S.ID", e),
                 (QStringList{"SATIR", "GIZLI"}));
        QVERIFY(!e.isError());
        const SqlResult r = ExecReadOnlySelect(db(), "SELECT ID FROM GIZLI");
        QVERIFY(!r.ok());
        QVERIFY(r.error.message.contains("GIZLI"));
        QVERIFY(ExecReadOnlySelect(db(), "SELECT ID FROM SATIR").ok());
        QVERIFY(!IsListableText("SELECT * FROM SATIR, GIZLI"));
        QVERIFY(IsListableText("SELECT * FROM SATIR"));
        QVERIFY(!IsListableText("GIZLI"));
        // By rights: a group without the list right on the table.
        setListableTableCheck([](const QString& table) { return HasListRight(CurrentSession().GroupCode, table); });
        QVERIFY(db().exec("INSERT INTO USERD (KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, RAPOR, DETAY) "
                          "VALUES ('GENEL', 'GIZLI', 0, 0, 0, 0, 0, 0, 0, 0, 0)").ok());
        RightsCache::instance().clear();
        QVERIFY(!IsListableText("SELECT * FROM GIZLI"));
        QVERIFY(IsListableText("SELECT * FROM SATIR"));
    }

    // At the login window: code, Enter, password, Enter, as a clerk types.
    void loginWindowMakesRepeatedFailuresWait()
    {
        auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        setAppClock(clock);
        QList<qint64> waits;
        LoginDelay::instance().clear();
        LoginDelay::setWaitFunction([&](qint64 ms) {
            waits << ms;
            clock->set(clock->now().addMSecs(ms));
        });
        QVERIFY(db().exec("INSERT INTO \"USER\" (KODU, ADI, SIFRESI, YETKISI, YGRUBU) VALUES ('AYSE', 'Ayşe', 'gizli', 2, 0)").ok());
        TFLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        for (int i = 0; i < 5; ++i) {
            login.EUserKodu->clear();
            login.EUserKodu->setFocus();
            QTest::keyClicks(login.EUserKodu, "AYSE");
            QTest::keyClick(&login, Qt::Key_Return);
            QTest::keyClicks(login.ESifre, "yanlis");
            QTest::keyClick(&login, Qt::Key_Return);
            QVERIFY(!login.signedIn());
        }
        QCOMPARE(waits, (QList<qint64>{2000, 4000}));
        const QString last = t->prompt().texts().last();
        QVERIFY(last == "Kullanıcı Şifresi Hatalı !" || last == "Wrong User Password !");
        login.EUserKodu->setFocus();
        QTest::keyClick(&login, Qt::Key_Return);
        QTest::keyClicks(login.ESifre, "gizli");
        QTest::keyClick(&login, Qt::Key_Return);
        QVERIFY(login.signedIn());
        QCOMPARE(waits.last(), 8000);
        LoginDelay::setWaitFunction(nullptr);
        LoginDelay::instance().clear();
        setAppClock(nullptr);
    }

    void databaseChoiceAsksForTheSystemPassword()
    {
        WriteConfig("Sistem", "Sistem Şifresi", "gizli");
        TFMain w;
        QAction* choose = w.menuAction(QStringLiteral("Sistem/Kuruluş İşlemleri/Database Seç"));
        QVERIFY(choose && choose->isEnabled());
        // Cancelled, then wrong: refused, no window.
        for (const QStringList& answers : {QStringList{}, QStringList{"yanlis"}}) {
            t->prompt().messages.clear();
            t->prompt().textAnswers = answers;
            choose->trigger();
            QVERIFY(!FindWindow("FDYSEC"));
            QCOMPARE(t->prompt().texts(), QStringList{"Bu İşlemi Yapmak İçin Yetkiniz Yok !"});
        }
        t->prompt().textAnswers = QStringList{"gizli"};
        choose->trigger();
        QWidget* choice = FindWindow("FDYSEC");
        QVERIFY(qobject_cast<TFDYSec*>(choice));
        choice->close();
    }
};

QTEST_MAIN(SafetyTest)
#include "test_safety.moc"
