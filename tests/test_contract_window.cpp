// Membership contracts in their window: the end dates, the payment day, the
// invoiced member, the figures and the list colour as tables of cases; the
// amount of a foreign price, the totals of the account rows and the delete
// right on the database; and through the window the new contract's
// defaults and number, a type and a start giving the ends, a currency
// giving the rate and the amount, a discount reason giving the percent, the
// lock of a contract with account rows, the refused delete, the colours and
// the member card's hand-over. Both engines; windows offscreen.
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"
#include "framework/WindowOpener.h"
#include "members/contracts/ContractFreezePanel.h"
#include "members/contracts/ContractFreezes.h"
#include "members/contracts/ContractRules.h"
#include "members/contracts/ContractSchemaObjects.h"
#include "members/MembersWindows.h"
#include "members/contracts/TFSpaUyeUyelik.h"
#include "members/contracts/TFSpaUyeUyelikEditors.h"
#include "members/card/TFUyeKart.h"
#include "reports/PageModel.h"
#include "reports/ReportFolders.h"
#include "reports/ReportRunner.h"
#include "reports/ReportsRegistration.h"
#include "reports/TFRaporSec.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QDir>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// The application clock stands on this day, and the test rows are dated around it: rates of 1 and
// 10 December lie before it, one of 20 December after it. Moving it shifts which rates and prices
// the window finds.
const QDate kToday(2026, 12, 17);
// The text must be an ISO date. Anything else gives an invalid QDate without a failure, and the
// rule functions take that as an empty date.
QDate d(const char* text) { return QDate::fromString(QLatin1String(text), Qt::ISODate); }
// The session is reached through the global FSDM and outlives a single test, so init sets the
// group, level and record count anew each time and a test may change them freely.
Session& s() { return FSDM->session; }

// The texts a prepared report printed, by the design object that printed them.
QMultiHash<QString, QString> printedTexts(const PreparedReport& r)
{
    // A multi-hash, because one design object can print several times over the pages. Comparing
    // values() with a one-element list therefore also proves that the object printed exactly once.
    QMultiHash<QString, QString> out;
    for (const ReportPage& page : r.pages)
        for (const PagePrimitive& item : page.items)
            out.insert(item.objectName, item.text);
    return out;
}

} // namespace

// Each test builds its own rows with the helpers, then calls a rule function or opens the window
// and works it through its editors and actions. The helpers stand outside the slots section, since
// Qt Test runs each private slot that is not a _data, init or cleanup slot as a test.
class TestContractWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Holds the fixed clock that init hands to setAppClock, replaced by a new one for each run of
    // init.
    std::shared_ptr<FixedClock> clock;

    TMorvianDB& db() { return t->db(); }
    // Gives the first value of the result, which suits a COUNT(*) or a single column of a single
    // row.
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    void run(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        // The macro returns from run alone. A failing statement marks the test as failed, but the
        // caller goes on with its next line.
        QVERIFY2(r.ok(), qPrintable(r.error.message + QStringLiteral(" : ") + sql));
    }
    void addMember(int id, const QString& first, const QString& last)
    {
        run(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, AKTIF) VALUES (?, ?, ?, 'A')"), {id, first, last});
    }
    // The kind gives the unit of the duration: with 30 it counts months, with 1 days, so (12, 30)
    // is a year and (10, 1) is ten days.
    void addType(int id, const QString& name, int duration, int kind, int entries = 8)
    {
        run(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, SURESI, SURETURU, GIRISSAYISI) VALUES (?, ?, ?, ?, ?)"),
            {id, name, duration, kind, entries});
    }
    // The price takes the type's id as its own, so a type gets one price through this helper. A
    // price with other days, as in aChosenTypeBringsItsPriceOfTheDate, is inserted by hand. The
    // amount must be a text that Money::parse accepts, because the result is dereferenced at once.
    void addPrice(int type, const QString& amount, const QString& currency)
    {
        run(QStringLiteral("INSERT INTO KRUTIP_FIYAT (FIYATID, UTIPID, BASLAMA_TARIHI, BITIS_TARIHI, TUTAR, DOVIZ) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {type, type, Dialect::toDb(d("2026-01-01")), Dialect::toDb(d("2027-12-31")),
             Money::parse(amount)->toDbValue(), currency});
    }
    // The given rate goes into KUR3, the kind read when no setting says otherwise, and the other
    // three kinds are 1. A calculation that reads the wrong column thus gives a visibly different
    // amount.
    void addRate(const QString& code, const QDate& day, const QString& rate)
    {
        run(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4) VALUES (?, ?, ?, ?, ?, ?)"),
            {Dialect::toDb(day), code, 1, 1, Rate::parse(rate)->toDouble(), 1});
    }
    // The member is also the invoiced member, the number is 10000 plus the id, and the planned and
    // the actual end both take the given end. The contract is in TL at rate 1 with 12 instalments
    // and no discount.
    void addContract(int id, int member, int type, const QDate& date, const QDate& start, const QDate& end,
                     const QString& amount = QStringLiteral("1200"))
    {
        run(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, FATURA_UYEID, UTIPID, SOZLESMETARIHI, SOZLESMENO, "
                           "BTARIH, STARIH, FIILI_BTARIH, TUTAR, DOVIZ, KUR, TAKSIT, AKTIF, IND) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'TL', 1, 12, 1, 0)"),
            {id, member, member, type, Dialect::toDb(date), QString::number(10000 + id), Dialect::toDb(start),
             Dialect::toDb(end), Dialect::toDb(end), Money::parse(amount)->toDbValue()});
    }
    // Stores the freeze row alone; the contract's FIILI_BTARIH stays as it was until
    // UpdateActualEnds is called. Both days count, so 1 to 10 April is ten days.
    void addFreeze(int contract, const QDate& from, const QDate& to)
    {
        run(QStringLiteral("INSERT INTO KRUYELIK_DONDURMA (UYELIKID, BASLAMA, BITIS, TARIH, KAYDEDEN) VALUES (?, ?, ?, ?, 1)"),
            {contract, Dialect::toDb(from), Dialect::toDb(to), Dialect::toDb(from)});
    }
    // With realised 0 the row is a claim: it still counts as a row of the contract, but its
    // payment is not part of the paid total.
    void addAccountRow(int contract, int member, const QString& paid, int realised,
                       const QString& invoiced = QStringLiteral("0"))
    {
        run(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ISLEM, GELIR, TAHSILAT, FATURALANAN, GERCEK, UYELIKID) "
                           "VALUES (?, ?, ?, 0, ?, ?, ?, ?)"),
            {member, Dialect::toDb(kToday), QStringLiteral("Ödeme"), Money::parse(paid)->toDbValue(),
             Money::parse(invoiced)->toDbValue(), realised, contract});
    }
    // The window shown on its list, as a desk opens it.
    std::unique_ptr<TFSpaUyeUyelik> shownWindow()
    {
        // Rows that a test needs in the list or in the boxes are inserted before this call. The
        // events are processed so that the showing is finished before the test touches an editor.
        auto w = std::make_unique<TFSpaUyeUyelik>();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // The record page's editors are named "ed" plus the field, such as edTUTAR. The result is null
    // when there is no such child or when it is not a T.
    template <class T>
    T* editor(TFSpaUyeUyelik& w, const char* field)
    {
        return w.findChild<T*>(QStringLiteral("ed") + QLatin1String(field));
    }
    // Sets the value through the combo box and not in the dataset, so that the window's own
    // reaction to a change runs. A box signals a change only when its index differs, so choosing
    // the entry already shown starts nothing.
    void choose(TFSpaUyeUyelik& w, const char* field, const QVariant& value)
    {
        auto* box = editor<QComboBox>(w, field);
        QVERIFY(box);
        // The stored data is searched first, which finds ids such as a type's 1. The text is tried
        // for strings alone, so a number can never match a caption by chance.
        int at = box->findData(value);
        if (at < 0 && value.metaType().id() == QMetaType::QString)
            at = box->findText(value.toString());   // a box of texts stores its texts
        // Collected for the failure message, which then shows what the box offered in place of the
        // missing value.
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // Stops before the index is set, because -1 would empty the box and look like a choice of
        // nothing.
        QVERIFY2(at >= 0, qPrintable(QLatin1String(field) + QLatin1Char(':') + items.join(QLatin1Char(','))));
        box->setCurrentIndex(at);
    }
    // Like choose, this goes through the editor so that the rules on a changed date run. QDateEdit
    // sends no change for the date it already shows.
    void setDay(TFSpaUyeUyelik& w, const char* field, const QDate& day)
    {
        auto* e = editor<QDateEdit>(w, field);
        QVERIFY(e);
        e->setDate(day);
    }
    // Reads the dataset and not the editor, so a comparison proves that the rule reached the
    // record and not just the screen.
    QDate dayIn(TFSpaUyeUyelik& w, const char* field)
    {
        return Dialect::dateTimeFromDb(w.tDBG->value(QLatin1String(field))).date();
    }
    // Opens the contract on the record page for editing.
    void editContract(TFSpaUyeUyelik& w, int id)
    {
        // The edit action works on the dataset's current row, so the row has to be located first.
        // The page check then proves that the record page really opened.
        QVERIFY(w.tDBG->locate(QStringLiteral("UUYELIKID"), id));
        w.AYenileExecute();
        QCOMPARE(w.PC->currentWidget(), w.TSR);
    }
    // Gives the group ADMIN, the one init puts in the session, a rights row with SIL 0 for past
    // contracts. Such a row outweighs the user level: level 7 is refused with it, while level 4 is
    // allowed without one.
    void denyPastDeletes()
    {
        run(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE, SIL) VALUES ('ADMIN', ?, 1, 0)"),
            {QString::fromUtf8(kPastContractDeleteRight)});
    }

