// Rules on plain text: the ini file, connection strings, SQL literals, the
// result-or-command rule, Turkish case folding, sealing and hashing.
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Dialect.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/Secrets.h"
#include "core/TurkishText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace morvian;

// Checks text helpers against fixed inputs and expected outputs, with no window and no open
// database. A slot ending in _data fills a table, and Qt Test runs the slot of the same name once
// per row, where QFETCH reads the columns. initTestCase runs first and points the data folder and
// the key file into one temporary folder. The ini tests write their files there too, and the
// folder is removed with this object.
class TextRules : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // Both paths have to be set before the first seal, so that the run works on a key file of
        // its own and not on the user's.
        DataFolder::setHome(dir.path());
        Secrets::setKeyFile(dir.path() + QStringLiteral("/test.key"));
    }

    void iniKeysSurviveExactly_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks") << "SQL Server Params" << "Server Name" << "db.local:5432";
        // The key ends in a blank that belongs to it. Trimming key names on save or load would
        // make keys().contains() fail for this row.
        QTest::newRow("trailing blank") << "Gorunum" << "Std Formda Yazi Koyu " << "1";
        QTest::newRow("turkish letters") << "Otel" << "Program Tarihi Gece Raporu Alınca Değişsin" << "1";
        QTest::newRow("parentheses") << "Printer" << "Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel)" << "9";
        // The line may be split at its first equals sign only, and a semicolon inside a value must
        // not start a comment.
        QTest::newRow("value with equals and semicolons") << "X" << "Bağlantı" << "driver=QPSQL;host=a";
        // An empty value is still a present one: value() has to return an empty string here, not
        // nullopt, or the comparison would see <missing>.
        QTest::newRow("empty value") << "Rapor Tasarim" << "Raporda Standart Unvan2" << "";
    }
    void iniKeysSurviveExactly()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The rows share one file, so from the second row on load() also reads what the earlier
        // rows saved.
        const QString path = dir.filePath(QStringLiteral("round.ini"));
        {
            IniFile ini(path);
            QVERIFY(ini.load());
            ini.setValue(section, key, value);
            // A neighbour that differs by one character at most in the blank row: "Std Formda Yazi
            // Koyu X" beside "Std Formda Yazi Koyu ". Neither may overwrite the other.
            ini.setValue(section, key.trimmed() + QStringLiteral("X"), QStringLiteral("other"));
            QVERIFY(ini.save());
        }
        IniFile again(path);
        QVERIFY(again.load());
        QCOMPARE(again.value(section, key).value_or(QStringLiteral("<missing>")), value);
        QVERIFY(again.keys(section).contains(key));
        // Case does not matter for sections.
        QCOMPARE(again.value(section.toUpper(), key).value_or(QStringLiteral("<missing>")), value);
    }

    void iniHandEditedAndMissing()
    {
        const QString path = dir.filePath(QStringLiteral("hand.ini"));
        QFile f(path);
        // Opened without the Text flag, so the \r\n line ends reach the disk as written on every
        // platform.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\n[Database]\r\nSQL Server 2000 = 0\r\n\r\n[Other]\r\nA=1\r\n");
        f.close();
        IniFile ini(path);
        QVERIFY(ini.load());
        // In the file the equals sign has blanks around it, yet the key is found without its
        // trailing blank and the value comes back as "0". This has to hold together with the key
        // above whose trailing blank counts.
        QCOMPARE(ini.value("Database", "SQL Server 2000").value_or("?"), QStringLiteral("0"));
        QVERIFY(!ini.value("Database", "Missing").has_value());
        ini.setValue("Database", "New Key", "v");
        QVERIFY(ini.save());
        IniFile again(path);
        QVERIFY(again.load());
        QCOMPARE(again.value("Database", "New Key").value_or("?"), QStringLiteral("v"));
        QCOMPARE(again.value("Other", "A").value_or("?"), QStringLiteral("1"));
        // the comment line is kept
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QVERIFY(back.readAll().startsWith("; comment"));
        IniFile none(dir.filePath(QStringLiteral("does-not-exist.ini")));
        // A file that does not exist loads successfully as an empty one, so a first start needs no
        // special case.
        QVERIFY(none.load());
        QVERIFY(none.sections().isEmpty());
    }

    void connectionStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("sqlite") << "driver=QSQLITE;file=DB/MORVIAN.sqlite" << "file" << "DB/MORVIAN.sqlite";
        QTest::newRow("pg host") << "driver=QPSQL;host=10.0.0.5;port=5433;dbname=m;schema=acme;user=u" << "port"
                                 << "5433";
        // Inside quotes, semicolons and equals signs are plain text and a doubled quote stands for
        // one: "a;b=""c""" is read as a;b="c".
        QTest::newRow("quoted value") << "driver=QPSQL;user=\"a;b=\"\"c\"\"\"" << "user" << "a;b=\"c\"";
        QTest::newRow("key case") << "DRIVER=QPSQL;Host=h" << "host" << "h";
        QTest::newRow("blanks") << " driver = QSQLITE ; file = x.db " << "file" << "x.db";
    }
    void connectionStrings()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const ConnectionString cs = ConnectionString::parse(text);
        // toString() has to put the quotes back where they are needed. Without them the quoted row
        // would be cut at its semicolon on the second parse.
        QCOMPARE(cs.value(key), value);
        // A built string parses back to the same values.
        QCOMPARE(ConnectionString::parse(cs.toString()).value(key), value);
    }

    void connectionPasswordIsSealedAndMasked()
    {
        // The password is not quoted here, so it ends at the first semicolon. The full text is set
        // by key afterwards.
        ConnectionString cs = ConnectionString::parse("driver=QPSQL;host=h;user=u;password=Gizli;Şifre");
        QCOMPARE(cs.value("password"), QStringLiteral("Gizli"));
        cs.set("password", "Gizli;Şifre");
        cs.sealPassword();
        // Once sealed, value("password") gives the sealed text, while password() gives the
        // readable one, also after a trip through toString().
        QVERIFY(Secrets::isSealed(cs.value("password")));
        QVERIFY(!cs.toString().contains("Gizli"));
        QCOMPARE(ConnectionString::parse(cs.toString()).password(), QStringLiteral("Gizli;Şifre"));
        // The masked string leaves the password entry out altogether, whereas maskSecrets keeps
        // the name and puts *** in place of the value, up to the next semicolon.
        QVERIFY(!cs.toMaskedString().contains("password"));
        QCOMPARE(maskSecrets("host=h;password=abc;user=u"), QStringLiteral("host=h;password=***;user=u"));
        QCOMPARE(maskSecrets("Pswd Encrypted=xyz"), QStringLiteral("Pswd Encrypted=***"));
    }

    void sealing()
    {
        const QString sealed = Secrets::seal(QStringLiteral("çok gizli"));
        QVERIFY(sealed.startsWith("enc1:"));
        QVERIFY(sealed != Secrets::seal(QStringLiteral("çok gizli"))); // fresh nonce each time
        QCOMPARE(Secrets::unseal(sealed).value_or("?"), QStringLiteral("çok gizli"));
        // Text without the enc1: prefix is handed back unchanged, so values stored before sealing
        // can still be read. With the prefix and a body that cannot be opened, the result is
        // nullopt.
        QCOMPARE(Secrets::unseal("plain").value_or("?"), QStringLiteral("plain"));
        QVERIFY(!Secrets::unseal("enc1:AAAA").has_value());
        QVERIFY(Secrets::seal(QString()).isEmpty());
        // The key file exists by now because seal() has used it. Neither the group nor others may
        // have read permission on it.
        QCOMPARE(QFile::permissions(Secrets::keyFile()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void passwordHashes()
    {
        const QString h = Secrets::hashPassword("s3cret");
        QVERIFY(Secrets::isPasswordHash(h));
        QVERIFY(Secrets::verifyPassword(h, "s3cret"));
        QVERIFY(!Secrets::verifyPassword(h, "S3cret"));
        QVERIFY(!Secrets::verifyPassword("s3cret", "s3cret")); // a plain value is not a hash
    }

    void resultOrCommand_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("isResult");
        // A text counts as a result when upper-case SELECT starts at index 0, 1 or 2: the bracket
        // row has it at 1, two blanks put it at 2. Three blanks put it at 3, and WITH at 11, so
        // both are commands.
        QTest::newRow("plain") << "SELECT 1" << true;
        QTest::newRow("two blanks") << "  SELECT 1" << true;
        QTest::newRow("three blanks") << "   SELECT 1" << false;
        QTest::newRow("bracket") << "(SELECT 1)" << true;
        QTest::newRow("lower case") << "select 1" << false;
        QTest::newRow("with") << "WITH A AS (SELECT 1) SELECT * FROM A" << false;
        QTest::newRow("insert select") << "INSERT INTO T SELECT 1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void resultOrCommand()
    {
        QFETCH(QString, sql);
        QFETCH(bool, isResult);
        QCOMPARE(isResultSql(sql), isResult);
    }

    void literals()
    {
        QCOMPARE(QuoteSql("O'Brien"), QStringLiteral("'O''Brien'"));
        QCOMPARE(QuoteSql(""), QStringLiteral("''"));
        // Each of the two quotes is doubled to make four, and the enclosing pair makes six.
        QCOMPARE(QuoteSql("''"), QStringLiteral("''''''"));
        const Dialect& pg = Dialect::of(Engine::Postgres);
        const Dialect& lite = Dialect::of(Engine::Sqlite);
        QCOMPARE(pg.dateLiteral(QDate(2026, 2, 28)), QStringLiteral("'2026-02-28'"));
        // The SQLite form carries a midnight time, the PostgreSQL form the date alone. A bare time
        // is likewise stored on 1899-12-30.
        QCOMPARE(lite.dateLiteral(QDate(2026, 2, 28)), QStringLiteral("'2026-02-28 00:00:00'"));
        QCOMPARE(pg.dateTimeLiteral(QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9))), QStringLiteral("'2026-01-05 07:08:09'"));
        QCOMPARE(lite.timeLiteral(QTime(13, 45)), QStringLiteral("'1899-12-30 13:45:00'"));
        QCOMPARE(pg.id("USER"), QStringLiteral("\"USER\""));
        // PostgreSQL folds unquoted names to lower case, so names are upper-cased and quoted
        // there. SQLite gets the plain name.
        QCOMPARE(pg.id("table"), QStringLiteral("\"TABLE\""));
        QCOMPARE(lite.id("KODU"), QStringLiteral("KODU"));
        QVERIFY(!Dialect::isPlainIdentifier("A;DROP"));
        QVERIFY(!Dialect::isPlainIdentifier("1ABC"));
        QVERIFY(Dialect::isPlainIdentifier("KRUYEUYELIK_SOZNO"));
        QCOMPARE(Dialect::dateTimeFromDb(QStringLiteral("2026-03-01 10:11:12")),
                 QDateTime(QDate(2026, 3, 1), QTime(10, 11, 12)));
    }

    void turkishCase_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("upper");
        QTest::newRow("dotted i") << "şahin" << "ŞAHİN";
        QTest::newRow("dotless ı") << "ılık" << "ILIK";
        QTest::newRow("mixed") << "Üye Kartı" << "ÜYE KARTI";
        QTest::newRow("ascii") << "abc" << "ABC";
    }
    void turkishCase()
    {
        QFETCH(QString, in);
        QFETCH(QString, upper);
        QCOMPARE(turkishUpper(in), upper);
        QVERIFY(turkishEqualsCi(in, upper));
        QCOMPARE(turkishUpper(turkishLower(upper)), upper);
        QCOMPARE(asciiUpperKey("istanbul"), QStringLiteral("ISTANBUL"));
    }

    void skinOfTheDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("skin");
        // 30 December 1899 is day 0.
        QTest::newRow("day zero") << QDate(1899, 12, 30) << "Caramel";
        QTest::newRow("day one") << QDate(1899, 12, 31) << "Lilian";
        QTest::newRow("day two") << QDate(1900, 1, 1) << "Office2010Blue";
        QTest::newRow("day three") << QDate(1900, 1, 2) << "MoneyTwins";
        QTest::newRow("day four") << QDate(1900, 1, 3) << "Xmas2008Blue";
        // The five skins repeat by day number: 46371 leaves 1 when divided by 5, the same skin as
        // day one.
        QTest::newRow("2026-12-15 (day 46371)") << QDate(2026, 12, 15) << "Lilian";
    }
    void skinOfTheDay()
    {
        QFETCH(QDate, day);
        QFETCH(QString, skin);
        QCOMPARE(TFSDM::skinOfTheDay(day), skin);
    }

    void formatsAndNames()
    {
        QCOMPARE(FormatMessage("%s kayıt (%d)", {"Üye", "3"}), QStringLiteral("Üye kayıt (3)"));
        QCOMPARE(FormatMessage("100%% %s", {"ok"}), QStringLiteral("100% ok"));
        // Slashes, backslashes and colons are dropped and the two leading dots shrink to one. A
        // name of two dots alone becomes empty, so callers have to expect an empty result.
        QCOMPARE(safeName("../etc/passwd"), QStringLiteral(".etcpasswd"));
        QCOMPARE(safeName("a\\b:c"), QStringLiteral("abc"));
        QCOMPARE(safeName(".."), QString());
        QCOMPARE(safeName("Rapor 1.FR3"), QStringLiteral("Rapor 1.FR3"));
    }
};

QTEST_GUILESS_MAIN(TextRules)
#include "test_textrules.moc"
