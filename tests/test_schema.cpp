// Schema maintenance on both engines: the once-only flags at start-up and in
// the general maintenance, counters restarted by CheckTable, quiet and shown
// failures, added and widened columns, views that others stand on, new
// company databases, the month-end table, the rate lookup, triggers and the
// procedures kept as C++ services.
#include "core/Clock.h"
#include "core/ConnectionString.h"
#include "core/IniFile.h"
#include "framework/Desk.h"
#include "core/Secrets.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;
using schema::FieldDecl;
using schema::TableDecl;

namespace {

// Counts the statements a connection runs, by the start of their text.
class StatementCounter {
public:
    // Counting starts here, so the counter has to be built before the call it watches. The
    // listener holds this, so the object must stay where it is and the connection must outlive it.
    explicit StatementCounter(TMorvianDB& db) : m_db(db)
    {
        TMorvianDB::Listener l;
        // The statement is noted before it runs, so one that fails counts too. simplified() folds
        // line breaks and runs of blanks into single blanks, which lets the prefixes below match
        // however the SQL is laid out.
        l.willExecute = [this](TMorvianDB&, const QString& sql) { statements << sql.simplified(); };
        m_id = m_db.addListener(l);
    }
    // The connection is used on after the counter's scope ends; a listener left behind would write
    // into a dead object.
    ~StatementCounter() { m_db.removeListener(m_id); }
    // Compares only the beginning and ignores case, so "CREATE VIEW LOGLISTESI" would also count a
    // view whose name merely starts that way.
    int startingWith(const QString& head) const
    {
        int n = 0;
        for (const QString& s : statements)
            if (s.startsWith(head, Qt::CaseInsensitive))
                ++n;
        return n;
    }
    // Statements that change the schema.
    QStringList ddl() const
    {
        // Anchored at the start, so a word like DROP inside a literal does not count. Of the
        // CREATE statements only the listed kinds match; a CREATE SCHEMA passes unnoticed.
        static const QRegularExpression re(
            QStringLiteral("^(CREATE (OR REPLACE )?(UNIQUE )?(VIEW|FUNCTION|TABLE|INDEX|TRIGGER)|DROP |ALTER |COMMENT ON)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList out;
        for (const QString& s : statements)
            if (re.match(s).hasMatch())
                out << s;
        return out;
    }
    // Open to the tests, so that a failed check can print what was run.
    QStringList statements;

private:
    TMorvianDB& m_db;
    int m_id = 0;
};

// A second, brand-new company database beside the test's own.
struct FreshTarget {
    QString cs;
    // Stays empty on SQLite, which turns dropSchema into a no-op there.
    QString schema;
    // Only builds the connection string; the database itself comes into being when something opens
    // it. On PostgreSQL the tag is added to the test's own schema, so "abc" with "ikistart" gives
    // "abc_ikistart" on the same server; on SQLite it names a file in the DB folder of the test's
    // home.
    FreshTarget(TestDatabase& t, const QString& tag)
    {
        if (isPostgresRun()) {
            ConnectionString c = ConnectionString::parse(t.connectionString());
            schema = c.value(QStringLiteral("schema")) + QLatin1Char('_') + tag;
            c.set(QStringLiteral("schema"), schema);
            cs = c.toString();
        } else {
            cs = QStringLiteral("driver=QSQLITE;file=") + t.home() + QStringLiteral("/DB/") + tag
                + QStringLiteral(".sqlite");
        }
    }
    ~FreshTarget() { dropSchema(cs, schema); }
    static void dropSchema(const QString& cs, const QString& schema)
    {
        if (schema.isEmpty())
            return;
        // A connection of its own, because the one under test may still be in use or already
        // closed.
        TMorvianDB admin(QStringLiteral("admin"));
        ConnectionString c = ConnectionString::parse(cs);
        // The connection must not itself be set to the schema it is about to drop.
        c.set(QStringLiteral("schema"), QString());
        admin.setConnectionString(c);
        // CASCADE takes the tables and views inside along. The name stands unquoted, so PostgreSQL
        // reads it in lower case.
        admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    }
};

QString flag(const QString& key, const QString& section = QStringLiteral("Guncelleme"))
{
    // Without this the answer could come from the settings kept in memory and not from the CONFIG
    // table. A flag that is missing reads as "0", the same as one that is due.
    ConfigCacheClear();
    return ReadConfigStr(section, key, QStringLiteral("0"));
}

// A null that still has the type string, for use as a bound parameter.
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

// The tables of the standard module: the core's own and whatever else the
// module declares by now.
QStringList stdTableNames()
{
    // The fixed names are expected whether or not stdTables() lists them, so a table that drops
    // out of the declarations is noticed. The loop then adds the declared ones not named yet.
    QStringList names = {"CONFIG", "SAYACLAR", "LOG", "ERISIM", "OTEL", "TDMENU", "TDCONNSTR", "DOVIZ", "DOVIZISL",
                         "UYE_AYSONU"};
    for (const TableDecl& t : schema::stdTables())
        if (!names.contains(t.name))
            names << t.name;
    return names;
}

} // namespace

// Each test begins with a database that has been through its first start, so tables, views and
// flags are already there. A test that needs an earlier state first takes pieces away or sets a
// flag back.
class SchemaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    void cleanup() { t.reset(); }

    // ------------------------------------------------------------ start-up

    void newDatabaseGetsEverythingAtFirstStart()
    {
        // No start is called here; the test looks at what init has left behind.
        for (const QString& table : stdTableNames())
            QVERIFY2(db().tableExists(table), qPrintable(table));
        QVERIFY(db().viewExists("LOGLISTESI"));
        // A flag's name carries the version, as in "LOGLISTESI 3 Olusturuldu". Raising a version
        // in the installer makes a new name, so this list and the other places that spell the name
        // out have to follow.
        for (const char* key : {"FN_READEXEINI 2 Olusturuldu", "FNGET_KUR 3 Olusturuldu", "LOGLISTESI 3 Olusturuldu",
                                "SPREADID 1 Olusturuldu", "SP_SAYAC_BUL 1 Olusturuldu", "SPREADID2 2 DB Olusturuldu",
                                "log_table_user_lenght 1.Kez Yapildi"})
            QVERIFY2(flag(key) == "1", key);
        // The member cards and the account are declared: their view and column come at once.
        QCOMPARE(flag("QUYEADSOYAD 9 Olusturuldu"), QStringLiteral("1"));
        QVERIFY(db().viewExists("QUYEADSOYAD"));
        // One row for each month end from 30.11.1999 to 30.11.2100: 101 years of 12 months make
        // 1212, and the starting month itself makes 1213.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM UYE_AYSONU").first().toInt(), 1213);
        QVERIFY(t->prompt().messages.isEmpty());
    }

