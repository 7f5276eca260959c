// Start-up of the data module: the settings file, the connection
// parameters and their password, the tables made sure of, the branch
// database rule and the look.
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/Secrets.h"
#include "core/UiHooks.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// Takes the data module through its start-up on throwaway data folders and checks what it leaves
// in the settings file, the connection strings and the databases. The tests of the settings make a
// Folder, then a TFSDM, then the CurrentDesk around it; the tests of tables, session values, look
// and branches begin with a TestDatabase that has its module ready. Folder redirects the data
// folder, the key file and the prompt through static calls, so it has to come before the module
// that reads them. A slot ending in _data supplies the rows for the slot of the same name, which
// fetches them by column.
class StartupTest : public QObject {
    Q_OBJECT

    // A data folder with the given Database.ini lines, no database yet.
    struct Folder {
        QTemporaryDir dir;
        std::shared_ptr<ScriptedPrompt> prompt = std::make_shared<ScriptedPrompt>();
        // Home, key file and prompt are redirected before anything is written. Without entries no
        // Database.ini is made at all, which is what a new folder means to the module. Each entry
        // is read as section, key and value, so it needs three strings.
        explicit Folder(const QList<QStringList>& entries = {})
        {
            DataFolder::setHome(dir.path());
            Secrets::setKeyFile(dir.path() + QStringLiteral("/morvian.key"));
            setPrompt(prompt);
            if (!entries.isEmpty()) {
                IniFile ini(dir.path() + QStringLiteral("/Database.ini"));
                for (const QStringList& e : entries)
                    ini.setValue(e[0], e[1], e[2]);
                ini.save();
            }
        }
        // The body of a destructor runs before the members are destroyed, so the prompt is
        // unhooked while its object still lives; the temporary directory is removed last, being
        // the first member.
        ~Folder() { setPrompt(nullptr); }
        // Loads the file anew at each call, so it shows what the module has saved to disk and not
        // what an older IniFile object holds. A key that is not there gives "<missing>", which
        // cannot be mistaken for a key with an empty value.
        QString ini(const QString& section, const QString& key)
        {
            IniFile f(dir.path() + QStringLiteral("/Database.ini"));
            f.load();
            return f.value(section, key).value_or(QStringLiteral("<missing>"));
        }
    };

    // The "1" switches the settings to server mode. An empty argument is still written as a key
    // with an empty value, and that is how the test of missing parameters leaves one out.
    static QList<QStringList> serverEntries(const QString& server, const QString& login, const QString& db)
    {
        return {{"Database", "SQL Server 2000", "1"},
                {"SQL Server Params", "Server Name", server},
                {"SQL Server Params", "Login Name", login},
                {"SQL Server Params", "Database Name", db}};
    }

private slots:
    // With no settings file the start chooses the embedded mode by itself, records it as "0", and
    // makes both database files and the four folders without a single message.
    void newFolderStartsEmbedded()
    {
        Folder f;
        TFSDM fsdm;
        CurrentDesk currentDesk(fsdm);
        QVERIFY(fsdm.DataModuleCreate());
        QCOMPARE(f.ini("Database", "SQL Server 2000"), QStringLiteral("0"));
        QCOMPARE(f.ini("Fitness", "Veri Tabanı Dosyası"), QStringLiteral("DB/MORVIAN.sqlite"));
        QVERIFY(QFile::exists(f.dir.path() + "/DB/MORVIAN.sqlite"));
        QVERIFY(QFile::exists(f.dir.path() + "/DB/MORVIANSETUP.sqlite"));
        for (const char* folder : {"MNU", "RPR", "TSR", "Users"})
            QVERIFY2(QFile::exists(f.dir.path() + "/" + folder), folder);
        QVERIFY(f.prompt->messages.isEmpty());
        // An existing settings file keeps its own choice: the server default
        // "1" applies to a key that is missing there.
        IniFile ini(f.dir.path() + "/Database.ini");
        ini.load();
        // Only this one key goes, the file stays. LoadConnectionParams therefore meets an existing
        // file without the choice, a different case from the first half of the test, where there
        // was no file.
        ini.remove("Database", "SQL Server 2000");
        ini.save();
        fsdm.LoadConnectionParams();
        QVERIFY(fsdm.params.serverMode);
    }

