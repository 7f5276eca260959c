// The database out of reach while a clerk works: on PostgreSQL the server
// ends the desk's session and no new one can be made (a closed local port);
// on SQLite the database file's folder is gone. Saving shows one message the
// clerk can act on (never the driver's words), keeps what was typed, writes
// the fault to Errors/ErrorLog.Txt, and saves on the next try once the
// database is back; reading the list again says the same and never offers to
// repair the table. In an English session the message is English.
#include "core/ConnectionFault.h"
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Dictionary.h"
#include "core/Rights.h"
#include "members/MembersWindows.h"
#include "members/contracts/TFUYELIKTIP.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

class TestOutage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }
    Session& s() { return t->fsdm().session; }

    // A local port nothing listens on.
    static int closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const int port = server.serverPort();
        server.close();
        return port;
    }
    void takeDatabaseAway()
    {
        if (isPostgresRun()) {
            ConnectionString cs = ConnectionString::parse(t->connectionString());
            cs.set(QStringLiteral("host"), QStringLiteral("127.0.0.1"));
            cs.set(QStringLiteral("port"), QString::number(closedPort()));
            t->fsdm().explicitConnectionString = cs.toString();
            QVERIFY(t->terminateServerSession());
        } else {
            db().close();
            QVERIFY(QDir(t->home()).rename(QStringLiteral("DB"), QStringLiteral("DB.away")));
        }
    }
    void bringDatabaseBack()
    {
        if (isPostgresRun())
            t->fsdm().explicitConnectionString = t->connectionString();
        else
            QVERIFY(QDir(t->home()).rename(QStringLiteral("DB.away"), QStringLiteral("DB")));
    }
    QString errorLog() const
    {
        QFile f(t->home() + QStringLiteral("/Errors/ErrorLog.Txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString expectedFault() const
    {
        SqlError e;
        e.kind = isPostgresRun() ? SqlErrorClass::LostConnection : SqlErrorClass::DatabaseFile;
        return ConnectionFaultMessage(e);
    }

private slots:
    void initTestCase() { RegisterMembersWindows(); }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserCode = QStringLiteral("AYSE");
        s().UserLevel = 9;
        RightsCache::instance().clear();
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI) VALUES (1, 'Sabah')")).ok());
    }
    void cleanup() { t.reset(); }

    void savingWhileTheDatabaseIsAway_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Turkish") << "TR";
        QTest::newRow("English") << "EN";
    }
    void savingWhileTheDatabaseIsAway()
    {
        QFETCH(QString, language);
        if (language != QLatin1String("TR")) {
            s().SessionLanguage = language;
            s().IsForeignLanguage = true;
            db().eUserLang = language;
            QVERIFY(LoadLabelDictionary());
        }
        auto w = shownWindow<TFUYELIKTIP>();
        QVERIFY(w->tDBG->locate(QStringLiteral("UTIPID"), 1));
        w->AYenile->trigger();
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("edUYELIKTIPI"));
        QVERIFY(name);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Aksam"));
        takeDatabaseAway();
        t->prompt().messages.clear();
        w->AKaydet->trigger();
        const QString fault = language == QLatin1String("TR") ? expectedFault() : translateMessage(expectedFault());
        if (language != QLatin1String("TR"))
            QVERIFY2(fault.startsWith(QStringLiteral("The database")), qPrintable(fault));
        QCOMPARE(t->prompt().texts(), QStringList{fault});
        // What was typed is still there, waiting for the next try.
        QCOMPARE(int(w->tDBG->state()), int(DataSetState::Edit));
        QCOMPARE(name->text(), QStringLiteral("Aksam"));
        // The engine's words are in the error log, with the table.
        QVERIFY2(errorLog().contains(QStringLiteral("UYELIKTIP")), qPrintable(errorLog()));
        bringDatabaseBack();
        t->prompt().messages.clear();
        w->AKaydet->trigger();
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join('\n')));
        QCOMPARE(db().exec(QStringLiteral("SELECT UYELIKTIPI FROM UYELIKTIP WHERE UTIPID = 1")).first().toString(),
                 QStringLiteral("Aksam"));
    }

    // Reading the list again while the database is away: the same message,
    // and no offer to repair a table that is not at fault.
    void readingAgainWhileTheDatabaseIsAway()
    {
        auto w = shownWindow<TFUYELIKTIP>();
        QVERIFY(w->tDBG->isActive());
        takeDatabaseAway();
        t->prompt().messages.clear();
        w->AFilitre->trigger();
        QCOMPARE(t->prompt().texts(), QStringList{expectedFault()});
        QVERIFY(!errorLog().isEmpty());
        bringDatabaseBack();
        t->prompt().messages.clear();
        w->AFilitre->trigger();
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join('\n')));
        QVERIFY(w->tDBG->isActive());
        QCOMPARE(w->tDBG->recordCount(), 1);
    }
};

QTEST_MAIN(TestOutage)
#include "test_outage.moc"
