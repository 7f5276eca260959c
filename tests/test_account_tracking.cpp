// The member account's tracking window and its services: realising claims
// (a second run finds nothing, two desks at once stamp each row once), the
// invoice amount as a table of accruals, payments and earlier invoices, a
// second invoicing that writes nothing, realised rows kept from every way
// of deleting, the four tabs' lists and columns, the period dialog opened
// for the month of the first date, the member button, the desk sales list
// and the invoice design. Both engines; windows offscreen.
#include "core/Clock.h"
#include "core/Money.h"
#include "framework/DDSetModel.h"
#include "framework/WindowOpener.h"
#include "members/account/AccountInvoice.h"
#include "members/account/AccountRealise.h"
#include "members/account/AccountRowGuard.h"
#include "members/MembersWindows.h"
#include "members/account/TFTIslem.h"
#include "members/account/TFUYEFATURA.h"
#include "members/account/TFUYEFATURAMemberButton.h"
#include "members/contracts/TFUyelikIslemOlustur.h"
#include "reports/ReportData.h"
#include "reports/ReportDesign.h"
#include "reports/ReportRunner.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace morvian;
using namespace morvian::test;

namespace {

// Shorthand for the session held by the global FSDM. init() touches it only after the test
// database has started.
Session& s() { return FSDM->session; }

// The day every test runs on. Being mid-month, it leaves room for December rows on both sides of
// it and tells an invoice dated on the chosen day apart from one dated today.
const QDate kToday(2026, 12, 17);

// The year is fixed at 2026. Dates in 2027 have to be built with QDate directly, as the period
// dialog test does.
QDate d(int month, int day) { return QDate(2026, month, day); }

// One account row as a fixture writes it.
struct Row {
    // Tests fill this struct by position, as in addRow({1, 1, kind, date, amount, false}), so a
    // field that is moved or inserted silently shifts the values behind it.
    int member = 1;
    int contract = 1;
    QString kind;            // 'Gelir', 'Ödeme', 'Fatura'
    QDate date;
    // Text that Money can parse, with a point before the cents as in 250.50, so no fixture amount
    // passes through a double.
    QString amount;          // into GELIR, TAHSILAT or FATURALANAN by kind
    bool realised = true;
    // Left unset, KUR receives an empty variant. invoiceAmount leaves it so and expects a rate of
    // 1.00 on the invoice.
    QVariant rate;
    int type = 1;            // ISLEMTIPI
};

} // namespace

