// Membership contracts without a window: the billed days of a month as a
// table (checked against the written accrual rows), a lifetime that sums to
// the contract amount, re-runs, realised rows, a missing rate, instalment
// claims, the freeze trigger with its messages, two desks freezing one
// contract at once, passivation by end date and the contract views. Both
// engines.
#include "core/Money.h"
#include "members/contracts/BillableDays.h"
#include "members/contracts/ContractAccruals.h"
#include "members/contracts/ContractClaims.h"
#include "members/contracts/ContractFreezes.h"
#include "members/contracts/ContractJobs.h"
#include "core/Commands.h"
#include "members/contracts/ContractSchemaObjects.h"
#include "members/contracts/MembershipPassivation.h"
#include "support/TestDatabase.h"

#include <QCommandLineParser>
#include <QtTest>
#include <thread>

using namespace morvian;
using namespace morvian::test;

namespace {

// Expects ISO text such as 2026-04-01. Other text gives an invalid QDate without any error, so a
// mistyped date shows only in the checks that use it.
QDate d(const char* text) { return QDate::fromString(QLatin1String(text), Qt::ISODate); }

using Spans = QList<DaySpan>;

} // namespace

// Lets a list of freezes be a column of a QtTest data table, which stores its cells as metatypes.
// The macro specialises a Qt template, so it has to stand at global scope and after the alias.
Q_DECLARE_METATYPE(Spans)

class TestContractBatches : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Contract ids are handed out here and not by the database. init() sets the counter back to 1
    // together with a new database, and some tests rely on it: missingRateRollsBack reads contract
    // 2 and views expects contract 1 by number.
    int nextContract = 1;

    TMorvianDB& db() { return t->db(); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    // Null or unreadable values become zero, so an absent row reads as 0.00 and not as a failure.
    // Where that matters, the tests check the number of rows first. Exchange rates go through here
    // too, to be compared with two decimals.
    Money money(const QVariant& v) { return Money::fromVariant(v).value_or(Money()); }

    // An aggregate that the tests fill by position, as in {1, start, end, amount, 3}. A field
    // added in the middle would silently shift the values of the calls that follow it, so new
    // fields belong at the end.
    struct Contract {
        int member = 1;
        QDate start;
        QDate plannedEnd;
        QString amount = QStringLiteral("1000");
        int instalments = 1;
        QString currency = QStringLiteral("TL");
        // Goes to DOUBLE_UYEID. Left null, the contract has no second member.
        QVariant second;
        // The member whose account gets the claims: claims() sets 9 here on a contract of member 1
        // and expects UYEID 9 on the rows.
        QVariant invoiced;
        // The day of the month a claim falls on. When it is null, claimDates() expects the day of
        // the contract date.
        QVariant payDay;
    };
    // Writes the contract with FIILI_BTARIH equal to the planned end. Freezes added later do not
    // move that date by themselves; UpdateActualEnds or a batch run does. The amount must be text
    // that Money::parse accepts, because the result is dereferenced directly.
    int addContract(const Contract& c)
    {
        const int id = nextContract++;
        const SqlResult r = db().exec(
            QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, DOUBLE_UYEID, FATURA_UYEID, UTIPID, SOZLESMETARIHI, "
                           "SOZLESMENO, BTARIH, STARIH, FIILI_BTARIH, TUTAR, DOVIZ, KUR, TAKSIT, ODEME_GUNU, AKTIF) "
                           "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1)"),
            {id, c.member, c.second, c.invoiced, Dialect::toDb(c.start), QString::number(10000 + id), Dialect::toDb(c.start),
             Dialect::toDb(c.plannedEnd), Dialect::toDb(c.plannedEnd), Money::parse(c.amount)->toDbValue(), c.currency,
             c.instalments, c.payDay});
        // A failed insert is only logged and the id is returned all the same. QVERIFY cannot be
        // used here: it leaves with a bare return, which a function with a return value does not
        // allow.
        if (!r.ok())
            qWarning() << r.error.message;
        return id;
    }
    // Hands the result back unchecked, because several tests expect the database to refuse the
    // row. A thread acting as a second desk passes its own connection in conn; without one the row
    // goes through the test's connection.
    SqlResult addFreeze(int contract, const QDate& from, const QDate& to, TMorvianDB* conn = nullptr)
    {
        return (conn ? *conn : db()).exec(QStringLiteral("INSERT INTO KRUYELIK_DONDURMA (UYELIKID, BASLAMA, BITIS, TARIH, "
                                                         "KAYDEDEN) VALUES (?, ?, ?, ?, 1)"),
                                          {contract, Dialect::toDb(from), Dialect::toDb(to), Dialect::toDb(from)});
    }
    // The contract's row of a kind dated in the month.
    SqlResult monthRow(int contract, const QString& kind, int year, int month)
    {
        // The month is the half-open range from its first day to the first of the next, so a row
        // on the last day counts whatever its time. For December 2026 the range is 2026-12-01 up
        // to, but not including, 2027-01-01.
        const QDate first(year, month, 1);
        // GELIR has to stay the first column: lifetimeSumsToTheAmount reads the amount with
        // first(), not by name.
        return db().exec(QStringLiteral("SELECT GELIR, TAHSILAT, ACIKLAMA, TARIH, KUR, UYEID, GERCEK FROM UYEISLEM "
                                        "WHERE UYELIKID = ? AND ISLEM = ? AND TARIH >= ? AND TARIH < ?"),
                         {contract, kind, Dialect::toDb(first), Dialect::toDb(first.addMonths(1))});
    }
    // Every account row, in a fixed order, for comparing runs.
    QList<QVariantList> allRows()
    {
        // Two runs are compared by these columns only, so a change in a column not listed would
        // pass unnoticed. The order is fixed by contract, kind and date, as SQL promises none
        // without it.
        return db().exec(QStringLiteral("SELECT UYELIKID, ISLEM, TARIH, UYEID, ACIKLAMA, EVRAKNO, GELIR, TAHSILAT, KUR, "
                                        "GERCEK FROM UYEISLEM ORDER BY UYELIKID, ISLEM, TARIH"))
            .rows;
    }
    // A failed check inside this helper is recorded as a failure of the running test but returns
    // from the helper only; the test itself goes on with its next line.
    void runAccruals(int year, int month)
    {
        const ContractBatchResult r = CreateAccruals(db(), year, month);
        QVERIFY2(r.ok(), qPrintable(r.error));
    }
    void runClaims(int year, int month)
    {
        const ContractBatchResult r = CreateClaims(db(), year, month);
        QVERIFY2(r.ok(), qPrintable(r.error));
    }
    QList<DaySpan> freezesOf(int contract)
    {
        QList<DaySpan> out;
        for (const QVariantList& row :
             db().exec(QStringLiteral("SELECT BASLAMA, BITIS FROM KRUYELIK_DONDURMA WHERE UYELIKID = ?"), {contract}).rows)
            out << DaySpan{Dialect::dateTimeFromDb(row[0]).date(), Dialect::dateTimeFromDb(row[1]).date()};
        return out;
    }
    // 12,000 TL in 3 instalments over a year from 1 December.
    int addThreeInstalments()
    {
        return addContract({1, d("2026-12-01"), d("2027-11-30"), QStringLiteral("12000"), 3});
    }
    // The contract's claims as "yyyy-MM amount text", by date.
    QStringList claimsOf(int contract)
    {
        // Only rows with ISLEM 'Ödeme' are read, so a payment entered with another ISLEM, such as
        // 'NAKIT', is not among the claims. Month, amount and instalment number are put in one
        // string so that a single comparison checks all three.
        QStringList out;
        for (const QVariantList& r : db().exec(QStringLiteral("SELECT TARIH, TAHSILAT, ACIKLAMA FROM UYEISLEM WHERE "
                                                              "UYELIKID = ? AND ISLEM = 'Ödeme' ORDER BY TARIH"),
                                               {contract})
                                         .rows)
            out << QStringLiteral("%1 %2 %3")
                       .arg(Dialect::dateTimeFromDb(r[0]).toString(QStringLiteral("yyyy-MM")), money(r[1]).toString(2),
                            r[2].toString());
        return out;
    }
    static QStringList threeClaims()
    {
        // What addThreeInstalments() must end with: 12,000 / 3 = 4,000 a month, beginning with the
        // month the contract starts in. March 2027 has no entry, being one month past the third
        // instalment.
        return {QStringLiteral("2026-12 4000.00 1.TAKSIT ODEME"), QStringLiteral("2027-01 4000.00 2.TAKSIT ODEME"),
                QStringLiteral("2027-02 4000.00 3.TAKSIT ODEME")};
    }
    static std::pair<int, int> yearMonth(const QString& text)
    {
        // The text is "yyyy-MM"; adding "-01" makes it a full ISO date, from which year and month
        // are taken.
        const QDate first = QDate::fromString(text + QStringLiteral("-01"), Qt::ISODate);
        return {first.year(), first.month()};
    }
    QDate actualEnd(int contract)
    {
        return Dialect::dateTimeFromDb(one(QStringLiteral("SELECT FIILI_BTARIH FROM KRUYEUYELIK WHERE UUYELIKID = ?"),
                                           {contract}))
            .date();
    }

