// Signing in: first start, wrong entries, passwords and their upgrade,
// language rules, group and level, branch, access record, password change.
#include "core/Clock.h"
#include "core/ConnectionString.h"
#include "core/Secrets.h"
#include "framework/Desk.h"
#include "support/TestDatabase.h"
#include "users/LoginDelay.h"
#include "users/Session.h"

#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Drives SignIn and ChangePassword against a real test database and checks the outcome in three
// places: the returned result, the session held by the desk, and the rows left in the tables. Qt
// Test calls init before and cleanup after each test function and each data row, so a test starts
// with a new TestDatabase and no counted sign-in failures. Tests add their users with addUser and
// write settings before they call signIn, because the sign-in reads both. The login delay, the
// application clock and the rights cache are shared by the whole process and not part of the
// database, so they are reset or filled explicitly.
class LoginTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Valid only between init and cleanup, while t holds a database.
    TMorvianDB& db() { return t->db(); }
    // Stores the password as given, so a row starts out with a plain one. The code doubles as the
    // name, and the branch is always 1; tests that need another branch, or none, insert or update
    // the row themselves.
    void addUser(const QString& code, const QString& password, const QString& group, int level, bool isGroup = false)
    {
        const SqlResult r = db().exec("INSERT INTO \"USER\" (KODU, ADI, SIFRESI, GRUBU, YETKISI, YGRUBU, SUBEID) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                      {code, code, password, group, level, isGroup ? 1 : 0, 1});
        // A failed QVERIFY returns from this helper only. The calling test runs on, but is already
        // recorded as failed.
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // Signs in through the global FSDM, while the checks read the session from t->fsdm(). Leaving
    // out the language passes an empty choice, which leaves the decision to the stored setting.
    LoginResult signIn(const QString& code, const QString& password, const QString& lang = {})
    {
        return SignIn(*FSDM, {code, password, lang});
    }

private slots:
    void init()
    {
        // The failure counts live in a singleton and would outlast the database, so failures from
        // one test could make the next one wait.
        LoginDelay::instance().clear();
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    void cleanup()
    {
        // Runs after a failed test too. The wait function set by the delay test captures that
        // test's local variables by reference, so it must not stay installed once the test has
        // returned; a fixed clock would likewise freeze time for later tests.
        t.reset();
        LoginDelay::instance().clear();
        LoginDelay::setWaitFunction(nullptr);
        setAppClock(nullptr);
    }
    // Although declared among the slots, this is not run as a test, because Qt Test only picks
    // slots that return void.
    int userRows() { return db().exec("SELECT COUNT(*) FROM \"USER\"").first().toInt(); }

    // Starts with an empty user table. Signing in as S creates two rows, the user S and the group
    // GENEL with level 7, and the session takes its level from there.
    void firstStart()
    {
        const LoginResult r = signIn("S", "");
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(r.firstStart);
        QVERIFY(r.mustChangePassword); // S starts without a password and must set one
        QCOMPARE(db().exec("SELECT COUNT(*) FROM \"USER\" WHERE KODU = 'GENEL' AND YGRUBU = 1 AND YETKISI = 7").first().toInt(), 1);
        const Session& s = t->fsdm().session;
        QCOMPARE(s.UserCode, QStringLiteral("S"));
        QCOMPARE(s.GroupCode, QStringLiteral("GENEL"));
        QCOMPARE(s.UserLevel, 7);
        QVERIFY(db().eUserCode.startsWith("S ("));
        QVERIFY(db().eUserID > 0);
        QCOMPARE(db().exec("SELECT STATU FROM ERISIM").first().toString(), QStringLiteral("A"));
        QVERIFY(t->prompt().texts().join('|').contains("S"));
        // a second sign-in creates nothing more
        QVERIFY(signIn("S", "").ok);
        // Still the two rows S and GENEL, and a single access record after two sign-ins.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM \"USER\"").first().toInt(), 2);
        QCOMPARE(db().exec("SELECT COUNT(*) FROM ERISIM").first().toInt(), 1);
    }

    // A user table that cannot be read is not an empty one: the sign-in
    // stops with the engine's error and creates nobody.
    void droppedConnectionAtFirstStartCreatesNobody()
    {
        QCOMPARE(userRows(), 0);
        // Kept so that the desk can be put back on the same database at the end, where the row
        // count proves that nothing was written.
        const ConnectionString live = db().connectionString();
        // The connection is broken in a way that suits the engine. PostgreSQL has a server session
        // to end. SQLite creates a missing file but not a missing folder, so the path through
        // YOK/KLASOR gives an error, not a new empty database that would pass for a first start.
        if (isPostgresRun()) {
            QVERIFY(t->terminateServerSession());
        } else {
            // The database's folder is gone (a network share dropped).
            t->fsdm().explicitConnectionString = "driver=QSQLITE;file=" + t->home() + "/YOK/KLASOR/TEST.sqlite";
            db().close();
        }
        const LoginResult r = signIn("S", "");
        QVERIFY(!r.ok);
        QVERIFY(!r.firstStart);
        QVERIFY(!r.message.isEmpty());
        // A failed read must not be reported as an unknown user, nor announce a new S in either
        // language.
        QVERIFY(r.message != QStringLiteral("Wrong User Code !"));
        QVERIFY(!t->prompt().texts().join('|').contains("S has been added"));
        QVERIFY(!t->prompt().texts().join('|').contains("S Olarak Eklenmiştir"));
        QCOMPARE(t->fsdm().session.UserLevel, 0);
        t->fsdm().explicitConnectionString = live.toString();
        db().setConnectionString(live);
        QCOMPARE(userRows(), 0);
        // Back on its database, the desk's first sign-in works as before.
        QVERIFY(signIn("S", "").firstStart);
        QCOMPARE(userRows(), 2);
    }

    // AYSE names a group that has no row. Her own level 7 is not used as a fallback: the session
    // keeps the group's code but gets level 0, so a deleted group never leaves a user with more
    // rights.
    void missingGroupRowGivesLevelZero()
    {
        addUser("AYSE", "x", "SILINMIS", 7);
        QVERIFY(signIn("AYSE", "x").ok);
        QCOMPARE(t->fsdm().session.GroupCode, QStringLiteral("SILINMIS"));
        QCOMPARE(t->fsdm().session.UserLevel, 0);
    }

    // After three failures for a code each further attempt waits, twice as
    // long each time up to the cap; the wait runs against a fixed clock.
    void failedSignInsMakeTheNextAttemptsWait()
    {
        // The wait function records each pause and moves the clock forward by it, so the test
        // never really sleeps and the pauses can be added up exactly.
        auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        setAppClock(clock);
        QList<qint64> waits;
        LoginDelay::setWaitFunction([&](qint64 ms) {
            waits << ms;
            clock->set(clock->now().addMSecs(ms));
        });
        addUser("AYSE", "gizli", "", 2);
        addUser("CAN", "sifre", "", 2);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(signIn("AYSE", "yanlis").message, QStringLiteral("Wrong User Password !"));
        QVERIFY(waits.isEmpty());
        // An unknown code counts the same, with its own message.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(signIn("KIMSE", "x").message, QStringLiteral("Wrong User Code !"));
        QVERIFY(waits.isEmpty());
        // The fourth attempt for this code is the first to wait. Written in small letters it still
        // adds to the count of AYSE, otherwise no pause would be recorded here.
        QVERIFY(!signIn("ayse", "yanlis").ok); // the code's case does not matter
        QCOMPARE(waits, QList<qint64>{2000});
        QVERIFY(!signIn("AYSE", "yanlis").ok);
        QVERIFY(!signIn("AYSE", "yanlis").ok);
        QCOMPARE(waits, (QList<qint64>{2000, 4000, 8000}));
        // Time that has passed counts towards the wait: the other code's
        // pause is over meanwhile.
        QVERIFY(!signIn("KIMSE", "x").ok);
        QCOMPARE(waits.size(), 3);
        // Six failures make the next pause 16000 ms. With 10000 ms already gone since the last
        // failure, 6000 ms are left.
        clock->set(clock->now().addMSecs(10000));
        QVERIFY(!signIn("AYSE", "yanlis").ok);
        QCOMPARE(waits.last(), 6000);
        // Another code is not held up.
        const int before = int(waits.size());
        QVERIFY(signIn("CAN", "sifre").ok);
        QCOMPARE(waits.size(), before);
        // The right password still waits its turn, then clears the count.
        clock->set(clock->now().addMSecs(1000));
        // Seven failures make the pause 32000 ms, less the 1000 ms just passed: 31000. Success
        // sets the count to 0, so the wrong entry after it is a first failure again and adds no
        // wait.
        QVERIFY(signIn("AYSE", "gizli").ok);
        QCOMPARE(waits.last(), 31000);
        QCOMPARE(LoginDelay::instance().failures("AYSE"), 0);
        QVERIFY(!signIn("AYSE", "yanlis").ok);
        QCOMPARE(waits.size(), before + 1);
        // The wait is capped.
        for (int i = 0; i < 6; ++i)
            signIn("KIMSE", "x");
        // KIMSE had four failures before the loop and has nine before its last attempt. Doubling
        // from 2000 ms after the third would give 128000 ms there, so the value compared is the
        // limit and not a step of the series.
        QCOMPARE(waits.last(), LoginDelay::kMaxDelayMs);
    }

    // The focus column names the entry field the result points to: the code for the first three
    // rows, the password for the last two.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("focus");
        QTest::newRow("empty code") << "" << "" << int(LoginResult::UserCode);
        QTest::newRow("unknown code") << "KIM" << "" << int(LoginResult::UserCode);
        // KASA has an empty password and none is entered, so the password would match. The refusal
        // comes from the row being a group.
        QTest::newRow("group row") << "KASA" << "" << int(LoginResult::UserCode);
        QTest::newRow("wrong password") << "AYSE" << "yanlis" << int(LoginResult::Password);
        QTest::newRow("password case") << "AYSE" << "GIZLI" << int(LoginResult::Password);
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, focus);
        addUser("KASA", "", "", 3, true);
        addUser("AYSE", "gizli", "KASA", 0);
        const LoginResult r = signIn(code, password);
        QVERIFY(!r.ok);
        QCOMPARE(int(r.focus), focus);
        QVERIFY(!r.message.isEmpty());
        QCOMPARE(t->fsdm().session.UserLevel, 0);
    }

    // Signing in with a plain stored password replaces it by a hash. The later attempts then run
    // against the hash, which must still refuse a wrong password and accept the right one.
    void plainPasswordIsUpgraded()
    {
        addUser("AYSE", "gizli", "", 2);
        QVERIFY(signIn("ayşe", "gizli").ok == false); // ş is not s
        QVERIFY(signIn("ayse", "gizli").ok);        // case does not matter
        QCOMPARE(t->fsdm().session.UserCode, QStringLiteral("AYSE"));
        // Read straight from the table, because the login result does not show how the password is
        // stored.
        const QString stored = db().exec("SELECT SIFRESI FROM \"USER\" WHERE KODU = 'AYSE'").first().toString();
        QVERIFY(Secrets::isPasswordHash(stored));
        QVERIFY(!signIn("AYSE", "yanlis").ok);
        const LoginResult again = signIn("AYSE", "gizli");
        QVERIFY(again.ok);
        QVERIFY(!again.mustChangePassword);
        // a user without a group is a group of one, with its own level
        QCOMPARE(t->fsdm().session.GroupCode, QStringLiteral("AYSE"));
        QCOMPARE(t->fsdm().session.UserLevel, 2);
    }

    // The user's own level 9 is ignored in favour of the group's 3, so belonging to a group can
    // also lower a level.
    void levelComesFromTheGroup()
    {
        addUser("KASA", "", "", 3, true);
        addUser("AYSE", "x", "KASA", 9);
        QVERIFY(signIn("AYSE", "x").ok);
        QCOMPARE(t->fsdm().session.UserLevel, 3);
        QCOMPARE(t->fsdm().session.GroupCode, QStringLiteral("KASA"));
    }

    void languages_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("session");
        QTest::newRow("empty") << "" << "TR" << "tr";
        // Cutting this to two letters would give TU, so it has to be recognised as a whole word,
        // unlike DEU, which is simply cut to DE.
        QTest::newRow("TURKISH") << "TURKISH" << "TR" << "tr";
        QTest::newRow("TR") << "TR" << "TR" << "tr";
        QTest::newRow("EN") << "EN" << "TR" << "en";
        QTest::newRow("three letters cut") << "DEU" << "TR" << "de";
        // The only row where the setting is not TR: it overrides the language chosen at sign-in.
        QTest::newRow("EN setting wins") << "TR" << "EN" << "en";
    }
    void languages()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, setting);
        QFETCH(QString, session);
        // Must be written before signing in, since the language is settled during the sign-in.
        WriteConfig("Sistem", "Varsayilan Program Dili", setting);
        addUser("AYSE", "x", "", 2);
        QVERIFY(signIn("AYSE", "x", chosen).ok);
        QCOMPARE(t->fsdm().session.SessionLanguage, session);
        QCOMPARE(t->fsdm().session.IsForeignLanguage, session != "tr");
        QCOMPARE(db().eUserLang, session.toUpper());
        if (session != "tr")
            QCOMPARE(t->fsdm().session.ReportFolderWords[0], "RPR_" + session);
    }

    // Branch 1 is the one addUser stores, so AYSE keeps hers. CAN points to branch 12, which has
    // no row: he may still sign in, but the session's branch stays empty and the column in his
    // user row is set to NULL.
    void branchThatDoesNotExistIsDropped()
    {
        db().exec("CREATE TABLE SUBELER (SUBEID INTEGER, SUBEKODU VARCHAR(10), SUBEADI VARCHAR(50))");
        db().exec("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1, 'MRK', 'Merkez')");
        addUser("AYSE", "x", "", 2);
        db().exec("INSERT INTO \"USER\" (KODU, SIFRESI, YETKISI, SUBEID) VALUES ('CAN', 'y', 2, 12)");
        QVERIFY(signIn("AYSE", "x").ok);
        QCOMPARE(t->fsdm().session.BranchId, QStringLiteral("1"));
        QCOMPARE(db().eSUBEID, QStringLiteral("1"));
        QVERIFY(signIn("CAN", "y").ok);
        QVERIFY(t->fsdm().session.BranchId.isEmpty());
        QVERIFY(db().exec("SELECT SUBEID FROM \"USER\" WHERE KODU = 'CAN'").first().isNull());
    }

    void sessionKnowsWhoSignedIn()
    {
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 41, 5))));
        QVERIFY(db().exec("INSERT INTO SUBELER (SUBEKODU, SUBEADI) VALUES ('MRK', 'Merkez Kulüp')").ok());
        // The database assigns the number, so it is read back and not assumed. It is needed again
        // below to show that the status text does not print it.
        const int branch = db().exec("SELECT SUBEID FROM SUBELER WHERE SUBEKODU = 'MRK'").first().toInt();
        QVERIFY(db().exec("INSERT INTO \"USER\" (KODU, ADI, GOREVI, SIFRESI, YETKISI, YGRUBU, SUBEID, SKODU, "
                          "MASRAFMERKEZLERI, MUHONAY) VALUES ('AYSE', 'Ayşe Kaya', 'Resepsiyon', 'x', 3, 0, ?, "
                          "'MRK,SB2', 'SPA,FITNESS', 1)",
                          {branch}).ok());
        QVERIFY(signIn("AYSE", "x").ok);
        // A reference, not a copy: after the second sign-in the same name shows the details of
        // CAN.
        const Session& s = t->fsdm().session;
        QCOMPARE(s.UserName, QStringLiteral("Ayşe Kaya"));
        QCOMPARE(s.UserRole, QStringLiteral("Resepsiyon"));
        QCOMPARE(s.CostCentres, QStringLiteral("SPA,FITNESS"));
        QCOMPARE(s.MUHONAY, 1);
        QCOMPARE(s.BranchCode, QStringLiteral("MRK"));
        QCOMPARE(s.BranchName, QStringLiteral("Merkez Kulüp"));
        QCOMPARE(s.SignedInAt, QDateTime(QDate(2026, 12, 15), QTime(9, 41, 5)));
        // The status names the branch by its code, then the branches the user sees.
        const QString status = SessionStatusText(*FSDM);
        QVERIFY2(status.contains(" Branch : MRK  Branches : MRK,SB2 "), qPrintable(status));
        QVERIFY2(!status.contains(QStringLiteral(" Branch : %1 ").arg(branch)), qPrintable(status));

        // The next user does not inherit the details.
        addUser("CAN", "y", "", 2);
        db().exec("UPDATE \"USER\" SET SUBEID = NULL WHERE KODU = 'CAN'");
        QVERIFY(signIn("CAN", "y").ok);
        QCOMPARE(s.UserName, QStringLiteral("CAN"));
        QVERIFY(s.UserRole.isEmpty());
        QVERIFY(s.CostCentres.isEmpty());
        QCOMPARE(s.MUHONAY, 0);
        QVERIFY(s.BranchCode.isEmpty());
        // CAN has neither a branch nor a branch list, since the update removed the branch that
        // addUser had stored. The status then says that all branches apply and leaves the list
        // out.
        QVERIFY(SessionStatusText(*FSDM).contains(" All Branches "));
        QVERIFY(!SessionStatusText(*FSDM).contains("Branches :"));
        setAppClock(nullptr);
    }

    // The two switches are tried separately, so that a step tied to the wrong switch would show
    // up.
    void moduleRightsArePreparedOnceWhenSwitchedOn_data()
    {
        QTest::addColumn<bool>("entryOn");
        QTest::addColumn<bool>("levelsOn");
        QTest::newRow("both off") << false << false;
        QTest::newRow("entry limit on") << true << false;
        QTest::newRow("module levels on") << false << true;
    }
    void moduleRightsArePreparedOnceWhenSwitchedOn()
    {
        QFETCH(bool, entryOn);
        QFETCH(bool, levelsOn);
        const QString section = QStringLiteral("Yetkilendirme");
        WriteConfig(section, "Modul Bazinda Giris Sinirlamasi Devrede", entryOn ? "1" : "0");
        WriteConfig(section, "Modul Bazinda Yetki Seviyeleri Devrede", levelsOn ? "1" : "0");
        addUser("KASA", "", "", 3, true);
        addUser("AYSE", "x", "KASA", 0);
        // Nobody may enter the point of sale yet; the front office is open
        // to KASA only, AYSE's flag is empty.
        db().exec("UPDATE \"USER\" SET POS = 0, ONBURO = NULL, YETKISIOTEL = NULL, YETKISIPRAVINDO = NULL");
        // With KASA at 1 somebody can already enter the front office, so the preparation must
        // leave the 0 of AYSE alone. POS is 0 for both users and is therefore opened for both.
        db().exec("UPDATE \"USER\" SET ONBURO = 1 WHERE KODU = 'KASA'");
        db().exec("UPDATE \"USER\" SET ONBURO = 0 WHERE KODU = 'AYSE'");
        QVERIFY(signIn("AYSE", "x").ok);
        // This module has no flag and no level of its own: the group's level.
        QCOMPARE(t->fsdm().session.UserLevel, 3);
        // A column name cannot be bound as a query parameter, so it is put into the text; the user
        // code is bound.
        auto flag = [this](const char* column, const char* code) {
            return db().exec(QStringLiteral("SELECT %1 FROM \"USER\" WHERE KODU = ?").arg(QLatin1String(column)),
                             {QString::fromLatin1(code)})
                .first();
        };
        // The entry limit: nobody locked out of the point of sale; a refused
        // flag stays refused.
        QCOMPARE(flag("POS", "AYSE").toInt(), entryOn ? 1 : 0);
        QCOMPARE(flag("POS", "KASA").toInt(), entryOn ? 1 : 0);
        QCOMPARE(flag("ONBURO", "AYSE").toInt(), 0);
        // The marker that makes the preparation happen once. It is written only when the entry
        // limit is on; otherwise the default 0 is read.
        QCOMPARE(ReadConfigStr(section, "Modul Bazinda Giris Yetkisi On Hazirlik Yapildi v2", "0"),
                 QString(entryOn ? "1" : "0"));
        // The module levels start from the general level.
        QCOMPARE(flag("YETKISIOTEL", "KASA").isNull(), !levelsOn);
        if (levelsOn) {
            // KASA had no module level, so it receives its general level, 3.
            QCOMPARE(flag("YETKISIOTEL", "KASA").toInt(), 3);
            QCOMPARE(flag("YETKISIPRAVINDO", "KASA").toInt(), 3);
        }
        // Once per database: what an administrator changes later stays.
        db().exec("UPDATE \"USER\" SET POS = 0, YETKISIOTEL = NULL");
        // The switches are unchanged, so only the earlier preparation keeps this sign-in from
        // filling the flags again.
        QVERIFY(signIn("AYSE", "x").ok);
        QCOMPARE(flag("POS", "KASA").toInt(), 0);
        QVERIFY(flag("YETKISIOTEL", "KASA").isNull());
    }

    void loginClearsTheRightsCache()
    {
        addUser("AYSE", "x", "", 2);
        // Stands for a right looked up under an earlier user. If it survived the sign-in, the next
        // user could be given that user's answer.
        RightsCache::instance().store("X-Y", "1");
        QVERIFY(signIn("AYSE", "x").ok);
        QCOMPARE(RightsCache::instance().size(), 0);
        QVERIFY(SessionStatusText(*FSDM).contains("AYSE (2) Logged In"));
    }

    // Each refused row has one wrong entry and the rest correct, so the message shows which check
    // answered. An empty message stands for success.
    void passwordChange_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::newRow("mismatch") << "AYSE" << "x" << "a1" << "a2"
                                  << "Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz.";
        QTest::newRow("unknown user") << "KIM" << "x" << "a1" << "a1" << "Kullanıcı kodu geçersiz!";
        QTest::newRow("wrong old") << "AYSE" << "z" << "a1" << "a1" << "Eski şifreniz hatalı!";
        QTest::newRow("changed") << "AYSE" << "x" << "a1" << "a1" << "";
    }
    void passwordChange()
    {
        QFETCH(QString, user);
        QFETCH(QString, old);
        QFETCH(QString, newer);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        addUser("AYSE", "x", "", 2);
        // The change is made compulsory first, so that the last check proves a successful change
        // also lifts this demand.
        db().exec("UPDATE \"USER\" SET SIFREDEGISMELI = 1 WHERE KODU = 'AYSE'");
        const PasswordChangeResult r = ChangePassword(*FSDM, {user, old, newer, repeat});
        QCOMPARE(r.changed, message.isEmpty());
        QCOMPARE(r.message, message);
        if (r.changed) {
            // The new password must replace the old one, not merely be accepted beside it.
            QVERIFY(!signIn("AYSE", "x").ok);
            const LoginResult in = signIn("AYSE", "a1");
            QVERIFY(in.ok);
            QVERIFY(!in.mustChangePassword);
        }
    }

    // Entries are all correct, but the question is answered with No. The result has an empty
    // message, just as after a success, so callers have to look at changed to tell the two apart.
    void declinedPasswordChangeChangesNothing()
    {
        addUser("AYSE", "x", "", 2);
        t->prompt().answers = {PromptAnswer::No};
        const PasswordChangeResult r = ChangePassword(*FSDM, {"AYSE", "x", "a1", "a1"});
        QVERIFY(!r.changed);
        QVERIFY(r.message.isEmpty());
        QVERIFY(signIn("AYSE", "x").ok);
    }
};

// Runs without a graphical application, so no display is needed. The moc include below supplies
// the meta-object code, because a class with Q_OBJECT is defined in this source file itself.
QTEST_GUILESS_MAIN(LoginTest)
#include "test_login.moc"