// Each test writes its rows with SQL, drives a window by clicks or calls a service directly, then
// reads the table back, so what is checked is what was stored and not only what the window shows.
// Qt Test calls init() and cleanup() around each test and around each row of a _data table, so no
// test sees another's rows.
class TestAccountTracking : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Shared with setAppClock(). No test moves it, so "today" stays 17 December 2026, 10:00 for
    // the whole run.
    std::shared_ptr<FixedClock> clock;

    // Valid only between init() and cleanup(), because the database object is created and
    // destroyed there.
    TMorvianDB& db() { return t->db(); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    // A null or missing value converts to 0.
    int count(const QString& sql, const QVariantList& binds = {}) { return one(sql, binds).toInt(); }

    // Everyone gets the surname Yılmaz, which is why the tests expect names such as "Işıl Yılmaz".
    // The status is 'A' unless given; the passive card case sets 'P' later by an UPDATE.
    void addMember(int id, const QString& name, const QString& active = QStringLiteral("A"))
    {
        const SqlResult r = db().exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, AKTIF) "
                                                     "VALUES (?, ?, ?, ?, ?)"),
                                      {id, name, QStringLiteral("Yılmaz"), QString::number(1000 + id), active});
        // In a helper this macro returns from the helper alone: the test is marked failed, but the
        // caller runs on.
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // The invoiced and the second member stay null unless given. The contract number is 5000 plus
    // the key, so contract 2 is shown as 5002; all contracts use membership type 1.
    void addContract(int id, int member, const QVariant& invoiced = {}, const QVariant& second = {})
    {
        const SqlResult r = db().exec(
            QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, FATURA_UYEID, DOUBLE_UYEID, UTIPID, SOZLESMENO, "
                           "BTARIH, STARIH, TUTAR, DOVIZ, KUR, AKTIF) VALUES (?, ?, ?, ?, 1, ?, ?, ?, 1200, 'TL', 1, 1)"),
            {id, member, invoiced, second, QString::number(5000 + id), Dialect::toDb(d(1, 1)), Dialect::toDb(d(12, 31))});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // Writes one account row and returns its key. TAHSILAT_TARIHI is not written even for a
    // realised row, so a date found there later was put there by the code under test, or by a
    // test's own UPDATE.
    qint64 addRow(const Row& row)
    {
        const QVariant amount = Money::parse(row.amount)->toDbValue();
        // Only these two kinds are singled out. Any other kind puts its amount into TAHSILAT, so a
        // 'MASAJ' row of 300 starts as a payment of 300 until deskSalesList() rewrites it.
        const bool accrual = row.kind == QLatin1String("Gelir"), invoice = row.kind == QLatin1String("Fatura");
        const SqlResult r = db().exec(
            QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, EVRAKNO, ACIKLAMA, ISLEM, GELIR, TAHSILAT, FATURALANAN, "
                           "GERCEK, KUR, UYELIKID, ISLEMTIPI, DOVIZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'TL')"),
            {row.member, Dialect::toDb(row.date), QString::number(5000 + row.contract), row.kind + QStringLiteral(" satırı"),
             row.kind, accrual ? amount : QVariant(0), !accrual && !invoice ? amount : QVariant(0),
             invoice ? amount : QVariant(0), row.realised ? 1 : 0, row.rate, row.contract, row.type});
        // QVERIFY2 expands to a plain return, which does not compile in a function that returns a
        // value, so a failed insert is logged instead.
        if (!r.ok())
            qWarning() << r.error.message;
        // The highest key is the new row's as long as keys grow and nobody else inserts at the
        // same moment. The test with two desks therefore adds all its rows before it starts the
        // second one.
        return one(QStringLiteral("SELECT MAX(UYEISLEMID) FROM UYEISLEM")).toLongLong();
    }
    // Amounts are compared as text with two decimals, so the type in which an engine returns them
    // does not matter. A null or unreadable value becomes 0.00.
    QString money(const QVariant& v) { return Money::fromVariant(v).value_or(Money()).toString(2); }
    // Selects the rows of the window's list with these keys, as a click
    // and Ctrl+clicks would.
    void selectKeys(TFUYEFATURA* w, const QList<qint64>& keys)
    {
        // Without this, rows picked by an earlier call would stay selected and be acted on too.
        w->DBG->clearSelection();
        const int key = w->tDBG->fieldIndex(QStringLiteral("UYEISLEMID"));
        // The dataset's row number serves as the view's row number, so the two must be in the same
        // order. A key that is not in the list is passed over without a failure.
        for (int row = 0; row < w->tDBG->recordCount(); ++row)
            if (keys.contains(w->tDBG->value(row, key).toLongLong()))
                w->DBG->selectionModel()->select(w->DBG->model()->index(row, 1),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The enum value is used as the tab's position in the bar, so the order of TFUYEFATURA::Tab
    // has to match the order of the tabs. The real click also runs whatever the window does on a
    // change of tab.
    void clickTab(TFUYEFATURA* w, TFUYEFATURA::Tab tab)
    {
        QTest::mouseClick(w->TabIslem, Qt::LeftButton, {}, w->TabIslem->tabRect(tab).center());
        QCOMPARE(w->currentTab(), tab);
    }
    // Returns names in model order. It relies on the list model's columns and the view's columns
    // sharing one numbering.
    QStringList shownColumns(TFUYEFATURA* w)
    {
        QStringList out;
        const QStringList names = w->listModel()->columns();
        for (int i = 0; i < names.size(); ++i)
            if (!w->DBG->isColumnHidden(i))
                out << names[i];
        return out;
    }

private slots:
    // Once for the whole class is enough: the registered classes do not depend on the database,
    // which is replaced for each test.
    void initTestCase() { registerMembersWindows(); }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        // When this fails, Qt Test does not run the test function, so no test works on a missing
        // database.
        QVERIFY(t->started());
        // The session is global and not part of the database, so its values are set afresh before
        // each test.
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().StdListRecordCount = QStringLiteral("1000");
        clock = std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0)));
        // Set before any window is created, because windows take their starting dates from the
        // clock: the desk sales list is expected to open on 1 December 2026.
        setAppClock(clock);
        // The common ground of all tests: two active members and contract 1, which belongs to
        // member 1. Tests that need more start from member 3 and contract 2.
        addMember(1, QStringLiteral("Ayşe"));
        addMember(2, QStringLiteral("Işıl"));
        addContract(1, 1);
    }
    void cleanup()
    {
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
        // Both hooks are static and hold lambdas that refer to a test's local variables. cleanup()
        // also runs after a failed test, so a later test cannot call into a list that is gone.
        TFUyelikIslemOlustur::openHook() = nullptr;
        TFUYEFATURA::memberCardHook() = nullptr;
    }

    void windowsAreRegistered()
    {
        // The name itself is the failure message, so a missing registration is reported by class.
        for (const char* name : {"TFUYEFATURA", "TFTIslem"})
            QVERIFY2(findWindowClass(QLatin1String(name)), name);
    }

    // Claims chosen on "Hepsi" and realised by the button are counted once:
    // choosing them again, with a realised row among them, finds nothing.
    void realisingTwiceFindsNothing()
    {
        const qint64 a = addRow({1, 1, QStringLiteral("Ödeme"), d(12, 5), QStringLiteral("100"), false});
        const qint64 b = addRow({1, 1, QStringLiteral("Ödeme"), d(12, 10), QStringLiteral("150"), false});
        // Already realised, but without a payment date. It must be skipped, and the missing date
        // lets the count below show that it was.
        const qint64 c = addRow({1, 1, QStringLiteral("Ödeme"), d(12, 12), QStringLiteral("90"), true});
        auto w = test::shownWindow<TFUYEFATURA>();
        // On this tab the button realises the whole selection. On the tab of a single kind it
        // opens the claim for editing, as claimOnItsTabIsEdited() shows.
        clickTab(w.get(), TFUYEFATURA::Hepsi);
        selectKeys(w.get(), {a, b, c});
        QTest::mouseClick(w->BtnGerceklestir, Qt::LeftButton);
        // The question comes first and the outcome second. No answer is queued, and the prompt
        // then lets the action go ahead. Three rows were chosen and the text counts two.
        QCOMPARE(t->prompt().texts(),
                 QStringList({QStringLiteral("Seçilmiş kayıtlar gerçekleşti olarak işsaretlenecektir  Emin misiniz ?"),
                              QStringLiteral("2 Adet İşlem Gerçekleştiye Alındı")}));
        // All three rows are realised now, yet only a and b carry today's date. A count of 3 would
        // mean that c had been stamped again.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE GERCEK = 1 AND TAHSILAT_TARIHI = ?"),
                       {Dialect::toDb(kToday)}),
                 2);
        // The list was read again: the rows show realised.
        const int realised = w->tDBG->fieldIndex(QStringLiteral("GERCEK"));
        for (int row = 0; row < w->tDBG->recordCount(); ++row)
            QCOMPARE(w->tDBG->value(row, realised).toInt(), 1);
        // Emptied so that in the second run entry 0 is the question and entry 1 the outcome.
        t->prompt().messages.clear();
        selectKeys(w.get(), {a, b, c});
        QTest::mouseClick(w->BtnGerceklestir, Qt::LeftButton);
        QCOMPARE(t->prompt().texts().value(1), QStringLiteral("Kayıt Bulunamadı."));
        // The service alike, when the window's copy of the rows is older.
        const RealiseResult again = RealiseAccountRows(db(), {a, b, c}, kToday.addDays(1));
        // Finding nothing to realise is a normal result and not an error. The run is dated one day
        // later, so any row it wrongly touched would show tomorrow's date in the count below.
        QVERIFY(again.ok());
        QCOMPARE(again.realised, 0);
        QCOMPARE(RealiseOutcomeText(again), QStringLiteral("Kayıt Bulunamadı."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE TAHSILAT_TARIHI = ?"),
                       {Dialect::toDb(kToday.addDays(1))}),
                 0);
    }

    // On a kind's tab a claim with an amount is opened for editing instead:
    // ticking "Gerçekleşti" dates it today, and saving keeps the date.
    void claimOnItsTabIsEdited()
    {
        const qint64 a = addRow({1, 1, QStringLiteral("Ödeme"), d(12, 5), QStringLiteral("100"), false});
        auto w = test::shownWindow<TFUYEFATURA>();
        QCOMPARE(w->currentTab(), TFUYEFATURA::Odeme);
        // The button works on the current row here, so the claim is made current rather than
        // selected.
        QVERIFY(w->tDBG->locate(QStringLiteral("UYEISLEMID"), a));
        QTest::mouseClick(w->BtnGerceklestir, Qt::LeftButton);
        // The record page is open and no question was asked; nothing has been realised yet.
        QCOMPARE(w->currentPage(), 1);
        QVERIFY(t->prompt().texts().isEmpty());
        // Setting the flag alone has to fill the date at once, before saving. The check after the
        // save then shows that the date survived it.
        w->tDBG->setValue(QStringLiteral("GERCEK"), 1);
        QCOMPARE(Dialect::dateTimeFromDb(w->tDBG->value(QStringLiteral("TAHSILAT_TARIHI"))).date(), kToday);
        IgnoreAbort([&] { w->AKaydetExecute(); });
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join(QLatin1Char('\n'))));
        // Both conditions in one query: the row must be stored as realised and dated today.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE GERCEK = 1 AND TAHSILAT_TARIHI = ?"),
                       {Dialect::toDb(kToday)}),
                 1);
    }

    // Two desks realising overlapping claims at once: the second waits for
    // the first, then changes only the row the first left; every row keeps
    // the stamp of the desk that realised it.
    void twoDesksStampEachRowOnce()
    {
        if (!isPostgresRun())
            QSKIP("PostgreSQL only: SQLite has one writer at a time");
        QList<qint64> keys;
        for (int i = 0; i < 4; ++i)
            keys << addRow({1, 1, QStringLiteral("Ödeme"), d(12, 1 + i), QStringLiteral("100"), false});
        // The transaction stays open on purpose: the row locks taken by the first desk's update
        // last until the commit, and the second desk has to run into them.
        QVERIFY(db().beginTransaction());
        const RealiseResult first = RealiseAccountRows(db(), keys.mid(0, 3), d(12, 20));
        QCOMPARE(first.realised, 3);
        RealiseResult second;
        // Atomic because this thread reads it while the other still runs. The plain result beside
        // it is read only after join().
        std::atomic<bool> done{false};
        std::thread desk([&] {
            // A connection of its own is needed, since a session is never held up by its own row
            // locks. The checking macros stay out of this thread; a failed open travels back in
            // second.error.
            TMorvianDB other(QStringLiteral("second_desk"));
            other.setConnectionString(t->connectionString());
            if (other.open())
                second = RealiseAccountRows(other, keys.mid(1, 3), d(12, 21));
            else
                second.error = other.lastError().message;
            other.close();
            done = true;
        });
        // Time for the second desk to connect and reach the locked rows. If it did not wait for
        // them, it would normally be done well within this.
        QTest::qWait(700);
        // Read before the commit, which lets the second desk go on. It is checked only after
        // join(), because a failed check returns at once and destroying a thread that is still
        // joinable ends the program.
        const bool waited = !done;
        QVERIFY(db().commit());
        desk.join();
        QVERIFY(waited);
        QVERIFY2(second.ok(), qPrintable(second.error));
        // The first desk took keys 0 to 2 and the second asked for 1 to 3. Keys 1 and 2 are
        // realised by the time the locks are free, so only key 3 is left.
        QCOMPARE(second.realised, 1);
        // Still three: the two shared rows were not dated again to the 21st.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE TAHSILAT_TARIHI = ?"), {Dialect::toDb(d(12, 20))}), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE TAHSILAT_TARIHI = ? AND UYEISLEMID = ?"),
                       {Dialect::toDb(d(12, 21)), keys[3]}),
                 1);
    }

    // The invoice of a contract: the smaller of realised accruals and
    // realised payments up to the day, less every earlier invoice.
    void invoiceAmount_data()
    {
        // The day counts from 1 November, so "@1" is 1 November and "@40" is 10 December, past the
        // invoicing day of 30 November.
        QTest::addColumn<QStringList>("accruals");     // "amount@day[!]" (! = not realised)
        QTest::addColumn<QStringList>("payments");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<QString>("cardStatus");
        QTest::addColumn<QString>("invoiced");         // empty: no invoice
        // min(900, 600) - 400 = 200.
        QTest::newRow("accruals 900, payments 600, invoices 400")
            << QStringList{"300@1", "300@2", "300@3"} << QStringList{"600@4"} << QStringList{"400@5"} << "A" << "200.00";
        // min(250.50, 400) = 250.50: a member who paid ahead is invoiced only for what has
        // accrued.
        QTest::newRow("payments above the accruals")
            << QStringList{"250.50@1"} << QStringList{"400@2"} << QStringList{} << "A" << "250.50";
        // min(500, 900) = 500. If the open rows counted, both sides would reach 1000 and the
        // invoice would be 1000.
        QTest::newRow("unrealised rows do not count")
            << QStringList{"500@1", "500@2!"} << QStringList{"900@3", "100@4!"} << QStringList{} << "A" << "500.00";
        // min(500, 1000) = 500. Counting the accrual of 10 December would give 1000.
        QTest::newRow("rows after the day do not count")
            << QStringList{"500@1", "500@40"} << QStringList{"1000@2"} << QStringList{} << "A" << "500.00";
        // The day limits accruals and payments but not invoices: 500 - 500 leaves nothing,
        // although the invoice is dated 10 December.
        QTest::newRow("a later invoice counts")
            << QStringList{"500@1"} << QStringList{"500@2"} << QStringList{"500@40"} << "A" << "";
        // 700 - 700 = 0, and a zero amount writes no row rather than an empty invoice.
        QTest::newRow("everything invoiced already")
            << QStringList{"700@1"} << QStringList{"700@2"} << QStringList{"700@3"} << "A" << "";
        // By the amounts alone 600 would be due; the card's status is what stops it.
        QTest::newRow("passive card") << QStringList{"900@1"} << QStringList{"600@2"} << QStringList{} << "P" << "";
        // The accruals add up to exactly 0.35, the same as the payment. Binary floating point
        // would give 0.1 + 0.2 + 0.05 a small remainder.
        QTest::newRow("cents summed exactly")
            << QStringList{"0.10@1", "0.20@2", "0.05@3"} << QStringList{"0.35@4"} << QStringList{} << "A" << "0.35";
    }
    void invoiceAmount()
    {
        QFETCH(QStringList, accruals);
        QFETCH(QStringList, payments);
        QFETCH(QStringList, invoices);
        QFETCH(QString, cardStatus);
        QFETCH(QString, invoiced);
        QVERIFY(db().exec(QStringLiteral("UPDATE UYEKART SET AKTIF = ? WHERE UYEID = 1"), {cardStatus}).ok());
        const QDate upTo = d(11, 30);
        auto add = [&](const QStringList& rows, const QString& kind) {
            for (QString spec : rows) {
                // The mark is read before it is removed, because the amount and the day are split
                // from what remains.
                const bool open = spec.endsWith(QLatin1Char('!'));
                spec.remove(QLatin1Char('!'));
                const QStringList parts = spec.split(QLatin1Char('@'));
                // Day 1 is the first of November itself, hence the minus one.
                addRow({1, 1, kind, d(11, 1).addDays(parts[1].toInt() - 1), parts[0], !open});
            }
        };
        add(accruals, QStringLiteral("Gelir"));
        add(payments, QStringLiteral("Ödeme"));
        add(invoices, QStringLiteral("Fatura"));
        // Another member's contract, fully paid, is invoiced on its own.
        addContract(2, 2);
        // This contract has 80 due in each case, so the batch is never empty, and a contract that
        // is passed over must not keep the next one from being invoiced.
        addRow({2, 2, QStringLiteral("Gelir"), d(11, 10), QStringLiteral("80")});
        addRow({2, 2, QStringLiteral("Ödeme"), d(11, 10), QStringLiteral("80")});
        // Invoices the case itself put in, so that the new one can be told from them.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ISLEM = 'Fatura' AND UYEID = 1"));
        const ContractBatchResult r = InvoiceRealisedRows(db(), upTo, QStringLiteral("Kasım Üyelik Bedeli"));
        QVERIFY2(r.ok(), qPrintable(r.error));
        // One is member 2's invoice; the second is there only when the case expects one for member
        // 1.
        QCOMPARE(r.inserted, invoiced.isEmpty() ? 1 : 2);
        const SqlResult mine = db().exec(
            QStringLiteral("SELECT FATURALANAN, KUR, TARIH, EVRAKNO, ACIKLAMA, GERCEK, GELIR, TAHSILAT, UYELIKID, ISLEMTIPI "
                           "FROM UYEISLEM WHERE ISLEM = 'Fatura' AND UYEID = 1 ORDER BY UYEISLEMID"));
        QCOMPARE(mine.rows.size(), before + (invoiced.isEmpty() ? 0 : 1));
        if (invoiced.isEmpty())
            return;
        // Ordered by key, the new invoice comes after those of the fixture, even after one with a
        // later date.
        const int last = mine.rows.size() - 1;
        QCOMPARE(money(mine.value(last, "FATURALANAN")), invoiced);
        QCOMPARE(money(mine.value(last, "KUR")), QStringLiteral("1.00"));
        // The invoice bears the day it was asked for, not the clock's 17 December.
        QCOMPARE(Dialect::dateTimeFromDb(mine.value(last, "TARIH")).date(), upTo);
        // Not the 5001 that the fixture's rows carry in this column.
        QCOMPARE(mine.value(last, "EVRAKNO").toString(), QStringLiteral("1"));
        QCOMPARE(mine.value(last, "ACIKLAMA").toString(), QStringLiteral("Kasım Üyelik Bedeli"));
        QCOMPARE(mine.value(last, "GERCEK").toInt(), 1);
        // Accrual and payment stay zero, so the invoice row adds to neither sum when the next
        // invoice is worked out.
        QCOMPARE(money(mine.value(last, "GELIR")), QStringLiteral("0.00"));
        QCOMPARE(money(mine.value(last, "TAHSILAT")), QStringLiteral("0.00"));
        QCOMPARE(mine.value(last, "UYELIKID").toInt(), 1);
        QCOMPARE(mine.value(last, "ISLEMTIPI").toInt(), 1);
    }

    // Rows in a currency: the invoice's rate is the rate-weighted amount
    // over the amount.
    void invoiceRateIsWeighted()
    {
        // Both sides are 200 in the currency and differ only in weight: 3000 + 3200 = 6200 against
        // 200 * 31.5 = 6300. The smaller gives 6200 / 200 = 31, while taking the payment's own
        // rate would show 31.5.
        addRow({1, 1, QStringLiteral("Gelir"), d(11, 1), QStringLiteral("100"), true, 30.0});
        addRow({1, 1, QStringLiteral("Gelir"), d(11, 2), QStringLiteral("100"), true, 32.0});
        addRow({1, 1, QStringLiteral("Ödeme"), d(11, 3), QStringLiteral("200"), true, 31.5});
        const ContractBatchResult r = InvoiceRealisedRows(db(), d(11, 30), QStringLiteral("x"));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.inserted, 1);
        const SqlResult inv = db().exec(QStringLiteral("SELECT FATURALANAN, KUR FROM UYEISLEM WHERE ISLEM = 'Fatura'"));
        QCOMPARE(money(inv.value(0, 0)), QStringLiteral("200.00"));
        // min(100*30 + 100*32, 200*31.5) / 200
        QCOMPARE(Money::fromVariant(inv.value(0, 1))->toString(4), QStringLiteral("31.0000"));
    }

    // Faturalandır of the window, run twice: the second finds nothing, and
    // the invoice is dated on the last filter day with the typed text.
    void invoicingTwiceWritesOnce()
    {
        // min(900, 600) = 600 is due, and the first run invoices all of it.
        addRow({1, 1, QStringLiteral("Gelir"), d(12, 1), QStringLiteral("900")});
        addRow({1, 1, QStringLiteral("Ödeme"), d(12, 2), QStringLiteral("600")});
        auto w = test::shownWindow<TFUYEFATURA>();
        // Neither today nor the end of the month, so the date on the invoice can only have come
        // from this field.
        w->SDTP2->setDate(d(12, 15));
        // The reply to the request for the invoice text. It is queued again for the second run,
        // and the request itself does not appear among the texts compared below.
        t->prompt().textAnswers = {QStringLiteral("Aralık Üyelik Bedeli")};
        QTest::mouseClick(w->BtnFaturalandir, Qt::LeftButton);
        QCOMPARE(t->prompt().texts(),
                 QStringList({QStringLiteral("15.12.2026 Tarihi itibarıyla ödemesi yapılmış tüm tahakkuklar faturalanacaktır ; "
                                             "Emin misiniz ?"),
                              QStringLiteral("1 Adet Fatura Hazırladı Faturanosunu Vererek yazdırabilirsiniz.")}));
        t->prompt().messages.clear();
        t->prompt().textAnswers = {QStringLiteral("Aralık Üyelik Bedeli")};
        QTest::mouseClick(w->BtnFaturalandir, Qt::LeftButton);
        QCOMPARE(t->prompt().texts().value(1), QStringLiteral("Faturalanacak Kayıt Bulunamadı."));
        const SqlResult inv = db().exec(QStringLiteral("SELECT FATURALANAN, TARIH, ACIKLAMA FROM UYEISLEM WHERE ISLEM = 'Fatura'"));
        // The row itself is counted too, since the message alone would not show that the second
        // run wrote nothing.
        QCOMPARE(inv.rows.size(), 1);
        QCOMPARE(money(inv.value(0, 0)), QStringLiteral("600.00"));
        QCOMPARE(Dialect::dateTimeFromDb(inv.value(0, 1)).date(), d(12, 15));
        QCOMPARE(inv.value(0, 2).toString(), QStringLiteral("Aralık Üyelik Bedeli"));
        // A run refused at the question writes nothing.
        addRow({1, 1, QStringLiteral("Gelir"), d(12, 3), QStringLiteral("100")});
        // With this pair min(1000, 700) - 600 = 100 is due again, so the count can stay at 1 only
        // because the question was answered with No.
        addRow({1, 1, QStringLiteral("Ödeme"), d(12, 3), QStringLiteral("100")});
        t->prompt().answers = {PromptAnswer::No};
        QTest::mouseClick(w->BtnFaturalandir, Qt::LeftButton);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ISLEM = 'Fatura'")), 1);
    }

    // A realised row stays whichever way it is deleted; an unrealised one goes.
    void realisedRowsStay_data()
    {
        // The three ways run through the same steps, so a guard placed on the button alone would
        // fail the other two rows.
        QTest::addColumn<QString>("way");
        QTest::newRow("Sil button") << "button";
        QTest::newRow("Delete key") << "key";
        QTest::newRow("dataset") << "dataset";
    }
    void realisedRowsStay()
    {
        QFETCH(QString, way);
        const qint64 open = addRow({1, 1, QStringLiteral("Ödeme"), d(12, 4), QStringLiteral("100"), false});
        const qint64 paid = addRow({1, 1, QStringLiteral("Ödeme"), d(12, 5), QStringLiteral("100"), true});
        auto w = test::shownWindow<TFUYEFATURA>();
        auto remove = [&](const QList<qint64>& keys) {
            t->prompt().messages.clear();
            selectKeys(w.get(), keys);
            // The selection and the current row are separate things. The dataset's remove() takes
            // the current row, so it is moved to the last key, and callers name the realised row
            // last.
            QVERIFY(w->tDBG->locate(QStringLiteral("UYEISLEMID"), keys.last()));
            if (way == QLatin1String("button"))
                w->ASil->trigger();
            else if (way == QLatin1String("key"))
                QTest::keyClick(w->DBG, Qt::Key_Delete);
            else
                IgnoreAbort([&] { w->tDBG->remove(); });
        };
        // With the realised row among those chosen, nothing goes.
        remove({open, paid});
        // The refusal is the first message, so no question comes before it when the list already
        // shows the row as realised.
        QCOMPARE(t->prompt().texts().value(0), QString::fromUtf8(kRealisedRowDeleteRefusal));
        // The unrealised row among those chosen stays as well: the deletion is refused as a whole.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")), 2);
        // The unrealised row alone goes.
        remove({open});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE UYEISLEMID = ?"), {open}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE UYEISLEMID = ?"), {paid}), 1);
        // A row another desk realised after the list was read stays too.
        const qint64 late = addRow({1, 1, QStringLiteral("Ödeme"), d(12, 6), QStringLiteral("50"), false});
        // Reads the list while the row is still unrealised. The service then realises it behind
        // the window, so the window's copy says 0 and only the database can tell.
        w->Filitrele();
        QVERIFY(RealiseAccountRows(db(), {late}, kToday).realised == 1);
        remove({late});
        // Filtered rather than taken by position, because a question may come before the refusal
        // when the list still shows the row as open.
        QCOMPARE(t->prompt().texts().filter(QString::fromUtf8(kRealisedRowDeleteRefusal)).size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE UYEISLEMID = ?"), {late}), 1);
    }

    // Each tab lists its kind with its columns; "Hepsi" takes no new row
    // and only "Ödeme" shows Göster. A new row takes the tab's kind and the
    // contract's invoiced member.
    void tabs()
    {
        addMember(3, QStringLiteral("Çağrı"));
        // Four roles fall to three people: the contract is member 2's, its invoiced member is 3
        // and its second member is 1, so a column that shows the wrong one is noticed.
        addContract(2, 2, 3, 1);
        addRow({1, 1, QStringLiteral("Gelir"), d(12, 1), QStringLiteral("100")});
        addRow({1, 1, QStringLiteral("Gelir"), d(12, 2), QStringLiteral("100"), false});
        addRow({1, 1, QStringLiteral("Ödeme"), d(12, 3), QStringLiteral("100")});
        addRow({3, 2, QStringLiteral("Fatura"), d(12, 4), QStringLiteral("100")});
        addRow({1, 1, QStringLiteral("Ödeme"), d(11, 4), QStringLiteral("100")});   // another month
        auto w = test::shownWindow<TFUYEFATURA>();
        struct Expect {
            TFUYEFATURA::Tab tab;
            int rows;
            QStringList shown, hidden;
        };
        const QStringList invoice{QStringLiteral("FATURALANAN"), QStringLiteral("FATURALANANTL"), QStringLiteral("FATNO"),
                                  QStringLiteral("YAZDIRMA_TARIHI"), QStringLiteral("YAZDIRILDI")};
        const QStringList common{QStringLiteral("TARIH"), QStringLiteral("EVRAKNO"), QStringLiteral("ACIKLAMA"),
                                 QStringLiteral("ISLEM"), QStringLiteral("GERCEK"), QStringLiteral("KUR"),
                                 QStringLiteral("DOVIZ"), QStringLiteral("ADISOYADI"), QStringLiteral("SOZLESME")};
        const QStringList paid{QStringLiteral("TAHSILAT"), QStringLiteral("TAHSILAT_TL")};
        const QStringList accrued{QStringLiteral("GELIR")};
        // Five rows were written and "Hepsi" expects four: the payment of 4 November lies outside
        // the month the window opens on.
        const QList<Expect> expected{
            {TFUYEFATURA::Hepsi, 4, common + accrued + paid + invoice, {}},
            {TFUYEFATURA::Tahakkuk, 2, common + accrued, paid + invoice},
            {TFUYEFATURA::Fatura, 1, common + invoice, accrued + paid},
            {TFUYEFATURA::Odeme, 1, common + paid, accrued + invoice},
        };
        // Visiting "Hepsi" first, with every column shown, means each later tab has to hide
        // columns itself, and "Fatura" has to bring back those "Tahakkuk" hid.
        for (const Expect& e : expected) {
            clickTab(w.get(), e.tab);
            QCOMPARE(w->tDBG->recordCount(), e.rows);
            const QStringList shown = shownColumns(w.get());
            for (const QString& c : e.shown)
                QVERIFY2(shown.contains(c), qPrintable(c));
            for (const QString& c : e.hidden)
                QVERIFY2(!shown.contains(c), qPrintable(c));
            QCOMPARE(w->AEkle->isEnabled(), e.tab != TFUYEFATURA::Hepsi);
            QCOMPARE(w->AGor->isVisible(), e.tab == TFUYEFATURA::Odeme);
        }
        // The contract and name columns, and the realised rows drawn bold.
        clickTab(w.get(), TFUYEFATURA::Fatura);
        // Reads through the view's model by column name, so the text and the font are what the
        // list draws and not the raw field.
        auto cell = [&](int row, const QString& field, int role = Qt::DisplayRole) {
            return w->DBG->model()->index(row, w->listModel()->columns().indexOf(field)).data(role);
        };
        // The contract text names the contract's member and then its second member, while the name
        // column below shows the row's own member.
        QCOMPARE(cell(0, QStringLiteral("SOZLESME")).toString(),
                 QStringLiteral("Söz:5002 -  (Işıl Yılmaz)  (Ayşe Yılmaz) "));
        QCOMPARE(cell(0, QStringLiteral("ADISOYADI")).toString(), QStringLiteral("Çağrı Yılmaz"));
        // The row has no rate, so its local amount equals the amount itself.
        QCOMPARE(cell(0, QStringLiteral("FATURALANANTL")).toString(), QStringLiteral("100,00"));
        QVERIFY(cell(0, QStringLiteral("ACIKLAMA"), Qt::FontRole).value<QFont>().bold());
        clickTab(w.get(), TFUYEFATURA::Tahakkuk);
        // One of the two accruals is realised. If it is row 0 the open one is row 1, and the other
        // way round, so the check does not depend on the sort order.
        const int open = w->tDBG->value(0, w->tDBG->fieldIndex(QStringLiteral("GERCEK"))).toInt() ? 1 : 0;
        QVERIFY(!cell(open, QStringLiteral("ACIKLAMA"), Qt::FontRole).value<QFont>().bold());

        // A payment added on its tab, for the double contract: its member
        // is the contract's invoiced member, an unrealised row has no date.
        clickTab(w.get(), TFUYEFATURA::Odeme);
        w->AEkleExecute();
        QCOMPARE(w->tDBG->value(QStringLiteral("ISLEM")).toString(), QStringLiteral("Ödeme"));
        QCOMPARE(w->tDBG->value(QStringLiteral("GERCEK")).toInt(), 0);
        // Choosing the contract is what gives the row its member; the test never sets UYEID
        // itself.
        w->tDBG->setValue(QStringLiteral("UYELIKID"), 2);
        w->tDBG->setValue(QStringLiteral("TAHSILAT"), 75);
        // A date put on an unrealised row on purpose. Saving has to drop it, which the null check
        // below confirms.
        w->tDBG->setValue(QStringLiteral("TAHSILAT_TARIHI"), Dialect::toDb(kToday));
        w->AKaydetExecute();
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join(QLatin1Char('\n'))));
        const SqlResult added = db().exec(QStringLiteral("SELECT UYEID, TAHSILAT_TARIHI, ISLEMTIPI, TARIH FROM UYEISLEM "
                                                         "WHERE UYELIKID = 2 AND ISLEM = ?"),
                                          {QStringLiteral("Ödeme")});
        QCOMPARE(added.rows.size(), 1);
        // The contract's invoiced member, not its owner 2.
        QCOMPARE(added.value(0, 0).toInt(), 3);
        QVERIFY(added.value(0, 1).isNull());
        QCOMPARE(added.value(0, 2).toInt(), 1);
        QCOMPARE(Dialect::dateTimeFromDb(added.value(0, 3)).date(), kToday);
        // "Hepsi" refuses a new row however it is asked for.
        clickTab(w.get(), TFUYEFATURA::Hepsi);
        // The action is already disabled on this tab, so the dataset is asked directly. The
        // refusal must leave it browsing, with no half-started row.
        IgnoreAbort([&] { w->tDBG->append(); });
        QCOMPARE(w->tDBG->state(), DataSetState::Browse);
    }

    // "İşlemleri Ekle" runs the period dialog for the month of the first
    // filter date, then reads the list again.
    void addTransactionsOpensThePeriodDialog()
    {
        QList<QPair<int, int>> asked;
        // Stands in for the dialog. It notes the period it was given and adds a row dated 31
        // December, so each click leaves one more row for the list to find.
        TFUyelikIslemOlustur::openHook() = [&](int year, int month, QWidget*) {
            asked << qMakePair(year, month);
            addRow({1, 1, QStringLiteral("Ödeme"), d(12, 31), QStringLiteral("10"), false});
        };
        auto w = test::shownWindow<TFUYEFATURA>();
        QCOMPARE(w->tDBG->recordCount(), 0);
        w->SDTP1->setDate(QDate(2026, 12, 20));
        w->SDTP2->setDate(QDate(2026, 12, 31));
        QTest::mouseClick(w->BtnIslemEkle, Qt::LeftButton);
        w->SDTP1->setDate(QDate(2027, 3, 15));
        QTest::mouseClick(w->BtnIslemEkle, Qt::LeftButton);
        // The month comes from the first date, whatever its day: the 20th gives December and 15
        // March 2027 gives March.
        QCOMPARE(asked, (QList<QPair<int, int>>{{2026, 12}, {2027, 3}}));
        // A first date in another month took the last date to its month's end.
        QCOMPARE(w->SDTP2->date(), QDate(2027, 3, 31));
        w->SDTP1->setDate(QDate(2026, 12, 1));
        w->SDTP2->setDate(QDate(2026, 12, 31));
        QTest::mouseClick(w->BtnIslemEkle, Qt::LeftButton);
        // Three clicks added three rows. The third is written during the last click itself, so it
        // shows only if the list is read again after the dialog.
        QCOMPARE(w->tDBG->recordCount(), 3);
    }

    // The name column's button opens the member's card.
    void memberButtonOpensTheCard()
    {
        // The row belongs to member 2 while its contract belongs to member 1, so the card that
        // opens shows which of the two the button uses.
        addRow({2, 1, QStringLiteral("Ödeme"), d(12, 3), QStringLiteral("100"), false});
        QList<int> opened;
        TFUYEFATURA::memberCardHook() = [&](int member, QWidget*) { opened << member; };
        auto w = test::shownWindow<TFUYEFATURA>();
        const int column = w->listModel()->columns().indexOf(QStringLiteral("ADISOYADI"));
        // A cell outside the viewport has no rectangle that can be clicked, so it is brought into
        // view before its position is taken.
        w->DBG->scrollTo(w->DBG->model()->index(0, column));
        const QRect cell = w->DBG->visualRect(w->DBG->model()->index(0, column));
        // A click elsewhere in the cell must only select the row; the button alone opens the card.
        QTest::mouseClick(w->DBG->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(opened.isEmpty());
        // The position comes from the delegate that draws the button, so the test follows a change
        // in its layout.
        QTest::mouseClick(w->DBG->viewport(), Qt::LeftButton, {}, MemberButtonDelegate::buttonRect(cell).center());
        QCOMPARE(opened, QList<int>{2});
    }

    // The desk sales list: rows outside the membership, what is left to pay.
    void deskSalesList()
    {
        addRow({2, 0, QStringLiteral("MASAJ"), d(12, 3), QStringLiteral("300"), true, {}, 0});
        // A membership payment in the same month, which this list has to leave out.
        addRow({1, 1, QStringLiteral("Ödeme"), d(12, 3), QStringLiteral("100"), true});
        // addRow() put the 300 into TAHSILAT and wrote contract 0. This turns the row into a sale
        // of 300 with 120 paid and no contract, which leaves 300 - 120 = 180.
        QVERIFY(db().exec(QStringLiteral("UPDATE UYEISLEM SET GELIR = 300, TAHSILAT = 120, UYELIKID = NULL "
                                         "WHERE ISLEM = 'MASAJ'"))
                    .ok());
        auto w = test::shownWindow<TFTIslem>();
        QCOMPARE(w->tDBG->recordCount(), 1);
        auto cell = [&](const QString& field) {
            return w->DBG->model()->index(0, w->listModel()->columns().indexOf(field)).data().toString();
        };
        QCOMPARE(cell(QStringLiteral("KALAN")), QStringLiteral("180,00"));
        // The column is the member's key, but the list shows the name.
        QCOMPARE(cell(QStringLiteral("UYEID")), QStringLiteral("Işıl Yılmaz"));
        QVERIFY(w->SDTP1->date() == QDate(2026, 12, 1));
        t->prompt().messages.clear();
        w->ASil->trigger();
        // The guard on realised rows holds in this window as well, not only in the tracking
        // window.
        QCOMPARE(t->prompt().texts().filter(QString::fromUtf8(kRealisedRowDeleteRefusal)).size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ISLEM = 'MASAJ'")), 1);
    }

    // The shipped invoice design over an invoice row and the card: the
    // amount and the amount in words.
    void invoiceDesign()
    {
        QFile file(QStringLiteral(":/reports/designs/UYEFAT.FR3"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        ReportDesign design;
        QVERIFY2(ReportDesign::fromJson(file.readAll(), design, &error), qPrintable(error));
        addRow({1, 1, QStringLiteral("Fatura"), d(12, 15), QStringLiteral("1250.50")});
        // The engine is given pointers to these sources, so they are locals that live past
        // prepare().
        ResultDataSource rows(db().exec(QStringLiteral("SELECT * FROM UYEISLEM")));
        ResultDataSource card(db().exec(QStringLiteral("SELECT * FROM UYEKART WHERE UYEID = 1")));
        TFFastReport3 engine;
        engine.design = design;
        // The invoice row and the member's card go in under separate names, and the checks below
        // need text from both.
        engine.bind(QStringLiteral("frDB"), &rows);
        engine.bind(QStringLiteral("frDB2"), &card);
        const PreparedReport report = engine.prepare();
        QStringList lines;
        for (int page = 0; page < report.pageCount(); ++page)
            lines += report.pageLines(page);
        const QString text = lines.join(QLatin1Char('\n'));
        // 1250.50 is split into 1250 lira and 50 kuruş, each spelled out. If this fails, the whole
        // page text is printed.
        QVERIFY2(text.contains(QStringLiteral("Bin ikiyüz elli TL- elli KR")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1.250,50")));
        QVERIFY(text.contains(QStringLiteral("Ayşe Yılmaz")));
    }

    // The "Ödeme" tab as the desk sees it.
    void picture()
    {
        // Nothing is compared here: the test passes once the pictures are saved, and they are
        // meant to be looked at.
        addMember(3, QStringLiteral("Çağrı"));
        addContract(2, 3, {}, 2);
        addRow({1, 1, QStringLiteral("Ödeme"), d(12, 1), QStringLiteral("1200"), true});
        addRow({1, 1, QStringLiteral("Ödeme"), d(12, 10), QStringLiteral("1200"), false});
        // A row with cents and a rate of four decimals, so the currency columns have something to
        // show.
        addRow({3, 2, QStringLiteral("Ödeme"), d(12, 15), QStringLiteral("850.75"), false, 35.1234});
        addRow({1, 1, QStringLiteral("Gelir"), d(12, 31), QStringLiteral("1200")});
        addRow({1, 1, QStringLiteral("Fatura"), d(12, 31), QStringLiteral("1200")});
        // Type 1 is the one addContract() gives each contract; its name is not part of the common
        // fixture.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI) VALUES (1, ?)"),
                          {QStringLiteral("Fitness 12 Ay")})
                    .ok());
        // addRow() leaves the payment date empty, and a realised row without one would look wrong
        // in the picture.
        QVERIFY(db().exec(QStringLiteral("UPDATE UYEISLEM SET TAHSILAT_TARIHI = TARIH WHERE GERCEK = 1")).ok());
        auto w = test::shownWindow<TFUYEFATURA>();
        w->resize(1280, 560);
        auto save = [&](const QString& name) {
            // Pending layout and paint events are handled first, or the picture could show the
            // state before the last click. The engine's name in the file name keeps the runs of
            // the two engines from overwriting each other.
            QCoreApplication::processEvents();
            const QString path = QDir::temp().filePath(QStringLiteral("tracking-%1-%2.png").arg(name, testEngine()));
            QVERIFY(w->grab().save(path));
            qInfo() << "picture:" << path;
        };
        save(QStringLiteral("odeme"));
        clickTab(w.get(), TFUYEFATURA::Hepsi);
        save(QStringLiteral("hepsi"));
        clickTab(w.get(), TFUYEFATURA::Odeme);
        w->AYenileExecute();
        save(QStringLiteral("record"));
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TestAccountTracking)
#include "test_account_tracking.moc"
