// The login that comes back after a long idle time.
#include "framework/Desk.h"
#include "app/IdleLogin.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Checks the idle watch against settings written to a test database: configure() takes them up, a
// timeout asks for a new sign-in, and a refused one quits and leaves the watch off.
class IdleLoginTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheSwitch()
    {
        TestDatabase t;
        IdleLogin idle;
        idle.configure();
        QVERIFY(!idle.active()); // off by default
        WriteConfig("Login", "Uzun Sure Kullanilmadiginda LOGIN ekrani gelsin", "1");
        WriteConfig("Login", "Kullanilmadiginda LOGIN ekrani icin sure (dk)", "5");
        // The new settings take effect with this second call; 5 minutes become 300000 ms.
        idle.configure();
        QVERIFY(idle.active());
        QCOMPARE(idle.intervalMs(), 5 * 60 * 1000);
    }

    void timeoutSignsInAgainOrQuits_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in again") << true;
        QTest::newRow("gave up") << false;
    }
    void timeoutSignsInAgainOrQuits()
    {
        QFETCH(bool, signedIn);
        TestDatabase t;
        WriteConfig("Login", "Uzun Sure Kullanilmadiginda LOGIN ekrani gelsin", "1");
        IdleLogin idle;
        int logins = 0, quits = 0;
        // The callbacks replace the login and the quitting, and count how often each is asked for.
        // onTimeout() is called directly, so the test needs no waiting.
        idle.signIn = [&] { ++logins; return signedIn; };
        idle.quit = [&] { ++quits; };
        idle.configure();
        idle.onTimeout();
        QCOMPARE(logins, 1);
        QCOMPARE(quits, signedIn ? 0 : 1);
        QCOMPARE(idle.active(), signedIn); // watching again after a new login
    }
};

QTEST_MAIN(IdleLoginTest)
#include "test_idlelogin.moc"
