// The member card's account and visit tabs, each on a small stand-in for the
// card: how often a member comes, visits of earlier days locked against
// change and deletion, entries and exits added with the card's message, the
// rate an account row takes, the balance column, and no row before the card
// is saved. Both engines; tabs offscreen.
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/Money.h"
#include "core/TDDSet.h"
#include "framework/DDSetModel.h"
#include "members/account/AccountTab.h"
#include "members/card/DetailListPanel.h"
#include "members/card/MemberCardTab.h"
#include "members/door/MemberVisits.h"
#include "members/door/VisitsTab.h"
#include "support/FakeMemberCard.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// The tests give their days as offsets from this date, and init() fixes the application clock at
// kNow, so results don't depend on the day or hour of the run.
const QDate kToday(2026, 12, 17);
const QDateTime kNow(kToday, QTime(10, 25, 0));
const int kMember = 7;
// init() stores this on member 7's card as GIRISMESAJ; addingAVisit() then expects it in MESAJ of
// the new visit.
const QString kWelcome = QStringLiteral("Dolabı 12'ye yönlendirin");
const QString kNotSaved = FakeMemberCard::guardMessage();

// The grid's text of a row and field.
QString shown(DetailListPanel* panel, int row, const QString& field)
{
    // Reads the display text, not the stored value, so expectations use the grid's format: a
    // payment of 250.5 is compared as "250,50". The column number comes from the panel's model and
    // is used on the grid's model, so both must number their columns alike.
    return panel->grid()->model()->index(row, panel->model()->columnOfField(field)).data().toString();
}

// Selects by a real mouse click on the first cell, so the tab must already be shown and laid out.
// Row numbers start at 0.
void selectRow(DetailListPanel* panel, int row)
{
    QTableView* grid = panel->grid();
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // Proves that the click moved the dataset's current record too, which the edit and delete
    // steps that follow work on. A failed check returns from this helper, not from the calling
    // test.
    QCOMPARE(panel->dataset()->recNo(), row);
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so each case
// starts with a fresh database holding two members and no visits or account rows.
class TestMemberCardActivity : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Built on the database of t and declared after it, so it is destroyed first, the same order
    // cleanup() follows.
    std::unique_ptr<FakeMemberCard> card;

    // Valid between init() and cleanup(), while t holds a database.
    TMorvianDB& db() { return t->db(); }
    ScriptedPrompt& prompt() { return t->prompt(); }
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    int count(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first().toInt(); }
    // Writes straight to the table, past the tab and its locks; this is how a visit of an earlier
    // day can be set up at all. An empty message is stored as NULL.
    void addVisitRow(int member, const QDate& day, const QString& kind, const QString& message = {})
    {
        // Day and time go into separate columns. SAAT is a full date-time whose date part is the
        // fixed Dialect::timeOfDayDate(), so its time alone carries meaning.
        exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, MESAJ) VALUES (?, ?, ?, ?, ?)"),
             {member, Dialect::toDb(day), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), QTime(9, 0))), kind,
              message.isEmpty() ? QVariant() : QVariant(message)});
    }
    // The payment is text with a decimal point, such as "250.5", and must parse, because the
    // result is dereferenced unchecked. KUR and SABITKUR are left to the table.
    void addAccountRow(const QDate& day, const QString& kind, const QString& payment, int realised, const QString& text)
    {
        exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ISLEM, TAHSILAT, GERCEK, ACIKLAMA) VALUES (?, ?, ?, ?, ?, ?)"),
             {kMember, Dialect::toDb(day), kind, Money::parse(payment)->toDbValue(), realised, text});
    }
    // Builds a tab on the current card and brings it to the state a user would see. Rows a test
    // wants shown are inserted before this call. The tab refers to the card, so it must be gone
    // before cleanup(); as a local of the test it is.
    template <class Tab>
    std::unique_ptr<Tab> shownTab()
    {
        auto tab = std::make_unique<Tab>(*card);
        tab->resize(900, 520);
        tab->show();
        tab->showMember();
        // Lets the pending show and layout events run, so that cell positions are settled before
        // selectRow() asks for them.
        QCoreApplication::processEvents();
        return tab;
    }
    // Keeps a picture for viewing by eye; nothing compares it with a reference. The engine's name
    // in the file name stops the run on one engine from overwriting the other's picture.
    void save(QWidget* w, const QString& name)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/morvian-member-card");
        QDir().mkpath(dir);
        QVERIFY(w->grab().save(dir + QLatin1Char('/') + name + QLatin1Char('_') + testEngine() + QStringLiteral(".png")));
    }

