// The door: one table of cases (card and contract state, inside or not,
// weekday, permission rows with their minute edges, the monthly limit with
// this month's and last month's entries, double members, several contracts)
// with the tiles decided and the rows a pass writes, on both engines and,
// for a few rows, through the door command of the built program; two desks
// entering one member at once; an exit twice; the member search.
#include "core/Clock.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/ConnectionString.h"
#include "members/door/DoorService.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace morvian;
using namespace morvian::test;

namespace {

// The pattern has no seconds, so these times fall on whole minutes, and text that does not fit it
// gives an invalid QDateTime.
QDateTime at(const char* text) { return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm")); }

// What one finished run of the program left behind; callers compare status with 0 for a pass, 1
// for a refusal and 2 for a read that could not be used as given.
struct Run {
    int status = -1;
    QString out, err;
};

} // namespace

// Each test works on a database of its own: init() builds it, cleanup() drops it, and the helpers
// reach it through t. A test first fills in members, types and contracts, then calls the door
// functions directly or starts the built program on the same database, and checks the rows left in
// UYEGELIS and LOG.
class TestDoor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Dereferences t, so it may be used only between init() and cleanup().
    TMorvianDB& db() { return t->db(); }
    // For queries with a single answer, such as a COUNT or one column of one row. A NULL column
    // comes back as a null QVariant, which overrideIsAudited relies on.
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    // QVERIFY2 returns from this helper only. A failing statement marks the test as failed, but
    // the calling function carries on with its next line.
    void exec(const QString& sql, const QVariantList& binds)
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }

    // The active value goes into AKTIF as it is: "A" for a usable card, "P" for a passive one.
    // TCKIMLIKNO is made from the id to differ between members, so member 2 gets "10002".
    void addMember(int id, const QString& card, const QString& first, const QString& last, const QString& active = "A")
    {
        Fixtures rows(db());
        QVERIFY2(rows.member(id)
                     .set("KARTNO", card)
                     .set("ADI", first)
                     .set("SOYADI", last)
                     .set("TCKIMLIKNO", QStringLiteral("1000%1").arg(id))
                     .set("AKTIF", active)
                     .add(),
                 qPrintable(rows.error()));
    }
    // The limit is the number of entries a month; the decision table expects 0 and negative values
    // to mean unlimited.
    void addType(int id, const QString& name, int limit)
    {
        Fixtures rows(db());
        QVERIFY2(rows.type(id).set("UYELIKTIPI", name).set("ACIKLAMA", name + QStringLiteral(" salonu")).set("GIRISSAYISI", limit).add(),
                 qPrintable(rows.error()));
    }
    // "0;1;2 09:00-12:00", several joined by "|"; "@yyyy-MM-dd " in front
    // dates a row.
    void addPermissions(int type, const QString& rowsText)
    {
        // Row ids are the type times 100 plus a running number, so two rows for type 1 become 101
        // and 102. Empty text gives no rows at all, which the door treats as no restriction.
        int n = 0;
        for (QString row : rowsText.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            // An undated row starts in 2020, well before the December 2026 times of the table, so
            // it is already in force there.
            QDate from(2020, 1, 1);
            if (row.startsWith(QLatin1Char('@'))) {
                from = QDate::fromString(row.mid(1, 10), Qt::ISODate);
                // In "@2026-12-17 0;1 00:00-23:59" the mark is at 0, the date at 1 to 10 and the
                // space at 11, so the rest starts at 12.
                row = row.mid(12);
            }
            // "2 09:00-12:00" splits into the day list "2" and the hours "09:00" and "12:00". The
            // semicolons between days are stored as they stand.
            const QStringList parts = row.split(QLatin1Char(' '));
            const QStringList hours = parts.value(1).split(QLatin1Char('-'));
            exec(QStringLiteral("INSERT INTO KRUYEGIRIS_IZIN (ID, TARIH, UTIPIID, GUNLER, BSAAT, SSAAT) VALUES (?, ?, ?, ?, ?, ?)"),
                 {type * 100 + ++n, Dialect::toDb(from), type, parts.value(0), hours.value(0), hours.value(1)});
        }
    }
    // The end date lies past the December 2026 times the tests use, so a contract from here is
    // refused for its AKTIF value and not for its dates. A null second leaves DOUBLE_UYEID empty;
    // otherwise that member shares the contract.
    void addContract(int id, int member, int type, bool active = true, const QVariant& second = {})
    {
        Fixtures rows(db());
        QVERIFY2(rows.contract(id, member, type)
                     .set("DOUBLE_UYEID", second)
                     .set("STARIH", QDate(2027, 12, 31))
                     .set("AKTIF", active ? 1 : 0)
                     .set("GIRISCIKISACK", QStringLiteral("Not %1").arg(id))
                     .add(),
                 qPrintable(rows.error()));
    }
    // The date goes into TARIH and the time into SAAT on the fixed day of
    // Dialect::timeOfDayDate(), while CIKISSAAT takes a full date and time. An open visit has a
    // NULL CIKISSAAT; a closed one ends an hour after it began. The key is "A" plus the member id,
    // so member 1 holds "A1".
    void addVisit(int member, int contract, const QDateTime& when, bool open)
    {
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, UUYELIKID, ANAHTARNO, CIKISSAAT) "
                            "VALUES (?, ?, ?, 'GIRIS', ?, ?, ?)"),
             {member, Dialect::toDb(when.date()), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), when.time())), contract,
              QStringLiteral("A%1").arg(member), open ? QVariant(QMetaType(QMetaType::QString)) : Dialect::toDb(when.addSecs(3600))});
    }
    int visitsOf(int member) { return one(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE UYEID = ?"), {member}).toInt(); }

    // Member 1 (card 1001) owes 150 in instalments and 30 from a sale;
    // member 2 (card 1002) is the main member of the double contract.
    void standardData(const QString& shape, const QString& card, bool contractActive, const QString& permissions,
                      int limit)
    {
        addMember(1, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Işık"), card);
        addMember(2, QStringLiteral("1002"), QStringLiteral("Ömer"), QStringLiteral("Şahin"));
        addType(1, QStringLiteral("Fitness"), limit);
        addType(2, QStringLiteral("Havuz"), 0);
        addPermissions(1, permissions);
        // In the double shape the contract belongs to member 2 and member 1 is only its second
        // member, yet the table expects member 1 to get tile 101 just the same.
        if (shape == QLatin1String("double"))
            addContract(101, 2, 1, contractActive, 1);
        else
            addContract(101, 1, 1, contractActive);
        // Contract 102 is of type 2, which has no permission rows and no limit, so it stays
        // allowed at hours when contract 101 is refused.
        if (shape == QLatin1String("two") || shape == QLatin1String("five"))
            addContract(102, 1, 2);
        // Together with 101 and 102 this makes five valid contracts, one more than the four tiles
        // the table expects.
        if (shape == QLatin1String("five"))
            for (int id = 103; id <= 105; ++id)
                addContract(id, 1, 2);
        // Not valid today: ended last year, or starts next year.
        exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, UTIPID, BTARIH, STARIH, AKTIF) VALUES (?, 1, 2, ?, ?, 1)"),
             {190, Dialect::toDb(QDate(2024, 1, 1)), Dialect::toDb(QDate(2025, 12, 31))});
        // The range from BTARIH to STARIH covers the December 2026 times of the tests, so
        // FIILI_BTARIH, 2026-12-01, is what sets this contract apart. It must not show up in any
        // expected tile list.
        exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, UTIPID, BTARIH, STARIH, FIILI_BTARIH, AKTIF) "
                            "VALUES (?, 1, 2, ?, ?, ?, 1)"),
             {191, Dialect::toDb(QDate(2025, 1, 1)), Dialect::toDb(QDate(2027, 1, 1)), Dialect::toDb(QDate(2026, 12, 1))});
        // This row alone makes balances.due 150. It is dated before the test times, as is the sale
        // below.
        exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ISLEM, TAHSILAT, GERCEK, ISLEMTIPI) VALUES (1, ?, ?, 150, 0, 1)"),
             {Dialect::toDb(QDate(2026, 11, 20)), QStringLiteral("Ödeme")});
        // 40 of income less 10 collected leaves the 30 expected in balances.extra.
        exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ISLEM, GELIR, TAHSILAT, ISLEMTIPI) VALUES (1, ?, ?, 40, 10, 0)"),
             {Dialect::toDb(QDate(2026, 11, 20)), QStringLiteral("Satış")});
    }

    // Joins the tiles in the order the door returns them, as in "101 deny outside-hours; 102 allow
    // ok", so a comparison checks order and number as well as each decision. The text shown on the
    // tile is left out and compared on its own.
    static QString tilesText(const DoorState& s)
    {
        QStringList out;
        for (const DoorTile& t : s.tiles)
            out << QStringLiteral("%1 %2 %3").arg(t.contractId).arg(t.allowed ? "allow" : "deny", DoorReasonCode(t.reason));
        return out.join(QStringLiteral("; "));
    }

    // The program on the test's own database.
    void pointDataFolderAtTestDatabase()
    {
        const ConnectionString cs = ConnectionString::parse(t->connectionString());
        IniFile::update(DatabaseIniPath(4096), [&](IniFile& ini) {
            // The key is named SQL Server 2000, but it is the switch between the two engines here:
            // "1" for PostgreSQL, "0" for the SQLite file.
            if (cs.isPostgres()) {
                ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
                // Host and port share one value, joined by a colon.
                ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"),
                             cs.value(QStringLiteral("host")) + QLatin1Char(':') + cs.value(QStringLiteral("port")));
                ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), cs.value(QStringLiteral("user")));
                // The database name goes under Kurulum Veritabanı, while Database Name below takes
                // the schema. Swapping the two would point the program at the wrong place.
                ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Kurulum Veritabanı"),
                             cs.value(QStringLiteral("dbname")));
                ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"),
                             cs.value(QStringLiteral("schema")));
            } else {
                ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
                // This path is fixed and not taken from the connection string, so it has to agree
                // with where TestDatabase keeps its file.
                ini.setValue(QStringLiteral("Fitness"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/TEST.sqlite"));
            }
            return true;
        });
    }
    // door() appends to it and init() clears it, so it covers one test. The processes
    // burstOfReadsEntersOnce starts by itself do not add to it.
    QString said;   // everything the commands wrote on standard error
    // Blocks until the program ends, for up to two minutes, so calls made one after another are
    // reads one after another. Output is decoded as UTF-8 because the expected texts hold Turkish
    // letters.
    Run door(const QStringList& options)
    {
        QProcess p;
        p.start(QStringLiteral(MORVIAN_EXE), QStringList{"--home", t->home(), "door"} + options);
        p.waitForFinished(120000);
        const Run r{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
        said += r.err;
        return r;
    }

private slots:
    // Qt Test runs this once before the first init(), so the registration is in place before any
    // TestDatabase is built.
    void initTestCase() { RegisterMemberCardSchemaObjects(); }
    // Runs before each test function and also before each row of a data-driven one, so no row of
    // decision() sees visits or log entries of another.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        said.clear();
    }
    // Called after a failed test too, so the database is released before the next init() replaces
    // it.
    void cleanup() { t.reset(); }

    // In each row the visit and the click concern contract 101, the first tile. The tiles column
    // lists every tile, while text and pass speak only of the first.
    void decision_data()
    {
        QTest::addColumn<QString>("shape");       // one, double, two, five contracts
        QTest::addColumn<QString>("card");        // the card's AKTIF
        QTest::addColumn<bool>("contractActive");
        QTest::addColumn<QString>("inside");      // "", "self", "other" (the main member), "closed"
        QTest::addColumn<QString>("permissions"); // the first contract's type
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("thisMonth");       // closed entries on the first contract
        QTest::addColumn<int>("lastMonth");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("tiles");
        QTest::addColumn<QString>("text");        // the first tile's text
        QTest::addColumn<QString>("pass");        // the first tile clicked: entered, left, refused
        QTest::addColumn<bool>("viaCommand");
        // Weekdays count from Monday as 0, which makes Wednesday 2 and Sunday 6.
        const QDateTime wed10 = at("2026-12-16 10:00");   // a Wednesday (2)
        const QString week = QStringLiteral("0;1;2;3;4;5;6 09:00-12:00");
        // clang-format off
        QTest::newRow("active, no rows, unlimited") << "one" << "A" << true << "" << "" << 0 << 0 << 0 << wed10 << "101 allow ok" << "Giriş" << "entered" << true;
        QTest::newRow("passive card") << "one" << "P" << true << "" << "" << 0 << 0 << 0 << wed10 << "101 deny passive-card" << "Üye kartı pasif" << "refused" << true;
        // A member who is inside can always leave: the same passive card that is refused at entry
        // gets an exit tile here. The rows for an inactive contract, for late hours and for a full
        // month check the same rule.
        QTest::newRow("passive card, inside, leaves") << "one" << "P" << true << "self" << "" << 0 << 0 << 0 << wed10 << "101 allow ok" << "Çıkış" << "left" << false;
        QTest::newRow("inactive contract") << "one" << "A" << false << "" << "" << 0 << 0 << 0 << wed10 << "101 deny inactive-contract" << "Üyelik aktif değil" << "refused" << false;
        QTest::newRow("inactive contract, inside, leaves") << "one" << "A" << false << "self" << "" << 0 << 0 << 0 << wed10 << "101 allow ok" << "Çıkış" << "left" << false;
        QTest::newRow("first minute of the hours") << "one" << "A" << true << "" << week << 0 << 0 << 0 << at("2026-12-16 09:00") << "101 allow ok" << "Giriş" << "entered" << false;
        // Both edges belong to the permitted hours: 09:00 and 12:00 pass, 08:59 and 12:01 are
        // refused.
        QTest::newRow("last minute of the hours") << "one" << "A" << true << "" << week << 0 << 0 << 0 << at("2026-12-16 12:00") << "101 allow ok" << "Giriş" << "entered" << false;
        QTest::newRow("a minute before") << "one" << "A" << true << "" << week << 0 << 0 << 0 << at("2026-12-16 08:59") << "101 deny outside-hours" << "Giriş saati dışında (09:00-12:00)" << "refused" << true;
        QTest::newRow("a minute after") << "one" << "A" << true << "" << week << 0 << 0 << 0 << at("2026-12-16 12:01") << "101 deny outside-hours" << "Giriş saati dışında (09:00-12:00)" << "refused" << false;
        // 19:00 lies outside the first row's hours but inside the second's; one matching row of
        // the day is enough.
        QTest::newRow("second row of the day covers") << "one" << "A" << true << "" << "2 09:00-12:00|2 18:00-22:00" << 0 << 0 << 0 << at("2026-12-16 19:00") << "101 allow ok" << "Giriş" << "entered" << false;
        QTest::newRow("inside, outside the hours, leaves") << "one" << "A" << true << "self" << week << 0 << 0 << 0 << at("2026-12-16 23:00") << "101 allow ok" << "Çıkış" << "left" << false;
        // The hours cover the whole day, but Wednesday, 2, is not in the list "0;1". That gives a
        // different reason from being outside the hours.
        QTest::newRow("not on Wednesdays") << "one" << "A" << true << "" << "0;1 00:00-23:59" << 0 << 0 << 0 << wed10 << "101 deny no-permission-today" << "Bugün giriş izni yok" << "refused" << true;
        // The day and the hours would match; only the row's date, a day after now, keeps it from
        // counting.
        QTest::newRow("row dated tomorrow") << "one" << "A" << true << "" << "@2026-12-17 0;1;2;3;4;5;6 00:00-23:59" << 0 << 0 << 0 << wed10 << "101 deny no-permission-today" << "Bugün giriş izni yok" << "refused" << false;
        QTest::newRow("Sunday is 6") << "one" << "A" << true << "" << "6 08:00-20:00" << 0 << 0 << 0 << at("2026-12-20 10:00") << "101 allow ok" << "Giriş" << "entered" << false;
        // Seven entries this month and five last month are twelve together, so the row would be
        // refused if the earlier month were counted.
        QTest::newRow("under the limit") << "one" << "A" << true << "" << "" << 8 << 7 << 5 << wed10 << "101 allow ok" << "Giriş" << "entered" << false;
        // The entry that would be the ninth is refused; the text shows entries used against the
        // limit.
        QTest::newRow("limit reached") << "one" << "A" << true << "" << "" << 8 << 8 << 0 << wed10 << "101 deny monthly-limit" << "Aylık giriş sınırı doldu (8/8)" << "refused" << true;
        QTest::newRow("last month does not count") << "one" << "A" << true << "" << "" << 2 << 0 << 9 << at("2026-12-02 10:00") << "101 allow ok" << "Giriş" << "entered" << false;
        QTest::newRow("limit 0 is unlimited") << "one" << "A" << true << "" << "" << 0 << 40 << 0 << wed10 << "101 allow ok" << "Giriş" << "entered" << false;
        QTest::newRow("negative limit is unlimited") << "one" << "A" << true << "" << "" << -1 << 3 << 0 << wed10 << "101 allow ok" << "Giriş" << "entered" << false;
        // One closed and one open visit make two entries against a limit of 2. A new entry would
        // be refused, but leaving is not an entry.
        QTest::newRow("inside at the limit leaves") << "one" << "A" << true << "self" << "" << 2 << 1 << 0 << wed10 << "101 allow ok" << "Çıkış" << "left" << false;
        QTest::newRow("closed visit today") << "one" << "A" << true << "closed" << "" << 0 << 0 << 0 << wed10 << "101 allow ok" << "Giriş" << "entered" << false;
        QTest::newRow("double member") << "double" << "A" << true << "" << "" << 0 << 0 << 0 << wed10 << "101 allow ok" << "Giriş" << "entered" << false;
        // The main member's open visit is on the same contract 101, yet it must not turn member
        // 1's tile into an exit.
        QTest::newRow("double member, main member inside") << "double" << "A" << true << "other" << "" << 0 << 0 << 0 << wed10 << "101 allow ok" << "Giriş" << "entered" << false;
        // At 13:00 tile 101 is refused and 102 allowed. The click on the first tile fails, while
        // the command with --check still exits with 0 because one tile is open.
        QTest::newRow("two contracts") << "two" << "A" << true << "" << week << 0 << 0 << 0 << at("2026-12-16 13:00") << "101 deny outside-hours; 102 allow ok" << "Giriş saati dışında (09:00-12:00)" << "refused" << true;
        QTest::newRow("two contracts, inside on one") << "two" << "A" << true << "self" << "" << 0 << 0 << 0 << wed10 << "101 allow ok; 102 allow ok" << "Çıkış" << "left" << false;
        QTest::newRow("five contracts, four tiles") << "five" << "A" << true << "" << "" << 0 << 0 << 0 << wed10 << "101 allow ok; 102 allow ok; 103 allow ok; 104 allow ok" << "Giriş" << "entered" << false;
        // clang-format on
    }
    void decision()
    {
        QFETCH(QString, shape);
        QFETCH(QString, card);
        QFETCH(bool, contractActive);
        QFETCH(QString, inside);
        QFETCH(QString, permissions);
        QFETCH(int, limit);
        QFETCH(int, thisMonth);
        QFETCH(int, lastMonth);
        QFETCH(QDateTime, now);
        QFETCH(QString, tiles);
        QFETCH(QString, text);
        QFETCH(QString, pass);
        QFETCH(bool, viaCommand);
        standardData(shape, card, contractActive, permissions, limit);
        const QDate first(now.date().year(), now.date().month(), 1);
        // Entries start at 07:00 on the first of the month, ten minutes apart. Even the row with
        // 40 of them has its last at 13:30 that day, well before its now.
        for (int i = 0; i < thisMonth; ++i)
            addVisit(1, 101, QDateTime(first, QTime(7, 0)).addSecs(i * 600), false);
        // The day before the first is the last day of the previous month, the closest an entry can
        // come without belonging to this month.
        for (int i = 0; i < lastMonth; ++i)
            addVisit(1, 101, QDateTime(first.addDays(-1), QTime(7, 0)).addSecs(i * 600), false);
        // Entered half an hour before now and still open, so the first tile has to offer the exit.
        if (inside == QLatin1String("self"))
            addVisit(1, 101, now.addSecs(-1800), true);
        // For now at 10:00 this visit ran from 08:00 to 09:00: it is today's, but no longer open.
        if (inside == QLatin1String("closed"))
            addVisit(1, 101, now.addSecs(-7200), false);
        if (inside == QLatin1String("other"))
            addVisit(2, 101, now.addSecs(-1800), true);

        const DoorState s = ReadDoorState(db(), 1, now);
        QVERIFY2(s.ok(), qPrintable(s.error));
        QVERIFY(s.found);
        QCOMPARE(tilesText(s), tiles);
        QCOMPARE(s.tiles.first().text, text);
        QCOMPARE(s.balances.due, Money::fromInt(150));
        QCOMPARE(s.balances.extra, Money::fromInt(30));
        // Only member 1's own open visit supplies a key. With the main member inside, that
        // member's "A2" must not appear here.
        QCOMPARE(s.member.openKey, inside == QLatin1String("self") ? QStringLiteral("A1") : QString());

        // This has to come before the recorded pass below, since that pass changes the state both
        // sides are compared on.
        if (viaCommand) {
            // The same decision from the turnstile's command, as a what-if.
            pointDataFolderAtTestDatabase();
            const Run r = door({"--card", "1001", "--check", "--at", now.toString("yyyy-MM-dd HH:mm")});
            QStringList lines;
            for (const DoorTile& tile : s.tiles)
                lines << QStringLiteral("%1 %2 %3 %4").arg(tile.contractId).arg(tile.allowed ? "allow" : "deny",
                                                                               DoorReasonCode(tile.reason), tile.text);
            QCOMPARE(r.out.trimmed(), lines.join(QLatin1Char('\n')));
            // The exit code speaks for the whole card: 0 when at least one tile is allowed,
            // otherwise 1.
            QVERIFY2(r.status == (s.allowedCount() > 0 ? 0 : 1), qPrintable(r.err));
            // Shows that --check wrote nothing. For the limit row this is 8 + 0 + 0 = 8; a visit
            // of the main member is not counted because it belongs to member 2.
            QCOMPARE(visitsOf(1), thisMonth + lastMonth + (inside == "self" || inside == "closed" ? 1 : 0));
        }

        const int before = visitsOf(1);
        // The direction follows what the tile showed, as a click would, so rows where the member
        // is inside ask for an exit and the others for an entry.
        DoorPassRequest request{1, 101, s.tiles.first().inside() ? DoorDirection::Exit : DoorDirection::Entry,
                                QStringLiteral("K12")};
        const DoorPass p = RecordDoorPass(db(), request, now);
        if (pass == QLatin1String("entered")) {
            QVERIFY2(p.kind == DoorPassKind::Entered, qPrintable(p.message));
            QCOMPARE(visitsOf(1), before + 1);
            const SqlResult row = db().exec(
                QStringLiteral("SELECT TIP, ANAHTARNO, KARTNO, ADISOYADI, UUYELIKID, TARIH, SAAT, TOPLAMBORCU, EXTRABORCU, "
                               "CIKISSAAT, MESAJ FROM UYEGELIS WHERE UYEGELISID = ?"),
                {p.visitId});
            QCOMPARE(row.rows.size(), 1);
            const QVariantList& v = row.rows.first();
            QCOMPARE(v[0].toString(), QStringLiteral("GIRIS"));
            QCOMPARE(v[1].toString(), QStringLiteral("K12"));
            QCOMPARE(v[2].toString(), QStringLiteral("1001"));
            QCOMPARE(v[3].toString(), QStringLiteral("Ayşe Işık"));
            QCOMPARE(v[4].toInt(), 101);
            // The date column holds midnight of the day and SAAT only has a meaningful time, so
            // the two are compared separately.
            QCOMPARE(Dialect::dateTimeFromDb(v[5]), QDateTime(now.date(), QTime(0, 0)));
            QCOMPARE(Dialect::dateTimeFromDb(v[6]).time(), now.time());
            // The balances are copied into the visit, which keeps what was owed at the moment of
            // entry.
            QCOMPARE(Money::fromVariant(v[7]), Money::fromInt(150));
            QCOMPARE(Money::fromVariant(v[8]), Money::fromInt(30));
            // A NULL exit time is what marks the visit as open.
            QVERIFY(v[9].isNull());
            QVERIFY(v[10].toString().isEmpty());
            // Now inside: the tile turns into the exit.
            QCOMPARE(ReadDoorState(db(), 1, now).tiles.first().text, QStringLiteral("Çıkış"));
        } else if (pass == QLatin1String("left")) {
            QVERIFY2(p.kind == DoorPassKind::Left, qPrintable(p.message));
            // Leaving completes the existing row and adds no new one.
            QCOMPARE(visitsOf(1), before);
            const SqlResult row = db().exec(
                QStringLiteral("SELECT CIKISSAAT, TOPLAMBORCU, EXTRABORCU, TIP FROM UYEGELIS WHERE UYEGELISID = ?"), {p.visitId});
            QCOMPARE(Dialect::dateTimeFromDb(row.value(0, 0)), now);
            // addVisit() set no balances on this row, so the 150 was written by the exit itself.
            QCOMPARE(Money::fromVariant(row.value(0, 1)), Money::fromInt(150));
            QCOMPARE(row.value(0, 3).toString(), QStringLiteral("GIRIS"));
            QVERIFY(!ReadDoorState(db(), 1, now).tiles.first().inside());
        } else {
            QVERIFY(p.kind == DoorPassKind::Refused);
            // Takes the third word of the expected tiles: "101 deny outside-hours; 102 allow ok"
            // gives "outside-hours;", and the semicolon is then removed.
            QCOMPARE(DoorReasonCode(p.reason), tiles.section(QLatin1Char(' '), 2, 2).remove(QLatin1Char(';')));
            QCOMPARE(p.message, text);
            QCOMPARE(visitsOf(1), before);
            // The refusal is kept with its reason.
            const QString logged = one(QStringLiteral("SELECT DEGISIKLIK FROM LOG WHERE ISLEM = ? AND KAYITNO = ?"),
                                       {QStringLiteral("GIRIS RED"), QStringLiteral("101")})
                                       .toString();
            // The log row is found by the contract id in KAYITNO and must carry both the reason
            // code and the text the member saw.
            QVERIFY2(logged.contains(DoorReasonCode(p.reason)) && logged.contains(text), qPrintable(logged));
        }
    }

    // A clerk's override lets the member in and leaves the reason behind.
    void overrideIsAudited()
    {
        // With a limit of 1 and one entry on 2 December, the pass below would be refused if its
        // last field, the override, were not set.
        standardData(QStringLiteral("one"), QStringLiteral("A"), true, QString(), 1);
        addVisit(1, 101, at("2026-12-02 10:00"), false);
        const DoorPass p = RecordDoorPass(db(), {1, 101, DoorDirection::Entry, {}, true}, at("2026-12-16 10:00"));
        QVERIFY2(p.kind == DoorPassKind::Entered, qPrintable(p.message));
        // An empty key is stored as NULL, not as an empty string.
        QVERIFY(one(QStringLiteral("SELECT ANAHTARNO FROM UYEGELIS WHERE UYEGELISID = ?"), {p.visitId}).isNull());
        const QString logged = one(QStringLiteral("SELECT DEGISIKLIK FROM LOG WHERE ISLEM = ?"), {QStringLiteral("GIRIS IZNI")}).toString();
        // The entry is logged under GIRIS IZNI and not GIRIS RED, and names the rule that was set
        // aside.
        QVERIFY2(logged.contains(QStringLiteral("monthly-limit")), qPrintable(logged));
    }

    // A tile seen at one desk and changed at another refuses; an exit
    // twice writes one exit time.
    void staleTilesAndExitTwice()
    {
        standardData(QStringLiteral("one"), QStringLiteral("A"), true, QString(), 0);
        const QDateTime now = at("2026-12-16 10:00");
        QVERIFY(RecordDoorPass(db(), {1, 101, DoorDirection::Entry, "5"}, now).kind == DoorPassKind::Entered);
        // The second desk still shows the entry tile. The decision is made again when the pass is
        // recorded, so the earlier tile does not count.
        DoorPass again = RecordDoorPass(db(), {1, 101, DoorDirection::Entry, "6"}, now.addSecs(60));
        QVERIFY(again.kind == DoorPassKind::Refused);
        QCOMPARE(again.message, QStringLiteral("Üye bu üyelikle zaten içeride."));
        const DoorPass out = RecordDoorPass(db(), {1, 101, DoorDirection::Exit, {}}, now.addSecs(600));
        QVERIFY(out.kind == DoorPassKind::Left);
        // The first exit was at 10:10 and this one comes at 10:20; the check below finds 10:10
        // still stored.
        const DoorPass twice = RecordDoorPass(db(), {1, 101, DoorDirection::Exit, {}}, now.addSecs(1200));
        QVERIFY(twice.kind == DoorPassKind::Refused);
        QCOMPARE(Dialect::dateTimeFromDb(one(QStringLiteral("SELECT CIKISSAAT FROM UYEGELIS WHERE UYEGELISID = ?"),
                                             {out.visitId})),
                 now.addSecs(600));
        // The bare statement a second desk would send closes nothing either.
        const SqlResult u = db().exec(QStringLiteral("UPDATE UYEGELIS SET CIKISSAAT = ? WHERE UYEGELISID = ? AND CIKISSAAT IS NULL"),
                                      {Dialect::toDb(now.addSecs(3000)), out.visitId});
        // The condition CIKISSAAT IS NULL no longer matches a closed visit, so a late exit cannot
        // overwrite the first time.
        QCOMPARE(u.rowsAffected, 0);
        QCOMPARE(visitsOf(1), 1);
        // A contract that is not valid today is no tile to pass on.
        QVERIFY(RecordDoorPass(db(), {1, 190, DoorDirection::Any, {}}, now).kind == DoorPassKind::Refused);
    }

    // Two desks entering the same member at the same moment: one entry.
    void twoDesksEnterOnce()
    {
        standardData(QStringLiteral("one"), QStringLiteral("A"), true, QString(), 0);
        const QDateTime now = at("2026-12-16 10:00");
        // A starting gate: each desk adds one once its connection is open, and both wait for 2, so
        // the passes start close together and not one after the other's connection time.
        std::atomic<int> ready{0};
        DoorPass results[2];
        auto desk = [&](int i) {
            // Each thread has a connection of its own under its own name, so the two passes meet
            // in the database and not in a shared object.
            TMorvianDB conn(QStringLiteral("desk_%1").arg(i));
            conn.setConnectionString(t->connectionString());
            if (!conn.open()) {
                results[i].message = conn.lastError().message;
                return;
            }
            ++ready;
            while (ready < 2)
                std::this_thread::yield();
            // Each thread writes only its own slot, and the slots are read after both joins, so no
            // lock is needed.
            results[i] = RecordDoorPass(conn, {1, 101, DoorDirection::Entry, QString::number(i)}, now);
            conn.close();
        };
        std::thread a(desk, 0), b(desk, 1);
        a.join();
        b.join();
        int entered = 0, refused = 0;
        for (const DoorPass& p : results) {
            entered += p.kind == DoorPassKind::Entered;
            refused += p.kind == DoorPassKind::Refused;
        }
        // Two entries would mean that both desks decided before either had written; the loser has
        // to be refused and not just fail with an error.
        QVERIFY2(entered == 1 && refused == 1, qPrintable(results[0].message + " / " + results[1].message));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE UYEID = 1 AND CIKISSAAT IS NULL")).toInt(), 1);
    }

    void search()
    {
        addMember(1, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Işık"));
        // The apostrophe is part of the card number and tests that the search takes it as an
        // ordinary character.
        addMember(2, QStringLiteral("ŞAH'1"), QStringLiteral("Ömer"), QStringLiteral("Şahin"));
        addMember(3, QStringLiteral("3003"), QStringLiteral("şahika"), QStringLiteral("Yılmaz"));
        addMember(4, QStringLiteral("şahin"), QStringLiteral("Zeki"), QStringLiteral("Kaya"));
        // Keeps the order of the result, so "4,2" also checks who comes first.
        auto ids = [&](const QString& text, int limit = 50) {
            QStringList out;
            for (const DoorMatch& m : SearchDoorMembers(db(), text, limit))
                out << QString::number(m.uyeId);
            return out.join(QLatin1Char(','));
        };
        QCOMPARE(ids("1001"), QStringLiteral("1"));
        // Case is matched by Turkish rules: the capital of ı is I, so "ışık" finds "Işık".
        QCOMPARE(ids("ışık"), QStringLiteral("1"));
        // The name Şahin matches in any case, but member 4's card "şahin" does not match in
        // capitals: card numbers are compared as written.
        QCOMPARE(ids("ŞAHİN"), QStringLiteral("2"));
        // The card number first, then names.
        QCOMPARE(ids("şahin"), QStringLiteral("4,2"));
        QCOMPARE(ids("ŞAH'1"), QStringLiteral("2"));
        // The quotes are searched for as text, and no member has them, so the answer is empty.
        QCOMPARE(ids("x' OR '1'='1"), QString());
        // Empty text lists all members up to the limit, and text made only of spaces counts as
        // empty.
        QCOMPARE(ids("").split(',').size(), 4);
        QCOMPARE(ids("", 2).split(',').size(), 2);
        QCOMPARE(ids("   ").split(',').size(), 4);
        // Anywhere in the name, by Turkish rules; % and _ are letters.
        addMember(5, QStringLiteral("5005"), QStringLiteral("Mehmet"), QStringLiteral("Yilmaz"));
        QCOMPARE(ids("ilmaz"), QStringLiteral("5"));
        QCOMPARE(ids("ILMAZ"), QStringLiteral("3"));
        // The text runs across the space between first and last name, so the two are searched as
        // one string, "Mehmet Yilmaz".
        QCOMPARE(ids("met yil"), QStringLiteral("5"));
        QCOMPARE(ids("%"), QString());
        QCOMPARE(ids("_"), QString());
    }

    // Member 1 (card 1001) with pool contract 301, valid on the clock's
    // today, and the data folder on the test's database.
    void poolCardForTheCommand()
    {
        // The command records passes only at the clock's time, so the fixed dates of
        // standardData() are no use here. Ten days on either side also keep the contract valid if
        // a run crosses midnight.
        const QDate today = QDate::currentDate();
        addMember(1, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Işık"));
        addType(2, QStringLiteral("Havuz"), 0);
        exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, UTIPID, BTARIH, STARIH, AKTIF) VALUES (?, 1, 2, ?, ?, 1)"),
             {301, Dialect::toDb(today.addDays(-10)), Dialect::toDb(today.addDays(10))});
        pointDataFolderAtTestDatabase();
    }
    void setRepeatGuard(int seconds)
    {
        // The setting is stored in the database, so a program started afterwards works with it.
        WriteConfig(db(), QStringLiteral("Giris"), QStringLiteral("Kart Tekrar Okuma Suresi (sn)"), QString::number(seconds));
    }

    // A burst of reads of one card (a reader sending a swipe twice, two
    // readers at once): sixteen processes at the same moment make one
    // entry; every other read is refused as repeated and changes nothing.
    void burstOfReadsEntersOnce()
    {
        poolCardForTheCommand();
        std::vector<std::unique_ptr<QProcess>> readers;
        for (int i = 0; i < 16; ++i) {
            readers.push_back(std::make_unique<QProcess>());
            // start() does not wait for the program, so all sixteen are launched before the first
            // is waited for. door() would run them one by one.
            readers.back()->start(QStringLiteral(MORVIAN_EXE), QStringList{"--home", t->home(), "door", "--card", "1001"});
        }
        int passed = 0, repeated = 0;
        QStringList other;
        for (auto& p : readers) {
            QVERIFY(p->waitForFinished(120000));
            const QString out = QString::fromUtf8(p->readAllStandardOutput());
            const QString err = QString::fromUtf8(p->readAllStandardError());
            // A process must fit one of the two outcomes in both exit code and output. Anything
            // else, a database error for instance, lands in other and is shown whole when the test
            // fails.
            if (p->exitCode() == 0 && out == QStringLiteral("301 allow ok Giriş\nentered\n"))
                ++passed;
            else if (p->exitCode() == 1 && out.startsWith(QLatin1String("301 deny repeated-read "))
                     && err.contains(QLatin1String("door: repeated-read ")))
                ++repeated;
            else
                other << QStringLiteral("%1: %2 %3").arg(p->exitCode()).arg(out, err);
        }
        QVERIFY2(other.isEmpty(), qPrintable(other.join(QLatin1Char('\n'))));
        QCOMPARE(passed, 1);
        QCOMPARE(repeated, 15);
        QCOMPARE(visitsOf(1), 1);
        // The visit is still open, so none of the repeated reads was taken for an exit.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE CIKISSAAT IS NULL")).toInt(), 1);
        // Repeated reads leave no audit row, unlike the refusals checked in refusedReadIsLogged.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ISLEM = 'GIRIS RED'")).toInt(), 0);
    }

    // A read within the setting's seconds after the last entry or exit is
    // refused with its own reason, in the session's language; with the
    // setting at 0 only reads of the same second are.
    void repeatedReadIsRefused()
    {
        poolCardForTheCommand();
        setRepeatGuard(30);
        Run r = door({"--card", "1001"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(r.out.endsWith(QLatin1String("entered\n")));
        // With the member inside on the only contract, this read would be an exit if the guard did
        // not hold it back.
        r = door({"--card", "1001"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QStringLiteral("301 deny repeated-read Bu kart az önce okutuldu; biraz sonra tekrar okutun.\n"));
        QVERIFY2(r.err.contains(QStringLiteral("door: repeated-read Bu kart az önce okutuldu")), qPrintable(r.err));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE CIKISSAAT IS NULL")).toInt(), 1);
        // Each run of the program is a new process, so the changed language applies from the next
        // read.
        WriteConfig(db(), QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("EN"));
        r = door({"--card", "1001"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QStringLiteral("301 deny repeated-read This card was read a moment ago; read it again a little later.\n"));
        WriteConfig(db(), QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("TR"));
        setRepeatGuard(0);
        // Even with the guard at 0 a read in the same second is refused; a little over a second
        // puts the next one into a later second.
        QTest::qWait(1100);
        r = door({"--card", "1001"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // No direction is given to the command. The open visit makes this read an exit, and it
        // closes the same row.
        QCOMPARE(r.out, QStringLiteral("301 allow ok Çıkış\nleft\n"));
        QCOMPARE(visitsOf(1), 1);
    }

    // A read that no tile lets pass keeps its refusal in the audit log.
    void refusedReadIsLogged()
    {
        poolCardForTheCommand();
        // The card is made passive after the contract is in place, so the tile still exists and is
        // refused for the card alone.
        exec(QStringLiteral("UPDATE UYEKART SET AKTIF = 'P' WHERE UYEID = 1"), {});
        const Run r = door({"--card", "1001"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QStringLiteral("301 deny passive-card Üye kartı pasif\n"));
        const QString logged = one(QStringLiteral("SELECT DEGISIKLIK FROM LOG WHERE ISLEM = 'GIRIS RED' AND KAYITNO = '301'"))
                                   .toString();
        QVERIFY2(logged.contains(QStringLiteral("passive-card Üye kartı pasif")), qPrintable(logged));
        QCOMPARE(visitsOf(1), 0);
    }

    // Recording through the command, on the clock's today.
    void commandRecords()
    {
        poolCardForTheCommand();
        // Reads a second apart are passes of their own.
        setRepeatGuard(0);
        // A card that belongs to no member ends with 2, apart from the 1 of a refused pass.
        Run r = door({"--card", "9999"});
        QCOMPARE(r.status, 2);
        // A chosen time is accepted only for a what-if, so without --check nothing is recorded and
        // the message names the option that is needed.
        r = door({"--card", "1001", "--at", "2026-12-16 10:00"});
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("--check"));
        r = door({"--card", "1001", "--key", "77"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("301 allow ok Giriş\nentered\n"));
        QCOMPARE(one(QStringLiteral("SELECT ANAHTARNO FROM UYEGELIS WHERE UYEID = 1 AND CIKISSAAT IS NULL")).toString(),
                 QStringLiteral("77"));
        QTest::qWait(1100);
        // The same call as an entry, now made while the member is inside, so it records the exit.
        r = door({"--card", "1001"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("301 allow ok Çıkış\nleft\n"));
        // Two allowed tiles: the reader must name one.
        exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, UTIPID, BTARIH, STARIH, AKTIF) VALUES (?, 1, 2, ?, ?, 1)"),
             {302, Dialect::toDb(QDate::currentDate().addDays(-10)), Dialect::toDb(QDate::currentDate().addDays(10))});
        // The program does not pick between two open tiles; it ends with 1 and asks for
        // --contract.
        r = door({"--card", "1001"});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("--contract"));
        // Moves the next read into a later second than the exit, which would otherwise make it a
        // repeated read.
        QTest::qWait(1100);
        r = door({"--card", "1001", "--contract", "302"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(r.out.endsWith("entered\n"));
        r = door({"--card", "1001", "--contract", "190"});
        QCOMPARE(r.status, 1);
        // One row for the completed visit on 301 and one for the entry on 302; the reads that
        // ended with 1 or 2 added none.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE UYEID = 1")).toInt(), 2);
        // The server's notices (a schema or table that already exists) never
        // reach the reader's log.
        QVERIFY2(!said.contains(QStringLiteral("NOTICE")), qPrintable(said));
    }
};

// A main function with QCoreApplication, so the tests need no display. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDoor)
#include "test_door.moc"
