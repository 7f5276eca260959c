// Signing in: first start, wrong entries, passwords and their upgrade,
// language rules, group and level, branch, access record, password change.
#include "core/Secrets.h"
#include "core/Settings.h"
#include "support/TestDatabase.h"
#include "core/Rights.h"
#include "users/Session.h"

#include <QtTest>

using namespace morvian;
using namespace morvian::test;

class LoginTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }
    void addUser(const QString& code, const QString& password, const QString& group, int level, bool isGroup = false)
    {
        const SqlResult r = db().exec("INSERT INTO \"USER\" (KODU, ADI, SIFRESI, GRUBU, YETKISI, YGRUBU, SUBEID) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                      {code, code, password, group, level, isGroup ? 1 : 0, 1});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    LoginResult signIn(const QString& code, const QString& password, const QString& lang = {})
    {
        return SignIn({code, password, lang});
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    void cleanup() { t.reset(); }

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
        QCOMPARE(db().exec("SELECT COUNT(*) FROM \"USER\"").first().toInt(), 2);
        QCOMPARE(db().exec("SELECT COUNT(*) FROM ERISIM").first().toInt(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("focus");
        QTest::newRow("empty code") << "" << "" << int(LoginResult::UserCode);
        QTest::newRow("unknown code") << "KIM" << "" << int(LoginResult::UserCode);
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

    void plainPasswordIsUpgraded()
    {
        addUser("AYSE", "gizli", "", 2);
        QVERIFY(signIn("ayşe", "gizli").ok == false); // ş is not s
        QVERIFY(signIn("ayse", "gizli").ok);        // case does not matter
        QCOMPARE(t->fsdm().session.UserCode, QStringLiteral("AYSE"));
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
        QTest::newRow("TURKISH") << "TURKISH" << "TR" << "tr";
        QTest::newRow("TR") << "TR" << "TR" << "tr";
        QTest::newRow("EN") << "EN" << "TR" << "en";
        QTest::newRow("three letters cut") << "DEU" << "TR" << "de";
        QTest::newRow("EN setting wins") << "TR" << "EN" << "en";
    }
    void languages()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, setting);
        QFETCH(QString, session);
        WriteConfig("Sistem", "Varsayilan Program Dili", setting);
        addUser("AYSE", "x", "", 2);
        QVERIFY(signIn("AYSE", "x", chosen).ok);
        QCOMPARE(t->fsdm().session.SessionLanguage, session);
        QCOMPARE(t->fsdm().session.IsForeignLanguage, session != "tr");
        QCOMPARE(db().eUserLang, session.toUpper());
        if (session != "tr")
            QCOMPARE(t->fsdm().session.ReportFolderWords[0], "RPR_" + session);
    }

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

    void loginClearsTheRightsCache()
    {
        addUser("AYSE", "x", "", 2);
        RightsCache::instance().store("X-Y", "1");
        QVERIFY(signIn("AYSE", "x").ok);
        QCOMPARE(RightsCache::instance().size(), 0);
        QVERIFY(SessionStatusText().contains("AYSE (2) Logged In"));
    }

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
        db().exec("UPDATE \"USER\" SET SIFREDEGISMELI = 1 WHERE KODU = 'AYSE'");
        const PasswordChangeResult r = ChangePassword({user, old, newer, repeat});
        QCOMPARE(r.changed, message.isEmpty());
        QCOMPARE(r.message, message);
        if (r.changed) {
            QVERIFY(!signIn("AYSE", "x").ok);
            const LoginResult in = signIn("AYSE", "a1");
            QVERIFY(in.ok);
            QVERIFY(!in.mustChangePassword);
        }
    }

    void declinedPasswordChangeChangesNothing()
    {
        addUser("AYSE", "x", "", 2);
        t->prompt().answers = {PromptAnswer::No};
        const PasswordChangeResult r = ChangePassword({"AYSE", "x", "a1", "a1"});
        QVERIFY(!r.changed);
        QVERIFY(r.message.isEmpty());
        QVERIFY(signIn("AYSE", "x").ok);
    }
};

QTEST_GUILESS_MAIN(LoginTest)
#include "test_login.moc"