    void missingServerParameterStopsCleanly_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("named");
        // Each row empties one of the three parameters and names the key that the message has to
        // mention.
        QTest::newRow("server") << "" << "morvian" << "acme" << "Server Name";
        QTest::newRow("login") << "db.local" << "" << "acme" << "Login Name";
        QTest::newRow("database") << "db.local" << "morvian" << "" << "Database Name";
    }
    void missingServerParameterStopsCleanly()
    {
        QFETCH(QString, server);
        QFETCH(QString, login);
        QFETCH(QString, database);
        QFETCH(QString, named);
        Folder f(serverEntries(server, login, database));
        TFSDM fsdm;
        CurrentDesk currentDesk(fsdm);
        QVERIFY(!fsdm.DataModuleCreate());
        // The string is asked for once more after the refused start. It must be empty, and the
        // count on the next line is still 1 after both calls, so the user is told a single time.
        QCOMPARE(fsdm.BuildConnectionString(database), QString());
        QCOMPARE(f.prompt->messages.size(), 1);
        // The quotes belong to the search text: the message has to give the key as it stands in
        // the file, such as "Login Name" in quotes.
        QVERIFY2(f.prompt->messages[0].originalText.contains("\"" + named + "\""),
                 qPrintable(f.prompt->messages[0].originalText));
    }

    void passwordIsSealedInTheSettingsFile_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("sealedKey");
        QTest::addColumn<QString>("sealedValue");
        QTest::addColumn<QString>("numericValue");
        QTest::addColumn<QString>("expected");
        // The expected value stays empty here because the test puts its own clear password in
        // place for this row, recognising it by its tag.
        QTest::newRow("clear value sealed") << "db.local" << "" << "" << "" << "";
        QTest::newRow("older key moved") << "db.local" << "" << "" << "Eski Şifre" << "Eski Şifre";
        // Both keys are present and the sealed one wins: "Yeni" is expected, not "Eski".
        QTest::newRow("sealed kept") << "db.local" << "Pswd Encrypted" << "Yeni" << "Eski" << "Yeni";
        // The same two keys again, but a server name ending in \MORVIANSQL turns the preference
        // round, so the value of the older key is expected although a sealed one exists.
        QTest::newRow("own instance uses the older key") << "HOST\\MORVIANSQL" << "Pswd Encrypted" << "Yeni" << "İlk Şifre"
                                                         << "İlk Şifre";
    }
    void passwordIsSealedInTheSettingsFile()
    {
        QFETCH(QString, server);
        QFETCH(QString, sealedKey);
        QFETCH(QString, sealedValue);
        QFETCH(QString, numericValue);
        QFETCH(QString, expected);
        auto entries = serverEntries(server, "morvian", "acme");
        QString want = expected;
        // The clear text has to be in the file before the module sees it, so it goes in with the
        // entries. Sealed values are written only after the Folder exists, because sealing uses
        // the key file that Folder sets.
        if (QString(QTest::currentDataTag()) == QLatin1String("clear value sealed")) {
            entries << QStringList{"SQL Server Params", "Pswd Encrypted", "Açık Şifre"};
            want = "Açık Şifre";
        }
        Folder f(entries);
        if (!sealedKey.isEmpty())
            WriteDatabaseIni("SQL Server Params", sealedKey, Secrets::seal(sealedValue));
        if (!numericValue.isEmpty())
            WriteDatabaseIni("SQL Server Params", "Numeric Pswd Encrypted", numericValue);
        TFSDM fsdm;
        CurrentDesk currentDesk(fsdm);
        fsdm.LoadConnectionParams();
        const ConnectionString cs = ConnectionString::parse(fsdm.BuildConnectionString("acme"));
        // password() gives the clear text, while value("password") further down gives what the
        // string carries, and that must be sealed. The test needs both to tell that sealing loses
        // nothing.
        QCOMPARE(cs.password(), want);
        QCOMPARE(cs.value("schema"), QStringLiteral("acme"));
        QCOMPARE(cs.value("user"), QStringLiteral("morvian"));
        // Nothing in the file or the connection string is in clear.
        QFile file(f.dir.path() + "/Database.ini");
        // The raw bytes are read after the parameters were loaded, so a password that began in
        // clear, like "Açık Şifre", must have been replaced on disk by then.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // A search for an empty string succeeds in any text, so these checks only make sense with
        // a password to look for.
        if (!want.isEmpty()) {
            QVERIFY2(!text.contains(want), qPrintable(text));
            QVERIFY(!cs.toString().contains(want));
            QVERIFY(Secrets::isSealed(cs.value("password")));
        }
    }

    void serverNameForms_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::newRow("host") << "db.local" << "db.local" << "";
        QTest::newRow("host:port") << "10.1.1.5:5433" << "10.1.1.5" << "5433";
        QTest::newRow("host,port") << "db.local,6543" << "db.local" << "6543";
        QTest::newRow("socket folder") << "/var/run/postgresql" << "/var/run/postgresql" << "";
    }
    void serverNameForms()
    {
        QFETCH(QString, server);
        QFETCH(QString, host);
        QFETCH(QString, port);
        Folder f(serverEntries(server, "morvian", "acme"));
        TFSDM fsdm;
        CurrentDesk currentDesk(fsdm);
        fsdm.LoadConnectionParams();
        // The company is passed in capitals and has to come back as the lower-case schema "acme",
        // while dbname is "morvian" although no entry names it.
        const ConnectionString cs = ConnectionString::parse(fsdm.BuildConnectionString("ACME"));
        QCOMPARE(cs.value("host"), host);
        QCOMPARE(cs.value("port"), port);
        QCOMPARE(cs.value("schema"), QStringLiteral("acme"));
        QCOMPARE(cs.value("dbname"), QStringLiteral("morvian"));
    }

    void startsOnTheConfiguredServer()
    {
        if (!isPostgresRun())
            QSKIP("needs the PostgreSQL server of the test run");
        const ConnectionString base = ConnectionString::parse(qEnvironmentVariable("MORVIAN_TEST_PG"));
        // The time in milliseconds keeps the schema names of successive runs on one server apart.
        const QString schema = "st_" + QString::number(QDateTime::currentMSecsSinceEpoch());
        Folder f(serverEntries(base.value("host") + ":" + base.value("port"), base.value("user"), schema));
        WriteDatabaseIni("SQL Server Params", "Kurulum Veritabanı", base.value("dbname"));
        WriteDatabaseIni("SQL Server Params", "Pswd Encrypted", "ignored-by-trust");
        {
            TFSDM fsdm;
            CurrentDesk currentDesk(fsdm);
            // Set before the start, so that the setup tables land in a schema of this run, which
            // can be dropped at the end.
            fsdm.setupSchema = schema + "_setup";
            QVERIFY(fsdm.DataModuleCreate());
            QVERIFY(fsdm.DB.tableExists("CONFIG"));
            QCOMPARE(fsdm.DB.connectionString().value("schema"), schema);
            QVERIFY(Secrets::isSealed(f.ini("SQL Server Params", "Pswd Encrypted")));
            // CASCADE takes the tables along with the schema. Both go over the module's own
            // connection, while it is still open.
            fsdm.DB.exec("DROP SCHEMA " + schema + " CASCADE");
            fsdm.DB.exec("DROP SCHEMA " + schema + "_setup CASCADE");
        }
    }

    void tablesMadeSureOf()
    {
        TestDatabase t;
        QVERIFY(t.started());
        for (const char* table : {"CONFIG", "SAYACLAR", "LOG", "ERISIM", "OTEL", "TDMENU", "TDCONNSTR", "DOVIZ"})
            QVERIFY2(t.db().tableExists(table), table);
        QVERIFY(t.db().viewExists("LOGLISTESI"));
        for (const char* table : {"LANGCODE", "LANGDICT", "LANGSENT", "LANGSENTD", "OPTIONS", "SIRKETLER",
                                  "TRANSACTION_LOG", "TRANSACTION_SQLS"})
            QVERIFY2(t.fsdm().DBSetup.tableExists(table), table);
        QCOMPARE(t.db().exec("SELECT ADI FROM DOVIZ WHERE KODU = 'TL'").first().toString(), QStringLiteral("TURK LIRASI"));
        // This CONFIG entry records that the view was installed. While it reads "1" a start leaves
        // the view alone, which the next steps show.
        QCOMPARE(ReadConfigStr("Guncelleme", "LOGLISTESI 3 Olusturuldu", "0"), QStringLiteral("1"));
        // A second start does not install the view again.
        t.db().exec("DROP VIEW LOGLISTESI");
        // A view with a single column makes the difference visible: if the second start had
        // installed its own, the column list would no longer be just LOGID.
        t.db().exec("CREATE VIEW LOGLISTESI AS SELECT LOGID FROM LOG");
        TFSDM& fsdm = t.fsdm();
        QVERIFY(fsdm.DataModuleCreate());
        QCOMPARE(t.db().exec("SELECT * FROM LOGLISTESI").columns, QStringList({"LOGID"}));
        QVERIFY(t.prompt().messages.isEmpty());
    }

    // A start on a database that is up to date creates no schema and asks
    // each connection's catalog one question: what it has.
    void knownDatabaseStartReadsTheCatalogOnce()
    {
        TestDatabase t;
        QVERIFY(t.started());
        TFSDM& fsdm = t.fsdm();
        // The module was already started once by TestDatabase, so the database is up to date. It
        // is shut down and started a second time, now with the tap listening.
        fsdm.DataModuleDestroy();
        const Dialect& d = t.db().dialect();
        // Lookups for single objects. Seeing one of them among the statements means the start
        // asked table by table instead of using the catalog it had read.
        const QStringList oneByOne = {d.tableExistsSql(), d.viewExistsSql(), d.listTablesSql(), d.tableIndexesSql(),
                                      d.currentSchemaExistsSql()};
        QStringList sent;
        TMorvianDB::setStatementTap([&](const QString& sql, const QVariantList&) { sent << sql; });
        const bool started = fsdm.DataModuleCreate();
        // The tap is shared and writes into a local list. It is taken off before the first
        // QVERIFY, which could leave the slot and let the tap outlive the list.
        TMorvianDB::setStatementTap({});
        QVERIFY(started);
        for (const QString& sql : sent) {
            QVERIFY2(!sql.contains("CREATE SCHEMA", Qt::CaseInsensitive), qPrintable(sql));
            QVERIFY2(!oneByOne.contains(sql), qPrintable(sql));
        }
        // The company and the setup connection.
        QVERIFY(sent.count(d.catalogSql()) <= 2);
        QVERIFY(fsdm.DB.tableExists("CONFIG"));
    }

    void sessionValuesFromSettings()
    {
        TestDatabase t;
        WriteConfig("TL", "Borc Gosterim Simgesi", "D");
        WriteConfig("Fatura", "Tutar alanlari kusurat basamak sayisi", "3");
        WriteConfig("TL", "TL Kodu", "try");
        WriteConfig("SPA", "Yerel Para Birimi", "₺");
        WriteConfig("EFaturaEnt", "Entegrator Kullaniliyor", "1");
        WriteConfig("TL", "Ana Para Birimi", "EUR");
        // With the EFatura section gone, the mode has to fall back on the integrator switch
        // written above.
        t.db().exec("DELETE FROM CONFIG WHERE SECTIONSTR = 'EFatura'");
        // Today's rate of the main currency (KUR3), yesterday's must not count.
        t.db().exec("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR3) VALUES (?, 'EUR', 1, 36.1234), (?, 'EUR', 1, 35.5)",
                    {Dialect::toDb(QDate::currentDate()), Dialect::toDb(QDate::currentDate().addDays(-1))});
        // The DELETE went straight to the table, past WriteConfig, so cached settings are dropped
        // before the second start reads them.
        ConfigCacheClear();
        QVERIFY(t.fsdm().DataModuleCreate());
        const Session& s = t.fsdm().session;
        QCOMPARE(s.DebitMark, QStringLiteral("D"));
        QCOMPARE(s.AmountDecimals, 3);
        QCOMPARE(s.AmountMask, QStringLiteral("###,###.000"));
        QCOMPARE(s.AmountMaskPlain, QStringLiteral("######.###"));
        QCOMPARE(s.LocalCurrencyCode, QStringLiteral("TRY"));
        QCOMPARE(s.CurrencyString, QStringLiteral("₺"));
        QCOMPARE(s.MainCurrencyCode, QStringLiteral("EUR"));
        QCOMPARE(s.MainCurrencyRate.toString(), QStringLiteral("36.1234"));
        QCOMPARE(s.EInvoiceMode, 1); // default taken from the integrator switch
        QCOMPARE(s.ProgramDate, QDate::currentDate());
        QVERIFY(!s.IsForeignLanguage);
    }

    void themeRules_data()
    {
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("native");
        // The expected skin is computed from today's date, as no fixed name would hold on another
        // day.
        QTest::newRow("both empty: skin of the day") << "" << "" << TFSDM::skinOfTheDay(QDate::currentDate()) << false;
        QTest::newRow("default for all") << "MoneyTwins" << "" << "MoneyTwins" << false;
        QTest::newRow("own theme wins") << "MoneyTwins" << "Caramel" << "Caramel" << false;
        QTest::newRow("native") << "" << "Native" << "" << true;
    }
    void themeRules()
    {
        QFETCH(QString, fallback);
        QFETCH(QString, own);
        QFETCH(QString, skin);
        QFETCH(bool, native);
        TestDatabase t;
        // The user code is part of the setting's name: for "S" the own theme is read from "S
        // Tema".
        t.fsdm().session.UserCode = "S";
        t.fsdm().session.SkinName.clear();
        WriteConfig("Gorunum", "Varsayilan Tema", fallback);
        if (!own.isEmpty())
            WriteConfig("Gorunum", "S Tema", own);
        // The "?" matches no expected skin, so a look that was never applied cannot pass.
        QString applied = "?";
        bool appliedNative = false;
        t.fsdm().applyLook = [&](const QString& s, bool n) { applied = s; appliedNative = n; };
        t.fsdm().GorunumuAyarla();
        QCOMPARE(appliedNative, native);
        if (!native)
            QCOMPARE(applied, skin);
    }

    void branchDatabase()
    {
        TestDatabase t;
        TFSDM& fsdm = t.fsdm();
        // Without a branch the branch database cannot be opened.
        bool aborted = false;
        try {
            // Without a branch open() does not return false but throws, after the message has been
            // shown.
            fsdm.DBEnt.open();
        } catch (const AbortFlowException&) {
            aborted = true;
        }
        QVERIFY(aborted);
        QCOMPARE(t.prompt().messages.last().originalText,
                 QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
        // Branch 12 reads the hotel connection string of SUBEID 12.
        t.db().exec("CREATE TABLE SUBELER (SUBEID INTEGER, HOTELCONNSTR VARCHAR(250), PERSONELCONNSTR VARCHAR(250), "
                    "QRVCONNSTR VARCHAR(250))");
        const QString hotel = "driver=QSQLITE;file=" + t.home() + "/hotel.sqlite";
        // Branch 1 points to a path that does not exist, so picking the wrong row shows up as a
        // failed open. BranchId is text and SUBEID a number, and "12" has to find 12.
        t.db().exec("INSERT INTO SUBELER (SUBEID, HOTELCONNSTR) VALUES (1, 'driver=QSQLITE;file=/nonexistent/x'), (12, ?)",
                    {hotel});
        fsdm.session.BranchId = "12";
        QVERIFY(fsdm.DBEnt.open());
        QCOMPARE(fsdm.DBEnt.connectionString().value("file"), t.home() + "/hotel.sqlite");
        // The personnel window switches to the personnel database.
        fsdm.DBEnt.close();
        // Which database is meant is decided when DBEnt opens, so the connection is closed first
        // and opened again after the hook changes. The hook is shared by the program and is taken
        // off at the end.
        uiHooks().isWindowOpen = [](const QString& n) { return n == QLatin1String("FPersonelEnt"); };
        t.db().exec("UPDATE SUBELER SET PERSONELCONNSTR = ? WHERE SUBEID = 12",
                    {"driver=QSQLITE;file=" + t.home() + "/personel.sqlite"});
        QVERIFY(fsdm.DBEnt.open());
        QCOMPARE(fsdm.DBEnt.connectionString().value("file"), t.home() + "/personel.sqlite");
        uiHooks().isWindowOpen = nullptr;
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "test_startup.moc"