    void twoStartsInstallEachObjectOnce()
    {
        FreshTarget fresh(*t, "ikistart");
        TFSDM& f = t->fsdm();
        // The order counts: close the old database, name the new one, then forget the cached
        // settings. Flags remembered from the old database would read "1" and keep the new one
        // from being set up.
        f.DB.close();
        f.explicitConnectionString = fresh.cs;
        ConfigCacheClear();
        StatementCounter first(f.DB);
        QVERIFY(f.DataModuleCreate());
        QVERIFY(f.DB.tableExists("UYE_AYSONU"));
        // Exactly one, although tables, flags and installers all pass through the same start.
        QCOMPARE(first.startingWith("CREATE VIEW LOGLISTESI"), 1);
        QCOMPARE(first.startingWith("CREATE TABLE DOVIZISL"), 1);
        if (isPostgresRun()) {
            QCOMPARE(first.startingWith("CREATE OR REPLACE FUNCTION FNGET_KUR"), 1);
            QCOMPARE(first.startingWith("CREATE OR REPLACE FUNCTION FN_READEXEINI"), 1);
        }

        // The first counter goes on listening as well, but only this one is read from here on.
        StatementCounter second(f.DB);
        QVERIFY(f.DataModuleCreate());
        QVERIFY2(second.ddl().isEmpty(), qPrintable(second.ddl().join("\n")));
        // Nothing due: the flags come in one statement, the table list in another.
        QCOMPARE(second.startingWith("SELECT SECTIONSTR, KEYNAME, VALUESTR FROM CONFIG"), 1);
        // A start with nothing due writes no flag and removes none.
        QCOMPARE(second.startingWith("INSERT INTO CONFIG") + second.startingWith("DELETE FROM CONFIG"), 0);
        // A ceiling, not an exact count: it is there to catch a start that goes back to asking
        // once per flag or per table, which would soon pass twenty.
        QVERIFY2(second.statements.size() < 20, qPrintable(second.statements.join("\n")));
        QVERIFY(t->prompt().messages.isEmpty());
    }

    void laterStartAddsNewlyDeclaredTables()
    {
        // Takes two declared tables out of a database already started once, as if their
        // declarations had come with a later program version.
        db().exec("DROP TABLE UYE_AYSONU");
        db().exec("DROP TABLE DOVIZISL");
        ConfigCacheClear();
        QVERIFY(t->fsdm().DataModuleCreate());
        QVERIFY(db().tableExists("DOVIZISL"));
        // The table comes back filled, so the filling is not held back by its having been done
        // once before.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM UYE_AYSONU").first().toInt(), 1213);
    }

    void generalMaintenanceTwiceInstallsTwice()
    {
        // One counter over both runs, so the expected totals go from 1 to 2. The general
        // maintenance installs again even where the flag already says "1".
        StatementCounter counter(db());
        GeneralMaintenance();
        QCOMPARE(counter.startingWith("CREATE VIEW LOGLISTESI"), 1);
        QCOMPARE(flag("LOGLISTESI 3 Olusturuldu"), QStringLiteral("1"));
        GeneralMaintenance();
        QCOMPARE(counter.startingWith("CREATE VIEW LOGLISTESI"), 2);
        if (isPostgresRun()) {
            QCOMPARE(counter.startingWith("CREATE OR REPLACE FUNCTION FNGET_KUR"), 2);
            QCOMPARE(counter.startingWith("CREATE OR REPLACE FUNCTION FN_READEXEINI"), 2);
        }
        for (const char* key : {"FN_READEXEINI 2 Olusturuldu", "FNGET_KUR 3 Olusturuldu", "LOGLISTESI 3 Olusturuldu",
                                "SPREADID2 2 DB Olusturuldu", "log_table_user_lenght 1.Kez Yapildi"})
            QVERIFY2(flag(key) == "1", key);
        // The month ends are written once.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM UYE_AYSONU").first().toInt(), 1213);
        QVERIFY(db().viewExists("LOGLISTESI"));
        QVERIFY(t->prompt().messages.isEmpty());
    }

    // ------------------------------------------------------------ counters

