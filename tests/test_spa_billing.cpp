// The spa bill: discounts of the three kinds, amounts that add up to the
// net, a currency without a rate, a taken bill number, and two desks
// billing the same items.
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"
#include "spa/billing/BillAmounts.h"
#include "spa/billing/SpaBill.h"
#include "spa/resources/SpaSchemaObjects.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace morvian;
using namespace morvian::spa;
using morvian::test::TestDatabase;

// Checks how a spa bill is worked out and written, first through the pure discount functions and
// then through cutBill() on a database. The database cases insert sold items with item(), cut one
// or more bills, and read the amounts and the bill stamp back from AJANDA. One database serves the
// whole class: init() clears the items between cases, while the EURO rate from initTestCase()
// stays. The declaration below lets the discount kind travel through the data table of
// discounts().
Q_DECLARE_METATYPE(morvian::spa::DiscountKind)

namespace {

// Dereferences the parsed amount without testing it, so the text must be a valid amount. Use it
// with literals.
Money m(const char* text) { return *morvian::test::amount(text); }
const QDateTime kNow(QDate(2026, 12, 18), QTime(17, 0));

} // namespace

class TestSpaBilling : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = t->db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.message));
    }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return t->db().exec(sql, binds).first(); }
    // DOVIZTUTAR is the price in the item's own currency and UCRET its value in lira. A free item
    // keeps its price but gets ODENMEZ set and a payment of 0. The factor 35 for EURO must stay
    // equal to the rate stored in initTestCase().
    void item(int id, const char* amount, const char* currency = "TL", int free = 0)
    {
        exec(QStringLiteral("INSERT INTO AJANDA (ID, TYPE, UYEID, DOVIZTUTAR, DOVIZKODU, UCRET, ODEME, ODENMEZ, DURUM, "
                            "ISLEMTARIH) VALUES (?, 0, 1, ?, ?, ?, ?, ?, 1, ?)"),
             {id, m(amount).toDbValue(), QString::fromLatin1(currency),
              (QLatin1String(currency) == QLatin1String("EURO") ? m(amount).times(*Rate::parse(u"35")) : m(amount)).toDbValue(),
              free ? 0.0 : m(amount).toDouble(), free, Dialect::toDb(kNow.date())});
    }

