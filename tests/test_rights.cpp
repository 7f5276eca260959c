// Rights per group and window, the level table, the cache, and the system
// and named passwords. Both engines.
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/Secrets.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Checks which rights a group gets for a window and when a password prompt lets an action run.
// Before a test function or data row, init() builds a new database and empties the rights cache,
// which outlives the database and would otherwise carry answers over. The rights tests set the
// user level on the session, add USERD rows through addRow() and then ask the right functions. The
// password tests write a setting, queue replies in the prompt and compare the result.
class RightsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Each digit from 1 to 9 in digits switches on the column at that position in rightColumns(),
    // so "13" stores 1 in the first and third and 0 in the other seven. Add the row before the
    // first question about that group and window, or clear the cache afterwards.
    void addRow(const QString& group, const QString& form, const QString& digits)
    {
        QStringList cols = {"KODU", "FORM"};
        QVariantList values = {group, form};
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            values << (digits.contains(QChar(u'1' + i)) ? 1 : 0);
        }
        // The placeholder count follows cols, here 2 + 9 = 11, and binding the values lets
        // captions contain quotes.
        const SqlResult r = t->db().exec(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)")
                                             .arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
                                         values);
        // On failure this returns only from addRow(); the calling test is marked failed but runs
        // on.
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        QVERIFY(t->db().tableExists("USERD"));
        RightsCache::instance().clear();
    }
    void cleanup() { t.reset(); }

    void levels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("menu");
        QTest::newRow("0") << 0 << "" << "";
        QTest::newRow("1 lists") << 1 << "1" << "123456789";
        // Digits 3 and 4 are missing here; level 3 brings back 3 and level 4 brings back 4.
        QTest::newRow("2 adds, picks, copies, prints") << 2 << "1256789" << "123456789";
        QTest::newRow("3 changes") << 3 << "12356789" << "123456789";
        QTest::newRow("4 deletes") << 4 << "123456789" << "123456789";
        QTest::newRow("7") << 7 << "123456789" << "123456789";
    }
    void levels()
    {
        QFETCH(int, level);
        QFETCH(QString, rights);
        QFETCH(QString, menu);
        QCOMPARE(levelRights(level), rights);
        // USERD gets no row in this test, so both answers below come from the level alone.
        t->fsdm().session.UserLevel = level;
        QCOMPARE(RightsText("GENEL", "Üye Kartı"), rights);
        QCOMPARE(RightsText("GENEL", "Üye Kartı Menu"), menu);
    }

    void aRowAloneDecides()
    {
        t->fsdm().session.UserLevel = 2;
        addRow("KASA", "UYE KARTI", "13");      // Turkish letters and case fold
        // An empty digit string still inserts a row with nine zeros, which refuses everything,
        // whereas having no row would fall back to level 2.
        addRow("KASA", "Üye Kartı Menu", "");   // menu entry refused
        QVERIFY(HasListRight("KASA", "Üye Kartı"));
        QVERIFY(HasEditRight("KASA", "üye kartı"));
        QVERIFY(!HasRight("KASA", "Üye Kartı", QLatin1Char(RightAdd))); // level 2 would allow it
        QVERIFY(!HasDeleteRight("KASA", "Üye Kartı"));
        QVERIFY(!HasListRight("KASA", "Üye Kartı Menu"));
        // no row: the level decides
        QVERIFY(HasRight("KASA", "Kasa Raporu", QLatin1Char(RightAdd)));
        QVERIFY(!HasEditRight("KASA", "Kasa Raporu"));
        // another group does not see KASA's row
        QVERIFY(HasRight("GENEL", "Üye Kartı", QLatin1Char(RightAdd)));
    }

    void quotesInCaptions()
    {
        // Level 0 grants nothing, so a granted right can only come from the row.
        t->fsdm().session.UserLevel = 0;
        addRow("G", "Üye'nin Hesabı", "1");
        QVERIFY(HasListRight("G", "Üye'nin Hesabı"));
        QVERIFY(!HasListRight("G", "Üye Hesabı"));
    }

    void cacheLivesUntilCleared()
    {
        t->fsdm().session.UserLevel = 1;
        // This question puts the refusal in the cache; without it the check after addRow() would
        // already see the new row.
        QVERIFY(!HasDeleteRight("G", "Kasa"));
        addRow("G", "Kasa", "4");
        QVERIFY(!HasDeleteRight("G", "Kasa")); // cached for the session
        RightsCache::instance().clear();      // next login
        QVERIFY(HasDeleteRight("G", "Kasa"));
    }

    void systemPassword_data()
    {
        QTest::addColumn<QString>("stored");     // "hash:" + password stores a hash
        QTest::addColumn<QStringList>("entries"); // empty list = cancelled
        QTest::addColumn<bool>("granted");
        // An empty setting still asks: an empty entry matches it, but cancelling is refused.
        QTest::newRow("empty setting, empty entry") << "" << QStringList{""} << true;
        QTest::newRow("empty setting, cancelled") << "" << QStringList{} << false;
        QTest::newRow("plain value right") << "1234" << QStringList{"1234"} << true;
        QTest::newRow("plain value wrong") << "1234" << QStringList{"4321"} << false;
        QTest::newRow("hash right") << "hash:gizli" << QStringList{"gizli"} << true;
        QTest::newRow("hash wrong") << "hash:gizli" << QStringList{"Gizli"} << false;
    }
    void systemPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        QFETCH(bool, granted);
        // mid(5) drops the "hash:" marker, so "hash:gizli" stores the hash of "gizli".
        WriteConfig("Sistem", "Sistem Şifresi",
                    stored.startsWith("hash:") ? Secrets::hashPassword(stored.mid(5)) : stored);
        t->prompt().textAnswers = entries;
        QCOMPARE(AskSystemPassword(), granted);
        if (!granted)
            QCOMPARE(t->prompt().messages.last().originalText, QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
        // A plain value that was accepted is now kept as a hash.
        const QString now = ReadConfigStr("Sistem", "Sistem Şifresi", "");
        // The empty setting is left out because it is granted without a hash being expected.
        if (granted && !stored.isEmpty())
            QVERIFY(Secrets::isPasswordHash(now));
    }

    // Unlike the system password, a named password with nothing stored passes without a queued
    // answer.
    void namedPasswords()
    {
        // nothing stored: the action runs without asking
        QVERIFY(AskNamedPassword("Rapor Tasarıma Giriş Şifresi"));
        QVERIFY(t->prompt().messages.isEmpty());
        SetStoredPassword("Sistem", "Kasa Şifresi", "5678");
        QVERIFY(!ReadConfigStr("Sistem", "Kasa Şifresi").contains("5678"));
        t->prompt().textAnswers = {"5678"};
        QVERIFY(AskNamedPassword("Kasa Şifresi"));
        t->prompt().textAnswers = {"0000"};
        QVERIFY(!AskNamedPassword("Kasa Şifresi"));
        // One answer serves two questions: the first takes it, and the second finds the queue
        // empty, which counts as cancelling.
        t->prompt().textAnswers = {"Ahmet"};
        QCOMPARE(AskText("Şirket Adını Giriniz "), QStringLiteral("Ahmet"));
        QCOMPARE(AskText("Şirket Adını Giriniz "), QString()); // cancelled
    }
};

QTEST_GUILESS_MAIN(RightsTest)
#include "test_rights.moc"