private slots:
    // QtTest calls this once, before the first init(), so the contract schema objects are
    // registered before any test database is created.
    void initTestCase() { RegisterContractSchemaObjects(); }
    // QtTest calls this before each test function and again before each row of a data table. Every
    // row therefore starts with an empty set of contracts and with contract id 1.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        nextContract = 1;
    }
    void cleanup() { t.reset(); }

    // Each row a contract, its freezes and one month: the billed days and
    // amount of the plain rule and of the row the batch writes.
    void billableDays_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("plannedEnd");
        QTest::addColumn<Spans>("freezes");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("amount");
        // 3650 over 365 days: 10 a day.
        const QDate y0 = d("2026-01-01"), y1 = d("2026-12-31"), april = d("2026-04-01");
        QTest::newRow("no freeze") << y0 << y1 << Spans{} << april << 30 << "300.00";
        // Both ends of a contract count: 11 to 30 April is 20 days. The planned term to 2027-04-10
        // is again 365 days, which keeps the price at 10 a day.
        QTest::newRow("start on the 11th") << d("2026-04-11") << d("2027-04-10") << Spans{} << april << 20 << "200.00";
        // The last day is billed as well: 1 to 5 May is 5 days, not 4.
        QTest::newRow("end on the 5th") << d("2025-05-06") << d("2026-05-05") << Spans{} << d("2026-05-01") << 5 << "50.00";
        // All 30 days are frozen, so nothing is billed and billableDays() expects no row at all
        // instead of a row of zero.
        QTest::newRow("freeze 1-30") << y0 << y1 << Spans{{d("2026-04-01"), d("2026-04-30")}} << april << 0 << "0";
        QTest::newRow("freeze 11-20") << y0 << y1 << Spans{{d("2026-04-11"), d("2026-04-20")}} << april << 20 << "200.00";
        // Freezes add up within a month: 5 days and 6 days make 11, and 30 - 11 leaves 19.
        QTest::newRow("freezes 1-5 and 20-25")
            << y0 << y1 << Spans{{d("2026-04-01"), d("2026-04-05")}, {d("2026-04-20"), d("2026-04-25")}} << april << 19
            << "190.00";
        // Only the part of the freeze that lies in the month is taken off: 1 to 4 May are 4 days,
        // and 31 - 4 = 27.
        QTest::newRow("freeze across a month end")
            << y0 << y1 << Spans{{d("2026-04-25"), d("2026-05-04")}} << d("2026-05-01") << 27 << "270.00";
        // Ten frozen days in March move the end from 2026-12-31 to 2027-01-10, so the January
        // after the planned end still bills 10 days. Frozen days are postponed, not lost.
        QTest::newRow("frozen days move the end into the next month")
            << y0 << y1 << Spans{{d("2026-03-01"), d("2026-03-10")}} << d("2027-01-01") << 10 << "100.00";
    }
    void billableDays()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, plannedEnd);
        QFETCH(Spans, freezes);
        QFETCH(QDate, month);
        QFETCH(int, days);
        QFETCH(QString, amount);
        // The amount is the same for each row of the table, and each planned term is 365 days; the
        // expected amounts hold only under both conditions.
        const int id = addContract({1, start, plannedEnd, QStringLiteral("3650")});
        for (const DaySpan& f : freezes)
            QVERIFY(addFreeze(id, f.from, f.to).ok());
        // Has to come after the freezes and before actualEnd(): the contract was stored with its
        // planned end, and this call moves it by the frozen days.
        QVERIFY(UpdateActualEnds(db(), id).ok());
        const QDate end = actualEnd(id);
        // A freeze includes its first and its last day, hence the + 1: from the 11th to the 20th
        // daysTo gives 9, but 10 days are frozen. The sum is right only because the freezes of a
        // row do not overlap.
        int frozen = 0;
        for (const DaySpan& f : freezes)
            frozen += int(f.from.daysTo(f.to)) + 1;
        QCOMPARE(end, plannedEnd.addDays(frozen));
        // The plain rule.
        QCOMPARE(BillableDays({start, end}, freezes, month.year(), month.month()), days);
        // Stays zero when the plan has no entry for the month, which is what the fully frozen
        // April expects.
        Money planned;
        for (const MonthAccrual& a : AccrualPlan(start, plannedEnd, end, freezes, Money::fromInt(3650)))
            if (a.year == month.year() && a.month == month.month())
                planned = a.amount;
        QCOMPARE(planned.toString(2), Money::parse(amount)->toString(2));
        // The written row.
        runAccruals(month.year(), month.month());
        const SqlResult row = monthRow(id, QStringLiteral("Gelir"), month.year(), month.month());
        // A month without billed days must leave no row, so there is nothing further to compare.
        if (days == 0) {
            QVERIFY(row.isEmpty());
            return;
        }
        QCOMPARE(row.rows.size(), 1);
        QCOMPARE(money(row.value(0, "GELIR")).toString(2), Money::parse(amount)->toString(2));
        // The text of the row carries the number of days, so a right amount reached with a wrong
        // day count would still fail here.
        QCOMPARE(row.value(0, "ACIKLAMA").toString(), QStringLiteral("%1 GÜNLÜK KULLANIM").arg(days));
        // Accrual rows are dated on the last day of their month. The calculation needs month to be
        // a first day: 2026-04-01 plus one month less one day is 2026-04-30.
        QCOMPARE(Dialect::dateTimeFromDb(row.value(0, "TARIH")).date(), month.addMonths(1).addDays(-1));
    }

    // Two freezes; every month run, some twice and out of order: the rows
    // sum to the amount, month by month as the plain rule says.
    void lifetimeSumsToTheAmount()
    {
        // 1000 over 365 days does not divide into whole cents, so the monthly amounts have to be
        // rounded. That makes the exact total at the end a real test of how the rounding
        // differences are spread.
        const int id = addContract({1, d("2026-01-15"), d("2027-01-14"), QStringLiteral("1000")});
        QVERIFY(addFreeze(id, d("2026-03-10"), d("2026-03-19")).ok());
        QVERIFY(addFreeze(id, d("2026-07-01"), d("2026-07-05")).ok());
        QVERIFY(UpdateActualEnds(db(), id).ok());
        const QDate end = actualEnd(id);
        // The freezes are 10 and 5 days long, and 2027-01-14 plus 15 days is 2027-01-29.
        QCOMPARE(end, d("2027-01-29"));
        const QList<MonthAccrual> plan = AccrualPlan(d("2026-01-15"), d("2027-01-14"), end, freezesOf(id), Money::fromInt(1000));
        // The last month first: it does not need the others to have run.
        runAccruals(2027, 1);
        // Covers January 2026 to January 2027, so January 2027, already written above, is run a
        // second time here.
        for (QDate m = d("2026-01-01"); m <= end; m = m.addMonths(1))
            runAccruals(m.year(), m.month());
        Money sum;
        for (const MonthAccrual& a : plan) {
            const SqlResult row = monthRow(id, QStringLiteral("Gelir"), a.year, a.month);
            QCOMPARE(row.rows.size(), 1);
            // The row is compared with the plan's amount for that month before it is added up, so
            // two wrong months that cancel each other out would not pass.
            QCOMPARE(money(row.first()).toString(2), a.amount.toString(2));
            sum += money(row.first());
        }
        QCOMPARE(sum.toString(2), QStringLiteral("1000.00"));
        // Counts the rows of the whole table: one for each month of the plan, with none doubled by
        // the second run of January 2027.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), plan.size());
    }

    // Running a month again gives the same rows: accruals and claims.
    void rerunsGiveTheSameRows()
    {
        addContract({1, d("2026-01-11"), d("2027-01-10"), QStringLiteral("1234.56"), 12});
        const int frozen = addContract({2, d("2026-02-01"), d("2026-07-31"), QStringLiteral("999"), 6});
        QVERIFY(addFreeze(frozen, d("2026-04-05"), d("2026-04-14")).ok());
        ContractBatchResult first = CreateAccruals(db(), 2026, 4);
        QVERIFY2(first.ok(), qPrintable(first.error));
        // One accrual for each contract. The frozen one also gets its row, since its freeze takes
        // only 10 days out of April.
        QCOMPARE(first.inserted, 2);
        first = CreateClaims(db(), 2026, 4);
        QVERIFY2(first.ok(), qPrintable(first.error));
        // April is the fourth instalment month of the first contract and the third of the second,
        // so both have a claim.
        QCOMPARE(first.inserted, 2);
        const QList<QVariantList> rows = allRows();
        // The second run finds both rows and reports them as updated, even though the comparison
        // below shows that their content stays the same.
        const ContractBatchResult again = CreateAccruals(db(), 2026, 4);
        QCOMPARE(again.inserted, 0);
        QCOMPARE(again.updated, 2);
        QCOMPARE(CreateClaims(db(), 2026, 4).inserted, 0);
        QCOMPARE(allRows(), rows);
        // Written as membership rows, so that no balance counts them as extra.
        QCOMPARE(db().exec(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ISLEMTIPI IS NULL OR ISLEMTIPI <> 1"))
                     .first()
                     .toInt(),
                 0);
        // A fixed number of statements, however many contracts.
        for (int i = 0; i < 20; ++i)
            addContract({3 + i, d("2026-01-01"), d("2026-12-31")});
        // This run covers 22 contracts, 20 of them without an accrual for April, and must need as
        // many statements as the run over two. A query or write made for each contract would raise
        // the number.
        QCOMPARE(CreateAccruals(db(), 2026, 4).statements, again.statements);
    }

    // A realised accrual keeps its amount; its rate follows the realised
    // payment that covers the accruals.
    void realisedRowIsKept()
    {
        const int id = addContract({1, d("2026-01-01"), d("2026-12-31"), QStringLiteral("3650")});
        runAccruals(2026, 4);
        // 999 differs from the 300.00 the batch computed (30 days at 10), so an overwritten amount
        // would show. The update selects by contract alone and must run before the payment is
        // inserted, or it would change the payment too.
        QVERIFY(db().exec(QStringLiteral("UPDATE UYEISLEM SET GERCEK = 1, GELIR = 999, KUR = 7 WHERE UYELIKID = ?"), {id}).ok());
        // A realised payment of 1000 with the rate 2.5, enough to cover the accrual of 999. Its
        // rate is the one expected on the accrual afterwards, in place of the 7 set above.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ISLEM, GELIR, TAHSILAT, GERCEK, KUR, UYELIKID, "
                                         "DOVIZ) VALUES (1, ?, 'Ödeme', 0, 1000, 1, 2.5, ?, 'TL')"),
                          {Dialect::toDb(d("2026-04-10")), id})
                    .ok());
        const ContractBatchResult r = CreateAccruals(db(), 2026, 4);
        QVERIFY2(r.ok(), qPrintable(r.error));
        // The row counts as skipped although its rate changes: the counters below stay at zero,
        // and only the check of KUR shows the change.
        QCOMPARE(r.skipped, 1);
        QCOMPARE(r.inserted + r.updated + r.deleted, 0);
        const SqlResult row = monthRow(id, QStringLiteral("Gelir"), 2026, 4);
        QCOMPARE(money(row.value(0, "GELIR")).toString(2), QStringLiteral("999.00"));
        QCOMPARE(money(row.value(0, "KUR")).toString(2), QStringLiteral("2.50"));
    }

    // A currency without a rate: nothing is written, the message names it.
    void missingRateRollsBack()
    {
        // The TL contract needs no rate from the table. It is here to show that one contract
        // without a rate also holds back the rows of the others.
        const int local = addContract({1, d("2026-01-01"), d("2026-12-31")});
        QVERIFY(addFreeze(local, d("2026-02-01"), d("2026-02-10")).ok());
        addContract({2, d("2026-01-01"), d("2026-12-31"), QStringLiteral("500"), 1, QStringLiteral("USD")});
        // Both batches have the same signature, so one loop puts accruals and claims through the
        // same checks. The first must leave nothing behind, or the row count for the second would
        // fail.
        for (auto batch : {CreateAccruals, CreateClaims}) {
            const ContractBatchResult r = batch(db(), 2026, 4);
            QVERIFY(!r.ok());
            QVERIFY(r.refused);
            QCOMPARE(r.error, QStringLiteral("USD para birimi için kur bilgisi yok"));
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), 0);
            // The batch moves actual ends itself, and that move is undone with the rest: the 10
            // frozen days have not yet reached the stored date. After the successful run below the
            // same contract ends on 2027-01-10.
            QCOMPARE(actualEnd(local), d("2026-12-31"));
        }
        // With a rate of an earlier day the run goes through.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4) VALUES (?, 'USD', 30, 31, 32, 33)"),
                          {Dialect::toDb(d("2026-03-20"))})
                    .ok());
        runAccruals(2026, 4);
        // The four rates of the day differ, so 32.00 shows that KUR3 is the one used. A rate dated
        // 20 March serves for April, as no later one is stored.
        QCOMPARE(money(monthRow(2, QStringLiteral("Gelir"), 2026, 4).value(0, "KUR")).toString(2), QStringLiteral("32.00"));
        QCOMPARE(actualEnd(local), d("2027-01-10"));
    }

    void claims_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("instalments");
        QTest::addColumn<QStringList>("claims");   // month by month over 13 months
        QTest::newRow("1200 over 12") << "1200" << 12 << QStringList(12, QStringLiteral("100.00"));
        QTest::newRow("3 over 12 months") << "1200" << 3 << QStringList(3, QStringLiteral("400.00"));
        // 1000 / 6 is 166.666..., rounded to 166.67. Five of these make 833.35, and the sixth
        // takes the remaining 166.65 so that the sum is exact.
        QTest::newRow("1000 over 6") << "1000" << 6
                                     << (QStringList(5, QStringLiteral("166.67")) << QStringLiteral("166.65"));
        QTest::newRow("single payment") << "750" << 1 << QStringList{QStringLiteral("750.00")};
    }
    void claims()
    {
        QFETCH(QString, amount);
        QFETCH(int, instalments);
        QFETCH(QStringList, claims);
        const int id = addContract({1, d("2026-01-01"), d("2026-12-31"), amount, instalments, QStringLiteral("TL"), {}, 9});
        // One month more than the contract lasts: the run for January 2027 must add no claim, and
        // with fewer instalments neither must the months after the last of them.
        for (int m = 0; m < 13; ++m) {
            const QDate month = d("2026-01-01").addMonths(m);
            runClaims(month.year(), month.month());
        }
        const SqlResult rows = db().exec(QStringLiteral("SELECT TAHSILAT, ACIKLAMA, UYEID FROM UYEISLEM WHERE UYELIKID = ? "
                                                        "AND ISLEM = 'Ödeme' ORDER BY TARIH"),
                                         {id});
        QStringList got;
        for (const QVariantList& r : rows.rows)
            got << money(r[0]).toString(2);
        QCOMPARE(got, claims);
        // The contract belongs to member 1 but is invoiced to 9, and the claim goes to 9.
        QCOMPARE(rows.value(0, "UYEID").toInt(), 9);
        // The last row bears the number of the last instalment, for example 12.TAKSIT ODEME for
        // twelve. A single payment has a text of its own without a number.
        QCOMPARE(rows.value(rows.rows.size() - 1, "ACIKLAMA").toString(),
                 instalments <= 1 ? QStringLiteral("TEK ODEME") : QStringLiteral("%1.TAKSIT ODEME").arg(claims.size()));
    }

    // Payment day 31 in a 30-day month falls on the 30th; without a day the
    // contract date's day is taken.
    void claimDates()
    {
        const int late = addContract({1, d("2026-01-01"), d("2026-12-31"), QStringLiteral("1200"), 12, QStringLiteral("TL"),
                                      {}, {}, 31});
        const int dated = addContract({2, d("2026-01-17"), d("2027-01-16"), QStringLiteral("1200"), 12});
        runClaims(2026, 4);
        QCOMPARE(Dialect::dateTimeFromDb(monthRow(late, QStringLiteral("Ödeme"), 2026, 4).value(0, "TARIH")).date(),
                 d("2026-04-30"));
        QCOMPARE(Dialect::dateTimeFromDb(monthRow(dated, QStringLiteral("Ödeme"), 2026, 4).value(0, "TARIH")).date(),
                 d("2026-04-17"));
        // April is the fourth month from January. The number comes from the contract's dates and
        // not from counting rows, as no earlier month has been run here.
        QCOMPARE(monthRow(dated, QStringLiteral("Ödeme"), 2026, 4).value(0, "ACIKLAMA").toString(),
                 QStringLiteral("4.TAKSIT ODEME"));
    }

    // The claims of a month are its instalment's, whatever order the months
    // run in: a month past the last instalment claims nothing, and a later
    // month run first leaves the earlier ones their shares.
    void claimsInAnyOrder_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("paidInJanuary");   // a payment entered on the contract, or none
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QStringList>("claims");
        const QString all = QStringLiteral("12000");
        // March is the fourth month of a contract with three instalments; it is run in order to
        // show that it adds nothing.
        QTest::newRow("in order") << all << "" << QStringList{"2026-12", "2027-01", "2027-02", "2027-03"} << threeClaims();
        QTest::newRow("March first") << all << "" << QStringList{"2027-03", "2026-12", "2027-01", "2027-02"} << threeClaims();
        QTest::newRow("backwards") << all << "" << QStringList{"2027-03", "2027-02", "2027-01", "2026-12"} << threeClaims();
        // Each month is run twice, in a mixed order, so re-runs and order are tested together.
        QTest::newRow("February first, each twice")
            << all << ""
            << QStringList{"2027-02", "2027-03", "2027-01", "2026-12", "2027-02", "2027-01", "2027-03", "2026-12"}
            << threeClaims();
        // 100 in 3: the last instalment takes the cent the others leave.
        QTest::newRow("last takes the rest")
            << "100" << "" << QStringList{"2027-02", "2026-12", "2027-01"}
            << QStringList{"2026-12 33.33 1.TAKSIT ODEME", "2027-01 33.33 2.TAKSIT ODEME", "2027-02 33.34 3.TAKSIT ODEME"};
        // 5,000 paid on the contract in January leaves January 3,000 and
        // February nothing, in any order.
        QTest::newRow("payment in January")
            << all << "5000" << QStringList{"2027-02", "2027-01", "2026-12"}
            << QStringList{"2026-12 4000.00 1.TAKSIT ODEME", "2027-01 3000.00 2.TAKSIT ODEME"};
    }
    void claimsInAnyOrder()
    {
        QFETCH(QString, amount);
        QFETCH(QString, paidInJanuary);
        QFETCH(QStringList, months);
        QFETCH(QStringList, claims);
        const int id = addContract({1, d("2026-12-01"), d("2027-11-30"), amount, 3});
        // The payment is stored before any claims are run, so each run sees it. Of 12,000 less
        // 5,000 there remain 7,000: December keeps its 4,000, January gets the 3,000 left over,
        // and nothing remains for February.
        if (!paidInJanuary.isEmpty())
            QVERIFY(db().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ACIKLAMA, ISLEM, GELIR, TAHSILAT, "
                                             "FATURALANAN, GERCEK, KUR, UYELIKID, DOVIZ) VALUES (1, ?, 'NAKIT', 'NAKIT', 0, "
                                             "?, 0, 1, 1, ?, 'TL')"),
                              {Dialect::toDb(d("2027-01-05")), Money::parse(paidInJanuary)->toDbValue(), id})
                          .ok());
        for (const QString& m : months) {
            const auto [year, month] = yearMonth(m);
            runClaims(year, month);
        }
        QStringList got = claimsOf(id);
        got.removeIf([](const QString& s) { return s.endsWith(QLatin1String("NAKIT")); });
        QCOMPARE(got, claims);
    }

    // Two desks running two months of the claims at the same moment take
    // turns and leave each month its instalment, a few times over.
    void twoMonthsAtOnce_data()
    {
        // The pairs cover the last instalment with the month after it, two neighbouring
        // instalments, and the first with the month past the end.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("February and March") << "2027-02" << "2027-03";
        QTest::newRow("January and February") << "2027-01" << "2027-02";
        QTest::newRow("December and March") << "2026-12" << "2027-03";
    }
    void twoMonthsAtOnce()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const int id = addThreeInstalments();
        // How the two threads meet is a matter of timing, so the race is run several times instead
        // of once.
        for (int attempt = 0; attempt < 4; ++attempt) {
            // Clears the rows of the previous attempt while the contract stays; otherwise later
            // attempts would only test re-runs over finished claims.
            QVERIFY(db().exec(QStringLiteral("DELETE FROM UYEISLEM")).ok());
            // The desks count themselves in once connected and wait for each other, so that the
            // batches start as close together as possible. It is atomic because both threads write
            // and read it.
            std::atomic<int> ready{0};
            // One slot for each desk, so the threads never write to the same object. The test
            // reads them only after both joins and makes its checks there, on its own thread.
            ContractBatchResult results[2];
            auto desk = [&](int i, const QString& month) {
                // Each desk opens, uses and closes a connection of its own within its thread,
                // under its own name. Through one shared connection the two runs would not compete
                // as separate sessions.
                TMorvianDB conn(QStringLiteral("desk_%1").arg(i));
                conn.setConnectionString(t->connectionString());
                if (!conn.open()) {
                    results[i].error = conn.lastError().message;
                    return;
                }
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                const auto [year, m] = yearMonth(month);
                results[i] = CreateClaims(conn, year, m);
                conn.close();
            };
            std::thread a(desk, 0, first), b(desk, 1, second);
            a.join();
            b.join();
            for (const ContractBatchResult& r : results)
                QVERIFY2(r.ok(), qPrintable(r.error));
            // The months not run by the two desks follow one after another on the test's
            // connection, so that all three claims can be compared. They also show that the
            // simultaneous runs left the others their shares.
            for (const QString& m : {"2026-12", "2027-01", "2027-02", "2027-03"})
                if (m != first && m != second) {
                    const auto [year, month] = yearMonth(m);
                    runClaims(year, month);
                }
            QCOMPARE(claimsOf(id), threeClaims());
        }
    }

    void freezeTrigger_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("overlaps");
        QTest::newRow("starts inside") << d("2026-03-05") << d("2026-03-15") << true;
        QTest::newRow("contains") << d("2026-02-25") << d("2026-03-31") << true;
        // Shares only 1 March with the existing freeze. As both end days are frozen, one common
        // day is already an overlap.
        QTest::newRow("ends inside") << d("2026-02-20") << d("2026-03-01") << true;
        QTest::newRow("inside") << d("2026-03-02") << d("2026-03-03") << true;
        // The existing freeze ends on the 10th, so the 11th is the first day a new one may begin.
        QTest::newRow("next day on") << d("2026-03-11") << d("2026-03-20") << false;
    }
    // A freeze 1-10 March: the overlap refused with its message, by the
    // check before saving and by the database alike.
    void freezeTrigger()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, overlaps);
        const int id = addContract({1, d("2026-01-01"), d("2026-12-31")});
        QVERIFY(addFreeze(id, d("2026-03-01"), d("2026-03-10")).ok());
        const QString expected = overlaps ? QString::fromUtf8(kFreezeOverlapMessage) : QString();
        // The check before saving returns the message, or an empty text when the freeze is
        // allowed. It runs before the insert, since afterwards the new row itself would be in the
        // table.
        QCOMPARE(FreezeRefusal(db(), {id, {}, from, to, {}}), expected);
        const SqlResult r = addFreeze(id, from, to);
        QCOMPARE(r.ok(), !overlaps);
        if (overlaps) {
            // The refusal has to come from the trigger and be recognised as such; RefusalText then
            // turns the database error into the same message the check gave.
            QCOMPARE(r.error.kind, SqlErrorClass::Trigger);
            QCOMPARE(RefusalText(r.error), expected);
        }
        // A change of the first row onto the second is an overlap too.
        if (!overlaps) {
            // Runs only where the second freeze was stored. Moving the end of the first from 10 to
            // 12 March runs it into the one from 11 to 20 March, so updates have to be checked
            // like inserts.
            const SqlResult u = db().exec(QStringLiteral("UPDATE KRUYELIK_DONDURMA SET BITIS = ? WHERE BASLAMA = ?"),
                                          {Dialect::toDb(d("2026-03-12")), Dialect::toDb(d("2026-03-01"))});
            QCOMPARE(RefusalText(u.error), QString::fromUtf8(kFreezeOverlapMessage));
        }
    }

    // Once the month's accruals ran, its freezes can be neither added,
    // changed nor deleted; other months still can.
    void closedMonthRefusesFreezes()
    {
        const int id = addContract({1, d("2026-01-01"), d("2026-12-31")});
        QVERIFY(addFreeze(id, d("2026-03-05"), d("2026-03-10")).ok());
        // Writing the March accruals is what closes March. The freeze must be stored before this,
        // as it would be refused afterwards.
        runAccruals(2026, 3);
        const QString closed = QString::fromUtf8(kFreezeClosedMonthMessage);
        // 20 to 25 March does not touch the freeze of 5 to 10 March, so only the closed month can
        // be the reason for the refusal.
        QCOMPARE(FreezeRefusal(db(), {id, {}, d("2026-03-20"), d("2026-03-25"), {}}), closed);
        SqlResult r = addFreeze(id, d("2026-03-20"), d("2026-03-25"));
        QCOMPARE(RefusalText(r.error), closed);
        // Ending in the month is enough.
        r = addFreeze(id, d("2026-02-20"), d("2026-03-02"));
        QCOMPARE(RefusalText(r.error), closed);
        // The two attempts above were refused, so the contract still has exactly one freeze and
        // the query needs no order.
        const QVariant first = one(QStringLiteral("SELECT ID FROM KRUYELIK_DONDURMA WHERE UYELIKID = ?"), {id});
        QCOMPARE(FreezeRefusal(db(), {id, first, d("2026-03-05"), d("2026-03-10"), {}}, true), closed);
        r = db().exec(QStringLiteral("DELETE FROM KRUYELIK_DONDURMA WHERE ID = ?"), {first});
        QCOMPARE(RefusalText(r.error), closed);
        // Moving it out of the month is a change of the month too.
        r = db().exec(QStringLiteral("UPDATE KRUYELIK_DONDURMA SET BASLAMA = ?, BITIS = ? WHERE ID = ?"),
                      {Dialect::toDb(d("2026-05-01")), Dialect::toDb(d("2026-05-05")), first});
        QCOMPARE(RefusalText(r.error), closed);
        // No accruals were run for May, so the same dates that were refused as a move of the March
        // freeze are accepted as a new one.
        QVERIFY(addFreeze(id, d("2026-05-01"), d("2026-05-05")).ok());
        // The freeze of March and the one of May: none of the refused changes left a row or
        // removed one.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM KRUYELIK_DONDURMA")).toInt(), 2);
    }

    // Two desks adding overlapping freezes to one contract at the same
    // moment: the second waits for the first and is then refused.
    void concurrentFreezesOnPostgres()
    {
        if (!isPostgresRun())
            QSKIP("PostgreSQL only: SQLite has one writer at a time");
        const int id = addContract({1, d("2026-01-01"), d("2026-12-31")});
        // The transaction stays open while the other desk tries its insert. Its freeze is not yet
        // committed, so a trigger that only looked at visible rows would let the second one
        // through.
        QVERIFY(db().beginTransaction());
        QVERIFY(addFreeze(id, d("2026-03-01"), d("2026-03-10")).ok());
        // A plain object suffices here because it is read only after join(). The done flag is
        // atomic because it is read while the thread may still be running.
        SqlResult second;
        std::atomic<bool> done{false};
        std::thread desk([&] {
            TMorvianDB other(QStringLiteral("second_desk"));
            other.setConnectionString(t->connectionString());
            if (other.open())
                second = addFreeze(id, d("2026-03-05"), d("2026-03-15"), &other);
            else
                second.error = other.lastError();
            other.close();
            done = true;
        });
        // Gives the second desk time to connect and reach its insert. It should still be blocked
        // there when done is read, since the first transaction has not been committed.
        QTest::qWait(700);
        // Only noted here, before the commit lets the other desk go on, and checked once the
        // thread has been joined.
        const bool waited = !done;
        QVERIFY(db().commit());
        desk.join();
        QVERIFY(waited);
        QVERIFY(!second.ok());
        QCOMPARE(RefusalText(second.error), QString::fromUtf8(kFreezeOverlapMessage));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM KRUYELIK_DONDURMA")).toInt(), 1);
    }

    void passivation_data()
    {
        QTest::addColumn<QVariant>("cardEnd");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QVariant>("contractEnd");   // a contract as main member
        QTest::addColumn<QVariant>("secondOf");      // a contract held as second member
        QTest::addColumn<QVariant>("expected");
        const QVariant none;
        const QDate today = d("2026-06-15");
        // The last day counts as valid: a card that ends today makes a passive member active
        // again.
        QTest::newRow("card runs to today") << QVariant(today) << QVariant("P") << none << none << QVariant("A");
        QTest::newRow("card ended yesterday") << QVariant(today.addDays(-1)) << QVariant("A") << none << none << QVariant("P");
        // Without an end date on the card, the contract alone decides, and one that ended
        // yesterday no longer holds the member active.
        QTest::newRow("only contract ended yesterday") << none << QVariant("A") << QVariant(today.addDays(-1)) << none
                                                      << QVariant("P");
        // One valid source is enough: the card ended 30 days ago, but the contract runs through
        // today.
        QTest::newRow("contract runs through today") << QVariant(today.addDays(-30)) << QVariant("P") << QVariant(today)
                                                     << none << QVariant("A");
        // The contract belongs to member 8 and the tested member is only its second, which is
        // enough to become active. The status was null before, so this counts as a change.
        QTest::newRow("second member of a running contract") << none << none << none << QVariant(today.addDays(10))
                                                             << QVariant("A");
        // With neither a card end nor a contract there is nothing to judge by, and the null status
        // must stay null instead of becoming passive.
        QTest::newRow("neither is untouched") << none << none << none << none << none;
    }
    void passivation()
    {
        QFETCH(QVariant, cardEnd);
        QFETCH(QVariant, status);
        QFETCH(QVariant, contractEnd);
        QFETCH(QVariant, secondOf);
        QFETCH(QVariant, expected);
        const QVariant end = cardEnd.isNull() ? QVariant() : Dialect::toDb(cardEnd.toDate());
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, AKTIF, UYEBITIS) VALUES (7, 'Ayşe', ?, ?)"),
                          {status, end})
                    .ok());
        if (!contractEnd.isNull())
            addContract({7, d("2025-01-01"), contractEnd.toDate()});
        if (!secondOf.isNull())
            addContract({8, d("2025-01-01"), secondOf.toDate(), QStringLiteral("1000"), 1, QStringLiteral("TL"), 7});
        // The day is passed in, so the table can use fixed dates around 2026-06-15 and does not
        // depend on the day the test runs.
        const PassivationResult r = PassivateByEndDate(db(), d("2026-06-15"));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(one(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID = 7")).toString(), expected.toString());
        // Only real changes are counted: one when the status differs from before, none for the
        // untouched member, whose status is null before and after.
        QCOMPARE(r.activated + r.passivated, expected == status ? 0 : 1);
    }

    // The jobs without a window, on the test's data module: a refusal
    // exits 1 and writes nothing, a fault 2; a run writes the month.
    void jobs()
    {
        RegisterContractJobs();
        // Monthly instalments, so that April has a claim of each.
        addContract({1, d("2026-01-01"), d("2026-12-31"), QStringLiteral("1200"), 12});
        addContract({2, d("2026-01-01"), d("2026-12-31"), QStringLiteral("500"), 12, QStringLiteral("USD")});
        // Finds the job by name and runs it as the command line would, but on the test's own data
        // module. An unknown job gives -1, which matches none of the expected exit codes.
        const auto run = [&](const char* job, const QString& month) {
            const CommandSpec* spec = FindCommand(CommandKind::Job, QLatin1String(job));
            if (!spec)
                return -1;
            QCommandLineParser parser;
            parser.addOptions(spec->options);
            // parse() takes the first entry as the program name and skips it, so it has to be
            // there even when no option follows.
            const QStringList line{QStringLiteral("morvian-spa")};
            parser.parse(month.isEmpty() ? line : line + QStringList{QStringLiteral("--month"), month});
            CommandContext ctx(parser, {}, &t->fsdm());
            return spec->run(ctx);
        };
        // The USD contract has no rate yet, so both jobs refuse the whole month, including the TL
        // contract.
        QCOMPARE(run("accruals", "2026-04"), int(CommandRefused));
        QCOMPARE(run("claims", "2026-04"), int(CommandRefused));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), 0);
        // "April" is not a month in the form 2026-04. That is a fault in the call and not a
        // refusal by the batch, hence the other exit code.
        QCOMPARE(run("accruals", "April"), int(CommandFault));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR3) VALUES (?, 'USD', 32)"),
                          {Dialect::toDb(d("2026-04-01"))})
                    .ok());
        QCOMPARE(run("accruals", "2026-04"), int(CommandDone));
        QCOMPARE(run("claims", "2026-04"), int(CommandDone));
        // Two contracts with one accrual and one claim each.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), 4);
        QCOMPARE(run("passivate", {}), int(CommandDone));
    }

    // The views read a contract as running through its last day.
    void views()
    {
        // The views take no date as a parameter, so the data is built around the current day.
        const QDate today = QDate::currentDate();
        // The id 1 matches the UTIPID that addContract writes on each contract. The SURETURU 30
        // given here is expected back as 'Aylık' in the statistics.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, SURESI, SURETURU) VALUES (1, 'Altın', 12, 30)")).ok());
        for (int id : {7, 8, 9})
            QVERIFY(db().exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, DTARIHI) VALUES (?, 'Üye', ?)"),
                              {id, Dialect::toDb(today.addYears(-20))})
                        .ok());
        // Member 7 holds the contract with 8 as second member, and it ends today. The next one, of
        // member 9, ended yesterday, so the two lie on either side of the limit.
        addContract({7, today.addMonths(-11), today, QStringLiteral("1000"), 1, QStringLiteral("TL"), 8});
        addContract({9, today.addYears(-1), today.addDays(-1)});
        const SqlResult member = db().exec(QStringLiteral("SELECT UYEID, UUYELIKID, UYEBITIS FROM VWUYEUYELIK ORDER BY UYEID"));
        QVERIFY2(member.ok(), qPrintable(member.error.message));
        // Each of the three members has a row, with or without a running contract: 7 and 8 show
        // contract 1, while 9 has a null in its place.
        QCOMPARE(member.rows.size(), 3);
        QCOMPARE(Dialect::dateTimeFromDb(member.value(0, "UYEBITIS")).date(), today);
        QCOMPARE(member.value(1, "UUYELIKID").toInt(), 1);
        QVERIFY(member.value(2, "UUYELIKID").isNull());
        const SqlResult active = db().exec(QStringLiteral("SELECT UYEID, UYELIKTIPI FROM VW_AKTIFUYELIK ORDER BY UYEID"));
        QVERIFY2(active.ok(), qPrintable(active.error.message));
        // Member 9 is left out here altogether, and the second member of the contract is listed as
        // a member in its own right.
        QCOMPARE(active.rows.size(), 2);
        QCOMPARE(active.value(1, "UYEID").toInt(), 8);
        const SqlResult stats = db().exec(QStringLiteral("SELECT SAYI, DUBLE_SAYI, TEKIL_SAYI, SURETURU, YAS, YETISKIN_SAYI, "
                                                         "GENC_SAYI FROM VW_SPA_UYE_ISTATISTIK"));
        QVERIFY2(stats.ok(), qPrintable(stats.error.message));
        QCOMPARE(stats.rows.size(), 1);
        // One contract held by two makes 2 members, 1 double and 0 single memberships. Both were
        // born 20 years ago to the day, so they are aged 20 and counted as adults, none as young.
        QCOMPARE(stats.rows[0], (QVariantList{2, 1, 0, QStringLiteral("Aylık"), 20, 2, 0}));
    }
};

// Provides main() and runs the private slots as tests. The moc file is included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestContractBatches)
#include "test_contract_batches.moc"