    void checkTableRestartsTheCounter_data()
    {
        // keys are the rows in the table, staleCounter is a counter value to offer beforehand (0
        // offers none), next is the number expected from the first request.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("staleCounter");
        QTest::addColumn<int>("next");
        // The highest key decides, not the last one inserted: 5, 57, 12 gives 57 + 1 = 58. An
        // empty table starts at 1.
        QTest::newRow("highest 57") << QList<int>{5, 57, 12} << 3 << 58;
        QTest::newRow("counter ahead") << QList<int>{57} << 900 << 58;
        QTest::newRow("no counter row") << QList<int>{57, 1} << 0 << 58;
        QTest::newRow("empty table") << QList<int>{} << 40 << 1;
    }
    void checkTableRestartsTheCounter()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, staleCounter);
        QFETCH(int, next);
        // The key is a plain integer column, so its numbers come from SAYACLAR; an identity key is
        // left out of this, as the next test shows.
        const TableDecl table{"TST_SAYAC", {schema::intF("TSTID"), schema::textF("ADI", 20)}, {}};
        // This call makes the table; the one after the inserts is the one that finds keys to go
        // by.
        QVERIFY(CheckTable(table, db()));
        for (int k : keys)
            QVERIFY(db().exec("INSERT INTO TST_SAYAC (TSTID, ADI) VALUES (?, 'x')", {k}).ok());
        if (staleCounter > 0)
            db().exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('TST_SAYAC', ?) "
                      "ON CONFLICT (TABLENAME) DO NOTHING",
                      {staleCounter});
        QVERIFY(CheckTable(table, db()));
        QCOMPARE(SPREADID2("TST_SAYAC", "TSTID"), next);
        // Asking twice shows that the new position is stored: 58 is followed by 59 and not handed
        // out again.
        QCOMPARE(SPREADID2("TST_SAYAC", "TSTID"), next + 1);
    }

    void identityKeysAreLeftToTheEngine()
    {
        const TableDecl table{"TST_KIMLIK", {schema::idKey("ID"), schema::textF("ADI", 20)}, {}};
        QVERIFY(CheckTable(table, db()));
        // An identity key is numbered by the engine, so a counter row would be a second source of
        // numbers.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME = 'TST_KIMLIK'").first().toInt(), 0);
    }

    // ------------------------------------------------------------ failures

    // Between the settings table's creation and its key index, a schema
    // statement run inside a transaction leaves the transaction usable (the
    // setting that decides whether failures are shown is not stored then).
    void schemaStatementBeforeTheSettingsKeyIndex()
    {
        // Goes back to the moment where CONFIG exists but its unique index does not, with the
        // setting absent as well.
        QVERIFY(db().exec("DROP INDEX CONFIG_KEY_UX").ok());
        db().exec("DELETE FROM CONFIG WHERE KEYNAME = 'Teknik Hata Mesajlarini Uyar'");
        ConfigCacheClear();
        {
            // PostgreSQL refuses everything in a transaction after one failed statement. An error
            // swallowed while the setting is looked up would therefore surface at the insert or
            // the commit below.
            TransactionGuard tr(db());
            QVERIFY(RunSchemaStatement("CREATE TABLE TST_ARA (X INTEGER)", db(), false));
            QVERIFY(db().exec("INSERT INTO TST_ARA (X) VALUES (1)").ok());
            QVERIFY(tr.commit());
        }
        QCOMPARE(db().exec("SELECT COUNT(*) FROM TST_ARA").first().toInt(), 1);
        // Still absent: looking up the setting has not stored a default.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME = 'Teknik Hata Mesajlarini Uyar'").first().toInt(), 0);
    }

    void invalidViewLeavesFlagAndDropsOldView_data()
    {
        QTest::addColumn<QString>("warn");
        QTest::addColumn<bool>("shown");
        QTest::newRow("quiet by default") << "0" << false;
        QTest::newRow("workstation asks to see them") << "1" << true;
    }
    void invalidViewLeavesFlagAndDropsOldView()
    {
        QFETCH(QString, warn);
        QFETCH(bool, shown);
        // The per-workstation section: computer name + "-Database Islemleri".
        WriteMachineConfig("Database Islemleri", "Teknik Hata Mesajlarini Uyar", warn);
        // Read straight from the table, so a value held only in the cache would not pass, and the
        // section name is checked along with it.
        QCOMPARE(db().exec("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = ? AND KEYNAME = ?",
                           {ComputerName() + "-Database Islemleri", "Teknik Hata Mesajlarini Uyar"})
                     .first()
                     .toString(),
                 warn);
        // A valid first version, so that there is an old view to lose.
        InstallView("1", "TST_BOZUK", " SELECT 1 AS X ", db());
        QVERIFY(db().viewExists("TST_BOZUK"));
        t->prompt().messages.clear();
        // SELEC is a syntax error on both engines.
        InstallView("2", "TST_BOZUK", " SELEC 1 AS X FROM ", db());
        // The old view is gone and the flag is set all the same: the version counts as done even
        // though its text failed.
        QVERIFY(!db().viewExists("TST_BOZUK"));
        QCOMPARE(flag("TST_BOZUK 2 Olusturuldu"), QStringLiteral("1"));
        // A message appears exactly when the workstation asked for one; both cases go through this
        // one comparison.
        QCOMPARE(!t->prompt().messages.isEmpty(), shown);
        if (shown)
            QCOMPARE(t->prompt().messages.first().kind, MessageKind::Error);
        // The next start does not try again; only the general maintenance does.
        StatementCounter counter(db());
        QVERIFY(t->fsdm().DataModuleCreate());
        QCOMPARE(counter.startingWith("CREATE VIEW TST_BOZUK"), 0);
    }

    // ------------------------------------------------------------ columns

    void missingColumnsAddedAndShortOnesWidened()
    {
        const TableDecl before{"TST_ALAN", {schema::idKey("ID"), schema::textF("ADI", 5)}, {}};
        QVERIFY(CreateTableIfMissing(before, db()));
        // Five letters fill the column to its first length.
        QVERIFY(db().exec("INSERT INTO TST_ALAN (ADI) VALUES ('abcde')").ok());
        // A view on the table: PostgreSQL would refuse to change the column under it.
        InstallView("1", "TST_ALAN_VIEW", " SELECT ID, ADI FROM TST_ALAN ", db());
        QVERIFY(db().viewExists("TST_ALAN_VIEW"));

        // One column of each sort: a longer ADI, a plain new one, one with a default, one that may
        // not be null, and a memo. KOD has no default declared while the table already holds a
        // row, and adding it has to work all the same.
        const TableDecl after{"TST_ALAN",
                              {schema::idKey("ID"), schema::textF("ADI", 30), schema::intF("YAS"),
                               schema::defaultF(schema::smallF("AKTIF"), "1"),
                               schema::notNullF(schema::textF("KOD", 10)), schema::memoF("NOTLAR")},
                              {}};
        QVERIFY(AddMissingColumns(after, db()));
        const QHash<QString, int> columns = TableColumns("TST_ALAN", db());
        for (const char* c : {"ID", "ADI", "YAS", "AKTIF", "KOD", "NOTLAR"})
            QVERIFY2(columns.contains(c), c);
        // The row from before the change has received the default.
        QCOMPARE(db().exec("SELECT AKTIF FROM TST_ALAN").first().toInt(), 1);

        // A step of its own: ADI already exists by name, and here only its length is behind the
        // declaration.
        QVERIFY(WidenShortColumns(after, db()));
        // TableColumns maps a column's name to its length. SQLite does not enforce a declared
        // length, so the figure is checked on PostgreSQL only.
        if (isPostgresRun())
            QCOMPARE(TableColumns("TST_ALAN", db()).value("ADI"), 30);
        // Twenty characters: too long for the old 5, well within the new 30.
        const QString longer = QStringLiteral("yirmi karakterlik ad");
        QVERIFY(db().exec("INSERT INTO TST_ALAN (ADI) VALUES (?)", {longer}).ok());
        QVERIFY(db().viewExists("TST_ALAN_VIEW"));
        // The view has to show the longer text too, not just exist again.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM TST_ALAN_VIEW WHERE ADI = ?", {longer}).first().toInt(), 1);
        // Nothing left to do the second time.
        StatementCounter counter(db());
        QVERIFY(AddMissingColumns(after, db()));
        QVERIFY(WidenShortColumns(after, db()));
        QVERIFY2(counter.ddl().isEmpty(), qPrintable(counter.ddl().join("\n")));
        QVERIFY(t->prompt().messages.isEmpty());
    }

    void auditUserColumnWidenedUnderItsView()
    {
        if (!isPostgresRun())
            QSKIP("SQLite keeps any length in any column");
        // A database from before: LOG.USER short, with the audit view on it.
        QVERIFY(db().exec("DROP VIEW LOGLISTESI").ok());
        // The view had to go first, because PostgreSQL does not change the type of a column that a
        // view uses. USER is quoted as a reserved word.
        QVERIFY(db().exec("ALTER TABLE LOG ALTER COLUMN \"USER\" TYPE VARCHAR(15)").ok());
        QVERIFY(db().exec("CREATE VIEW LOGLISTESI AS SELECT LOGID, \"USER\" AS KULLANICI FROM LOG").ok());
        QCOMPARE(TableColumns("LOG", db()).value("USER"), 15);
        GeneralMaintenance();
        QCOMPARE(TableColumns("LOG", db()).value("USER"), 50);
        QVERIFY(db().viewExists("LOGLISTESI"));
        // The view made above has no TABLOADI. That this column can be read shows the current
        // LOGLISTESI was installed, and not the old text put back.
        QVERIFY(db().exec("SELECT TABLOADI FROM LOGLISTESI").ok());
        QVERIFY(t->prompt().messages.isEmpty());
    }

    // The kept column lists follow every way the schema layer changes a table.
    void keptColumnListsFollowSchemaChanges_data()
    {
        // The number picks the branch in the test: 0 for AddMissingColumns, 1 for
        // AddColumnIfMissing, 2 for a table created outside the schema layer.
        QTest::addColumn<int>("change");
        QTest::newRow("declared columns added") << 0;
        QTest::newRow("one column added once") << 1;
        QTest::newRow("table made by hand after a miss") << 2;
    }
    void keptColumnListsFollowSchemaChanges()
    {
        QFETCH(int, change);
        const TableDecl before{"TST_KOLON", {schema::idKey("ID"), schema::textF("ADI", 20)}, {}};
        const TableDecl after{"TST_KOLON", {schema::idKey("ID"), schema::textF("ADI", 20), schema::intF("YAS")}, {}};
        if (change == 2) {
            // A table that was not there is not remembered as having no columns.
            QVERIFY(CachedTableColumns("TST_KOLON", db()).isEmpty());
            // Plain SQL tells the kept lists nothing. YAS is found at the end only because the
            // empty answer just given was not kept.
            QVERIFY(db().exec("CREATE TABLE TST_KOLON (ID INTEGER, ADI VARCHAR(20), YAS INTEGER)").ok());
        } else {
            QVERIFY(CreateTableIfMissing(before, db()));
            // Fills the kept list before the change; otherwise the last check would pass on a
            // first reading and prove nothing.
            QVERIFY(!CachedTableColumns("TST_KOLON", db()).contains("YAS"));
            // Kept: asked again, the catalog is not read.
            {
                StatementCounter counter(db());
                QCOMPARE(CachedTableColumns("TST_KOLON", db()).size(), 2);
                QVERIFY2(counter.statements.isEmpty(), qPrintable(counter.statements.join("\n")));
            }
            if (change == 0)
                QVERIFY(AddMissingColumns(after, db()));
            else
                AddColumnIfMissing("TST_KOLON", schema::intF("YAS"), db());
        }
        QVERIFY(CachedTableColumns("TST_KOLON", db()).contains("YAS"));
        // Names and lengths have to agree with the catalog, not just the new column.
        QCOMPARE(CachedTableColumns("TST_KOLON", db()), TableColumns("TST_KOLON", db()));
    }

    void addColumnIfMissingWaitsForItsTable()
    {
        // Without the table nothing can be added, and the flag must stay at "0", or the column
        // would be taken as done once the table arrives.
        AddColumnIfMissing("TST_SONRA", schema::floatF("TUTAR"), db());
        QCOMPARE(flag("TST_SONRA TUTAR Eklendi", "Guncelleme YeniAlanlar"), QStringLiteral("0"));
        QVERIFY(db().exec("CREATE TABLE TST_SONRA (ID INTEGER)").ok());
        AddColumnIfMissing("TST_SONRA", schema::floatF("TUTAR"), db());
        // The flag is made of table, column and "Eklendi", and lies in a section of its own, apart
        // from the one for views and procedures.
        QCOMPARE(flag("TST_SONRA TUTAR Eklendi", "Guncelleme YeniAlanlar"), QStringLiteral("1"));
        QVERIFY(TableColumns("TST_SONRA", db()).contains("TUTAR"));
        // Marked done: a column dropped by hand is not added again.
        StatementCounter counter(db());
        AddColumnIfMissing("TST_SONRA", schema::floatF("TUTAR"), db());
        QVERIFY(counter.ddl().isEmpty());
    }

    void computedColumnReplaced()
    {
        QVERIFY(CreateTableIfMissing(
            TableDecl{"TST_HESAP", {schema::idKey("ID"), schema::floatF("INDORAN")}, {}}, db()));
        // Reads the table but not the computed column, so it has to come through both
        // replacements.
        InstallView("1", "TST_HESAP_VIEW", " SELECT ID, INDORAN FROM TST_HESAP ", db());
        // The insert below gives (100 - 25) / 100 = 0.75. INDORAN is a float column, so the
        // division keeps its fraction; an empty or zero rate gives 0.
        const FieldDecl rate = schema::generatedF(
            schema::floatF("INDTUTAR"),
            "CASE WHEN COALESCE(INDORAN,0) = 0 THEN 0 ELSE (100-COALESCE(INDORAN,0))/100 END");
        // The column does not exist yet, so the first call simply adds it; the second one has
        // something to drop.
        QVERIFY(ReplaceGeneratedColumn("TST_HESAP", rate, db(), true));
        QVERIFY(db().exec("INSERT INTO TST_HESAP (INDORAN) VALUES (25)").ok());
        QCOMPARE(db().exec("SELECT INDTUTAR FROM TST_HESAP").first().toDouble(), 0.75);
        // Replaced again (dropped first), under a view that reads the table.
        QVERIFY2(ReplaceGeneratedColumn("TST_HESAP", rate, db(), true), qPrintable(t->prompt().texts().join("\n")));
        // The row was there before the replacement, and its value is worked out anew by the
        // engine.
        QCOMPARE(db().exec("SELECT INDTUTAR FROM TST_HESAP").first().toDouble(), 0.75);
        QVERIFY(db().viewExists("TST_HESAP_VIEW"));
        QVERIFY(t->prompt().messages.isEmpty());
    }

    // ------------------------------------------------------------ views

    void viewOthersStandOnIsReplacedWithoutLosingThem()
    {
        // Builds a chain of three: TST_EN_UST reads TST_UST, which reads TST_TABAN. Replacing the
        // lowest must bring back both above it, the nearer one first.
        InstallView("1", "TST_TABAN", " SELECT 1 AS A ", db());
        InstallView("1", "TST_UST", " SELECT A FROM TST_TABAN ", db());
        // One made by hand, standing on the other: put back from its recorded text.
        QVERIFY(db().exec("CREATE VIEW TST_EN_UST AS SELECT A + 1 AS B FROM TST_UST").ok());
        InstallView("2", "TST_TABAN", " SELECT 2 AS A, 3 AS C ", db());
        QVERIFY(db().viewExists("TST_UST"));
        QVERIFY(db().viewExists("TST_EN_UST"));
        // The new base value runs up the chain: A is now 2, so B is 2 + 1 = 3.
        QCOMPARE(db().exec("SELECT A FROM TST_UST").first().toInt(), 2);
        QCOMPARE(db().exec("SELECT B FROM TST_EN_UST").first().toInt(), 3);
        QCOMPARE(db().exec("SELECT C FROM TST_TABAN").first().toInt(), 3);
        if (isPostgresRun()) {
            // On PostgreSQL the version note is kept as the view's comment. The name is in lower
            // case because unquoted names are stored that way.
            const QString comment = db().exec("SELECT obj_description(CAST('tst_taban' AS regclass), 'pg_class')")
                                        .first()
                                        .toString();
            QVERIFY2(comment.startsWith("/* Ver No:2  Created by"), qPrintable(comment));
        } else {
            // SQLite keeps the CREATE statement as it was written, so there the note stands inside
            // the text, after an empty line and at its very end.
            const QString text = db().exec("SELECT sql FROM sqlite_master WHERE name = 'TST_TABAN'").first().toString();
            QVERIFY2(text.contains(QRegularExpression("\\n\\n/\\* Ver No:2  Created by .* at \\d\\d\\.\\d\\d\\.\\d{4} "
                                                      "\\d\\d:\\d\\d:\\d\\d \\*/$")),
                     qPrintable(text));
        }
        QVERIFY(t->prompt().messages.isEmpty());
    }

    void viewWhoseDependentNoLongerFitsIsReinstalledFromItsText()
    {
        if (!isPostgresRun())
            QSKIP("SQLite drops a view without asking who stands on it");
        InstallView("1", "TST_ESKI", " SELECT 1 AS A, 2 AS B ", db());
        // The dependent's recorded text names B, which the new base still has
        // under another position; its installer text is used.
        InstallView("1", "TST_YENI", " SELECT B FROM TST_ESKI ", db());
        // Column A goes and B moves to the front. PostgreSQL's CREATE OR REPLACE VIEW cannot
        // remove a column, so the view has to be dropped and built again.
        InstallView("2", "TST_ESKI", " SELECT 5 AS B ", db());
        QVERIFY(db().viewExists("TST_YENI"));
        // 5 comes from the new base; the old one would have given 2.
        QCOMPARE(db().exec("SELECT B FROM TST_YENI").first().toInt(), 5);
    }

    // ------------------------------------------------------------ objects

    void memberNamesViewWaitsForMemberCards()
    {
        // Without the member cards the view waits and its flag stays due.
        db().exec("DROP VIEW QUYEADSOYAD");
        // The view went first, since PostgreSQL refuses to drop a table that a view still reads.
        db().exec("DROP TABLE UYEKART");
        // The first start had set this flag. Left at "1", it would keep the view away even after
        // the table is back.
        WriteConfig(QStringLiteral("Guncelleme"), QStringLiteral("QUYEADSOYAD 9 Olusturuldu"), QStringLiteral("0"));
        ConfigCacheClear();
        InstallSchemaObjects(db());
        QVERIFY(!db().viewExists("QUYEADSOYAD"));
        QVERIFY(db().exec("CREATE TABLE UYEKART (UYEID INTEGER, ADI VARCHAR(25), SOYADI VARCHAR(25), "
                          "TEL VARCHAR(20), TCKIMLIKNO VARCHAR(11))")
                    .ok());
        // Three cases for the name: no surname, an identity number present, and no first name.
        QVERIFY(db().exec("INSERT INTO UYEKART VALUES (7, 'Zeynep', 'Şahin', NULL, NULL), "
                          "(8, 'Ali', NULL, '555', '12345678901'), (9, NULL, 'Kaya', NULL, NULL)")
                    .ok());
        InstallSchemaObjects(db());
        QVERIFY(db().viewExists("QUYEADSOYAD"));
        QCOMPARE(flag("QUYEADSOYAD 9 Olusturuldu"), QStringLiteral("1"));
        const SqlResult r = db().exec("SELECT UYEID, UYEADSOYAD FROM QUYEADSOYAD ORDER BY UYEID");
        QVERIFY(r.ok());
        // In brackets comes TCKIMLIKNO if there is one, otherwise the member number. A missing
        // name part counts as empty but its blank stays, hence two blanks after Ali and one before
        // Kaya.
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("Zeynep Şahin (7)"));
        QCOMPARE(r.value(1, 1).toString(), QStringLiteral("Ali  (12345678901)"));
        QCOMPARE(r.value(2, 1).toString(), QStringLiteral(" Kaya (9)"));
    }

    void runOnceRunsOnce()
    {
        QVERIFY(db().exec("CREATE TABLE TST_BIR (ID INTEGER)").ok());
        RunOnce("1", "tst_tek", "INSERT INTO TST_BIR (ID) VALUES (1)", db());
        RunOnce("1", "tst_tek", "INSERT INTO TST_BIR (ID) VALUES (1)", db());
        // Two calls with the same version and name, one row.
        QCOMPARE(db().exec("SELECT COUNT(*) FROM TST_BIR").first().toInt(), 1);
        QCOMPARE(flag("tst_tek 1.Kez Yapildi"), QStringLiteral("1"));
        // A new version runs again.
        RunOnce("2", "tst_tek", "INSERT INTO TST_BIR (ID) VALUES (2)", db());
        QCOMPARE(db().exec("SELECT COUNT(*) FROM TST_BIR").first().toInt(), 2);
        // The form that takes a C++ function follows the same rule as the one that takes SQL.
        int runs = 0;
        RunOnce("1", "tst_islem", [&](TMorvianDB&) { ++runs; }, db());
        RunOnce("1", "tst_islem", [&](TMorvianDB&) { ++runs; }, db());
        QCOMPARE(runs, 1);
    }

    void triggerRefusesWithTheSameMessage()
    {
        QVERIFY(db().exec("CREATE TABLE TST_TETIK (ID INTEGER, DURUM INTEGER)").ok());
        const QString message = QStringLiteral("Dondurma tarihleri çakışıyor!");
        // The condition describes the rows to refuse: a negative DURUM fails on insert and on
        // update.
        InstallTrigger("1", "KONTROL", "TST_TETIK", GuardTrigger({"INSERT", "UPDATE"}, "NEW.DURUM < 0", message), db());
        QCOMPARE(flag("TST_TETIK_KONTROL 1 Trigger Olusturuldu"), QStringLiteral("1"));
        QVERIFY(db().exec("INSERT INTO TST_TETIK VALUES (1, 1)").ok());
        // One statement for each of the two events the trigger was installed for.
        for (const char* sql : {"INSERT INTO TST_TETIK VALUES (2, -1)", "UPDATE TST_TETIK SET DURUM = -5 WHERE ID = 1"}) {
            const SqlResult r = db().exec(sql);
            QVERIFY2(!r.ok(), sql);
            // The error must be told apart from other database errors and carry the text with its
            // Turkish letters intact.
            QCOMPARE(r.error.kind, SqlErrorClass::Trigger);
            QVERIFY2(r.error.message.contains(message), qPrintable(r.error.message));
        }
        // The refused update has left the row at 1.
        QCOMPARE(db().exec("SELECT DURUM FROM TST_TETIK WHERE ID = 1").first().toInt(), 1);
        // Installed once per version.
        StatementCounter counter(db());
        // The events differ from the first call but the version does not, so nothing is installed.
        // A changed trigger needs a new version number.
        InstallTrigger("1", "KONTROL", "TST_TETIK", GuardTrigger({"INSERT"}, "NEW.DURUM < 0", message), db());
        QVERIFY(counter.ddl().isEmpty());
    }

    void proceduresAreServices()
    {
        // True means that a C++ function stands behind the name; nothing of the procedure itself
        // has to be in the database.
        QVERIFY(InstallProcedure("1", "SPREADID", db()));
        QCOMPARE(CallProcedure("SPREADID", {"TST_SAYAC_ESKI"}).toInt(), 1);
        QCOMPARE(CallProcedure("SPREADID", {"TST_SAYAC_ESKI"}).toInt(), 2);
        // Both names draw on one counter, so this call continues with 3 after 1 and 2.
        QCOMPARE(CallProcedure("SP_SAYAC_BUL", {"TST_SAYAC_ESKI"}).toInt(), 3);
        // A name without a function returns false, yet its flag is set, so it is not due again.
        QVERIFY(!InstallProcedure("1", "SP_TST_YOK", db()));
        QCOMPARE(flag("SP_TST_YOK 1 Olusturuldu"), QStringLiteral("1"));
        RegisterProcedure("SP_TST_YOK", [](TMorvianDB&, const QVariantList& a) -> QVariant { return a.value(0).toInt() * 2; });
        // Registering afterwards is enough to make it callable: 21 * 2 = 42.
        QCOMPARE(CallProcedure("SP_TST_YOK", {21}).toInt(), 42);
        // Names are found regardless of case.
        QVERIFY(ProcedureRegistered("sp_tst_yok"));
    }

    void registeredObjectsRunInOrder()
    {
        QStringList order;
        RegisterSchemaObject("TST_NESNE_A", [&](TMorvianDB&) { order << "A"; });
        RegisterSchemaObject("TST_NESNE_B", [&](TMorvianDB&) { order << "B"; });
        // Registering a name again replaces its action but keeps its place, so A2 runs before B
        // and the first A does not run.
        RegisterSchemaObject("TST_NESNE_A", [&](TMorvianDB&) { order << "A2"; });
        InstallSchemaObjects(db());
        QCOMPARE(order, QStringList({"A2", "B"}));
        QVERIFY(SchemaObjectNames().indexOf("LOGLISTESI") < SchemaObjectNames().indexOf("TST_NESNE_A"));
        // The actions write to order, which ends with this test, so they must not be left to run
        // in a later installation.
        RegisterSchemaObject("TST_NESNE_A", nullptr);
        RegisterSchemaObject("TST_NESNE_B", nullptr);
    }

    // ------------------------------------------------------------ month ends

    void monthEnds_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("listed");
        QTest::newRow("first") << QDate(1999, 11, 30) << true;
        QTest::newRow("end of 1999") << QDate(1999, 12, 31) << true;
        // 2000 divides by 400 and is a leap year, so the 29th is listed and the 28th is not. 2100
        // divides by 100 but not by 400, so there the 28th is the month end.
        QTest::newRow("leap 2000") << QDate(2000, 2, 29) << true;
        QTest::newRow("not the 28th in 2000") << QDate(2000, 2, 28) << false;
        QTest::newRow("leap 2024") << QDate(2024, 2, 29) << true;
        QTest::newRow("2100 is no leap year") << QDate(2100, 2, 28) << true;
        QTest::newRow("30 April") << QDate(2050, 4, 30) << true;
        QTest::newRow("last") << QDate(2100, 11, 30) << true;
        QTest::newRow("after the last") << QDate(2100, 12, 31) << false;
        QTest::newRow("before the first") << QDate(1999, 10, 31) << false;
    }
    void monthEnds()
    {
        QFETCH(QDate, day);
        QFETCH(bool, listed);
        const SqlResult r = db().exec("SELECT AYSONU FROM UYE_AYSONU");
        QCOMPARE(r.rows.size(), 1213);
        QSet<QDate> days;
        QDate first, last;
        for (const QVariantList& row : r.rows) {
            // The engines hand a date over in different forms; the dialect turns both into a
            // QDateTime.
            const QDateTime at = Dialect::dateTimeFromDb(row.value(0));
            QCOMPARE(at.time(), QTime(0, 0));
            days.insert(at.date());
            // The query has no ORDER BY, so the first and last day are worked out here.
            if (!first.isValid() || at.date() < first)
                first = at.date();
            if (!last.isValid() || at.date() > last)
                last = at.date();
        }
        // As many different days as rows, so no month end is in the table twice.
        QCOMPARE(days.size(), 1213);
        QCOMPARE(first, QDate(1999, 11, 30));
        QCOMPARE(last, QDate(2100, 11, 30));
        QCOMPARE(days.contains(day), listed);
    }

    // ------------------------------------------------------------ rates

    void rateLookup_data()
    {
        // An empty local leaves the setting unwritten, which makes TL the local currency. kind
        // picks KUR1 to KUR4, and an empty rate means that null is expected.
        QTest::addColumn<QString>("local");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QVariant>("currency");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("rate");
        const QDateTime d5(QDate(2024, 1, 5), QTime(0, 0));
        // The local currency is worth 1 without any row in DOVIZISL; an empty or null currency is
        // taken as the local one.
        QTest::newRow("local currency") << "" << d5 << QVariant("TL") << 3 << QVariant(1.0);
        QTest::newRow("empty currency") << "" << d5 << QVariant("") << 3 << QVariant(1.0);
        QTest::newRow("null currency") << "" << d5 << nullText() << 3 << QVariant(1.0);
        QTest::newRow("rate of the day") << "" << d5 << QVariant("USD") << 3 << QVariant(31.3);
        // The time of day is ignored: 13:45 on 5 January still finds that day's row, whose KUR2 is
        // 31.2.
        QTest::newRow("day with a time") << "" << QDateTime(QDate(2024, 1, 5), QTime(13, 45)) << QVariant("USD") << 2
                                         << QVariant(31.2);
        // USD has rows for 2 and 5 January. On the 4th the one from the 2nd counts, KUR1 = 30.1;
        // the EURO row of the 3rd must not be taken.
        QTest::newRow("latest before") << "" << QDateTime(QDate(2024, 1, 4), QTime(0, 0)) << QVariant("USD") << 1
                                       << QVariant(30.1);
        QTest::newRow("fourth rate") << "" << QDateTime(QDate(2024, 3, 1), QTime(0, 0)) << QVariant("USD") << 4
                                     << QVariant(31.4);
        // The stored 35.12346 comes back rounded to four places as 35.1235.
        QTest::newRow("four decimals") << "" << d5 << QVariant("EURO") << 1 << QVariant(35.1235);
        // The first USD row is from the 2nd, so the 1st has nothing to fall back on and the answer
        // is null, not 0 or 1.
        QTest::newRow("none before") << "" << QDateTime(QDate(2024, 1, 1), QTime(0, 0)) << QVariant("USD") << 3
                                     << QVariant();
        QTest::newRow("unknown currency") << "" << d5 << QVariant("GBP") << 3 << QVariant();
        QTest::newRow("no such rate") << "" << d5 << QVariant("USD") << 5 << QVariant();
        QTest::newRow("local setting") << "TRY" << d5 << QVariant("TRY") << 3 << QVariant(1.0);
        // With TRY as the local currency TL is one like any other, and it has no row.
        QTest::newRow("TL no longer local") << "TRY" << d5 << QVariant("TL") << 3 << QVariant();
    }
    void rateLookup()
    {
        QFETCH(QString, local);
        QFETCH(QDateTime, day);
        QFETCH(QVariant, currency);
        QFETCH(int, kind);
        QFETCH(QVariant, rate);
        const QString insert = "INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4) VALUES (?, ?, ?, ?, ?, ?)";
        db().exec(insert, {Dialect::toDb(QDate(2024, 1, 2)), "USD", 30.1, 30.2, 30.3, 30.4});
        db().exec(insert, {Dialect::toDb(QDate(2024, 1, 5)), "USD", 31.1, 31.2, 31.3, 31.4});
        db().exec(insert, {Dialect::toDb(QDate(2024, 1, 3)), "EURO", 35.12346, 35.2, 35.3, 35.4});
        if (!local.isEmpty())
            WriteConfig("SPA", "Yerel Para Birimi", local);
        // Called from SQL on both engines, with the null currency passed as a typed null.
        const SqlResult r = db().exec("SELECT FNGET_KUR(?, ?, ?)",
                                      {Dialect::toDb(day), currency.isNull() ? nullText() : currency, kind});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        if (rate.isNull()) {
            QVERIFY2(r.first().isNull(), qPrintable(r.first().toString()));
        } else {
            QVERIFY(!r.first().isNull());
            QCOMPARE(r.first().toDouble(), rate.toDouble());
        }
    }

    // ------------------------------------------------------------ companies

    void createCompanyDatabase()
    {
        TFSDM& f = t->fsdm();
        // The last five digits of the clock in milliseconds, so 1700000012345 gives
        // YeniSirket_12345. A database left by an earlier run is then unlikely to carry the same
        // name.
        const QString name = "YeniSirket_" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
        if (isPostgresRun()) {
            // A password inside is sealed before the string is stored.
            ConnectionString cs = ConnectionString::parse(t->connectionString());
            cs.set("password", "gizli-parola");
            f.DB.close();
            f.explicitConnectionString = cs.toString();
        }
        // A database already opened at start: the user is asked before it changes.
        if (isPostgresRun())
            WriteDatabaseIni("SQL Server Params", "Database Name", "eski");
        // Creating a company moves the main connection to the new database for a while; this is
        // what it has to return to.
        const QString explicitBefore = f.explicitConnectionString;
        QVERIFY(CreateCompanyDatabase(name));
        // The question about opening it at start was asked and answered yes.
        QCOMPARE(t->prompt().texts(), QStringList({"Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?"}));

        const SqlResult listed = f.DBSetup.exec("SELECT SIRKETCS FROM SIRKETLER WHERE SIRKETADI = ?", {name});
        QCOMPARE(listed.rows.size(), 1);
        const ConnectionString stored = ConnectionString::parse(listed.first().toString());
        // A separate connection opened from the stored string alone, which shows that the string
        // is enough to reach the new database.
        TMorvianDB company("company");
        company.setConnectionString(stored);
        if (isPostgresRun()) {
            QCOMPARE(stored.value("schema"), name.toLower());
            // The stored text carries the password sealed, while password() still gives it back in
            // plain form.
            QVERIFY(Secrets::isSealed(stored.value("password")));
            QVERIFY(!listed.first().toString().contains("gizli-parola"));
            QCOMPARE(stored.password(), QStringLiteral("gizli-parola"));
            QCOMPARE(ReadDatabaseIniStr("SQL Server Params", "Database Name"), name);
        } else {
            // The path is stored relative to the home folder, and the next line checks that the
            // file is really there.
            QCOMPARE(stored.value("file"), "DB/" + name + ".sqlite");
            QVERIFY(QFile::exists(t->home() + "/DB/" + name + ".sqlite"));
            QCOMPARE(ReadDatabaseIniStr("Fitness", "Veri Tabanı Dosyası"), "DB/" + name + ".sqlite");
        }
        for (const QString& table : stdTableNames())
            QVERIFY2(company.tableExists(table), qPrintable(table));
        QVERIFY(company.viewExists("LOGLISTESI"));
        QCOMPARE(company.exec("SELECT COUNT(*) FROM UYE_AYSONU").first().toInt(), 1213);
        // The flags belong in the new company's own CONFIG. If they had gone to the old database,
        // the company would be installed again at its first start.
        QCOMPARE(company.exec("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'Guncelleme' AND KEYNAME = ?",
                              {"LOGLISTESI 3 Olusturuldu"})
                     .first()
                     .toString(),
                 QStringLiteral("1"));
        // The main connection is back on the database it was on.
        QCOMPARE(f.explicitConnectionString, explicitBefore);
        // Opening and comparing the full string shows that the connection itself is back, not just
        // the remembered text.
        QVERIFY(f.DB.open());
        QCOMPARE(f.DB.connectionString().toString(), ConnectionString::parse(explicitBefore).toString());
        QVERIFY(!f.DB.tableExists("TST_YOK"));
        QCOMPARE(ReadConfigStr("Guncelleme", "LOGLISTESI 3 Olusturuldu", "0"), QStringLiteral("1"));

        // The same name again, in another case too, is refused.
        for (const QString& again : {name, name.toUpper()}) {
            // Upper case has to count as the same name, since the PostgreSQL schema is the
            // lower-case form and both would end in one schema.
            t->prompt().messages.clear();
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, CreateCompanyDatabase(again));
            QCOMPARE(t->prompt().texts(), QStringList({"Bu veritabanı zaten mevcut!"}));
        }
        // Closed before the schema is dropped, so no open connection holds on to its tables.
        company.close();
        if (isPostgresRun())
            FreshTarget::dropSchema(t->connectionString(), name.toLower());
    }

    void companyNameIsChecked_data()
    {
        QTest::addColumn<QString>("name");
        // A name becomes part of a file path and of a schema name, so separators, blanks, quotes
        // and a leading digit are refused. 51 letters are refused too, so the limit is 50 or less.
        QTest::newRow("separator") << "../disari";
        QTest::newRow("blank inside") << "Yeni Sirket";
        QTest::newRow("quote") << "a'b";
        QTest::newRow("leading digit") << "1sirket";
        QTest::newRow("too long") << QString(51, QLatin1Char('a'));
    }
    void companyNameIsChecked()
    {
        QFETCH(QString, name);
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, CreateCompanyDatabase(name));
        // One message and then the exception; nothing else is asked.
        QCOMPARE(t->prompt().messages.size(), 1);
        QVERIFY(t->prompt().messages.first().originalText.startsWith("Şirket adında"));
        // The check comes before anything is written, so no half-made company is listed.
        QCOMPARE(t->fsdm().DBSetup.exec("SELECT COUNT(*) FROM SIRKETLER").first().toInt(), 0);
    }

    void companyNameAskedWhenNotGiven()
    {
        // Cancelled: nothing is made.
        QVERIFY(!CreateCompanyDatabase());
        // Giving no name is not an error: the call returns false without an exception and the list
        // stays empty.
        QCOMPARE(t->fsdm().DBSetup.exec("SELECT COUNT(*) FROM SIRKETLER").first().toInt(), 0);
        // Typed; not wanted at start, so the settings file keeps its database.
        const QString name = "Sorulan_" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
        // Each engine keeps its start database under a key of its own; both are filled, so the
        // check below holds for either.
        WriteDatabaseIni("SQL Server Params", "Database Name", "eski");
        WriteDatabaseIni("Fitness", "Veri Tabanı Dosyası", "DB/ESKI.sqlite");
        t->prompt().textAnswers = QStringList{name};
        // Answers the question about opening the new database at start.
        t->prompt().answers = {PromptAnswer::No};
        QVERIFY(CreateCompanyDatabase());
        // Declining the start question does not undo the company; it is made and listed.
        QCOMPARE(t->fsdm().DBSetup.exec("SELECT COUNT(*) FROM SIRKETLER WHERE SIRKETADI = ?", {name}).first().toInt(), 1);
        QCOMPARE(ReadDatabaseIniStr("SQL Server Params", "Database Name"), QStringLiteral("eski"));
        QCOMPARE(ReadDatabaseIniStr("Fitness", "Veri Tabanı Dosyası"), QStringLiteral("DB/ESKI.sqlite"));
        if (isPostgresRun())
            FreshTarget::dropSchema(t->connectionString(), name.toLower());
    }
};

QTEST_GUILESS_MAIN(SchemaTest)
#include "test_schema.moc"
