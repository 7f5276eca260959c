// The settings store on both engines: CONFIG rows, the cache, the
// per-workstation keys, Database.ini and FN_READEXEINI.
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "framework/Desk.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Checks the settings functions from the outside: a test calls a read or write function, then
// looks at the CONFIG table with its own SQL, or at Database.ini, to see what was really stored.
// The free functions take no database handle, yet they work on the database that the fixture in t
// opens, so t must be up before a test calls them. QtTest runs init and cleanup around every test
// function and every data row, which keeps rows left by one case out of the next.
class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Matches all three key columns exactly, with bound values so that keys containing quotes
    // work. The default program is the one under which reads without a program argument store
    // their rows.
    int rowsFor(const QString& section, const QString& key, const QString& prog = QStringLiteral("Fitness"))
    {
        return t->db()
            .exec("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?", {prog, section, key})
            .first()
            .toInt();
    }

private slots:
    // If started() fails here, QtTest records the failure and does not run the test body.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    // Destroys the old fixture before init builds the next one; the assignment in init alone would
    // let both exist for a moment.
    void cleanup() { t.reset(); }

    void missingKeyInsertsDefaultOnce_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("def");
        QTest::newRow("plain") << "Test" << "Anahtar" << "5";
        QTest::newRow("quote in key") << "Test" << "O'Brien'in Ayarı" << "x";
        QTest::newRow("quote in default") << "Test" << "Varsayılan" << "it's";
        // The blank at the end is part of the key and has to survive both the insert and the
        // lookup.
        QTest::newRow("trailing blank") << "Gorunum" << "Yazi Koyu " << "0";
        QTest::newRow("parentheses") << "Printer" << "Tür (0:Ekran 9:Yazici)" << "0";
        // The later read must return the stored empty text, so an empty value counts as found.
        QTest::newRow("empty default") << "Test" << "Boş" << "";
    }
    void missingKeyInsertsDefaultOnce()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, def);
        // A non-empty start value proves that ReadConfig assigns v; in the empty default case an
        // untouched empty string would pass unnoticed.
        QString v = QStringLiteral("unchanged");
        ReadConfig(section, key, def, v);
        QCOMPARE(v, def);
        QCOMPARE(rowsFor(section, key), 1);
        // Forces the second read back to the table. Its different default then shows whether the
        // value came from the row or from the fallback.
        ConfigCacheClear();
        QString again;
        ReadConfig(section, key, QStringLiteral("other default"), again);
        QCOMPARE(again, def);
        QCOMPARE(rowsFor(section, key), 1);
    }

    void emptyStoredValueIsNotReplacedByDefault()
    {
        t->db().exec("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('Fitness','S','Empty','')");
        t->db().exec("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('Fitness','S','Null',NULL)");
        // QString() equals any empty string in this comparison, so both rows are checked for empty
        // content only, not for null against empty.
        QCOMPARE(ReadConfigStr("S", "Empty", "def"), QString());
        QCOMPARE(ReadConfigStr("S", "Null", "def"), QString());
    }

    void cacheIsSharedAcrossProgramsAndCanBeSwitchedOff()
    {
        QCOMPARE(ReadConfigStr("Ortak", "Anahtar", "A", "Fitness"), QStringLiteral("A"));
        // Another program's read is served from the same cache entry.
        QCOMPARE(ReadConfigStr("Ortak", "Anahtar", "B", "Muhasebe"), QStringLiteral("A"));
        // The cache hit also skips the insert, so the second program gets no row of its own.
        QCOMPARE(rowsFor("Ortak", "Anahtar", "Muhasebe"), 0);
        // Another desk changes the value: seen only without the cache.
        t->db().exec("UPDATE CONFIG SET VALUESTR='C' WHERE SECTIONSTR='Ortak'");
        QCOMPARE(ReadConfigStr("Ortak", "Anahtar", "A"), QStringLiteral("A"));
        t->fsdm().settings.on = false;
        // The default is still A, so C can only have come from the updated row. The cache was not
        // cleared: with the switch off, its old A is simply not used.
        QCOMPARE(ReadConfigStr("Ortak", "Anahtar", "A"), QStringLiteral("C"));
    }

    void writeReplacesAndDropsCache()
    {
        // Puts 1 in both the row and the cache, so the read after the write would still give 1 if
        // the cached entry survived.
        QCOMPARE(ReadConfigStr("W", "K", "1"), QStringLiteral("1"));
        WriteConfig("W", "K", "2");
        QCOMPARE(ReadConfigStr("W", "K", "1"), QStringLiteral("2"));
        QCOMPARE(rowsFor("W", "K"), 1);
        // This key was never read before, so here WriteConfig has to create the row instead of
        // replacing one.
        WriteConfig("W", "K'", "it's");
        QCOMPARE(ReadConfigStr("W", "K'", ""), QStringLiteral("it's"));
    }

    void machineKeysCarryTheComputerName()
    {
        // On a computer named DESK1 the section becomes DESK1-Printer, which keeps each
        // workstation's values apart in the shared table.
        const QString section = ComputerName() + QStringLiteral("-Printer");
        QCOMPARE(ReadMachineConfigStr("Printer", "Tür", "0"), QStringLiteral("0"));
        QCOMPARE(rowsFor(section, "Tür"), 1);
        WriteMachineConfig("Printer", "Tür", "9");
        QCOMPARE(ReadMachineConfigStr("Printer", "Tür", "0"), QStringLiteral("9"));
    }

    // The test body calls no read function, so these rows must exist once the fixture has started.
    // The key texts are matched to the letter, including hints in parentheses and the blank ending
    // the bold rows key; rewording one makes it a different setting.
    void startupSettingsAreListed_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("def");
        QTest::newRow("currency") << "SPA" << "Yerel Para Birimi" << "TL";
        QTest::newRow("excel") << "Excel" << "Excelde Background Renkleri Kullan" << "1";
        QTest::newRow("bold rows") << "Gorunum" << "Std Formda Yazi Koyu " << "0";
        QTest::newRow("list count") << "DataSet" << "Listelerde Std Kayit Sayisi" << "1000";
        QTest::newRow("cache switch") << "Sistem" << "Parametreleri Hafızada Tut" << "1";
        QTest::newRow("amount decimals") << "Fatura" << "Tutar alanlari kusurat basamak sayisi" << "2";
        QTest::newRow("slow sql") << "Sistem" << "UZUNSQL logu icin alt limit (3 sn.)" << "3";
        QTest::newRow("fk window") << "Onburo Indexleri"
                                   << "Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin"
                                   << "0";
        QTest::newRow("einvoice") << "EFatura" << "EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)"
                                  << "0";
        QTest::newRow("timeout") << "Raporlar" << "Zaman Asimi Suresi" << "300";
        QTest::newRow("errors shown") << "Error Handling" << "Error Mesajlarini Goster" << "1";
        QTest::newRow("change log") << "Log" << "Database LogTut Aktif" << "1";
    }
    void startupSettingsAreListed()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, def);
        const SqlResult r = t->db().exec("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='Fitness' AND SECTIONSTR=? "
                                         "AND KEYNAME=?",
                                         {section, key});
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.first().toString(), def);
    }

    void twoDesksInsertingTheSameKey()
    {
        // The second desk's insert of the same missing key changes nothing.
        TMorvianDB other(QStringLiteral("other"));
        other.setConnectionString(t->connectionString());
        const QString ins = QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                           "(?,?,?,?) ON CONFLICT (PROGNAME,SECTIONSTR,KEYNAME) DO NOTHING");
        QVERIFY(other.exec(ins, {"Fitness", "Yarış", "Anahtar", "desk2"}).ok());
        // The row from desk2 is already there, so the read returns it and its own default desk1 is
        // dropped.
        QCOMPARE(ReadConfigStr("Yarış", "Anahtar", "desk1"), QStringLiteral("desk2"));
        // A skipped conflict is no error: the statement succeeds and adds nothing.
        QVERIFY(other.exec(ins, {"Fitness", "Yarış", "Anahtar", "desk2"}).ok());
        QCOMPARE(rowsFor("Yarış", "Anahtar"), 1);
        // The unique index refuses a plain duplicate.
        const SqlResult dup = other.exec("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)",
                                         {"Fitness", "Yarış", "Anahtar", "x"});
        // Compares the engine-neutral error class; the native code and message only appear in the
        // failure text.
        QVERIFY2(dup.error.kind == SqlErrorClass::Unique, qPrintable(dup.error.nativeCode + " " + dup.error.message));
    }

    void readExeIniInSql()
    {
        WriteConfig("Sistem", "Ayar's", "değer");
        t->db().exec("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('Fitness','Sistem','Boş',NULL)");
        const QString sql = QStringLiteral("SELECT FN_READEXEINI(?, ?, ?)");
        SqlResult r = t->db().exec(sql, {"Fitness", "Sistem", "Ayar's"});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        QCOMPARE(r.first().toString(), QStringLiteral("değer"));
        r = t->db().exec(sql, {"Fitness", "Sistem", "Boş"});
        QCOMPARE(r.first().toString(), QString());
        // A stored NULL comes back as empty text, while a missing key gives NULL. The text
        // comparison cannot tell these apart, hence the separate isNull checks.
        QVERIFY(!r.first().isNull());
        const int before = rowsFor("Sistem", "Yok");
        r = t->db().exec(sql, {"Fitness", "Sistem", "Yok"});
        QVERIFY(r.ok());
        QVERIFY(r.first().isNull());
        QCOMPARE(rowsFor("Sistem", "Yok"), before); // never inserts a default
    }

    void databaseIniWritesMissingKeys()
    {
        const QString key = QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin (test)");
        QCOMPARE(ReadDatabaseIniStr("Otel", key, "1"), QStringLiteral("1"));
        // Loads the file afresh, so the check sees what reached the disk and not just what the
        // read returned.
        IniFile ini(DatabaseIniPath());
        QVERIFY(ini.load());
        // The question mark stands in for a missing key, so absence cannot pass as 1.
        QCOMPARE(ini.value("Otel", key).value_or("?"), QStringLiteral("1"));
        WriteDatabaseIni("Otel", key, "0");
        QCOMPARE(ReadDatabaseIniStr("Otel", key, "1"), QStringLiteral("0"));
        // An empty section or key becomes "XXX".
        WriteDatabaseIni("", "", "v");
        QCOMPARE(ReadDatabaseIniStr("XXX", "XXX", "w"), QStringLiteral("v"));
        // The start-up file is never cached.
        QString cached;
        // The key has been read twice by now, so a cached entry would be found here.
        QVERIFY(!ConfigCacheLookup("Otel", key, cached));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
