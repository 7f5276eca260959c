// Sales at the spa desk: package shares, the rows a sale writes, rates on
// a weekend and a currency without one, and two desks selling at once.
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"
#include "spa/resources/SpaSchemaObjects.h"
#include "spa/sales/PackageShares.h"
#include "spa/sales/SpaSale.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace morvian;
using namespace morvian::spa;
using morvian::test::TestDatabase;

namespace {

// The text has to be a valid amount, as the optional is dereferenced without a check.
Money m(const char* text) { return *morvian::test::amount(text); }
QList<Money> ms(std::initializer_list<const char*> texts)
{
    QList<Money> out;
    for (const char* t : texts)
        out << m(t);
    return out;
}

// Friday 2026-12-18; the sale on Sunday the 20th.
const QDateTime kSunday(QDate(2026, 12, 20), QTime(11, 0));

} // namespace

// All tests share one database. initTestCase builds it with the price list and a single rate,
// init() empties the agenda before each test, and the price list stays as it is. Counts over the
// whole of AJANDA therefore see just the rows of the running test.
class TestSpaSales : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

    // Like the other checks here this shows the SQL on failure, but it ends the helper and not the
    // test that called it.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = t->db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.message));
    }
    // The first value of the result, for queries that give one row and one column.
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return t->db().exec(sql, binds).first(); }

