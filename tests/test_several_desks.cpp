// Growing from one desk to several: a desk that started on its own SQLite
// database makes a company on a fresh PostgreSQL server through the
// database window and works on it at once.
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "core/UiHooks.h"
#include "framework/Desk.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"
#include "users/Session.h"
#include "users/TFDYSec.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

QString uniqueTag() { return QUuid::createUuid().toString(QUuid::Id128).left(10); }
ConnectionString testServer() { return ConnectionString::parse(qEnvironmentVariable("MORVIAN_TEST_PG")); }

// A new database on the test server, owned by a role that is not a
// superuser and made with the Turkish ICU collation, as the README tells a
// club to make it. Dropped with its role at the end.
class FreshServerDatabase {
public:
    FreshServerDatabase()
        : name(QStringLiteral("club_") + uniqueTag()), role(QStringLiteral("desk_") + uniqueTag()),
          password(QStringLiteral("pw-") + uniqueTag())
    {
        admin.setConnectionString(testServer());
        ok = admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password)).ok();
        ok = ok
            && (admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8' "
                                          "LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'")
                               .arg(name, role))
                    .ok()
                || admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8'")
                                  .arg(name, role))
                       .ok());
    }
    ~FreshServerDatabase()
    {
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    }
    TMorvianDB admin{QStringLiteral("fresh-admin")};
    QString name, role, password;
    bool ok = false;
};

// A desk as a new club starts it: a fresh data folder on the embedded
// database, nothing chosen on the command line.
class NewDesk {
public:
    NewDesk()
    {
        DataFolder::setHome(dir.path());
        Secrets::setKeyFile(dir.path() + QStringLiteral("/morvian.key"));
        scripted = std::make_shared<ScriptedPrompt>();
        setPrompt(scripted);
        uiHooks() = UiHooks();
        fsdm = std::make_unique<TFSDM>();
        FSDM = fsdm.get();
        started = fsdm->DataModuleCreate();
    }
    ~NewDesk()
    {
        fsdm.reset();
        FSDM = nullptr;
    }
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPrompt> scripted;
    std::unique_ptr<TFSDM> fsdm;
    bool started = false;
};

} // namespace

class TestSeveralDesks : public QObject {
    Q_OBJECT
private slots:
    void createsACompanyOnAFreshServer_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("before anyone signed in") << false;
        QTest::newRow("a signed-in desk") << true;
    }
    void createsACompanyOnAFreshServer()
    {
        QFETCH(bool, signedIn);
        if (!isPostgresRun())
            QSKIP("needs the PostgreSQL server of the test run");
        FreshServerDatabase server;
        QVERIFY(server.ok);
        NewDesk desk;
        QVERIFY(desk.started);
        QVERIFY(desk.fsdm->DB.connectionString().isSqlite());
        if (signedIn)
            desk.fsdm->session.UserCode = QStringLiteral("ADMIN");

        const ConnectionString test = testServer();
        TFDYSec dlg;
        dlg.show();
        dlg.PageControl1->setCurrentWidget(dlg.TSServer);
        dlg.EServer->setText(test.value("host") + ":" + test.value("port"));
        dlg.EUser->setText(server.role);
        dlg.EPassword->setText(server.password);
        dlg.EInstall->setText(server.name);
        dlg.BtnShowDBsClick();
        dlg.ENewName->setText(QStringLiteral("merkez"));
        desk.scripted->messages.clear();
        bool signInAsked = false;
        TFDYSec::signInAgainHook() = [&] { signInAsked = true; };
        dlg.BtnCreateClick();
        QCoreApplication::processEvents();
        TFDYSec::signInAgainHook() = nullptr;
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // One question (the company opened at start), then what was done:
        // no engine error on the way.
        QStringList said;
        for (const auto& m : desk.scripted->messages)
            said << m.text;
        QCOMPARE(said.size(), 2);
        QVERIFY2(said.last().contains(QStringLiteral("merkez")), qPrintable(said.join('|')));
        QVERIFY(!said.join('|').contains(QStringLiteral("ERROR")));
        TMorvianDB& db = desk.fsdm->DB;
        QVERIFY(db.isOpen());
        QVERIFY(!db.connectionString().isSqlite());
        QCOMPARE(db.connectionString().value("schema"), QStringLiteral("merkez"));
        QVERIFY(db.tableExists("CONFIG"));
        // The companies of the server's setup schema list it.
        QCOMPARE(desk.fsdm->DBSetup.exec("SELECT COUNT(*) FROM SIRKETLER WHERE SIRKETADI = ?", {QStringLiteral("merkez")})
                     .first()
                     .toInt(),
                 1);
        // A signed-in user's rights belonged to the old company: the login
        // comes back once the window has gone, and the message says so.
        QCOMPARE(signInAsked, signedIn);
        QCOMPARE(said.last().contains(IsTurkishLocale() ? QStringLiteral("tekrar giriş") : QStringLiteral("sign in again")),
                 signedIn);
    }
};

QTEST_MAIN(TestSeveralDesks)
#include "test_several_desks.moc"
