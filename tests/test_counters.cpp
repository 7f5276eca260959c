// Counters: first numbers, seeding from a table's highest key, two desks
// drawing at once never receiving the same number, a cached group drawing
// its numbers in blocks, restarts that never move a counter back, and the
// unique indexes a database made elsewhere lacks.
#include "framework/Desk.h"
#include "core/Messages.h"
#include "core/TDDSet.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QSet>
#include <QThread>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

class CountersTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    int stored(const QString& name)
    {
        return t->db().exec("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = ?", {name}).first().toInt();
    }

    // GRUPTEST: an integer key numbered from the counter, and a name.
    schema::TableDecl groupTable()
    {
        schema::FieldDecl key = schema::notNullF(schema::intF("GRUPID"));
        key.primaryKey = true;
        return {"GRUPTEST", {key, schema::textF("ADI", 20)}, {}};
    }
    void createGroupTable()
    {
        QVERIFY(t->db().exec(t->db().dialect().createTableSql(groupTable())).ok());
    }
    // A window's dataset on GRUPTEST in a cached group, open.
    void openInGroup(TDDTransaction& group, TDDSet& ds)
    {
        ds.eTableName = "GRUPTEST";
        ds.declareFields(groupTable());
        group.AddDataSet(&ds);
        QVERIFY(ds.open());
    }
    // Counter statements sent on the company connection.
    int counterStatements = 0;
    int countCounterStatements()
    {
        TMorvianDB::Listener l;
        l.willExecute = [this](TMorvianDB&, const QString& sql) {
            if (sql.contains(QLatin1String("SAYACLAR")))
                ++counterStatements;
        };
        return t->db().addListener(std::move(l));
    }
    QList<int> keysOf(const QString& table)
    {
        QList<int> keys;
        for (const QVariantList& r : t->db().exec("SELECT GRUPID FROM " + table + " ORDER BY GRUPID").rows)
            keys << r.value(0).toInt();
        return keys;
    }
    QList<int> run(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral(COUNTER_WORKER), args);
        QList<int> out;
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            qWarning("counter_worker %s failed: %s", qPrintable(args.mid(1).join(QLatin1Char(' '))),
                     p.readAllStandardError().constData());
            return {-1};
        }
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                out << line.trimmed().toInt();
        return out;
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    void cleanup() { t.reset(); }

    void firstNumbers()
    {
        QCOMPARE(NextCounter("KRUYEUYELIK_SOZNO"), 1);
        QCOMPARE(stored("KRUYEUYELIK_SOZNO"), 2);
        QCOMPARE(NextCounter("KRUYEUYELIK_SOZNO"), 2);
        QCOMPARE(NextCounter("Başka Sayaç"), 1);
        // A row whose number is empty starts again at 1.
        t->db().exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('BOS', NULL)");
        QCOMPARE(NextCounter("BOS"), 1);
        QCOMPARE(stored("BOS"), 2);
    }

    void keysSeededFromTheTable_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("expected");
        QTest::newRow("highest 57") << "UYEID" << 57 << 58;
        QTest::newRow("empty table") << "UYEID" << 0 << 1;
        QTest::newRow("no field named") << "" << 57 << 1;
        QTest::newRow("field name refused") << "UYEID;DROP" << 57 << 1;
    }
    void keysSeededFromTheTable()
    {
        QFETCH(QString, field);
        QFETCH(int, highest);
        QFETCH(int, expected);
        t->db().exec("CREATE TABLE UYETEST (UYEID INTEGER)");
        if (highest)
            t->db().exec("INSERT INTO UYETEST (UYEID) VALUES (3), (?)", {highest});
        QCOMPARE(SPREADID2("UYETEST", field), expected);
        QCOMPARE(SPREADID2("UYETEST", field), expected + 1);
        QCOMPARE(SPREADID2("YOKTABLO", "ID"), 1);
    }

    void insideALongTransaction()
    {
        TMorvianDB& db = t->db();
        TransactionGuard tx(db);
        QCOMPARE(NextCounter("FIS"), 1);
        // Another desk is not held up by this transaction.
        TMorvianDB other("other");
        other.setConnectionString(t->connectionString());
        if (isPostgresRun()) {
            QVERIFY(other.exec("SET statement_timeout = 3000").ok());
            QCOMPARE(NextCounter("FIS", &other), 2);
        }
        tx.rollback();
        // On PostgreSQL numbers are drawn outside the transaction, so they
        // are never handed out again; SQLite has a single writer and takes
        // back the numbers of a rolled-back transaction with its rows.
        QCOMPARE(NextCounter("FIS"), isPostgresRun() ? 3 : 1);
    }

    void concurrentDesks()
    {
        const int perDesk = 150;
        QList<int> all;
        if (isPostgresRun()) {
            // Four desks in threads, each with its own connection.
            QList<QList<int>> drawn(4);
            QList<QThread*> threads;
            const QString cs = t->connectionString();
            for (int d = 0; d < 4; ++d) {
                threads << QThread::create([&, d] {
                    TMorvianDB desk(QStringLiteral("desk%1").arg(d));
                    desk.setConnectionString(cs);
                    for (int i = 0; i < perDesk; ++i)
                        drawn[d] << NextCounter("ORTAK", &desk);
                });
            }
            for (auto* th : threads)
                th->start();
            for (auto* th : threads) {
                th->wait();
                delete th;
            }
            for (const auto& l : drawn)
                all += l;
        } else {
            // Three processes on one database file.
            QList<QProcess*> procs;
            for (int d = 0; d < 3; ++d) {
                auto* p = new QProcess(this);
                p->start(QStringLiteral(COUNTER_WORKER), {t->connectionString(), "ORTAK", QString::number(perDesk)});
                procs << p;
            }
            for (auto* p : procs) {
                QVERIFY(p->waitForFinished(120000));
                QCOMPARE(p->exitCode(), 0);
                for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                    if (!line.trimmed().isEmpty())
                        all << line.trimmed().toInt();
            }
        }
        const int desks = isPostgresRun() ? 4 : 3;
        QCOMPARE(all.size(), desks * perDesk);
        const QSet<int> distinct(all.begin(), all.end());
        QCOMPARE(distinct.size(), all.size());
        QCOMPARE(*std::min_element(all.begin(), all.end()), 1);
        QCOMPARE(*std::max_element(all.begin(), all.end()), desks * perDesk);
    }

    // A thousand new rows of a cached group take a few counter statements,
    // not a thousand; the numbers are consecutive and what the group did not
    // use goes back.
    void cachedGroupDrawsBlocks()
    {
        createGroupTable();
        TDDTransaction group;
        TDDSet ds(nullptr, &FSDM->DB);
        openInGroup(group, ds);
        const int listener = countCounterStatements();
        for (int i = 0; i < 1000; ++i) {
            ds.append();
            ds.setValue("ADI", QString::number(i));
            ds.post();
        }
        group.Post();
        t->db().removeListener(listener);
        QVERIFY2(counterStatements <= 10, qPrintable(QString::number(counterStatements)));
        const QList<int> keys = keysOf("GRUPTEST");
        QCOMPARE(keys.size(), 1000);
        QCOMPARE(keys.first(), 1);
        QCOMPARE(keys.last(), 1000);
        QCOMPARE(stored("GRUPTEST"), 1001);
        // A group of one row draws one number.
        ds.append();
        ds.setValue("ADI", "tek");
        ds.post();
        QCOMPARE(ds.value("GRUPID").toInt(), 1001);
        group.Post();
        QCOMPARE(stored("GRUPTEST"), 1002);
    }

    // A group whose write fails keeps its rows and their numbers: the counter
    // is not moved back, so another desk never receives one of them, and the
    // corrected rows are written with the numbers they had.
    void numbersSurviveARollback()
    {
        createGroupTable();
        QVERIFY(t->db().exec("CREATE UNIQUE INDEX GRUPTEST_ADI ON GRUPTEST (ADI)").ok());
        TDDTransaction group;
        TDDSet ds(nullptr, &FSDM->DB);
        openInGroup(group, ds);
        QList<int> held;
        for (const char* name : {"A", "B", "A"}) {
            ds.append();
            ds.setValue("ADI", name);
            ds.post();
            held << ds.value("GRUPID").toInt();
        }
        bool failed = false;
        try {
            group.Post();
        } catch (const AbortFlowException&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(keysOf("GRUPTEST").size(), 0);
        TMorvianDB other("other");
        other.setConnectionString(t->connectionString());
        const int drawnElsewhere = NextCounter("GRUPTEST", &other);
        QVERIFY(!held.contains(drawnElsewhere));
        ds.last();
        ds.setValue("ADI", "C");
        ds.post();
        group.Post();
        QCOMPARE(keysOf("GRUPTEST"), held);
        QVERIFY(NextCounter("GRUPTEST") > drawnElsewhere);
    }

    // Desks inserting through cached groups and a desk drawing one number
    // at a time, at once, on one counter: no number twice.
    void desksWithGroupsNeverShareANumber()
    {
        createGroupTable();
        const QString cs = t->connectionString();
        const QList<QStringList> desks = {{cs, "GRUPTEST", "300", "group", "37"},
                                          {cs, "GRUPTEST", "300", "group", "300"},
                                          {cs, "GRUPTEST", "300"}};
        QList<int> all;
        QList<QThread*> threads;
        QList<QList<int>> drawn(desks.size());
        for (int d = 0; d < desks.size(); ++d)
            threads << QThread::create([&, d] { drawn[d] = run(desks[d]); });
        for (auto* th : threads)
            th->start();
        for (auto* th : threads) {
            th->wait();
            delete th;
        }
        for (const auto& l : drawn) {
            QVERIFY(!l.contains(-1));
            QCOMPARE(l.size(), 300);
            all += l;
        }
        const QSet<int> distinct(all.begin(), all.end());
        QCOMPARE(distinct.size(), all.size());
        QCOMPARE(keysOf("GRUPTEST").size(), 600);
    }

    // A counter is restarted from the keys in use but never moved back: a
    // number above them may be on a row deleted since, or not yet written.
    void restartNeverLowers_data()
    {
        QTest::addColumn<QVariant>("counter");   // SIRANO before, null: no row
        QTest::addColumn<int>("next");
        QTest::newRow("behind the keys") << QVariant(10) << 58;
        QTest::newRow("no row") << QVariant() << 58;
        QTest::newRow("ahead of the keys") << QVariant(500) << 500;
    }
    void restartNeverLowers()
    {
        QFETCH(QVariant, counter);
        QFETCH(int, next);
        createGroupTable();
        QVERIFY(t->db().exec("INSERT INTO GRUPTEST (GRUPID, ADI) VALUES (3, 'a'), (57, 'b')").ok());
        if (!counter.isNull())
            QVERIFY(t->db().exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('GRUPTEST', ?)", {counter}).ok());
        QVERIFY(CheckTable(groupTable(), t->db()));
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME = 'GRUPTEST'").first().toInt(), 1);
        QCOMPARE(SPREADID2("GRUPTEST", "GRUPID"), next);
    }

    void repairNeverLowers_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("next");
        QTest::newRow("behind") << 5 << 250;
        QTest::newRow("ahead") << 1000 << 1000;
    }
    void repairNeverLowers()
    {
        QFETCH(int, counter);
        QFETCH(int, next);
        createGroupTable();
        QVERIFY(t->db().exec("INSERT INTO GRUPTEST (GRUPID, ADI) VALUES (150, 'a')").ok());
        QVERIFY(t->db().exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('GRUPTEST', ?)", {counter}).ok());
        RepairCounter("GRUPTEST", "GRUPID");
        QCOMPARE(NextCounter("GRUPTEST"), next);
    }

    // A desk drawing while the counter is restarted waits for it: it never
    // receives a number the restart then hands out again.
    void restartHoldsTheCounter()
    {
        createGroupTable();
        QVERIFY(t->db().exec("INSERT INTO GRUPTEST (GRUPID, ADI) VALUES (57, 'b')").ok());
        QVERIFY(t->db().exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('GRUPTEST', 58)").ok());
        const QString cs = t->connectionString();
        int drawnMeanwhile = 0;
        QThread* desk = nullptr;
        TMorvianDB::Listener l;
        // Right after the restart has read the highest key, another desk draws.
        l.executed = [&](TMorvianDB&, const QString& sql, qint64, const SqlError&) {
            if (desk || !sql.startsWith(QLatin1String("SELECT MAX(")))
                return;
            desk = QThread::create([&] {
                TMorvianDB other("desk");
                other.setConnectionString(cs);
                drawnMeanwhile = NextCounter("GRUPTEST", &other);
            });
            desk->start();
            // Held up by the restart's lock; without one it is done at once.
            desk->wait(1500);
        };
        const int id = t->db().addListener(std::move(l));
        QVERIFY(CheckTable(groupTable(), t->db()));
        t->db().removeListener(id);
        QVERIFY(desk);
        desk->wait();
        delete desk;
        QCOMPARE(drawnMeanwhile, 58);
        QCOMPARE(NextCounter("GRUPTEST"), 59);
    }

    // A database made without the unique indexes, holding duplicate settings
    // and counters: the start merges them and makes the indexes, after which
    // new counters and missing settings work.
    void startMakesTheKeyIndexes()
    {
        TMorvianDB& db = t->db();
        QVERIFY(db.exec("DROP INDEX CONFIG_KEY_UX").ok());
        QVERIFY(db.exec("DROP INDEX SAYACLAR_NAME_UX").ok());
        for (const char* v : {"birinci", "ikinci", "üçüncü"})
            QVERIFY(db.exec("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES ('Fitness', 'Deneme', 'Anahtar', ?)",
                            {QString::fromUtf8(v)}).ok());
        for (int n : {5, 12, 9})
            QVERIFY(db.exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('FIS', ?)", {n}).ok());
        ConfigCacheClear();
        MaintainDatabaseAtStart(db);
        QCOMPARE(db.exec("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR = 'Deneme'").first().toInt(), 1);
        QCOMPARE(ReadConfigStr("Deneme", "Anahtar", "yok"), QStringLiteral("birinci"));
        QCOMPARE(db.exec("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME = 'FIS'").first().toInt(), 1);
        QCOMPARE(NextCounter("FIS"), 12);
        // ON CONFLICT has its index again.
        QCOMPARE(NextCounter("YENI SAYAC"), 1);
        QCOMPARE(ReadConfigStr("Deneme", "Yeni Anahtar", "7"), QStringLiteral("7"));
        QCOMPARE(db.exec("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME = 'Yeni Anahtar'").first().toInt(), 1);
        QVERIFY(db.exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('FIS', 1)").error.kind == SqlErrorClass::Unique);
        QCOMPARE(t->prompt().messages.size(), 0);
    }
};

QTEST_GUILESS_MAIN(CountersTest)
#include "test_counters.moc"
