// The data folder's files under damage and concurrency: the settings file
// (junk, empty, unrelated, Windows-1254), the key file (short, made by two
// desks at once), sealing that fails, the folder's modes, and the masking of
// secrets in texts.
#include "core/Cp1254.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "framework/Desk.h"
#include "support/ScriptedPrompt.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace morvian;
using namespace morvian::test;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// QVERIFY returns from this helper alone, so the calling test goes on after a failed open. The
// file is flushed and closed when f goes out of scope, so a reader called afterwards sees all the
// bytes.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// lstat looks at a link itself and not at its target. The struct starts zeroed, so a path that is
// not there gives mode 0, and 07777 drops the file type from the mode.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Text with a letter outside the code page becomes "<not 1254>", which then shows up in the failed
// comparison.
QByteArray cp(const QString& text) { return cp1254::encode(text).value_or("<not 1254>"); }

// Unchanged asks for the same bytes; LinesKept lets the start add lines as long as the old ones
// are still there.
enum Kept { Unchanged, LinesKept };

} // namespace

// The prompt, the key file setting and the data folder are state shared by the whole process.
// init() renews the first two but not the folder, so a test that touches the folder has to set its
// own before anything else.
class FilesTest : public QObject {
    Q_OBJECT
    std::shared_ptr<ScriptedPrompt> prompt;

private slots:
    // Runs before each data row too, so the messages of one row are not counted in the next.
    void init()
    {
        prompt = std::make_shared<ScriptedPrompt>();
        setPrompt(prompt);
        Secrets::setKeyFile(QString()); // the data folder's own key
    }
    // QtTest calls this even after a failed check, whereas a reset at the end of a test would be
    // skipped by QVERIFY's early return.
    void cleanup() { setPrompt(nullptr); }

