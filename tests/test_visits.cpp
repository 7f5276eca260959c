// The main window's list rules: open visits with balances, a member's
// balances, the balance format, row colours, the important-days lines and
// the start-up rows. Both engines.
#include "core/Dialect.h"
#include "members/door/VisitRules.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace morvian;
using namespace morvian::test;

// QTest data columns store values by meta type. The colour table adds a column of this enum and
// reads it back with QFETCH, so the type is declared here.
Q_DECLARE_METATYPE(morvian::VisitColour)

class TestVisits : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Every query under test receives this date, or a time on it, as a parameter, so the results
    // don't depend on the day the tests run.
    const QDate today{2026, 12, 15};

    // Null dates are stored as SQL NULL, and the card number is built from the id, K7 for member
    // 7. A QVERIFY that fails in here returns from this helper only; the calling test is marked
    // failed but goes on to its next line.
    void member(int id, const QString& adi, const QVariant& birth = {}, const QVariant& wedding = {})
    {
        QVERIFY(t->db().exec("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, DTARIHI, EVLILIKT) VALUES (?, ?, ?, ?, ?, ?)",
                             {id, adi, QStringLiteral("Kaya"), QStringLiteral("K%1").arg(id),
                              birth.isNull() ? QVariant() : Dialect::toDb(birth.toDate()),
                              wedding.isNull() ? QVariant() : Dialect::toDb(wedding.toDate())})
                    .ok());
    }
    // The row is dated at midnight, dayOffset days from the fixed date, so -1 means 14 December
    // 2026. The amounts come in the order tahsilat, then gelir; swapping them turns a sale into a
    // payment.
    void account(int uye, const QString& islem, int gercek, int dayOffset, double tahsilat, double gelir, int tipi)
    {
        const SqlResult r = t->db().exec(
            "INSERT INTO UYEISLEM (UYEID, ISLEM, GERCEK, TARIH, TAHSILAT, GELIR, ISLEMTIPI) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {uye, islem, gercek, Dialect::toDb(QDateTime(today.addDays(dayOffset), QTime(0, 0))), tahsilat, gelir, tipi});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }

private slots:
    // QTest calls this before each test function and again before each data row, so every case
    // starts with a new database and can reuse ids such as 7.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
    }
    void cleanup() { t.reset(); }

    // Both members have an entry row, but member 2 also has CIKISSAAT filled and must drop out,
    // leaving one row.
    void visitListShowsOnlyOpenVisits()
    {
        member(1, QStringLiteral("Ayşe"));
        member(2, QStringLiteral("Burak"));
        const QVariant at = Dialect::toDb(QDateTime(today, QTime(9, 0)));
        QVERIFY(t->db().exec("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP) VALUES (1, ?, ?, 'GIRIS')", {at, at}).ok());
        QVERIFY(t->db().exec("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, CIKISSAAT) VALUES (2, ?, ?, 'GIRIS', ?)",
                             {at, at, at}).ok());
        // The type 1 payment of 100 goes to TOPLAMBORCU and the type 0 sale of 30 to EXTRABORCU;
        // BAKIYE is their sum, 130.
        account(1, QStringLiteral("Ödeme"), 0, 0, 100, 0, 1);
        account(1, QStringLiteral("Satış"), 0, 0, 0, 30, 0);
        // Here the filter's condition is a complete SELECT that is executed directly, with its
        // parameters bound in order.
        const BoundFilter q = VisitListQuery(today);
        const SqlResult r = t->db().exec(q.condition, q.params);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, "ADISOYADI").toString(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(r.value(0, "TOPLAMBORCU").toDouble(), 100.0);
        QCOMPARE(r.value(0, "EXTRABORCU").toDouble(), 30.0);
        QCOMPARE(r.value(0, "BAKIYE").toDouble(), 130.0);
    }

    void balances_data()
    {
        QTest::addColumn<QString>("islem");
        QTest::addColumn<int>("gercek");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("tahsilat");
        QTest::addColumn<double>("gelir");
        QTest::addColumn<int>("tipi");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("extra");
        // The due balance takes type 1 rows with gercek 0 dated today or earlier. The first four
        // rows change one thing at a time: the day, then the gercek flag.
        QTest::newRow("payment due today counts") << "Ödeme" << 0 << 0 << 50.0 << 0.0 << 1 << 50.0 << 0.0;
        QTest::newRow("payment due yesterday counts") << "Ödeme" << 0 << -1 << 50.0 << 0.0 << 1 << 50.0 << 0.0;
        QTest::newRow("payment due tomorrow does not") << "Ödeme" << 0 << 1 << 50.0 << 0.0 << 1 << 0.0 << 0.0;
        QTest::newRow("paid row excluded") << "Ödeme" << 1 << 0 << 50.0 << 0.0 << 1 << 0.0 << 0.0;
        // The extra balance is gelir minus tahsilat over type 0 rows, so 80 sold gives 80 and 30
        // paid gives -30. It doesn't ask for gercek 0: these rows carry 1, while the sale in the
        // visit list test carries 0, and both count.
        QTest::newRow("extra sale") << "Satış" << 1 << 0 << 0.0 << 80.0 << 0 << 0.0 << 80.0;
        QTest::newRow("extra payment") << "Tahsilat" << 1 << 0 << 30.0 << 0.0 << 0 << 0.0 << -30.0;
    }
    void balances()
    {
        QFETCH(QString, islem);
        QFETCH(int, gercek);
        QFETCH(int, day);
        QFETCH(double, tahsilat);
        QFETCH(double, gelir);
        QFETCH(int, tipi);
        QFETCH(double, due);
        QFETCH(double, extra);
        member(7, QStringLiteral("Cem"));
        account(7, islem, gercek, day, tahsilat, gelir, tipi);
        const MemberBalances b = BalancesOf(t->db(), 7, today);
        // fromDouble returns a value that must be dereferenced. Comparing as Money keeps floating
        // rounding out of the check.
        QCOMPARE(b.due, *Money::fromDouble(due));
        QCOMPARE(b.extra, *Money::fromDouble(extra));
        QCOMPARE(b.total(), *Money::fromDouble(due + extra));
    }

    // Many small amounts in floating columns sum to the exact amount: a
    // thousand sales of 0.01 and one payment of 10 leave nothing, not the
    // engine's floating remainder.
    void balancesAreExactSums()
    {
        member(7, QStringLiteral("Cem"));
        {
            // One transaction covers the 1003 inserts, and it is committed and its scope closed
            // before the balance is read.
            TransactionGuard tx(t->db());
            for (int i = 0; i < 1000; ++i)
                account(7, QStringLiteral("Satış"), 1, 0, 0, 0.01, 0);
            // Added as doubles, three times 0.1 gives 0.30000000000000004; the expected text
            // 0.3000 shows that the sum is exact.
            for (int i = 0; i < 3; ++i)
                account(7, QStringLiteral("Ödeme"), 0, 0, 0.1, 0, 1);
            QVERIFY(tx.commit());
        }
        account(7, QStringLiteral("Tahsilat"), 1, 0, 10, 0, 0);
        const MemberBalances b = BalancesOf(t->db(), 7, today);
        // 1000 × 0.01 less the payment of 10 is exactly zero units, so the extra balance prints as
        // a dash and the total is only the 0.30 due.
        QCOMPARE(b.extra.units(), 0);
        QCOMPARE(b.due.toString(), QStringLiteral("0.3000"));
        QCOMPARE(FormatBalance(b.extra, true), QStringLiteral("-"));
        QCOMPARE(FormatBalance(b.total()), QStringLiteral("0,30 (B)"));
    }

    void balanceFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("extra");
        QTest::addColumn<QString>("text");
        // A positive balance is marked (B) and a negative one (A), printed without its sign, with
        // a dot between thousands and a comma before the decimals.
        QTest::newRow("debit") << 1234.5 << false << "1.234,50 (B)";
        QTest::newRow("credit") << -20.0 << false << "20,00 (A)";
        QTest::newRow("zero") << 0.0 << false << "-";
        // Zero is judged after rounding to two decimals: 0.004 becomes 0.00 and prints as a dash,
        // while 0.005 becomes 0.01 and is shown.
        QTest::newRow("almost zero") << 0.004 << false << "-";
        // With the extra flag set, a credit is hidden behind the dash; the same -20 without the
        // flag prints as 20,00 (A).
        QTest::newRow("extra credit") << -20.0 << true << "-";
        QTest::newRow("extra debit") << 5.0 << true << "5,00 (B)";
        QTest::newRow("half a cent rounds up") << 0.005 << false << "0,01 (B)";
        // Halves round away from zero, so -2.345 gives 2,35 and not 2,34.
        QTest::newRow("credit half a cent") << -2.345 << false << "2,35 (A)";
    }
    void balanceFormat()
    {
        QFETCH(double, value);
        QFETCH(bool, extra);
        QFETCH(QString, text);
        QCOMPARE(FormatBalance(value, extra), text);
    }

    void rowColours_data()
    {
        QTest::addColumn<QVariant>("balance");
        QTest::addColumn<QDate>("wedding");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<VisitColour>("colour");
        const QDate d(2026, 12, 15);
        // This row meets all three conditions at once, and the next one drops only the debt;
        // together they fix the order debt, wedding, birthday. Only day and month are compared,
        // since the years differ.
        QTest::newRow("debt wins") << QVariant(10.0) << QDate(2000, 12, 15) << QDate(1990, 12, 15) << d << VisitColour::Debt;
        QTest::newRow("wedding before birthday") << QVariant(0.0) << QDate(2000, 12, 15) << QDate(1990, 12, 15) << d
                                                 << VisitColour::Wedding;
        QTest::newRow("birthday") << QVariant() << QDate() << QDate(1990, 12, 15) << d << VisitColour::Birthday;
        QTest::newRow("nothing") << QVariant() << QDate(2000, 1, 1) << QDate(1990, 1, 2) << d << VisitColour::None;
        // A birthday on 29 February isn't moved to the 28th in a common year: 2027 gives no
        // colour, 2028 does.
        QTest::newRow("29 February in a common year") << QVariant() << QDate() << QDate(2000, 2, 29) << QDate(2027, 2, 28)
                                                      << VisitColour::None;
        QTest::newRow("29 February in a leap year") << QVariant() << QDate() << QDate(2000, 2, 29) << QDate(2028, 2, 29)
                                                    << VisitColour::Birthday;
    }
    void rowColours()
    {
        QFETCH(QVariant, balance);
        QFETCH(QDate, wedding);
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(VisitColour, colour);
        // An invalid QDate stands for an empty column and is passed as a null variant, as the
        // database would return it.
        auto db = [](const QDate& d) { return d.isValid() ? Dialect::toDb(d) : QVariant(); };
        QCOMPARE(VisitRowColour(balance, db(wedding), db(birth), today), colour);
    }

    void importantDays()
    {
        member(1, QStringLiteral("Doğum"), QDate(1990, 12, 15));
        member(2, QStringLiteral("Evlilik"), QDate(1985, 3, 1), QDate(2010, 12, 15));
        member(3, QStringLiteral("Başka"), QDate(1985, 12, 16));
        const QDateTime now(today, QTime(10, 0));
        // Names are sorted because the test checks who is listed, not the order of the rows. The
        // query builder reports through missing whether the contracts view is absent.
        auto names = [&](ImportantDays line, bool* missing) {
            const BoundFilter q = ImportantDaysQuery(t->db(), line, now, missing);
            const SqlResult r = t->db().exec(q.condition, q.params);
            QStringList out;
            for (int i = 0; i < r.rows.size(); ++i)
                out << r.value(i, "ADI").toString();
            out.sort();
            return out;
        };
        bool missing = false;
        QCOMPARE(names(ImportantDays::Birthdays, &missing), QStringList{QStringLiteral("Doğum")});
        QVERIFY(missing);   // the contracts view comes with the contracts
        QCOMPARE(names(ImportantDays::WeddingDays, &missing), QStringList{QStringLiteral("Evlilik")});
        // All returns three rows although the birthday and wedding lines return one each, so it is
        // more than the sum of those two.
        QCOMPARE(names(ImportantDays::All, &missing).size(), 3);
        QVERIFY(names(ImportantDays::MembershipEnding, &missing).isEmpty());
        // With a view, the contract lines read it.
        QVERIFY(t->db().exec("CREATE VIEW VWUYEUYELIK AS SELECT UYEID, TARIH AS UYEBASLAMA, TARIH AS UYEBITIS "
                             "FROM UYEGELIS").ok());
        // Three days ahead is near enough for the ending line to list member 3.
        const QVariant soon = Dialect::toDb(now.addDays(3));
        QVERIFY(t->db().exec("INSERT INTO UYEGELIS (UYEID, TARIH) VALUES (3, ?)", {soon}).ok());
        QCOMPARE(names(ImportantDays::MembershipEnding, &missing), QStringList{QStringLiteral("Başka")});
        QVERIFY(!missing);
        // The view holds one row, for member 3, yet two names come back, so this line also lists
        // members without a contract row.
        QCOMPARE(names(ImportantDays::MembershipEnded, &missing).size(), 2);
    }

    void seedsRunOnce()
    {
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM KRGUN").first().toInt(), 0);
        // The first call reports 24 and the second 0, and the row counts below are read after
        // both, so a repeated start must not add duplicates.
        QCOMPARE(SeedStartTables(t->db()), 24);
        QCOMPARE(SeedStartTables(t->db()), 0);
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM KRGUN").first().toInt(), 8);
        // Day 4 is Wednesday, which fits a week numbered from Sunday as 1.
        QCOMPARE(t->db().exec("SELECT GUN FROM KRGUN WHERE GUNID = 4").first().toString(), QStringLiteral("Çarşamba"));
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM ISLEMTIP WHERE TIPI = 'GELIR'").first().toInt(), 8);
    }
};

// This supplies main. The moc output is included after it because the Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(TestVisits)
#include "test_visits.moc"