private slots:
    // Runs once, before the first TestDatabase is made by init. The registrations belong to the
    // process, not to a database, so they are not repeated for each test.
    void initTestCase()
    {
        RegisterContractSchemaObjects();
        registerMembersWindows();
    }
    // Runs before each test and also before each row of a data table. That is why amountOfAPrice
    // can insert type 1 in all of its rows without a duplicate key.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        // When the database does not start, the failure here makes Qt Test skip the test function,
        // so no test runs against a missing database.
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().StdListRecordCount = QStringLiteral("1000");
        // The cache is a process-wide instance and outlives the test's database. Cleared here, it
        // cannot answer from the USERD rows of an earlier test, such as those of denyPastDeletes.
        RightsCache::instance().clear();
        clock = std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0)));
        setAppClock(clock);
        // A static value: a member left over from a test that stopped early would otherwise be
        // handed to the next new contract.
        TFSpaUyeUyelik::PendingMemberId() = 0;
    }
    // Runs after a failed test too. The pick hook is static and would go on answering with a fixed
    // member. The windows are locals of the tests, so they are already gone when the database is
    // dropped.
    void cleanup()
    {
        ContractMemberBox::pickHook() = nullptr;
        t.reset();
    }

    // ---------------------------------------------------------------- rules

    void endDates_data()
    {
        // A month type ends the day before the same day of the last month, and a day type counts
        // its start as the first day. Frozen days move the actual end and leave the planned one.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("frozen");
        QTest::addColumn<QDate>("planned");
        QTest::addColumn<QDate>("actual");
        // Twelve months on is 15 March 2027, and one day back gives 14 March.
        QTest::newRow("12 months from 15 March") << d("2026-03-15") << 12 << 30 << 0 << d("2027-03-14") << d("2027-03-14");
        // The first of May is day one, so day ten is 10 May and not 11 May.
        QTest::newRow("10-day type from the 1st") << d("2026-05-01") << 10 << 1 << 0 << d("2026-05-10") << d("2026-05-10");
        // The planned end stays at 14 March 2027; the actual end is 15 days later, 29 March.
        QTest::newRow("freezes of 10 and 5 days") << d("2026-03-15") << 12 << 30 << 15 << d("2027-03-14") << d("2027-03-29");
        QTest::newRow("a day type is never moved") << d("2026-05-01") << 10 << 1 << 7 << d("2026-05-10") << d("2026-05-10");
        // February 2026 has 28 days, so one month after 31 January is held at the 28th, and one
        // day back gives the 27th.
        QTest::newRow("one month from 31 January") << d("2026-01-31") << 1 << 30 << 0 << d("2026-02-27") << d("2026-02-27");
        // Without a start or a duration there is no end at all. Both results are invalid dates,
        // which compare as equal to the empty QDate in the table.
        QTest::newRow("no start") << QDate() << 12 << 30 << 0 << QDate() << QDate();
        QTest::newRow("no duration") << d("2026-03-15") << 0 << 30 << 0 << QDate() << QDate();
    }
    void endDates()
    {
        QFETCH(QDate, start);
        QFETCH(int, duration);
        QFETCH(int, kind);
        QFETCH(int, frozen);
        const ContractEnds e = EndsOf(start, duration, kind, frozen);
        // QTEST fetches the expected value by its column name, so the expected columns need no
        // QFETCH above.
        QTEST(e.planned, "planned");
        QTEST(e.actual, "actual");
    }

    void paymentDay_data()
    {
        // The payment day follows the contract date while it is empty, zero or still the day of
        // the previous date. Any other value counts as chosen and stays.
        QTest::addColumn<QVariant>("paymentDay");
        QTest::addColumn<QDate>("previous");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << QVariant() << QDate() << d("2026-12-05") << 5;
        QTest::newRow("zero") << QVariant(0) << d("2026-12-01") << d("2026-12-05") << 5;
        // The payment day 1 equals the day of the previous date, 1 December, so it moves on to 20
        // with the new date.
        QTest::newRow("the previous date's day") << QVariant(1) << d("2026-12-01") << d("2026-12-20") << 20;
        // 10 is not the day of 1 December, so it was set on purpose and the new date leaves it
        // alone.
        QTest::newRow("chosen by the clerk") << QVariant(10) << d("2026-12-01") << d("2026-12-20") << 10;
    }
    void paymentDay()
    {
        QFETCH(QVariant, paymentDay);
        QFETCH(QDate, previous);
        QFETCH(QDate, date);
        QTEST(PaymentDayAfter(paymentDay, previous, date).toInt(), "expected");
    }

    void invoicedMember_data()
    {
        // The new member is 2 in all these rows, passed as a constant in the test below. An
        // expected 2 means the invoiced member followed; another number means it stayed.
        QTest::addColumn<QVariant>("invoiced");
        QTest::addColumn<QVariant>("previous");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<int>("expected");
        QTest::newRow("follows an empty one") << QVariant() << QVariant() << QVariant() << 2;
        QTest::newRow("follows the previous member") << QVariant(1) << QVariant(1) << QVariant() << 2;
        // The invoiced member 3 is the second member of the contract and not the previous member
        // 1, so the change of the first member does not touch it.
        QTest::newRow("stays on the double member") << QVariant(3) << QVariant(1) << QVariant(3) << 3;
        QTest::newRow("stays on someone else") << QVariant(4) << QVariant(1) << QVariant() << 4;
    }
    void invoicedMember()
    {
        QFETCH(QVariant, invoiced);
        QFETCH(QVariant, previous);
        QFETCH(QVariant, second);
        QTEST(InvoicedMemberAfter(invoiced, previous, QVariant(2), second).toInt(), "expected");
    }

    void figures_data()
    {
        // The instalment is the amount divided by the count, the local amount is the amount times
        // the rate, and the local instalment is the local amount divided by the count.
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("instalment");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("localInstalment");
        QTest::newRow("twelve in TL") << QVariant(1200.0) << QVariant(12) << QVariant(1.0) << "100.0000" << "1200.0000"
                                      << "100.0000";
        // 300 / 3 = 100; 300 x 35.5 = 10650; 10650 / 3 = 3550.
        QTest::newRow("in a currency") << QVariant(300.0) << QVariant(3) << QVariant(35.5) << "100.0000" << "10650.0000"
                                       << "3550.0000";
        // A count of zero gives instalments of zero instead of a division, while the local amount
        // is still worked out: 300 x 2 = 600.
        QTest::newRow("no count") << QVariant(300.0) << QVariant(0) << QVariant(2.0) << "0.0000" << "600.0000" << "0.0000";
        // An empty amount counts as zero, so all three figures are zero and none is left empty.
        QTest::newRow("no amount") << QVariant() << QVariant(3) << QVariant(2.0) << "0.0000" << "0.0000" << "0.0000";
    }
    void figures()
    {
        QFETCH(QVariant, amount);
        QFETCH(QVariant, count);
        QFETCH(QVariant, rate);
        const ContractFigures f = FiguresOf(amount, count, rate);
        // The figures are compared as texts with four decimals, which shows the exact scaled value
        // without the tolerance of a double comparison.
        QTEST(f.instalment.toString(), "instalment");
        QTEST(f.local.toString(), "local");
        QTEST(f.localInstalment.toString(), "localInstalment");
    }

    void endColour_data()
    {
        // The colour depends on the end, today and a number of days, 15 in this test. The rows
        // stand on both sides of each border, where a wrong comparison sign would show.
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("colour");
        // Running contracts red, ended within the setting's days yellow,
        // ended earlier green.
        QTest::newRow("no end") << QDate() << int(EndColour::None);
        QTest::newRow("ends next year") << kToday.addDays(400) << int(EndColour::Running);
        // The last day still belongs to the contract; it counts as ended from the next day on.
        QTest::newRow("ends today: still running") << kToday << int(EndColour::Running);
        QTest::newRow("ended yesterday") << kToday.addDays(-1) << int(EndColour::EndedRecently);
        // The limit is inclusive: 15 days ago is still recent with a setting of 15, and 16 days
        // ago is the first day beyond it.
        QTest::newRow("ended 15 days ago") << kToday.addDays(-15) << int(EndColour::EndedRecently);
        QTest::newRow("ended 16 days ago") << kToday.addDays(-16) << int(EndColour::EndedEarlier);
    }
    void endColour()
    {
        QFETCH(QDate, end);
        // A missing end is passed as an empty variant and other ends in the database's own form,
        // the two forms in which the column delivers them on either engine.
        const QVariant v = end.isValid() ? Dialect::toDb(end) : QVariant();
        QTEST(int(EndColourOf(v, kToday, 15)), "colour");
    }

    // ---------------------------------------------------------------- on the database

    void amountOfAPrice_data()
    {
        // The price is converted through the local currency: its amount times its own rate,
        // divided by the contract's rate, and then less the discount percent.
        QTest::addColumn<QString>("contractCurrency");
        QTest::addColumn<double>("contractRate");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("amount");
        // A price of 100 EUR; EUR 38.5 and USD 35 on the contract date (the
        // latest rates up to it).
        QTest::newRow("same currency") << "EUR" << 38.5 << 0.0 << "100.0000";
        // 100 x 38.5 = 3850 in local currency, and 3850 / 35 = 110 USD.
        QTest::newRow("USD contract, EUR price") << "USD" << 35.0 << 0.0 << "110.0000";
        // The discount comes off the converted amount: 110 less 10 percent is 99.
        QTest::newRow("with a discount") << "USD" << 35.0 << 10.0 << "99.0000";
        // The contract's rate of 0 is taken as 1, so the amount is the local value of the price,
        // 100 x 38.5 = 3850.
        QTest::newRow("a zero rate divides by nothing") << "TL" << 0.0 << 0.0 << "3850.0000";
        // With no contract currency the price is not converted, and the 100 EUR stay 100.
        QTest::newRow("no currency takes the price's") << "" << 1.0 << 0.0 << "100.0000";
    }
    void amountOfAPrice()
    {
        QFETCH(QString, contractCurrency);
        QFETCH(double, contractRate);
        QFETCH(double, discount);
        addType(1, QStringLiteral("Yıllık"), 12, 30);
        addPrice(1, QStringLiteral("100"), QStringLiteral("EUR"));
        // Both rates are a week older than the contract date of 17 December; there is none for the
        // day itself, so the latest earlier one has to be found.
        addRate(QStringLiteral("EUR"), d("2026-12-10"), QStringLiteral("38.5"));
        addRate(QStringLiteral("USD"), d("2026-12-10"), QStringLiteral("35"));
        addRate(QStringLiteral("EUR"), d("2026-12-20"), QStringLiteral("40"));   // after the date: not read
        const ContractAmount a = ContractAmountOf(db(), 1, kToday, contractCurrency, contractRate, discount);
        QVERIFY(a.priced);
        QCOMPARE(a.priceCurrency, QStringLiteral("EUR"));
        QTEST(a.amount.toString(), "amount");
    }

    void rateKindIsTheSettingsFourthCharacter()
    {
        // Nothing is configured in the new database, so this is the default kind.
        QCOMPARE(ContractRateKind(db()), QStringLiteral("KUR3"));
        WriteConfig(db(), QStringLiteral("SPA"), QStringLiteral("Dovizli Fiyatta Kur Tipi"), QStringLiteral("KUR1"));
        QCOMPARE(ContractRateKind(db()), QStringLiteral("KUR1"));
        // The contract's rate is read in that kind.
        run(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR3) VALUES (?, 'USD', 34, 35)"),
            {Dialect::toDb(d("2026-12-01"))});
        // Starts as false, so a true afterwards was set by the call.
        bool found = false;
        QCOMPARE(ContractRateOn(db(), QStringLiteral("USD"), kToday, &found).toString(), QStringLiteral("34.0000"));
        QVERIFY(found);
    }

    void totalsAndFrozenDays()
    {
        // Three account rows, two of them realised, show which totals take in the claim; two
        // freezes then show how far the actual end moves.
        addMember(1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addType(1, QStringLiteral("Yıllık"), 12, 30);
        addContract(1, 1, 1, kToday, d("2026-03-15"), d("2027-03-14"));
        addAccountRow(1, 1, QStringLiteral("100"), 1, QStringLiteral("100"));
        addAccountRow(1, 1, QStringLiteral("100"), 1);
        addAccountRow(1, 1, QStringLiteral("100"), 0);   // a claim not realised
        // The amount and the rate are passed in and not read from the contract, whose stored rate
        // is 1. Paid is 100 + 100 = 200, remaining is 1200 - 200 = 1000, and at rate 2 that is
        // 2000 in local currency.
        const ContractTotals tt = ContractTotalsOf(db(), 1, 1200.0, 2.0);
        QCOMPARE(tt.paid.toString(2), QStringLiteral("200.00"));
        QCOMPARE(tt.invoiced.toString(2), QStringLiteral("100.00"));
        // The count takes in the unrealised claim as well, although the paid total above leaves it
        // out.
        QCOMPARE(tt.rows, 3);
        QCOMPARE(tt.remaining.toString(2), QStringLiteral("1000.00"));
        QCOMPARE(tt.localRemaining.toString(2), QStringLiteral("2000.00"));
        QVERIFY(ContractHasRows(db(), 1));
        addFreeze(1, d("2026-04-01"), d("2026-04-10"));
        addFreeze(1, d("2026-06-01"), d("2026-06-05"));
        // 1 to 10 April is ten days and 1 to 5 June is five, both ends included, so 15 in all.
        QCOMPARE(FrozenDaysOf(db(), 1), 15);
        // The planned end for a start on 15 March 2026 is 14 March 2027, and the 15 frozen days
        // move it to 29 March.
        QCOMPARE(ContractEndsOf(db(), 1, d("2026-03-15"), 1).actual, d("2027-03-29"));
    }

    void deleteRight_data()
    {
        // The column "row" says whether the group has a rights row that refuses the delete.
        // Without one the level decides, and 4 is the lowest that may delete a past contract.
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("past");
        QTest::addColumn<bool>("allowed");
        // A contract of today needs no special right: level 1 may delete it even with the refusing
        // row present.
        QTest::newRow("today's contract") << 1 << true << false << true;
        QTest::newRow("past, level 4") << 4 << false << true << true;
        QTest::newRow("past, level 3") << 3 << false << true << false;
        QTest::newRow("past, a row without it") << 7 << true << true << false;
    }
    void deleteRight()
    {
        QFETCH(int, level);
        QFETCH(bool, row);
        QFETCH(bool, past);
        // The level is changed in the shared session; init puts it back to 7 before the next row.
        s().UserLevel = level;
        if (row)
            denyPastDeletes();
        QTEST(MayDeleteContract(db(), QStringLiteral("ADMIN"), past ? kToday.addDays(-3) : kToday, kToday), "allowed");
    }

    // ---------------------------------------------------------------- the window

    void newContractTakesItsDefaultsAndNumber()
    {
        addMember(7, QStringLiteral("Ali"), QStringLiteral("Veli"));
        // Must be set before AEkleExecute, which takes the member over into the new record and
        // resets this value to 0.
        TFSpaUyeUyelik::PendingMemberId() = 7;
        auto w = shownWindow();
        w->AEkleExecute();
        QCOMPARE(w->PC->currentWidget(), w->TSR);
        TDDSet* ds = w->tDBG;
        const int number = ds->value(QStringLiteral("SOZLESMENO")).toString().toInt();
        // The contract table is empty here, so this shows that the numbering starts above 10000
        // and not at 1.
        QVERIFY(number > 10000);
        QCOMPARE(dayIn(*w, "SOZLESMETARIHI"), kToday);
        QCOMPARE(ds->value(QStringLiteral("KUR")).toDouble(), 1.0);
        QCOMPARE(ds->value(QStringLiteral("TAKSIT")).toInt(), 1);
        QCOMPARE(ds->value(QStringLiteral("AKTIF")).toInt(), 1);
        QCOMPARE(ds->value(QStringLiteral("IND")).toDouble(), 0.0);
        QCOMPARE(ds->value(QStringLiteral("UYEID")).toInt(), 7);
        QCOMPARE(ds->value(QStringLiteral("FATURA_UYEID")).toInt(), 7);
        QCOMPARE(w->memberBox(QStringLiteral("UYEID"))->nameBox()->text(), QStringLiteral("Ali Veli"));
        // The hand-over is taken once.
        QCOMPARE(TFSpaUyeUyelik::PendingMemberId(), 0);
        // The rate and the count take nothing below 1.
        for (const char* field : {"KUR", "TAKSIT"}) {
            auto* box = editor<QLineEdit>(*w, field);
            box->setFocus();
            // With the old text selected the typed 0 replaces it. Typed behind a 1 it would make
            // 10, and the lower limit would not be tried.
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("0"));
            // Tab takes the focus from the box and so ends the entry, after which the dataset must
            // hold 1 again.
            QTest::keyClick(box, Qt::Key_Tab);
            QCOMPARE(ds->value(QLatin1String(field)).toDouble(), 1.0);
        }
        // Set before the save, because the same window goes on to make a second contract below.
        w->KaydettenSonraKapatma = true;
        w->AKaydetExecute();
        QCOMPARE(one(QStringLiteral("SELECT SOZLESMENO FROM KRUYEUYELIK")).toString(), QString::number(number));
        w->AEkleExecute();
        // The next number continues from the contract just saved.
        QCOMPARE(ds->value(QStringLiteral("SOZLESMENO")).toString().toInt(), number + 1);
        // The member handed over was used up by the first contract, so the second one starts
        // without a member.
        QVERIFY(ds->value(QStringLiteral("UYEID")).isNull());
        w->BtnVazgecClick();
    }

    void typingTheFieldsFollowsTheRules()
    {
        // One new contract goes through all the rules in turn, and each step builds on the values
        // the steps before it left. Changing the order changes the expected figures.
        addMember(1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addMember(2, QStringLiteral("Can"), QStringLiteral("Demir"));
        run(QStringLiteral("UPDATE UYEKART SET CEP = '0555 111 22 33', VIP = 1 WHERE UYEID = 2"));
        addType(1, QStringLiteral("Yıllık"), 12, 30, 12);
        addType(2, QStringLiteral("On Gün"), 10, 1, 10);
        addPrice(1, QStringLiteral("100"), QStringLiteral("EUR"));
        addRate(QStringLiteral("EUR"), d("2026-12-01"), QStringLiteral("38.5"));
        addRate(QStringLiteral("USD"), d("2026-12-01"), QStringLiteral("35"));
        // The currencies, the discount reason and the instalment plan are stored before the window
        // opens, so that the boxes can offer them to choose.
        run(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('EUR', 'Euro')"));
        run(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'Dolar')"));
        run(QStringLiteral("INSERT INTO KRUYEINDIRIM (ID, ACIKLAMA, INDORAN) VALUES (1, 'Öğrenci', 10)"));
        run(QStringLiteral("INSERT INTO UYETAKSIT (TAKSITID, ACIKLAMA, TAKSITSAYI) VALUES (1, 'Altı Taksit', 6)"));
        auto w = shownWindow();
        w->AEkleExecute();
        TDDSet* ds = w->tDBG;

        // A type gives the entries; the amount comes in the price's currency
        // with its rate; a start gives the ends.
        choose(*w, "UTIPID", 1);
        QCOMPARE(ds->value(QStringLiteral("GIRISSAYISI")).toInt(), 12);
        QCOMPARE(ds->value(QStringLiteral("DOVIZ")).toString(), QStringLiteral("EUR"));
        QCOMPARE(ds->value(QStringLiteral("KUR")).toDouble(), 38.5);
        QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 100.0);
        // The label describes the chosen type, here its duration of 12 with the month unit.
        QVERIFY2(w->LTipBilgi->text().contains(QStringLiteral("12 Ay")), qPrintable(w->LTipBilgi->text()));
        setDay(*w, "BTARIH", d("2026-03-15"));
        QCOMPARE(dayIn(*w, "STARIH"), d("2027-03-14"));
        QCOMPARE(dayIn(*w, "FIILI_BTARIH"), d("2027-03-14"));

        // Another currency: its rate, and the price converted.
        choose(*w, "DOVIZ", QStringLiteral("USD"));
        QCOMPARE(ds->value(QStringLiteral("KUR")).toDouble(), 35.0);
        // 100 EUR x 38.5 / 35 = 110 USD; the conversion starts from the type's price again and not
        // from the amount in the record.
        QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 110.0);

        // A discount reason sets the percent and locks it.
        choose(*w, "UYEINDID", 1);
        QCOMPARE(ds->value(QStringLiteral("IND")).toDouble(), 10.0);
        // 110 less 10 percent is 99.
        QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 99.0);
        QVERIFY(!recordEditable(*w, "IND"));
        // A plan sets the count, and the instalment is shown.
        choose(*w, "UYETAKSITID", 1);
        QCOMPARE(ds->value(QStringLiteral("TAKSIT")).toInt(), 6);
        QVERIFY(!recordEditable(*w, "TAKSIT"));
        // 99 / 6 = 16.50, shown with the Turkish decimal comma.
        QCOMPARE(w->Toplamlar.value(QStringLiteral("TAKSIT_TUTAR"))->text(), QStringLiteral("16,50"));

        // The contract date moves the payment day that followed it.
        setDay(*w, "SOZLESMETARIHI", d("2026-12-05"));
        // The day had followed the contract date of 17 December and so moves to 5. The rates are
        // dated 1 December, so the new contract date still has one.
        QCOMPARE(ds->value(QStringLiteral("ODEME_GUNU")).toInt(), 5);

        // The member picked; the invoiced member follows.
        ContractMemberBox::pickHook() = [](QWidget*) { return QVariant(2); };
        QTest::mouseClick(w->memberBox(QStringLiteral("UYEID"))->pickButton(), Qt::LeftButton);
        QCOMPARE(ds->value(QStringLiteral("UYEID")).toInt(), 2);
        // The invoiced member was still empty, so it takes the picked member 2 as well.
        QCOMPARE(ds->value(QStringLiteral("FATURA_UYEID")).toInt(), 2);
        QCOMPARE(w->memberBox(QStringLiteral("UYEID"))->nameBox()->text(), QStringLiteral("Can Demir"));
        QVERIFY2(w->LUyeBilgi->text().contains(QStringLiteral("GSM: 0555")), qPrintable(w->LUyeBilgi->text()));
        // The second member only while "Duble" is ticked.
        QVERIFY(!w->memberBox(QStringLiteral("DOUBLE_UYEID"))->isEnabled());
        w->CBDuble->setChecked(true);
        QVERIFY(w->memberBox(QStringLiteral("DOUBLE_UYEID"))->isEnabled());
        ContractMemberBox::pickHook() = [](QWidget*) { return QVariant(1); };
        QTest::mouseClick(w->memberBox(QStringLiteral("DOUBLE_UYEID"))->pickButton(), Qt::LeftButton);
        QCOMPARE(ds->value(QStringLiteral("DOUBLE_UYEID")).toInt(), 1);
        // Unticking also clears the stored second member, so no hidden one is saved with the
        // contract.
        w->CBDuble->setChecked(false);
        QVERIFY(ds->value(QStringLiteral("DOUBLE_UYEID")).isNull());

        // A day type: the ends by days.
        choose(*w, "UTIPID", 2);
        // Type 2 lasts ten days, and with the start as day one the planned end is 10 May.
        setDay(*w, "BTARIH", d("2026-05-01"));
        QCOMPARE(dayIn(*w, "STARIH"), d("2026-05-10"));
        w->KaydettenSonraKapatma = true;
        w->AKaydetExecute();
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM KRUYEUYELIK")).toInt(), 1);
        // Read back with SQL, so the end is checked as stored and not as the dataset holds it; the
        // dialect turns either engine's value into a date.
        QCOMPARE(Dialect::dateTimeFromDb(one(QStringLiteral("SELECT STARIH FROM KRUYEUYELIK"))).date(), d("2026-05-10"));
    }

    void aCurrencyBeforeTheDateAsksForIt()
    {
        run(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'Dolar')"));
        auto w = shownWindow();
        w->AEkleExecute();
        // A new contract already has today's date, so it is emptied in the dataset to reach the
        // case without one.
        w->tDBG->setValue(QStringLiteral("SOZLESMETARIHI"), QVariant());
        t->prompt().messages.clear();
        choose(*w, "DOVIZ", QStringLiteral("USD"));
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Lütfen daha önce sözleşme tarihini girin.")));
        // The refused currency brings no rate: the default of 1 is still there.
        QCOMPARE(w->tDBG->value(QStringLiteral("KUR")).toDouble(), 1.0);
        w->tDBG->cancel();
    }

    // Choosing a type takes its price of the contract date, in its currency,
    // over a currency the contract had; a type without a price then says so
    // and leaves the amount alone.
    void aChosenTypeBringsItsPriceOfTheDate()
    {
        // Type 1 has a price on the contract date; type 2 has one that ran out at the end of 2025.
        addType(1, QStringLiteral("Yıllık"), 12, 30);
        addType(2, QStringLiteral("Eski Tip"), 12, 30);
        addPrice(1, QStringLiteral("100"), QStringLiteral("EUR"));
        // The old type's price ended before the contract date.
        run(QStringLiteral("INSERT INTO KRUTIP_FIYAT (FIYATID, UTIPID, BASLAMA_TARIHI, BITIS_TARIHI, TUTAR, DOVIZ) "
                           "VALUES (2, 2, ?, ?, 900, 'TL')"),
            {Dialect::toDb(d("2025-01-01")), Dialect::toDb(d("2025-12-31"))});
        addRate(QStringLiteral("EUR"), d("2026-12-01"), QStringLiteral("38.5"));
        run(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('EUR', 'Euro')"));
        auto w = shownWindow();
        w->AEkleExecute();
        TDDSet* ds = w->tDBG;
        // A currency is chosen first so that the type has something to replace.
        choose(*w, "DOVIZ", QStringLiteral("TL"));
        t->prompt().messages.clear();
        choose(*w, "UTIPID", 1);
        QCOMPARE(ds->value(QStringLiteral("DOVIZ")).toString(), QStringLiteral("EUR"));
        QCOMPARE(ds->value(QStringLiteral("KUR")).toDouble(), 38.5);
        QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 100.0);
        // The box on the page has to follow the dataset, or the clerk would see TL beside an
        // amount in EUR.
        QCOMPARE(editor<QComboBox>(*w, "DOVIZ")->currentText(), QStringLiteral("EUR"));
        QVERIFY(t->prompt().texts().isEmpty());
        choose(*w, "UTIPID", 2);
        // Exactly this one message is expected. The amount of 100 from type 1 then stays in place.
        QCOMPARE(t->prompt().texts(), QStringList{kTypeWithoutPrice});
        QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 100.0);
        // The price of its own days is found again once the date is in them.
        setDay(*w, "SOZLESMETARIHI", d("2025-06-01"));
        // Type 2 is already shown, and choosing it again would signal no change, so the box goes
        // to type 1 first. That type has no price in 2025, so the messages are cleared after this
        // step.
        choose(*w, "UTIPID", 1);
        t->prompt().messages.clear();
        choose(*w, "UTIPID", 2);
        QVERIFY(t->prompt().texts().isEmpty());
        QCOMPARE(ds->value(QStringLiteral("DOVIZ")).toString(), QStringLiteral("TL"));
        QCOMPARE(ds->value(QStringLiteral("TUTAR")).toDouble(), 900.0);
        ds->cancel();
    }

    void aContractWithAccountRowsKeepsItsTypeAndDates()
    {
        // The contract is 1200 TL with one realised payment of 300, of which 200 is invoiced. That
        // single account row is enough to lock the type and the dates.
        addMember(1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addType(1, QStringLiteral("Yıllık"), 12, 30);
        addType(2, QStringLiteral("Aylık"), 1, 30);
        addContract(1, 1, 1, kToday, d("2026-03-15"), d("2027-03-14"));
        addAccountRow(1, 1, QStringLiteral("300"), 1, QStringLiteral("200"));
        auto w = shownWindow();
        editContract(*w, 1);
        t->prompt().messages.clear();
        choose(*w, "UTIPID", 2);
        QVERIFY2(t->prompt().texts().contains(QStringLiteral("İşlem görmüş sözleşmelerde Üyelik Tipi değiştirilemez!")),
                 qPrintable(t->prompt().texts().join(QLatin1Char('|'))));
        // The refusal also puts the old type back into the record, so a later save cannot store
        // the new one.
        QCOMPARE(w->tDBG->value(QStringLiteral("UTIPID")).toInt(), 1);
        for (const char* field : {"TUTAR", "BTARIH", "STARIH", "SOZLESMETARIHI"})
            QVERIFY2(!recordEditable(*w, field), field);
        // The description stays open, which shows that the lock is on single fields and not on the
        // whole page.
        QVERIFY(recordEditable(*w, "ACIKLAMA"));
        // The totals under the page.
        QCOMPARE(w->Toplamlar.value(QStringLiteral("TAHSILAT"))->text(), QStringLiteral("300,00"));
        QCOMPARE(w->Toplamlar.value(QStringLiteral("FATURA"))->text(), QStringLiteral("200,00"));
        // 1200 - 300 = 900. The invoiced 200 does not lower it, and at rate 1 the local remainder
        // below is the same.
        QCOMPARE(w->Toplamlar.value(QStringLiteral("KALAN"))->text(), QStringLiteral("900,00"));
        QCOMPARE(w->Toplamlar.value(QStringLiteral("TL_KALAN"))->text(), QStringLiteral("900,00"));
        w->tDBG->cancel();
    }

    void aPastContractIsDeletedOnlyWithTheRight()
    {
        // Contract 1 is ten days old and contract 2 is of today. The same refusing rights row
        // applies to both, so the date alone makes the difference.
        addMember(1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addType(1, QStringLiteral("Yıllık"), 12, 30);
        addContract(1, 1, 1, kToday.addDays(-10), d("2026-03-15"), d("2027-03-14"));
        addContract(2, 1, 1, kToday, d("2026-03-15"), d("2027-03-14"));
        denyPastDeletes();
        auto w = shownWindow();
        QVERIFY(w->tDBG->locate(QStringLiteral("UUYELIKID"), 1));
        // With no selection in the grid the delete is left with the current row, the one just
        // located.
        w->DBG->clearSelection();
        t->prompt().messages.clear();
        // A refused delete leaves the action by an abort. IgnoreAbort takes it in, so the test can
        // go on to look at the message and the row.
        IgnoreAbort([&] { w->ASilExecute(); });
        QVERIFY2(t->prompt().texts().contains(QStringLiteral("Gecmis Tarihli Uyelik Silme Yetkiniz Yok!")),
                 qPrintable(t->prompt().texts().join(QLatin1Char('|'))));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM KRUYEUYELIK WHERE UUYELIKID = 1")).toInt(), 1);
        QVERIFY(w->tDBG->locate(QStringLiteral("UUYELIKID"), 2));
        w->DBG->clearSelection();
        IgnoreAbort([&] { w->ASilExecute(); });
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM KRUYEUYELIK WHERE UUYELIKID = 2")).toInt(), 0);
    }

    void theListIsColouredByTheActualEnd()
    {
        // The three contracts ended 20 days ago, ended 5 days ago and end in May 2027. With the
        // setting at 10 days they fall into the three different colours.
        addMember(1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addType(1, QStringLiteral("Yıllık"), 12, 30);
        addType(2, QStringLiteral("Havuz"), 1, 30);
        run(QStringLiteral("UPDATE UYEKART SET KARTNO = '20451' WHERE UYEID = 1"));
        run(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO) VALUES (2, 'Can', 'Demir', '20452')"));
        WriteConfig(db(), QStringLiteral("SPA"), QStringLiteral("Bitiş Tarihine \"X\" Gün Kala Renklendir"),
                    QStringLiteral("10"));
        addContract(1, 1, 1, kToday, d("2025-12-01"), kToday.addDays(-20));
        addContract(2, 1, 2, kToday, d("2026-01-01"), kToday.addDays(-5));
        addContract(3, 2, 1, kToday, d("2026-06-01"), d("2027-05-31"));
        auto w = shownWindow();
        // The field names in the order of the grid's columns, so a cell can be found by its field
        // and the test does not depend on the column order.
        const QStringList columns = w->listModel()->columns();
        auto text = [&](int row, const char* field) {
            return w->DBG->model()->index(row, columns.indexOf(QLatin1String(field))).data().toString();
        };
        struct Row {
            int id;
            QColor colour;
            const char *name, *card, *type;
        };
        // Running red, ended within the setting's 10 days yellow, earlier green.
        const QList<Row> expected = {{1, QColor(200, 240, 200), "Ayşe Yılmaz", "20451", "Yıllık"},
                                     {2, QColor(255, 245, 160), "Ayşe Yılmaz", "20451", "Havuz"},
                                     {3, QColor(255, 190, 190), "Can Demir", "20452", "Yıllık"}};
        for (const Row& r : expected) {
            QVERIFY(w->tDBG->locate(QStringLiteral("UUYELIKID"), r.id));
            // The dataset's record number serves as the grid row, because both list the records in
            // the same order.
            const int row = w->tDBG->recNo();
            const QModelIndex cell = w->DBG->model()->index(row, columns.indexOf(QStringLiteral("UYEID")));
            // The colour is read from the model's background role, so no pixels have to be
            // compared.
            QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), r.colour);
            // The member by name, the card by its number, the type by its name.
            QCOMPARE(cell.data().toString(), QString::fromUtf8(r.name));
            QCOMPARE(text(row, "KARTNO"), QString::fromUtf8(r.card));
            QCOMPARE(text(row, "UTIPID"), QString::fromUtf8(r.type));
        }
        // The engine is part of the file name, so the runs on the two engines do not overwrite
        // each other's picture.
        QVERIFY(w->grab().save(QDir::tempPath() + QStringLiteral("/contract-colours-") + testEngine()
                               + QStringLiteral(".png")));
    }

    void theMemberCardHandsTheMemberOver()
    {
        addMember(5, QStringLiteral("Zeynep"), QStringLiteral("Kaya"));
        QVariant seen, state;
        bool found = false;
        // The hook returns only after its window is closed, so the look inside is queued first and
        // runs in the event loop that the hook starts.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TFSpaUyeUyelik*>(FindWindow(QStringLiteral("FSPAUYEUYELIK")));
            found = w != nullptr;
            if (!w)
                return;
            // The values are copied out and checked after the hook has returned. A failing check
            // macro in here would leave the lambda alone and not the test.
            seen = w->tDBG->value(QStringLiteral("UYEID"));
            state = int(w->tDBG->state());
            // The new record is cancelled before the close, so no unsaved insert stands in the way
            // of the window closing.
            w->tDBG->cancel();
            w->close();
        });
        QVERIFY(TFUyeKart::newContractHook());
        TFUyeKart::newContractHook()(5, nullptr);
        // Proves that the queued step met the window; without it the comparisons below would look
        // at empty values.
        QVERIFY(found);
        QCOMPARE(seen.toInt(), 5);
        QCOMPARE(state.toInt(), int(DataSetState::Insert));
        QCOMPARE(TFSpaUyeUyelik::PendingMemberId(), 0);
    }

    void theContractPrintsThroughYazdir()
    {
        // The two contracts differ in number, start and amount, so the printed texts tell which of
        // them the report took.
        addMember(1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addType(1, QStringLiteral("Yıllık"), 12, 30);
        addContract(1, 1, 1, kToday, d("2026-03-15"), d("2027-03-14"));
        addContract(2, 1, 1, kToday, d("2026-04-15"), d("2027-04-14"), QStringLiteral("600"));
        registerReportsWindows();
        QList<PreparedReport> previews;
        // The prepared report is caught here and kept, in place of a preview window.
        reportHooks().preview = [&](const PreparedReport& r) { previews << r; };
        auto w = shownWindow();
        QVERIFY(QFileInfo::exists(windowReportFolder(w->objectName()) + QStringLiteral("/SOZLESME.FR3")));
        // The second contract is made current, so a report that printed the first row or all rows
        // would be noticed.
        QVERIFY(w->tDBG->locate(QStringLiteral("UUYELIKID"), 2));
        w->DBG->clearSelection();
        bool reached = false;
        // The choice of reports is a modal dialog that holds up AYazdirExecute, so its operation
        // is queued beforehand.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFRaporSec*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            reached = true;
            dialog->chooseFile(QStringLiteral("SOZLESME.FR3"));
            QTest::mouseClick(dialog->BtnEkran, Qt::LeftButton);
            // Closes the dialog after the preview; until then AYazdirExecute does not return.
            dialog->reject();
        });
        w->AYazdirExecute();
        // The lambda refers to the local list previews, so it must be gone before this function
        // ends.
        reportHooks().preview = nullptr;
        QVERIFY(reached);
        QCOMPARE(previews.size(), 1);
        const QMultiHash<QString, QString> texts = printedTexts(previews[0]);
        // Contract 2 has the number 10000 + 2. The one-element lists also show that nothing of
        // contract 1 was printed.
        QCOMPARE(texts.values(QStringLiteral("V1")), QStringList({QStringLiteral("10002")}));
        QCOMPARE(texts.values(QStringLiteral("V3")), QStringList({QStringLiteral("15.04.2026")}));
        QCOMPARE(texts.values(QStringLiteral("V7")), QStringList({QStringLiteral("600,00")}));
        QCOMPARE(texts.values(QStringLiteral("V10")), QStringList({QStringLiteral("12")}));
    }

    void aFrozenContractRenders()
    {
        // Prepares a contract with a second member, a salesperson, two freezes and a payment, and
        // saves pictures of the list, the record page, the totals and the freezes. The pictures
        // are for the eye; the checks are on the end date and the tick.
        addMember(1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addMember(2, QStringLiteral("Mehmet"), QStringLiteral("Yılmaz"));
        addType(1, QStringLiteral("Yıllık Fitness"), 12, 30, 12);
        addContract(1, 1, 1, kToday, d("2026-03-15"), d("2027-03-14"));
        run(QStringLiteral("UPDATE KRUYEUYELIK SET DOUBLE_UYEID = 2, SATISPERSONEL = 'Elif' WHERE UUYELIKID = 1"));
        addContract(2, 2, 1, kToday, d("2025-12-01"), kToday.addDays(-2));
        addFreeze(1, d("2026-04-01"), d("2026-04-10"));
        addFreeze(1, d("2026-06-01"), d("2026-06-05"));
        // The helper stored just the freeze rows, so the actual end has to be written to the
        // contract here: 14 March 2027 plus 15 days is 29 March.
        QVERIFY(UpdateActualEnds(db(), 1).ok());
        addAccountRow(1, 1, QStringLiteral("100"), 1);
        auto w = shownWindow();
        w->resize(1100, 700);
        QCoreApplication::processEvents();
        w->grab().save(QStringLiteral("/tmp/contract-list.png"));
        editContract(*w, 1);
        QCOMPARE(dayIn(*w, "FIILI_BTARIH"), d("2027-03-29"));
        // The tick is not a value of its own in the inserted row; it follows from the stored
        // second member.
        QVERIFY(w->CBDuble->isChecked());
        QCoreApplication::processEvents();
        w->grab().save(QStringLiteral("/tmp/contract-record.png"));
        if (QWidget* totals = w->findChild<QWidget*>(QStringLiteral("PAltToplam")))
            totals->grab().scaled(totals->size() * 2).save(QStringLiteral("/tmp/contract-totals.png"));
        w->PCKayit->setCurrentWidget(w->Dondurmalar);
        QCoreApplication::processEvents();
        w->grab().save(QStringLiteral("/tmp/contract-freezes.png"));
        w->tDBG->cancel();
    }

private:
    // Whether the record page lets the clerk change the field.
    bool recordEditable(TFSpaUyeUyelik& w, const char* field)
    {
        // A field counts as locked when its editor is disabled or read-only, since the page may
        // use either way. A field without an editor counts as locked too.
        QWidget* e = w.findChild<QWidget*>(QStringLiteral("ed") + QLatin1String(field));
        if (!e || !e->isEnabled())
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(e))
            return !line->isReadOnly();
        // QDateEdit is a QAbstractSpinBox and not a QLineEdit, so its read-only state has to be
        // asked for here.
        if (auto* date = qobject_cast<QAbstractSpinBox*>(e))
            return !date->isReadOnly();
        // Other editors, such as combo boxes, have no read-only state to ask for here, so being
        // enabled is enough.
        return true;
    }
};

// With Qt Widgets in use this builds a main with a QApplication, which the windows need. The moc
// file is included below because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_MAIN(TestContractWindow)
#include "test_contract_window.moc"