private slots:
    void initTestCase()
    {
        // Registration comes before the database is created, so the spa objects are known by the
        // time it is set up.
        RegisterSpaSchemaObjects();
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        // The rate is dated the 1st and the bills are cut on the 18th, so the lookup has to accept
        // an earlier rate, not just one from the same day. No USD rate is stored, on purpose.
        exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4) VALUES (?, 'EURO', 35, 35, 35, 35)"),
             {Dialect::toDb(QDate(2026, 12, 1))});
    }
    void cleanupTestCase() { t.reset(); }
    void init() { exec(QStringLiteral("DELETE FROM AJANDA")); }

    void discounts_data()
    {
        QTest::addColumn<DiscountKind>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("net");
        QTest::newRow("10 %") << DiscountKind::Percent << "10" << "200" << "10" << "180";
        QTest::newRow("an amount of 50") << DiscountKind::Amount << "50" << "200" << "25" << "150";
        // The value is the price to be paid, not the reduction: 200 - 150 = 50, which is 25 % of
        // 200.
        QTest::newRow("final 150 of 200 is 25 %") << DiscountKind::FinalAmount << "150" << "200" << "25" << "150";
        // No value at all means no discount. With this kind it must not be read as a final price
        // of 0, which would give the items away.
        QTest::newRow("none") << DiscountKind::FinalAmount << "" << "200" << "0" << "200";
        QTest::newRow("a total of 0 never divides") << DiscountKind::Amount << "0" << "0" << "0" << "0";
        // An empty percent marks a row that must be refused. discounts() reads it that way and
        // then expects a reason instead of figures.
        QTest::newRow("over 100 %") << DiscountKind::Percent << "101" << "200" << "" << "";
        QTest::newRow("negative") << DiscountKind::Percent << "-5" << "200" << "" << "";
        QTest::newRow("more than the total") << DiscountKind::Amount << "250" << "200" << "" << "";
    }
    void discounts()
    {
        QFETCH(DiscountKind, kind);
        QFETCH(QString, value);
        QFETCH(QString, total);
        QFETCH(QString, percent);
        QFETCH(QString, net);
        QString refusal;
        const std::optional<Money> v = value.isEmpty() ? std::nullopt : Money::parse(value);
        const std::optional<Discount> d = discountOf(kind, v, *Money::parse(total), &refusal);
        QCOMPARE(bool(d), !percent.isEmpty());
        if (!d) {
            QVERIFY(!refusal.isEmpty());
            return;
        }
        QCOMPARE(d->percent, *Money::parse(percent));
        QCOMPARE(d->net, *Money::parse(net));
    }

    void amountsAddUp()
    {
        // 300 is brought down to 250, so each item becomes 83.333. Rounding all three to 83.33
        // would give 249.99, so the last one takes the missing 0.01.
        const QList<Money> got = discountedAmounts({m("100"), m("100"), m("100")}, {true, true, true}, m("300"), m("250"));
        QCOMPARE(got, (QList<Money>{m("83.33"), m("83.33"), m("83.34")}));
        // A non-chargeable item stays 0.
        QCOMPARE(discountedAmounts({m("100"), m("0")}, {true, false}, m("100"), m("90")), (QList<Money>{m("90"), m("0")}));
        // A second discount applies to what the first one left: 100 becomes 90, then 81. Together
        // that is 19 %, not 20 %.
        QCOMPARE(accumulatedPercent(m("10"), m("10")), m("19"));
    }

    void twiceTenPercent()
    {
        item(1, "100");
        item(2, "100");
        for (int k = 0; k < 2; ++k) {
            // The last field is false and there is no bill number: the discount is written but the
            // items are not stamped as billed. That is why the second pass through the loop can
            // work on the same rows.
            const BillResult r = cutBill(t->db(), {{1, 2}, QStringLiteral("TL"), DiscountKind::Percent, m("10"),
                                                   QStringLiteral("dost"), QString(), false},
                                         kNow);
            QVERIFY2(r.ok(), qPrintable(r.refusal + r.error.message));
        }
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT DOVIZTUTAR FROM AJANDA WHERE ID = 1"))), m("81"));
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT INDORAN FROM AJANDA WHERE ID = 2"))), m("19"));
        // Rate and amount are both counted from the original price of 100, not from the 90 left
        // after the first pass.
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT INDTUTAR FROM AJANDA WHERE ID = 2"))), m("19"));
        QVERIFY(one(QStringLiteral("SELECT ADSTARIH FROM AJANDA WHERE ID = 1")).isNull());
    }

    void finalAmountAndStamp()
    {
        item(1, "100");
        item(2, "100");
        item(3, "100");
        item(4, "50", "TL", 1);   // non-chargeable
        const BillTotals before = billTotals(t->db(), {1, 2, 3, 4}, QStringLiteral("TL"), kNow);
        // The free item is counted but adds nothing, so the total is 300 and not 350.
        QCOMPARE(before.count, 4);
        QCOMPARE(before.total, m("300"));
        // With the last field left out, the bill is stamped: the rows get the number and ADSTARIH.
        // The lines must add up to the agreed 250 exactly, with the free item staying at 0.
        const BillResult r = cutBill(
            t->db(), {{1, 2, 3, 4}, QStringLiteral("TL"), DiscountKind::FinalAmount, m("250"), {}, QStringLiteral("10001")},
            kNow);
        QVERIFY2(r.ok(), qPrintable(r.refusal + r.error.message));
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT SUM(ODEME) FROM AJANDA WHERE EVRAKNO = '10001'"))), m("250"));
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT ODEME FROM AJANDA WHERE ID = 4"))), m("0"));
        QVERIFY(!one(QStringLiteral("SELECT ADSTARIH FROM AJANDA WHERE ID = 1")).isNull());
        // Billed items never enter another bill; the number is taken.
        QCOMPARE(cutBill(t->db(), {{1}, QStringLiteral("TL"), DiscountKind::Percent, {}, {}, QStringLiteral("10002")}, kNow)
                     .refusal,
                 QStringLiteral("Adisyon Kesilmemiş İşlem Yok !"));
        item(5, "100");
        // Item 5 is new and unbilled, so the number alone is the reason for the refusal here.
        QCOMPARE(cutBill(t->db(), {{5}, QStringLiteral("TL"), DiscountKind::Percent, {}, {}, QStringLiteral("10001")}, kNow)
                     .refusal,
                 QStringLiteral("Bu adisyon numarası başka bir adisyonda kullanılmış."));
        QCOMPARE(cutBill(t->db(), {{5}, QStringLiteral("TL"), DiscountKind::Percent, {}, {}, QString()}, kNow).refusal,
                 QStringLiteral("Adisyon Nosunu Giriniz !"));
    }

    void currencies()
    {
        item(1, "100");
        item(2, "10", "EURO");
        const BillTotals inLira = billTotals(t->db(), {1, 2}, QStringLiteral("TL"), kNow);
        // 10 EURO at 35 is 350 lira, plus the 100 already in lira.
        QCOMPARE(inLira.total, m("450"));
        QCOMPARE(inLira.highestCurrency, QStringLiteral("TL"));
        // No USD rate: refused, naming the currency.
        const BillTotals inDollars = billTotals(t->db(), {1, 2}, QStringLiteral("USD"), kNow);
        QVERIFY(inDollars.refusal.contains(QStringLiteral("USD")));
        QVERIFY(!cutBill(t->db(), {{1, 2}, QStringLiteral("USD"), DiscountKind::Percent, {}, {}, QStringLiteral("9")}, kNow)
                     .ok());
        // The refusal must come before anything is written; a missing rate may not leave items
        // half billed.
        QVERIFY(one(QStringLiteral("SELECT ADSTARIH FROM AJANDA WHERE ID = 1")).isNull());
    }

    void twoDesksOneBill()
    {
        for (int id = 1; id <= 6; ++id)
            item(id, "100");
        std::atomic<int> ready{0};
        BillResult results[2];
        auto desk = [&](int i) {
            TMorvianDB conn(QStringLiteral("desk_%1").arg(i));
            conn.setConnectionString(t->connectionString());
            if (!conn.open())
                return;
            ++ready;
            while (ready < 2)
                std::this_thread::yield();
            // The desks use different numbers, B0 and B1, so the check for a taken number cannot
            // be what stops the second one. It has to notice that the items are already billed.
            results[i] = cutBill(conn,
                                 {{1, 2, 3, 4, 5, 6}, QStringLiteral("TL"), DiscountKind::Percent, m("10"), {},
                                  QStringLiteral("B%1").arg(i)},
                                 kNow);
            conn.close();
        };
        std::thread a(desk, 0), b(desk, 1);
        a.join();
        b.join();
        QVERIFY2(results[0].ok() != results[1].ok(),
                 qPrintable(results[0].refusal + results[0].error.message + QStringLiteral(" / ") + results[1].refusal
                            + results[1].error.message));
        // COUNT(DISTINCT) skips NULL, so this shows that a single number was written. The sum
        // below covers the amounts: 600 less 10 % is 540, while a second discount would have left
        // 486.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(DISTINCT EVRAKNO) FROM AJANDA")).toInt(), 1);
        // One discount, not two.
        QCOMPARE(Money::fromVariant(one(QStringLiteral("SELECT SUM(ODEME) FROM AJANDA"))), m("540"));
    }
};

QTEST_MAIN(TestSpaBilling)
#include "test_spa_billing.moc"