private slots:
    void initTestCase()
    {
        // Registered before the database is made, as in the resource tests.
        RegisterSpaSchemaObjects();
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        // EURO at 35 on Friday; no USD rate at all.
        exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4) VALUES (?, 'EURO', 35, 35, 35, 35)"),
             {Dialect::toDb(QDate(2026, 12, 18))});
        // Package 4 costs 300 while its items add up to 400. Package 5 is priced in EURO over
        // items in TL, and its list has a piece that is no number and an id, 99, that is not in
        // the table. Item 7 is in the currency without a rate.
        exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID, HIZMETADI, TIPI, AKTIF, FIYAT, DOVIZ, PAKETMI, PAKETICERIK) "
                            "VALUES (1, 'Masaj', 0, 1, 100, 'TL', 0, NULL), (2, 'Hamam', 0, 1, 100, 'TL', 0, NULL), "
                            "(3, 'Kese', 0, 1, 200, 'TL', 0, NULL), (4, 'Paket', 0, 1, 300, 'TL', 1, '1 ,2 ,3 ,'), "
                            "(5, 'Avrupa Paketi', 0, 1, 20, 'EURO', 1, '1 ,x ,99 ,3 ,'), "
                            "(6, 'Boş Paket', 0, 1, 50, 'TL', 1, '  '), (7, 'Dolar Masajı', 0, 1, 10, 'USD', 0, NULL), "
                            "(8, 'Euro Masajı', 0, 1, 10, 'EURO', 0, NULL)"));
    }
    void cleanupTestCase() { t.reset(); }
    void init() { exec(QStringLiteral("DELETE FROM AJANDA")); }

    void shares_data()
    {
        QTest::addColumn<Money>("price");
        QTest::addColumn<QList<Money>>("weights");
        QTest::addColumn<QList<Money>>("shares");
        // Each share is price * weight / sum of weights: 300 * 100 / 400 = 75, and 300 * 200 / 400
        // = 150.
        QTest::newRow("the example: 100, 100, 200 at 300") << m("300") << ms({"100", "100", "200"})
                                                          << ms({"75", "75", "150"});
        // Each third rounds to 33.33, which makes 99.99. The last share takes what is left, 33.34,
        // so no cent is lost.
        QTest::newRow("remainder on the last") << m("100") << ms({"1", "1", "1"}) << ms({"33.33", "33.33", "33.34"});
        // The weights add up to 0 and cannot be divided by, so the price is split evenly.
        QTest::newRow("all priced 0: equal") << m("90") << ms({"0", "0", "0"}) << ms({"30", "30", "30"});
        QTest::newRow("one item") << m("55.55") << ms({"7"}) << ms({"55.55"});
        // The weights are in TL and the price in EUR, which is fine as just their ratio matters:
        // 20 * 100 / 3600 is 0.56 rounded, and the last gets 20 - 0.56 = 19.44.
        QTest::newRow("a package in EUR of TL items by local weight")
            << m("20") << ms({"100", "3500"}) << ms({"0.56", "19.44"});
    }
    void shares()
    {
        QFETCH(Money, price);
        QFETCH(QList<Money>, weights);
        QFETCH(QList<Money>, shares);
        const QList<Money> got = packageShares(price, weights);
        QCOMPARE(got, shares);
        Money sum;
        for (const Money& s : got)
            sum += s;
        // The rule behind all the rows: whatever the rounding, the shares add up to the price
        // exactly.
        QCOMPARE(sum, price);
    }

    void singleAndPackage()
    {
        // The underscore keeps this local from hiding the method one(), which is called below.
        SaleResult one_ = SP_AJANDA_INSERT(t->db(), {10, 1, QStringLiteral("S"), kSunday});
        QVERIFY2(one_.ok(), qPrintable(one_.refusal + one_.error.message));
        QCOMPARE(one_.rows.size(), 1);
        QCOMPARE(one(QStringLiteral("SELECT ODEMES FROM AJANDA WHERE ID = ?"), {one_.rows[0]}).toString(),
                 QStringLiteral("Peşin"));
        QVERIFY(one(QStringLiteral("SELECT PAKETID FROM AJANDA WHERE ID = ?"), {one_.rows[0]}).isNull());
        // A sale writes no start: the item is sold but not yet planned.
        QVERIFY(one(QStringLiteral("SELECT START FROM AJANDA WHERE ID = ?"), {one_.rows[0]}).isNull());
        const SaleResult pack = SP_AJANDA_INSERT(t->db(), {10, 4, QStringLiteral("S"), kSunday});
        QVERIFY(pack.ok());
        QCOMPARE(pack.rows.size(), 3);
        // The three rows of one sale share a group number.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(DISTINCT PAKETGRUP) FROM AJANDA WHERE PAKETID = 4")).toInt(), 1);
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT SUM(UCRET) FROM AJANDA WHERE PAKETID = 4"))), m("300"));
        // The ids come back in the order of the package list, so the third is item 3, with weight
        // 200 of 400 and a share of 150.
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT DOVIZTUTAR FROM AJANDA WHERE ID = ?"), {pack.rows[2]})),
                 m("150"));
        // Pieces that name no item are skipped and named; a blank list sells
        // the package as one item.
        const SaleResult euro = SP_AJANDA_INSERT(t->db(), {10, 5, QStringLiteral("S"), kSunday});
        QVERIFY2(euro.ok(), qPrintable(euro.refusal + euro.error.message));
        // Items 1 and 3 remain of the four pieces, and the whole price is shared between these
        // two.
        QCOMPARE(euro.rows.size(), 2);
        QCOMPARE(euro.skipped, (QStringList{QStringLiteral("x"), QStringLiteral("99")}));
        // The rows carry the currency of the package, not the TL of the items.
        QCOMPARE(one(QStringLiteral("SELECT DOVIZKODU FROM AJANDA WHERE ID = ?"), {euro.rows[0]}).toString(),
                 QStringLiteral("EURO"));
        // Friday's rate on Sunday: 20 EUR is 700 TL.
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT SUM(UCRET) FROM AJANDA WHERE PAKETID = 5"))), m("700"));
        const SaleResult blank = SP_AJANDA_INSERT(t->db(), {10, 6, QStringLiteral("S"), kSunday});
        QCOMPARE(blank.rows.size(), 1);
        // The row names the package itself as the item sold.
        QCOMPARE(one(QStringLiteral("SELECT HIZMETID FROM AJANDA WHERE ID = ?"), {blank.rows[0]}).toInt(), 6);
    }

    void refusals()
    {
        QCOMPARE(SP_AJANDA_INSERT(t->db(), {10, 77, QStringLiteral("S"), kSunday}).refusal,
                 QStringLiteral("Hizmet bulunamadı!!"));
        const SaleResult usd = SP_AJANDA_INSERT(t->db(), {10, 7, QStringLiteral("S"), kSunday});
        // The message names the currency and the day of the sale, so that the user knows which
        // rate to enter.
        QVERIFY(usd.refusal.contains(QStringLiteral("USD")) && usd.refusal.contains(QStringLiteral("20.12.2026")));
        // Neither refusal may leave a row behind.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt(), 0);
    }

    void twoDesksSell()
    {
        std::atomic<int> ready{0};
        SaleResult results[2];
        // Each thread opens its own connection under its own name, as a Qt SQL connection may be
        // used just in the thread that made it. It writes to its own slot of results, so no lock
        // is needed.
        auto desk = [&](int i) {
            TMorvianDB conn(QStringLiteral("desk_%1").arg(i));
            conn.setConnectionString(t->connectionString());
            if (!conn.open())
                return;
            ++ready;
            // Waits until both connections are open, so that the sales overlap rather than run one
            // after the other.
            while (ready < 2)
                std::this_thread::yield();
            // Stops at the first error, which then stays in the slot for the check after the join.
            for (int k = 0; k < 5 && results[i].error.message.isEmpty(); ++k) {
                const SaleResult r = SP_AJANDA_INSERT(conn, {20 + i, 4, QStringLiteral("S"), kSunday});
                results[i].rows << r.rows;
                results[i].error = r.error;
            }
            conn.close();
        };
        std::thread a(desk, 0), b(desk, 1);
        a.join();
        b.join();
        // Read after both joins, when the threads have finished writing.
        QVERIFY2(results[0].ok() && results[1].ok(),
                 qPrintable(results[0].error.message + results[1].error.message));
        // 2 desks * 5 sales * 3 rows of package 4 = 30.
        QCOMPARE(results[0].rows.size() + results[1].rows.size(), 30);
        // 30 distinct ids in the table: the desks were not given the same number twice, and no row
        // was lost.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM AJANDA")).toInt(), 30);
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output is included right
// after; without it the program would not link.
QTEST_MAIN(TestSpaSales)
#include "test_spa_sales.moc"