    // What a start does with each damaged input: the message it gives, and
    // what it leaves as it was. A failed start never makes a new database.
    void damagedInputs_data()
    {
        QTest::addColumn<QByteArray>("ini");    // null: no Database.ini
        QTest::addColumn<QByteArray>("key");    // null: no key file
        QTest::addColumn<QString>("folder");    // below the temporary folder
        QTest::addColumn<QString>("message");   // empty: starts without one
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("database");  // the file the start opens; empty: none made

        // Complete apart from the password, so the start is not stopped by a missing "Server Name"
        // before it comes to the password the row below adds.
        const QByteArray server = "[Database]\nSQL Server 2000=1\n[SQL Server Params]\nServer Name=db.local\n"
                                  "Login Name=morvian\nDatabase Name=acme\n";
        // The length is given because the first byte is zero: read as a C string, these 14 bytes
        // would be an empty array.
        QTest::newRow("junk") << QByteArray("\x00\x13\x88garbage\xff\xfe\x01\x02", 14) << QByteArray() << "veri"
                              << "bir ayar dosyası değil" << int(Unchanged) << "";
        QTest::newRow("text without sections") << QByteArray("Bu bir not.\nHiç bölüm yok.\n") << QByteArray() << "veri"
                                               << "Ayar dosyası okunamadı" << int(Unchanged) << "";
        // An empty or foreign file has none of the keys: the spec's defaults
        // (server mode) apply, so the desk asks for the server instead of
        // making an empty embedded database.
        QTest::newRow("empty") << QByteArray("") << QByteArray() << "veri"
                               << "Veritabanı bağlantı bilgisi eksik: \"Server Name\"" << int(LinesKept) << "";
        QTest::newRow("unrelated") << QByteArray("[Yazıcı]\r\nRenk=mavi\r\n") << QByteArray() << "veri"
                                   << "Veritabanı bağlantı bilgisi eksik: \"Server Name\"" << int(LinesKept) << "";
        // The Turkish letters are single bytes here and must come out as the Unicode file name,
        // with the backslash turned into a folder separator: DB\KULÜP ŞUBESİ.sqlite is looked for
        // as DB/KULÜP ŞUBESİ.sqlite.
        QTest::newRow("windows-1254") << cp("[Database]\r\nSQL Server 2000=0\r\n[Fitness]\r\nVeri Tabanı Dosyası=DB\\KULÜP "
                                           "ŞUBESİ.sqlite\r\n")
                                      << QByteArray() << "veri" << "" << int(LinesKept) << "DB/KULÜP ŞUBESİ.sqlite";
        // The password stands in plain text and is due for sealing, but five bytes are no key. The
        // start must stop with the file byte for byte as it was.
        QTest::newRow("short key, password to seal")
            << server + cp("Pswd Encrypted=Açık Şifre\n") << QByteArray("12345") << "veri"
            << "Anahtar dosyası bozuk" << int(Unchanged) << "";
        // The same bad key does no harm while nothing needs it. With no Database.ini at all the
        // embedded database is made, unlike the empty file above, which leads to server mode.
        QTest::newRow("short key, nothing to seal") << QByteArray() << QByteArray("12345") << "veri" << ""
                                                    << int(LinesKept) << "DB/MORVIAN.sqlite";
        QTest::newRow("folder with blanks and Turkish letters")
            << QByteArray() << QByteArray() << "Kulüp Verisi/Şube 1 ğüşiöçı" << "" << int(LinesKept)
            << "DB/MORVIAN.sqlite";
    }
    void damagedInputs()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, key);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(int, kept);
        QFETCH(QString, database);
        QTemporaryDir dir;
        const QString home = dir.path() + QLatin1Char('/') + folder;
        QDir().mkpath(home);
        // Null and empty differ: QByteArray("") is not null, so the "empty" row writes a file of
        // no bytes while QByteArray() writes none.
        if (!ini.isNull())
            writeAll(home + "/Database.ini", ini);
        if (!key.isNull())
            writeAll(home + "/morvian.key", key);
        DataFolder::setHome(home);

        // Stays false both when DataModuleCreate returns false and when it throws
        // AbortFlowException; either counts as a failed start.
        bool started = false;
        {
            // The block ends the desk before the files are read and before the temporary folder is
            // removed.
            TFSDM fsdm;
            CurrentDesk currentDesk(fsdm);
            try {
                started = fsdm.DataModuleCreate();
            } catch (const AbortFlowException&) {
            }
        }
        const QString shown = prompt->texts().join(QLatin1Char('\n'));
        if (message.isEmpty()) {
            QVERIFY2(started, qPrintable(shown));
            QVERIFY2(shown.isEmpty(), qPrintable(shown));
        } else {
            QVERIFY(!started);
            QVERIFY2(shown.contains(message), qPrintable(shown));
        }
        // A damaged key must not be replaced: with a new one, secrets sealed under the old key
        // could no longer be opened.
        if (!key.isNull())
            QCOMPARE(readAll(home + "/morvian.key"), key);
        if (!ini.isNull()) {
            const QByteArray now = readAll(home + "/Database.ini");
            // Splitting at '\n' leaves the '\r' on its line, so "Renk=mavi\r" is looked for with
            // its line ending. The empty piece after the last line break is found in any content.
            if (kept == Unchanged)
                QCOMPARE(now, ini);
            else
                for (const QByteArray& line : ini.split('\n'))
                    QVERIFY2(now.contains(line), line.constData());
        }
        // A DB folder that was never made gives an empty list too, so a failed start passes either
        // way.
        const QStringList made = QDir(home + "/DB").entryList({"*.sqlite"}, QDir::Files);
        if (database.isEmpty())
            QVERIFY2(made.isEmpty(), qPrintable(made.join(',')));
        else
            QVERIFY2(QFile::exists(home + "/" + database), qPrintable(made.join(',')));
        // Applies to the Windows-1254 row: the default database must not appear beside the
        // configured one.
        if (database.startsWith("DB/KUL"))
            QVERIFY(!made.contains("MORVIAN.sqlite"));
    }

    // A Windows-1254 file keeps its code page when written, unless a value
    // has no byte in it; UTF-8 files stay UTF-8.
    void iniKeepsItsEncoding()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Database.ini");
        writeAll(path, cp("[Fitness]\r\nVeri Tabanı Dosyası=DB\\ŞUBE.sqlite\r\n"));
        {
            // The block drops this object, so the next one has to load what save() put on the
            // disk.
            IniFile ini(path);
            QVERIFY(ini.load());
            QCOMPARE(ini.encoding(), IniFile::Encoding::Windows1254);
            QCOMPARE(ini.value("Fitness", "Veri Tabanı Dosyası").value_or("?"), QStringLiteral("DB\\ŞUBE.sqlite"));
            ini.setValue("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "1");
            QVERIFY(ini.save());
        }
        // The new section takes over the file's CRLF endings, and its letters all have a byte in
        // Windows-1254.
        QCOMPARE(readAll(path), cp("[Fitness]\r\nVeri Tabanı Dosyası=DB\\ŞUBE.sqlite\r\n[Otel]\r\n"
                                   "Program Tarihi Gece Raporu Alınca Değişsin=1\r\n"));
        {
            // Cyrillic letters have no byte in Windows-1254, so this save has to change the whole
            // file to UTF-8.
            IniFile ini(path);
            QVERIFY(ini.load());
            ini.setValue("Fitness", "Not", "Кириллица");
            QVERIFY(ini.save());
        }
        IniFile again(path);
        QVERIFY(again.load());
        QCOMPARE(again.encoding(), IniFile::Encoding::Utf8);
        QCOMPARE(again.value("Fitness", "Not").value_or("?"), QStringLiteral("Кириллица"));
        // The older value must have been converted as well; its 1254 bytes left in a UTF-8 file
        // would not read back as Ş.
        QCOMPARE(again.value("Fitness", "Veri Tabanı Dosyası").value_or("?"), QStringLiteral("DB\\ŞUBE.sqlite"));

        // A UTF-8 file with a byte-order mark keeps it.
        writeAll(path, "\xEF\xBB\xBF[Database]\nSQL Server 2000=0\n");
        IniFile marked(path);
        QVERIFY(marked.load());
        // Finding the value shows that the mark is not taken as part of the first section's name.
        QCOMPARE(marked.value("Database", "SQL Server 2000").value_or("?"), QStringLiteral("0"));
        marked.setValue("Otel", "Şube", "İç");
        QVERIFY(marked.save());
        QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF[Database]\nSQL Server 2000=0\n[Otel]\n") + "Şube=İç\n");

        // Every byte survives a read and a write.
        QByteArray all;
        // Includes the bytes to which Windows-1254 assigns no character; decode must still give
        // each its own, or encode could not restore it.
        for (int b = 0; b < 256; ++b)
            all += char(b);
        QCOMPARE(cp1254::encode(cp1254::decode(all)).value_or("?"), all);
        // The round trip above would pass with any one-to-one table. This one also needs these
        // letters to be in it, since cp() otherwise gives "<not 1254>".
        QCOMPARE(cp1254::decode(cp("ğüşıöçĞÜŞİÖÇ€")), QStringLiteral("ğüşıöçĞÜŞİÖÇ€"));
    }

    // A file that cannot be read is never written back.
    void unreadableIniIsNeverRewritten()
    {
        QTemporaryDir dir;
        DataFolder::setHome(dir.path());
        // The zero byte is added apart because a literal passed as a C string ends at its first
        // zero.
        const QByteArray junk = QByteArray("\x01\x02 not a settings file ") + '\0';
        writeAll(dir.filePath("Database.ini"), junk);
        QVERIFY(!WriteDatabaseIni("SQL Server Params", "Server Name", "x"));
        // Reading falls back to the caller's default instead of failing.
        QCOMPARE(ReadDatabaseIniStr("SQL Server Params", "Login Name", "SA"), QStringLiteral("SA"));
        QCOMPARE(readAll(dir.filePath("Database.ini")), junk);
    }

    // Sealing that fails tells the user and abandons the action: the caller
    // never receives an empty text to store over the secret.
    void sealingFailsLoudly()
    {
        QTemporaryDir dir;
        DataFolder::setHome(dir.path());
        writeAll(dir.filePath("morvian.key"), "short");
        QString why;
        QVERIFY(!Secrets::trySeal("gizli", &why).has_value());
        QVERIFY2(why.contains("Anahtar dosyası bozuk") && why.contains("hiçbir şey yazılmadı"), qPrintable(why));
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, Secrets::seal("gizli"));
        // The count covers both calls above: trySeal hands its reason back in why, seal shows it
        // and throws.
        QCOMPARE(prompt->messages.size(), 1);
        QCOMPARE(prompt->messages[0].kind, MessageKind::Error);
        QVERIFY(prompt->messages[0].originalText.contains(dir.filePath("morvian.key")));
        // The bad key file stays for the user to restore; no new key is put in its place.
        QCOMPARE(readAll(dir.filePath("morvian.key")), QByteArray("short"));
        // An empty secret needs no key.
        QCOMPARE(Secrets::seal(QString()), QString());
    }

    void newKeyFile()
    {
        QTemporaryDir dir;
        DataFolder::setHome(dir.path());
        // The folder is empty, so this first seal has to make the key.
        const QString sealed = Secrets::seal("gizli");
        QCOMPARE(Secrets::unseal(sealed).value_or("?"), QStringLiteral("gizli"));
        QCOMPARE(QFileInfo(dir.filePath("morvian.key")).size(), 32);
        QCOMPARE(modeOf(dir.filePath("morvian.key")), mode_t(0600));
        // Hidden names are listed too, so a leftover temporary or lock file would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"morvian.key"});
    }

    // Two desks starting at once on one new folder: one engine choice, one
    // key, every key either of them wrote.
    void twoDesksStartAtOnce()
    {
        // Whether the two collide depends on timing, hence several rounds, each on a folder that
        // does not exist yet.
        for (int round = 0; round < 12; ++round) {
            QTemporaryDir dir;
            const QString home = dir.path() + "/yeni klasör";
            QProcess a, b;
            // start() does not wait for the process to end, so both run at the same time; waiting
            // begins after the second start.
            a.start(FILES_WORKER, {home, "A"});
            b.start(FILES_WORKER, {home, "B"});
            QVERIFY(a.waitForFinished(30000) && b.waitForFinished(30000));
            QCOMPARE(a.exitCode(), 0);
            QCOMPARE(b.exitCode(), 0);
            QCOMPARE(a.readAllStandardOutput().trimmed(), QByteArray("embedded DB/MORVIAN.sqlite"));
            QCOMPARE(b.readAllStandardOutput().trimmed(), QByteArray("embedded DB/MORVIAN.sqlite"));
            DataFolder::setHome(home);
            IniFile ini(home + "/Database.ini");
            QVERIFY(ini.load());
            QCOMPARE(ini.value("Database", "SQL Server 2000").value_or("?"), QStringLiteral("0"));
            for (const QString tag : {"A", "B"}) {
                const QString section = "Masa " + tag;
                // Both secrets must open with the one key on the disk. Had each desk sealed with a
                // key of its own, one of them would read "<unreadable>".
                QCOMPARE(Secrets::unseal(ini.value(section, "Şifre").value_or("?")).value_or("<unreadable>"),
                         "gizli " + tag);
                // A desk that saved from an outdated copy of the file would drop some of the
                // other's 20 keys.
                for (int i = 0; i < 20; ++i)
                    QCOMPARE(ini.value(section, QStringLiteral("Anahtar %1").arg(i)).value_or("?"), QString::number(i));
            }
            QCOMPARE(QDir(home).entryList(QDir::Files | QDir::Hidden), (QStringList{"Database.ini", "morvian.key"}));
        }
    }

    // A new folder is private to the account; an open one is tightened once,
    // with a note in the error log, without following links out of it.
    void folderModes()
    {
        QTemporaryDir dir;
        const QString home = dir.path() + "/yeni";
        DataFolder::resolve(home);
        {
            TFSDM fsdm;
            CurrentDesk currentDesk(fsdm);
            QVERIFY(fsdm.DataModuleCreate());
            Secrets::seal("gizli");
        }
        QCOMPARE(modeOf(home), mode_t(0700));
        // Counted so that the loop below cannot pass by finding nothing.
        int files = 0;
        QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            const mode_t m = modeOf(p);
            // 077 picks the rights of group and others: 0600 leaves 0, while 0644 leaves 044 and
            // fails.
            QVERIFY2((m & 077) == 0, qPrintable(p + QString::asprintf(" %o", unsigned(m))));
            files += QFileInfo(p).isFile();
        }
        QVERIFY(QFile::exists(home + "/DB/MORVIAN.sqlite") && QFile::exists(home + "/morvian.key"));
        QVERIFY(files >= 4);

        // An existing folder left open by an older version.
        const QString old = dir.path() + "/eski";
        writeAll(old + "/DB/MORVIAN.sqlite", "x");
        writeAll(dir.path() + "/outside.txt", "y");
        QVERIFY(QFile::link(dir.path() + "/outside.txt", old + "/link.txt"));
        // Set outright, since the modes of new files otherwise depend on the umask.
        for (const QString& p : {old, old + "/DB", old + "/DB/MORVIAN.sqlite", dir.path() + "/outside.txt"})
            ::chmod(QFile::encodeName(p).constData(), QFileInfo(p).isDir() ? 0755 : 0644);
        DataFolder::resolve(old);
        QCOMPARE(modeOf(old), mode_t(0700));
        QCOMPARE(modeOf(old + "/DB"), mode_t(0700));
        QCOMPARE(modeOf(old + "/DB/MORVIAN.sqlite"), mode_t(0600));
        // chmod follows links, so a pass that did not skip link.txt would have changed this file
        // to 0600.
        QCOMPARE(modeOf(dir.path() + "/outside.txt"), mode_t(0644));
        const QString log = DataFolder::findCaseInsensitive(old + "/Errors", "ErrorLog.Txt");
        // One note for the folder, though three entries in it were tightened.
        QCOMPARE(QString::fromUtf8(readAll(log)).count("izinleri daraltıldı"), 1);
        // The modes are already tight, so a second call finds nothing to do and adds no note.
        DataFolder::resolve(old);
        QCOMPARE(QString::fromUtf8(readAll(log)).count("izinleri daraltıldı"), 1);
    }

    void masking_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("plain") << "host=h;password=abc;user=u" << "host=h;password=***;user=u";
        // The doubled quote belongs to the value, so neither it nor the ; inside ends the masking;
        // user=u after the closing quote stays.
        QTest::newRow("double quotes with ;") << "host=h;password=\"a;b\"\"c\";user=u" << "host=h;password=***;user=u";
        QTest::newRow("single quotes with ;") << "UPDATE X SET PWD='x;y' WHERE A=1" << "UPDATE X SET PWD=*** WHERE A=1";
        // Without a closing quote everything to the end is masked; stopping at the ; would show
        // the b.
        QTest::newRow("unterminated quote") << "password=\"a;b" << "password=***";
        QTest::newRow("settings key") << "Pswd Encrypted=enc1:QUJD" << "Pswd Encrypted=***";
        // The blanks around = are kept, and the value ends at the line break, so the next setting
        // stays readable.
        QTest::newRow("older settings key") << "Numeric Pswd Encrypted = 1234\nServer Name=h"
                                            << "Numeric Pswd Encrypted = ***\nServer Name=h";
        QTest::newRow("case") << "PassWord=x" << "PassWord=***";
        QTest::newRow("no secret") << "user=u;host=h" << "user=u;host=h";
    }
    void masking()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(maskSecrets(text), masked);
    }
};

// No display is needed: the messages go to the ScriptedPrompt instead of a window.
QTEST_GUILESS_MAIN(FilesTest)
#include "test_files.moc"