private slots:
    // The order matters: the database comes first, then the clock, then the member rows, and the
    // card last, once its own row exists.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        setAppClock(std::make_shared<FixedClock>(kNow));
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, GIRISMESAJ, UYEDOVIZ) VALUES (?, ?, ?, ?, ?)"),
             {kMember, QStringLiteral("Şule"), QStringLiteral("Işık"), kWelcome, QStringLiteral("USD")});
        // A second member, whose rows the tests add to prove that they stay out of member 7's tabs
        // and counts.
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI) VALUES (8, 'Ali', 'Veli')"));
        card = std::make_unique<FakeMemberCard>(db(), kMember);
    }
    void cleanup()
    {
        card.reset();
        t.reset();
        // The application clock is shared by the whole process, so it is put back rather than left
        // standing at kNow.
        setAppClock(std::make_shared<SystemClock>());
    }

    // Both end days count. With no more entries than days the text gives days per entry, otherwise
    // entries per day.
    void attendanceText_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("text");
        // From 29 days ago to today is 30 days; 30 / 10 = 3,00 days per entry.
        QTest::newRow("10 entries over 30 days") << 10 << kToday.addDays(-29) << kToday << "3,00 Günde Bir";
        // 20 days with 40 entries: more entries than days, so the text turns round to 40 / 20 =
        // 2,00 times a day.
        QTest::newRow("40 entries over 20 days") << 40 << kToday.addDays(-19) << kToday << "Günde 2,00 Defa";
        QTest::newRow("no entries") << 0 << kToday.addDays(-29) << kToday << "Geçersiz";
        // The boundary between the two forms: 5 entries in 5 days gives 1 either way, and the days
        // form is expected.
        QTest::newRow("one a day reads as days") << 5 << kToday.addDays(-4) << kToday << "1,00 Günde Bir";
        // Counting both ends from tomorrow back to today gives -1 + 1 = 0 days. That is taken as
        // one day, so 3 entries read as 3,00 a day.
        QTest::newRow("first day one after the second: one day") << 3 << kToday.addDays(1) << kToday
                                                                   << "Günde 3,00 Defa";
        // 366 days of 2020, 365 of 2021 and 269 of 2022 make exactly 1000.
        QTest::newRow("thousands grouped") << 1 << QDate(2020, 1, 1) << QDate(2022, 9, 26) << "1.000,00 Günde Bir";
        QTest::newRow("two decimals") << 3 << kToday.addDays(-9) << kToday << "3,33 Günde Bir";
    }
    void attendanceText()
    {
        QFETCH(int, entries);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, text);
        QCOMPARE(AttendanceText(entries, from, to), text);
    }

    // The tab counts the member's entries of the range when shown, and again
    // for other days at "Hesapla"; exits, other members and days outside the
    // range do not count.
    void attendanceThroughTheTab()
    {
        // Entries on days 0, -3, and so on to -27: ten in all, each inside the 30 days asked for
        // below.
        for (int i = 0; i < 10; ++i)
            addVisitRow(kMember, kToday.addDays(-3 * i), kVisitEntry);
        // Three rows that must not be counted: an exit within the range, an entry one day before
        // its start, and another member's entry.
        addVisitRow(kMember, kToday.addDays(-1), kVisitExit);
        addVisitRow(kMember, kToday.addDays(-30), kVisitEntry);
        addVisitRow(8, kToday, kVisitEntry);
        auto tab = shownTab<VisitsTab>();
        auto* from = tab->findChild<QDateEdit*>(QStringLiteral("dtBaslangic"));
        auto* to = tab->findChild<QDateEdit*>(QStringLiteral("dtBitis"));
        auto* entries = tab->findChild<QLabel*>(QStringLiteral("LGirisSayisi"));
        auto* average = tab->findChild<QLabel*>(QStringLiteral("LOrtalama"));
        QVERIFY(from && to && entries && average);
        // Both dates start at today, so the first count finds today's entry alone: 1 entry in 1
        // day.
        QCOMPARE(from->date(), kToday);
        QCOMPARE(to->date(), kToday);
        QCOMPARE(entries->text(), QStringLiteral("1"));
        QCOMPARE(average->text(), QStringLiteral("1,00 Günde Bir"));
        from->setDate(kToday.addDays(-29));
        QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("BtnHesapla")), Qt::LeftButton);
        QCOMPARE(entries->text(), QStringLiteral("10"));
        QCOMPARE(average->text(), QStringLiteral("3,00 Günde Bir"));
        from->setDate(kToday.addDays(-100));
        to->setDate(kToday.addDays(-90));
        QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("BtnHesapla")), Qt::LeftButton);
        QCOMPARE(entries->text(), QStringLiteral("0"));
        QCOMPARE(average->text(), QStringLiteral("Geçersiz"));
        // Newest first, entries light red and exits light yellow.
        DetailListPanel* panel = tab->panel();
        // The ten entries, the exit and the entry of 30 days ago. The list ignores the date range,
        // which at this point holds no visit at all; member 8's row is absent.
        QCOMPARE(panel->dataset()->recordCount(), 12);
        QCOMPARE(shown(panel, 0, QStringLiteral("TARIH")), kToday.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(shown(panel, 1, QStringLiteral("TIP")), kVisitExit);
        QCOMPARE(panel->grid()->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 204, 204));
        QCOMPARE(panel->grid()->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 204));
        save(tab.get(), QStringLiteral("visits"));
    }

    void visitsOfEarlierDaysAreLocked_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("locked");
        QTest::newRow("yesterday") << 1 << true;
        QTest::newRow("a month ago") << 30 << true;
        QTest::newRow("today") << 0 << false;
    }
    void visitsOfEarlierDaysAreLocked()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, locked);
        addVisitRow(kMember, kToday.addDays(-daysAgo), kVisitEntry, QStringLiteral("önce"));
        auto tab = shownTab<VisitsTab>();
        DetailListPanel* panel = tab->panel();
        QCOMPARE(panel->dataset()->recordCount(), 1);
        selectRow(panel, 0);

        // Typing into the message changes the row only when it is today's.
        auto* message = panel->editorParent()->findChild<QLineEdit*>(QStringLiteral("edMESAJ"));
        QVERIFY(message);
        message->setFocus();
        // With the old text selected, typing replaces it; otherwise a permitted change would not
        // store exactly "sonra".
        message->selectAll();
        QTest::keyClicks(message, QStringLiteral("sonra"));
        tab->postPending();
        // The list is searched for the exact text. The messages for changing and deleting differ
        // in the case of "Tarihli" as well as in the verb, so each check finds its own.
        QCOMPARE(prompt().texts().contains(QStringLiteral("Eski Tarihli Kayıtları Değiştiremezsiniz")), locked);
        QCOMPARE(db().exec(QStringLiteral("SELECT MESAJ FROM UYEGELIS")).first().toString(),
                 locked ? QStringLiteral("önce") : QStringLiteral("sonra"));
        // Holds in both cases: today's change has been posted, and a refused one leaves no edit
        // open.
        QCOMPARE(panel->dataset()->state(), DataSetState::Browse);

        // Delete: the question is answered yes; only today's row goes.
        prompt().messages.clear();
        // The old messages are cleared first, so the check after the deletion sees new ones alone.
        // The scripted Yes shows that a locked row survives even when the user agrees.
        prompt().answers = {PromptAnswer::Yes};
        panel->deleteRow()->trigger();
        QCOMPARE(prompt().texts().contains(QStringLiteral("Eski tarihli Kayıtları Silemezsiniz")), locked);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")), locked ? 1 : 0);

        // The dataset itself refuses, whoever asks.
        if (locked) {
            // These calls bypass the editors and the delete action, so they prove that the lock
            // sits on the dataset. Today's row is already deleted by now, hence the condition.
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, panel->dataset()->remove());
            QVERIFY_THROWS_EXCEPTION(AbortFlowException,
                                     panel->dataset()->setValue(QStringLiteral("MESAJ"), QStringLiteral("x")));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")), 1);
        }
    }

    void addingAVisit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Giriş Ekle") << "BtnGirisEkle" << kVisitEntry << QColor(255, 204, 204);
        QTest::newRow("Çıkış Ekle") << "BtnCikisEkle" << kVisitExit << QColor(255, 255, 204);
    }
    void addingAVisit()
    {
        QFETCH(QString, button);
        QFETCH(QString, kind);
        QFETCH(QColor, colour);
        // An older entry that the query below leaves out by date. It gives the new visit a row to
        // be sorted above and must not enter today's count.
        addVisitRow(kMember, kToday.addDays(-2), kVisitEntry);
        auto tab = shownTab<VisitsTab>();
        auto* press = tab->findChild<QPushButton*>(button);
        QVERIFY(press && press->isEnabled());
        QTest::mouseClick(press, Qt::LeftButton);
        const SqlResult r = db().exec(QStringLiteral("SELECT UYEID, TARIH, SAAT, TIP, MESAJ FROM UYEGELIS "
                                                     "WHERE TARIH >= ? ORDER BY UYEGELISID"),
                                      {Dialect::toDb(kToday)});
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toInt(), kMember);
        // TARIH holds the day at midnight, while the clock's 10:25 goes to SAAT, of which the next
        // check compares just the time.
        QCOMPARE(Dialect::dateTimeFromDb(r.value(0, 1)), QDateTime(kToday, QTime(0, 0)));
        QCOMPARE(Dialect::dateTimeFromDb(r.value(0, 2)).time(), kNow.time());
        QCOMPARE(r.value(0, 3).toString(), kind);
        QCOMPARE(r.value(0, 4).toString(), kWelcome);
        // Written, shown on top, and today's entries counted at once.
        DetailListPanel* panel = tab->panel();
        // Browse without a call to postPending() shows that the button itself posted the row.
        QCOMPARE(panel->dataset()->state(), DataSetState::Browse);
        // Reads the rows again, so the checks below see the stored visit in its sorted place.
        panel->dataset()->CloseOpen();
        QCOMPARE(shown(panel, 0, QStringLiteral("TIP")), kind);
        QCOMPARE(shown(panel, 0, QStringLiteral("SAAT")), QStringLiteral("10:25"));
        QCOMPARE(panel->grid()->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), colour);
        // Read without pressing "Hesapla". An added exit leaves the count at 0, and the entry of
        // two days ago lies outside the default range of today.
        QCOMPARE(tab->findChild<QLabel*>(QStringLiteral("LGirisSayisi"))->text(),
                 kind == kVisitEntry ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(prompt().messages.isEmpty());
    }

    // No row of either tab before the card is saved, by button or by the
    // dataset.
    void noRowsBeforeTheCardIsSaved()
    {
        card->startNewCard();
        auto visits = shownTab<VisitsTab>();
        auto account = shownTab<AccountTab>();
        QTest::mouseClick(visits->findChild<QPushButton*>(QStringLiteral("BtnGirisEkle")), Qt::LeftButton);
        QTest::mouseClick(visits->findChild<QPushButton*>(QStringLiteral("BtnCikisEkle")), Qt::LeftButton);
        account->panel()->addRow()->trigger();
        // Called directly, the refusal reaches the caller as an exception; through the buttons and
        // the action above it ends in the message alone.
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, account->rows()->append());
        // One message per attempt: two visit buttons, the add action and the direct append.
        QCOMPARE(prompt().texts(), QStringList(4, kNotSaved));
        QCOMPARE(account->rows()->state(), DataSetState::Browse);
        QCOMPARE(visits->rows()->state(), DataSetState::Browse);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")), 0);
        QCOMPARE(visits->findChild<QLabel*>(QStringLiteral("LOrtalama"))->text(), QStringLiteral("Geçersiz"));
    }

    // The typed rate survives only if it is marked as fixed; otherwise the rate table decides.
    void accountRowRate_data()
    {
        QTest::addColumn<QString>("currency");   // the card's
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("typed");      // rate typed on the row
        QTest::addColumn<QString>("rate");       // KUR posted
        QTest::addColumn<bool>("told");          // the missing-rate message
        QTest::newRow("fixed rate kept") << "USD" << true << "30,5" << "30.5000" << false;
        // The rate of three days ago wins over the older 31.0 and over tomorrow's 40.0, and it
        // replaces the 30,5 typed on the row.
        QTest::newRow("latest rate on or before the row's day") << "USD" << false << "30,5" << "34.5678" << false;
        QTest::newRow("missing rate: 1 and the message") << "GBP" << false << "" << "1.0000" << true;
        QTest::newRow("rate of a later day only: missing") << "CHF" << false << "" << "1.0000" << true;
        // The newest EUR row has no KUR3. The search does not go back to the 36.0 of a week
        // earlier but treats the rate as missing.
        QTest::newRow("latest row without a rate: missing") << "EUR" << false << "" << "1.0000" << true;
        // TL has no row in the rate table either, yet 1 is its proper rate, so no message is due.
        QTest::newRow("local currency: 1, nothing missing") << "TL" << false << "" << "1.0000" << false;
    }
    void accountRowRate()
    {
        QFETCH(QString, currency);
        QFETCH(bool, fixed);
        QFETCH(QString, typed);
        QFETCH(QString, rate);
        QFETCH(bool, told);
        exec(QStringLiteral("UPDATE UYEKART SET UYEDOVIZ = ? WHERE UYEID = ?"), {currency, kMember});
        // The currency was changed directly in the table, so the card has to read its row again
        // before the tab uses it.
        card->card()->CloseOpen();
        const QString rateRow = QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR3) VALUES (?, ?, ?)");
        exec(rateRow, {Dialect::toDb(kToday.addDays(-40)), QStringLiteral("USD"), 31.0});
        exec(rateRow, {Dialect::toDb(kToday.addDays(-3)), QStringLiteral("USD"), 34.5678});
        exec(rateRow, {Dialect::toDb(kToday.addDays(1)), QStringLiteral("USD"), 40.0});
        exec(rateRow, {Dialect::toDb(kToday.addDays(1)), QStringLiteral("CHF"), 38.0});
        exec(rateRow, {Dialect::toDb(kToday.addDays(-9)), QStringLiteral("EUR"), 36.0});
        exec(rateRow, {Dialect::toDb(kToday.addDays(-2)), QStringLiteral("EUR"), QVariant()});
        auto tab = shownTab<AccountTab>();
        DetailListPanel* panel = tab->panel();
        panel->addRow()->trigger();
        QCOMPARE(tab->rows()->state(), DataSetState::Insert);
        QWidget* editors = panel->editorParent();
        QTest::keyClicks(editors->findChild<QLineEdit*>(QStringLiteral("edACIKLAMA")), QStringLiteral("Kapora"));
        editors->findChild<QComboBox*>(QStringLiteral("edISLEM"))->setCurrentText(QStringLiteral("Ödeme"));
        // Typed with a decimal comma; the stored amount is checked below as 1250.7500.
        QTest::keyClicks(editors->findChild<QLineEdit*>(QStringLiteral("edTAHSILAT")), QStringLiteral("1250,75"));
        if (!typed.isEmpty())
            QTest::keyClicks(editors->findChild<QLineEdit*>(QStringLiteral("edKUR")), typed);
        // click() toggles, so this relies on the box being off in a new row; the cases that are
        // not fixed expect 0 in SABITKUR.
        if (fixed)
            editors->findChild<QCheckBox*>(QStringLiteral("edSABITKUR"))->click();
        tab->postPending();
        QCOMPARE(tab->rows()->state(), DataSetState::Browse);
        const SqlResult r = db().exec(QStringLiteral("SELECT UYEID, TARIH, ISLEM, TAHSILAT, KUR, SABITKUR FROM UYEISLEM"));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toInt(), kMember);
        // No date was typed, so the new row must have taken today's from the application clock.
        QCOMPARE(Dialect::dateTimeFromDb(r.value(0, 1)).date(), kToday);
        QCOMPARE(r.value(0, 2).toString(), QStringLiteral("Ödeme"));
        QCOMPARE(Money::fromVariant(r.value(0, 3))->toString(), QStringLiteral("1250.7500"));
        QCOMPARE(Rate::fromVariant(r.value(0, 4))->toString(), rate);
        QCOMPARE(r.value(0, 5).toInt(), fixed ? 1 : 0);
        // Compares the whole list, so an unexpected extra message fails the case as well.
        QCOMPARE(prompt().texts(),
                 told ? QStringList{QStringLiteral("Bugüne ait kur bulunamadığından kura 1 yazıldı, lütfen kuru elle giriniz")}
                      : QStringList());
    }

    // The account lists payments and invoices by date without accruals and
    // income; the balance takes realised payments away; realised rows stay.
    void accountRowsAndBalance()
    {
        // Inserted out of date order, so the row order checked below has to come from the tab.
        addAccountRow(kToday.addDays(-5), QStringLiteral("Ödeme"), QStringLiteral("250.5"), 0, QStringLiteral("2. taksit"));
        addAccountRow(kToday.addDays(-10), QStringLiteral("Ödeme"), QStringLiteral("1000"), 1, QStringLiteral("1. taksit"));
        addAccountRow(kToday.addDays(-1), QStringLiteral("Fatura"), QStringLiteral("0"), 0, QStringLiteral("fatura"));
        addAccountRow(kToday.addDays(-8), QStringLiteral("Tahakkuk"), QStringLiteral("900"), 0, QStringLiteral("tahakkuk"));
        addAccountRow(kToday.addDays(-7), QStringLiteral("Gelir"), QStringLiteral("900"), 1, QStringLiteral("gelir"));
        exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ISLEM, TAHSILAT) VALUES (8, ?, 'Ödeme', 5)"),
             {Dialect::toDb(kToday)});
        auto tab = shownTab<AccountTab>();
        DetailListPanel* panel = tab->panel();
        QCOMPARE(panel->dataset()->recordCount(), 3);
        const QStringList texts = {QStringLiteral("1. taksit"), QStringLiteral("2. taksit"), QStringLiteral("fatura")};
        // Each row's balance stands alone and is no running total: the realised 1000 gives
        // -1.000,00, and the open 250.5 after it gives 250,50, not -749,50.
        const QStringList balances = {QStringLiteral("-1.000,00"), QStringLiteral("250,50"), QStringLiteral("0,00")};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(shown(panel, row, QStringLiteral("ACIKLAMA")), texts[row]);
            QCOMPARE(shown(panel, row, QStringLiteral("BAKIYE")), balances[row]);
        }
        QCOMPARE(shown(panel, 1, QStringLiteral("TAHSILAT")), QStringLiteral("250,50"));
        QCOMPARE(panel->model()->headerData(panel->model()->columnOfField(QStringLiteral("TAHSILAT")), Qt::Horizontal)
                     .toString(),
                 QStringLiteral("Ödenen"));
        // Realising the open payment turns its balance round at once.
        selectRow(panel, 1);
        // The grid must show the new sign while the change is still unposted; postPending() comes
        // after the check.
        panel->editorParent()->findChild<QCheckBox*>(QStringLiteral("edGERCEK"))->click();
        QCOMPARE(shown(panel, 1, QStringLiteral("BAKIYE")), QStringLiteral("-250,50"));
        save(tab.get(), QStringLiteral("account"));
        tab->postPending();
        prompt().messages.clear();
        // A realised row is not deleted here; a planned one is.
        QVERIFY(!panel->deleteRow()->isEnabled());
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, panel->dataset()->remove());
        // Row 2 is the invoice, added with GERCEK 0 and so open to deletion.
        selectRow(panel, 2);
        QVERIFY(panel->deleteRow()->isEnabled());
        prompt().answers = {PromptAnswer::Yes};
        panel->deleteRow()->trigger();
        // Member 7 had five rows, counting the two that the tab does not list; one is deleted and
        // four remain.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE UYEID = ?"), {kMember}), 4);
        // Leaving the tab closes its rows.
        tab->leave();
        QVERIFY(!panel->dataset()->isActive());
    }
};

// Supplies main() with a GUI application. The moc output is included after it because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestMemberCardActivity)
#include "test_member_card_activity.moc"
