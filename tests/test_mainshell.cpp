// The main window shell: status-bar texts and the SQL trace pages.
#include "framework/Desk.h"
#include "core/UiHooks.h"
#include "framework/SqlTracePanel.h"
#include "app/TFMain.h"

#include <QDir>
#include <QTimer>
#include <QtTest>

using namespace morvian;

// Builds a real TFMain, calls the program-wide functions ShowStatusText, TraceSql and the balloon
// hook, and reads the result back from the window's widgets. Those calls take no window argument,
// so the TFMain has to exist before they are made. The trace test is run once for each row of its
// data slot. Clearing a full trace is tested on a bare SqlTracePanel, without a window.
class MainShellTest : public QObject {
    Q_OBJECT
private slots:
    void statusTexts()
    {
        TFMain w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvian SPA"));
        QCOMPARE(w.SB->objectName(), QStringLiteral("SB"));
        ShowStatusText("Kullanıcı : S", 1);
        ShowStatusText("Şube : MERKEZ", 2);
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("Kullanıcı : S"));
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("Şube : MERKEZ"));
        ShowStatusText("yok", 42); // a panel that does not exist is ignored
    }

    // The first panel's texts are Turkish: a session in another language
    // keeps it empty, the other panels still show.
    void statusTextInForeignSession()
    {
        TFMain w;
        CurrentSession().IsForeignLanguage = true;
        ShowStatusText("Merhaba", 0);
        ShowStatusText("Merhaba", 2);
        // The flag belongs to the shared session, and a failing QCOMPARE leaves the slot at once.
        // It is put back before the comparisons so that a failure here cannot leave later tests in
        // a foreign session.
        CurrentSession().IsForeignLanguage = false;
        QCOMPARE(w.statusPanel(0)->text(), QString());
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("Merhaba"));
    }

    void traceGoesToTheShowingPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("isError");
        QTest::addColumn<bool>("inSql");
        QTest::addColumn<bool>("inErrors");
        // A line is kept only when its kind matches the page showing: statements on page 0, errors
        // on page 1. The two mixed rows expect it on neither page.
        QTest::newRow("statement, first page") << 0 << false << true << false;
        QTest::newRow("error, first page") << 0 << true << false << false;
        QTest::newRow("statement, second page") << 1 << false << false << false;
        QTest::newRow("error, second page") << 1 << true << false << true;
    }
    void traceGoesToTheShowingPage()
    {
        QFETCH(int, page);
        QFETCH(bool, isError);
        QFETCH(bool, inSql);
        QFETCH(bool, inErrors);
        TFMain w;
        w.trace()->setCurrentIndex(page);
        TraceSql("SELECT 1", isError);
        QVERIFY(w.trace()->mmoSQL->toPlainText().isEmpty()); // trace is off
        w.setTraceOn(true);
        TraceSql("SELECT 1", isError);
        TraceSql("SELECT 2", isError);
        QCOMPARE(w.trace()->mmoSQL->toPlainText().contains("SELECT 1"), inSql);
        QCOMPARE(w.trace()->mmoSQLError->toPlainText().contains("SELECT 1"), inErrors);
        // A traced line starts with the time. Only the first digit of the hour is compared, so at
        // 14:59 a minute passing in between does no harm.
        if (inSql) // newest on top
            QVERIFY(w.trace()->mmoSQL->toPlainText().startsWith(QTime::currentTime().toString("HH").left(1)));
        if (inSql)
            QVERIFY(w.trace()->mmoSQL->toPlainText().indexOf("SELECT 2") < w.trace()->mmoSQL->toPlainText().indexOf("SELECT 1"));
    }

    void fullTraceIsCleared()
    {
        SqlTracePanel p;
        // Adds MaxLines + 2 lines, enough to pass the limit. Fewer than ten blocks left means the
        // text was emptied, not trimmed by its oldest line.
        for (int i = 0; i <= SqlTracePanel::MaxLines + 1; ++i)
            p.addLine(QString::number(i), false);
        QVERIFY(p.mmoSQL->blockCount() < 10);
    }

    void balloonShowsAndHides()
    {
        TFMain w;
        w.resize(800, 600);
        uiHooks().balloon("Mesaj Sistemi", "3 Adet Okunmamış Mesajınız Var");
        // The window is never shown, so isVisible() would be false here; isVisibleTo asks only
        // about the balloon's own state.
        QVERIFY(w.balloon() && w.balloon()->isVisibleTo(&w));
        QCOMPARE(w.balloon()->findChild<QLabel*>("HintText")->text(), QStringLiteral("3 Adet Okunmamış Mesajınız Var"));
        auto* timer = w.balloon()->findChild<QTimer*>("HintTimer");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 10000);
        // Fires the timer's signal by name, which hides the balloon without a ten-second wait.
        QMetaObject::invokeMethod(timer, "timeout");
        QVERIFY(!w.balloon()->isVisibleTo(&w));
    }

    void picture()
    {
        TFMain w;
        ShowStatusText("Hazır", 0);
        ShowStatusText("S", 1);
        w.setTraceOn(true);
        TraceSql("SELECT KODU FROM DOVIZ WHERE KODU = ?");
        w.resize(1000, 640);
        QDir().mkpath("/tmp/morvian-shots");
        QVERIFY(w.grab().save("/tmp/morvian-shots/main-shell.png"));
    }
};

QTEST_MAIN(MainShellTest)
#include "test_mainshell.moc"
