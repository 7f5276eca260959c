// Counters: first numbers, seeding from a table's highest key, and two
// desks drawing at once never receiving the same number.
#include "core/QueryOps.h"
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
};

QTEST_GUILESS_MAIN(CountersTest)
#include "test_counters.moc"
