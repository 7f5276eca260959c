// The member account's desk entry and balances: a member's balances against
// a hand-computed account (due, not yet due, realised, extra rows, exact
// cents), the debit/credit sums of a list over all its rows, the entry
// dialog's checks as a table typed into the dialog (each message, nothing
// written), the sale with its payment, a payment only, an expense, a
// failure between the sale and its payment, the member found by card, key
// and the main window's choice, the invoice print, and the kinds window.
// Both engines; windows offscreen.
#include "app/TFDM.h"
#include "app/TFMain.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/SchemaStatements.h"
#include "core/TableCheck.h"
#include "core/TDDSet.h"
#include "framework/Desk.h"
#include "framework/WindowOpener.h"
#include "members/account/DeskEntry.h"
#include "members/account/MemberBalances.h"
#include "members/MembersWindows.h"
#include "members/account/TFISLEMGIR.h"
#include "members/account/TFISLEMTANIM.h"
#include "members/card/TFUyeKart.h"
#include "members/door/VisitRules.h"
#include "reports/ReportData.h"
#include "reports/ReportFolders.h"
#include "reports/ReportRunner.h"
#include "support/TestDatabase.h"
#include "users/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Goes through FSDM on each call instead of keeping a reference, since init builds a new
// TestDatabase, and with it a new data module, for every test.
Session& s() { return FSDM->session; }

// The date that init fixes the application clock to. The fixture's days are counted from it, so
// the expected balances do not depend on the day the tests run.
const QDate kToday(2026, 12, 17);
constexpr int kMember = 5;
constexpr int kOther = 6;

// Takes the amount as text with a decimal point, so that cents are exact from the start. The parse
// result is dereferenced without a check, so the text must be a valid amount.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each one, and again for every row of a _data slot. Each run therefore has its own database
// and session, and no test can build on rows another one wrote.
class TestAccountEntry : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Filled by the preview hook that init installs, and emptied there too, so its size is the
    // number of previews in the current test.
    QStringList printed;          // design paths the runner prepared
    // One list for each entry of printed, in the same order: value 0 is the account row's key,
    // value 1 the member's.
    QList<QVariantList> printedData;   // frDB's UYEISLEMID, frDB2's UYEID

    // Reaches the database through t, so it can be used between init and cleanup but not in
    // initTestCase.
    TMorvianDB& db() { return t->db(); }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    // Counts the rows of all members together, so a result of 0 proves that nothing was written,
    // not even a row without a member.
    int rows() { return one(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(); }

    void addCard(int id, const QString& first, const QString& last, const QString& card, const QString& key)
    {
        const SqlResult r = db().exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, ANAHTARNO) "
                                                     "VALUES (?, ?, ?, ?, ?)"),
                                      {id, first, last, card, key});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // Realised and entry type come as QVariant so that a fixture row can hold NULL in GERCEK or
    // ISLEMTIPI. Date and amounts go through Dialect::toDb and toDbValue, which lets the same
    // insert serve both engines.
    void addRow(int member, const QString& kind, const QDate& day, const char* charged, const char* paid,
                const QVariant& realised, const QVariant& entryType, const char* bonus = "0")
    {
        const SqlResult r = db().exec(
            QStringLiteral("INSERT INTO UYEISLEM (UYEID, ISLEM, TARIH, GELIR, TAHSILAT, GERCEK, ISLEMTIPI, BONUS) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {member, kind, Dialect::toDb(day), m(charged).toDbValue(), m(paid).toDbValue(), realised, entryType,
             m(bonus).toDbValue()});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // The account of the balance fixture, worked out by hand:
    //   due on kToday:   100.10 + 50.05                       = 150.15
    //   not yet due:     70 (tomorrow), 30 realised
    //   extra:           0.10 * 3 + 0.05 - 0.20               =   0.15
    //   account:         (900 + 0.35 + 5) - (250.15 + 0.20)   = 655.00
    //   bonus:           0.003 * 3 + 1.25, summed, then cents  =   1.26
    void addFixture()
    {
        const QVariant null;
        // The first four rows are claims and differ in what decides whether they are due: the date
        // and GERCEK. This one is dated today and not realised, so it counts.
        addRow(kMember, QStringLiteral("Ödeme"), kToday, "0", "100.10", 0, 1);
        // GERCEK is NULL here, not 0. The expected 150.15 holds only if an unset flag is read as
        // not realised; a plain comparison with 0 would leave 100.10.
        addRow(kMember, QStringLiteral("Ödeme"), kToday.addDays(-1), "0", "50.05", null, 1);
        // Due from tomorrow on: asking for that day raises the sum from 150.15 to 220.15.
        addRow(kMember, QStringLiteral("Ödeme"), kToday.addDays(1), "0", "70", 0, 1);
        // Already realised, so it is no longer owed on any day, yet its 30 still counts as credit
        // in the list totals.
        addRow(kMember, QStringLiteral("Ödeme"), kToday, "0", "30", 1, 1);
        // Neither a claim nor an extra, because its entry type is 1. It shows up in the debit
        // total and must stay out of the member's balances.
        addRow(kMember, QStringLiteral("Gelir"), kToday, "900", "0", 0, 1);
        // Three equal small amounts show where rounding happens. A bonus rounded row by row would
        // give 0.00 three times and end at 1.25; summing first gives 0.009 + 1.25 = 1.259, which
        // rounds to 1.26.
        for (int i = 0; i < 3; ++i)
            addRow(kMember, QStringLiteral("MASAJ"), kToday, "0.10", "0", 1, 0, "0.003");
        addRow(kMember, QStringLiteral("SAUNA"), kToday, "0.05", "0", 1, 0, "1.25");
        // A payment of entry type 0 lowers the extras: 0.30 + 0.05 - 0.20 = 0.15.
        addRow(kMember, QStringLiteral("NAKIT"), kToday, "0", "0.20", 1, 0);
        // A row of no kind is not an extra; another member's rows count for them.
        addRow(kMember, QStringLiteral("HAVUZ"), kToday, "5", "0", 1, null);
        // An unrealised claim with entry type 0. It must count as due but not also as a payment
        // among the extras: member 6 owes 999 + 999 = 1998, where counting it twice would cancel
        // the sale of 999.
        addRow(kOther, QStringLiteral("Ödeme"), kToday, "0", "999", 0, 0);
        addRow(kOther, QStringLiteral("MASAJ"), kToday, "999", "0", 1, 0);
    }

    // The dialog as the opener runs it: modal, freed by the opener (here the test).
    std::unique_ptr<TFISLEMGIR> dialog()
    {
        // The caller holds the dialog, so its fields can still be read after a save or a cancel
        // has closed it. show() returns at once, which lets the test drive the controls itself,
        // and processEvents handles the pending show and focus events first.
        auto w = std::make_unique<TFISLEMGIR>();
        w->Modal = true;
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // An empty text selects the first item, which is the blank one in the list of kinds. Any other
    // text has to be in the list, or the test fails.
    void choose(QComboBox* box, const QString& text)
    {
        const int at = box->findText(text);
        QVERIFY2(at >= 0 || text.isEmpty(), qPrintable(text));
        box->setCurrentIndex(qMax(0, at));
    }
    // Sends real key events instead of calling setText, because QLineEdit emits textEdited for
    // typing but not for setText. The old content is deleted first, so an empty text leaves the
    // field empty.
    void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Types an entry as a clerk does: card, kind, amount, method.
    void typeEntry(TFISLEMGIR& w, const QString& card, const QString& kind, const QString& amount,
                   const QString& payment = kNoPayment, bool paymentOnly = false, bool realised = true)
    {
        // An empty card leaves the card field alone, which keeps a member the dialog already has.
        // The second entry of the invoice test and the dialog opened on a chosen member depend on
        // this.
        if (!card.isEmpty())
            typeInto(w.EKartNo, card);
        // A check box reacts to clicks on its indicator and label, not on its whole width.
        // Clicking 4 pixels from the left edge hits the indicator, where the default click in the
        // middle could miss.
        if (paymentOnly)
            QTest::mouseClick(w.CBSadeceOdeme, Qt::LeftButton, {}, QPoint(4, w.CBSadeceOdeme->height() / 2));
        // The kind comes before the amount because choosing a kind puts its price into the amount
        // field. MASAJ fills in 250,00 and the typed 300 then replaces it; in the other order the
        // price would overwrite what was typed.
        choose(w.CBIslem, kind);
        typeInto(w.ETutar, amount);
        choose(w.CBOdeme, payment);
        // A click toggles the box, so it is sent only when the present state differs from the
        // wanted one.
        if (w.CBGercek->isChecked() != realised)
            QTest::mouseClick(w.CBGercek, Qt::LeftButton, {}, QPoint(4, w.CBGercek->height() / 2));
    }
    // Runs `act` on the modal window of type W as soon as it shows.
    template <class W>
    void whenModal(std::function<void(W*)> act)
    {
        // A modal window keeps the call that opens it from returning, so the test has to arm this
        // before the click. The timer then fires inside that window's own event loop, every 10 ms
        // until a window of type W is the active modal one.
        auto* timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [timer, act] {
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
                // Stopped before act runs, because act may process events while the window is
                // still up, and another tick would run it a second time.
                timer->stop();
                // The timer owns the lambda that is running, so it may not be deleted on the spot;
                // deleteLater waits until control is back in the event loop.
                timer->deleteLater();
                act(w);
            }
        });
        timer->start();
    }
    // Saves a new design under the name the invoice is printed from. The folder is made first,
    // since a fresh data folder need not have it.
    void writeInvoiceDesign()
    {
        QDir().mkpath(fr3Folder());
        QString error;
        QVERIFY2(NewReportDesign().save(fr3Folder() + QStringLiteral("/") + kMemberInvoiceReport, &error),
                 qPrintable(error));
    }

private slots:
    // Runs once for the whole program. The registration is not tied to a database, so it does not
    // have to be repeated in init.
    void initTestCase() { registerMembersWindows(); }
    void init()
    {
        // Comes first: the session, the seeding and the cards below all work on the data module
        // this creates.
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        // The session is filled in directly instead of signing in. The user code matters later:
        // saved rows must carry it in YETKILI.
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().UserCode = QStringLiteral("AYSE");
        s().StdListRecordCount = QStringLiteral("1000");
        // New entries take their date from this clock, and the balance in the dialog is reckoned
        // for its day.
        setAppClock(std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0))));
        // Puts in the transaction kinds the tests choose from, such as MASAJ, SAUNA and KIRA.
        QVERIFY(SeedStartTables(db()) > 0);
        // Gives one kind a known price, so tests can expect 250,00 in the amount field once MASAJ
        // is chosen.
        QVERIFY(db().exec(QStringLiteral("UPDATE ISLEMTIP SET FIYAT = ? WHERE ISLEMADI = ?"), {250, QStringLiteral("MASAJ")})
                    .ok());
        addCard(kMember, QStringLiteral("Ali"), QStringLiteral("Veli"), QStringLiteral("1001"), QStringLiteral("K12"));
        addCard(kOther, QStringLiteral("Ayşe"), QStringLiteral("Kaya"), QStringLiteral("1002"), QString());
        // The main window's choice is static and outlives a test. A leftover value would open the
        // next dialog on that member and upset the tests that expect none.
        SelectedMemberId().clear();
        printed.clear();
        printedData.clear();
        // Answers the question of where a report goes, so that no window waits for a click and the
        // report reaches the preview hook below.
        reportHooks().askChoice = [] { return ReportChoice::Screen; };
        // Stands in for the preview window: it records which design was used and what the two data
        // sources hold while the engine still has them open.
        reportHooks().preview = [this](const PreparedReport&) {
            TFFastReport3* engine = TFFastReport3::instance();
            printed << engine->designPath;
            QVariantList data;
            for (const auto& [name, column] : {std::pair{"frDB", "UYEISLEMID"}, std::pair{"frDB2", "UYEID"}}) {
                ReportDataSource* src = engine->source(QLatin1String(name));
                // A source has no current row until it is moved, so it is rewound and stepped once
                // to its first row before a column is read.
                QVERIFY(src && src->rewind() && src->next());
                data << src->value(src->columnIndex(QLatin1String(column)));
            }
            printedData << data;
        };
    }
    void cleanup()
    {
        // The database goes first; after that the clock, the hooks and the selection, which belong
        // to the whole process, return to their defaults.
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
        // The preview hook captured this test object, so it is dropped here and cannot be called
        // outside a running test.
        reportHooks() = ReportHooks();
        SelectedMemberId().clear();
    }

    void windowsAreRegistered()
    {
        for (const char* name : {"TFISLEMGIR", "TFISLEMTANIM"})
            QVERIFY2(findWindowClass(QLatin1String(name)), name);
    }

    // The main window's menu offers both windows under their keys; the
    // entry opens on the member the visit list chose.
    void mainWindowMenuOpensTheEntry()
    {
        TFDM fdm;
        QVERIFY(SignIn(*FSDM, {QStringLiteral("S"), QString(), QString()}).ok);
        TFMain main;
        main.show();
        QAction* entry = main.menuAction(QStringLiteral("Üye İşlem/Üye Harcama Ödeme Girişi"));
        QAction* kinds = main.menuAction(QStringLiteral("Üye İşlem/İşlem Tanımları"));
        QVERIFY(entry && kinds);
        QVERIFY(entry->isEnabled() && kinds->isEnabled());
        QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("F5")));
        QCOMPARE(kinds->shortcut(), QKeySequence(QStringLiteral("Ctrl+F2")));
        // Set after the main window is up and before the action is triggered, because the entry
        // reads the choice when it opens.
        TFMain::SelectedMemberId() = QString::number(kMember);
        QVariant shown;
        // Armed before the trigger: if the entry opens modally, trigger() does not return until
        // this has rejected the dialog.
        whenModal<TFISLEMGIR>([&shown](TFISLEMGIR* w) {
            shown = w->memberId();
            w->reject();
        });
        // Non-modal in the window tabs, or modal: either way it shows the member.
        entry->trigger();
        QCoreApplication::processEvents();
        // Covers the other case, an entry opened as a window tab. trigger() has then returned
        // already and the window is found by name.
        if (auto* open = qobject_cast<TFISLEMGIR*>(FindWindow(QStringLiteral("FISLEMGIR")))) {
            shown = open->memberId();
            open->reject();
        }
        QCOMPARE(shown.toInt(), kMember);
        // Closing the entry uses up the choice, so the next entry does not start on the same
        // member by accident.
        QVERIFY(SelectedMemberId().isEmpty());
    }

    // ------------------------------------------------------------ tables

    // Every column of the account and the kinds; an older account table
    // gets the missing ones, and its short kind column is widened.
    void tablesHaveTheirColumns()
    {
        const QStringList account = {"UYEISLEMID", "UYEID", "TARIH", "EVRAKNO", "ACIKLAMA", "ISLEM", "GELIR",
                                     "TAHSILAT", "FATURALANAN", "GERCEK", "TAHSILAT_TARIHI", "OK", "YETKILI",
                                     "ISLEMADI", "ISLEMTIPI", "BONUS", "KUR", "SABITKUR", "MANUELKUR", "DOVIZ",
                                     "UYELIKID", "FATNO", "YAZDIRMA_TARIHI", "FATURA_UNVANI"};
        // The hash maps each column name to its declared width, which the check for 50 further
        // down reads.
        const QHash<QString, int> present = TableColumns(QStringLiteral("UYEISLEM"), db());
        for (const QString& c : account)
            QVERIFY2(present.contains(c), qPrintable(c));
        const QHash<QString, int> kinds = TableColumns(QStringLiteral("ISLEMTIP"), db());
        for (const char* c : {"ID", "ISLEMADI", "TIPI", "FIYAT"})
            QVERIFY2(kinds.contains(QLatin1String(c)), c);

        // Rebuilds the account as an old database would have it, with 5 of the 24 columns and a
        // kind column of 15 characters. CheckTable has to add the other 19.
        QVERIFY(db().exec(QStringLiteral("DROP TABLE UYEISLEM")).ok());
        QVERIFY(db().exec(QStringLiteral("CREATE TABLE UYEISLEM (UYEISLEMID INTEGER PRIMARY KEY, UYEID INTEGER, "
                                         "ISLEM VARCHAR(15), GELIR FLOAT, TAHSILAT FLOAT)"))
                    .ok());
        // The columns read above describe the table that was just dropped. They must be forgotten,
        // or the check would take the old table for complete.
        ForgetTableColumns();
        QVERIFY(CheckTable(*schema::findDeclaredTable(QStringLiteral("UYEISLEM")), db()));
        const QHash<QString, int> after = TableColumns(QStringLiteral("UYEISLEM"), db());
        for (const QString& c : account)
            QVERIFY2(after.contains(c), qPrintable(c));
        // Checked on PostgreSQL alone, since SQLite does not enforce a declared VARCHAR length and
        // so has nothing to widen.
        if (isPostgresRun())
            QCOMPARE(after.value(QStringLiteral("ISLEM")), 50);
        // A fixed rate is off unless a row says so.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEISLEMID, UYEID) VALUES (1, ?)"), {kMember}).ok());
        QCOMPARE(one(QStringLiteral("SELECT SABITKUR FROM UYEISLEM")).toInt(), 0);
    }

    // ------------------------------------------------------------ balances

    void balancesOfAMember_data()
    {
        // The rows move the day across the fixture's claims of 50.05, 100.10 and 70, dated
        // yesterday, today and tomorrow. The running sums are 50.05, 150.15 and 220.15, and the
        // day before the first claim gives zero.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("due");
        QTest::newRow("today: yesterday's and today's claims") << kToday << "150.1500";
        QTest::newRow("tomorrow: tomorrow's claim too") << kToday.addDays(1) << "220.1500";
        QTest::newRow("yesterday: yesterday's claim only") << kToday.addDays(-1) << "50.0500";
        QTest::newRow("before any claim") << kToday.addDays(-2) << "0.0000";
    }
    void balancesOfAMember()
    {
        QFETCH(QDate, day);
        QFETCH(QString, due);
        addFixture();
        SqlError error;
        const std::optional<MemberBalances> got = MemberBalancesOf(db(), kMember, day, &error);
        QVERIFY2(got, qPrintable(error.message));
        QCOMPARE(got->due.toString(), due);
        // The same for every day in the table, though the extras are dated today: the day limits
        // the claims and not the extras or the bonus.
        QCOMPARE(got->extra.toString(), QStringLiteral("0.1500"));
        QCOMPARE(got->bonus.toString(), QStringLiteral("1.2600"));
        QCOMPARE(got->total(), got->due + got->extra);
        // The door's and the visit list's form of the same.
        const MemberBalances door = BalancesOf(db(), kMember, day);
        // BalancesOf returns the balances themselves and not an optional, for callers that show a
        // figure without handling an error. Both must agree to the cent.
        QCOMPARE(door.due, got->due);
        QCOMPARE(door.extra, got->extra);
        // A member without rows owes nothing.
        const std::optional<MemberBalances> none = MemberBalancesOf(db(), 99, day);
        // A member without rows gives a result holding zeros. An empty optional is left to mean
        // that the query failed.
        QVERIFY(none);
        QVERIFY(none->due.isZero() && none->extra.isZero() && none->bonus.isZero());
    }

    // The list's debit and credit totals cover every row its conditions
    // give, fetched or not, and read the same as the texts say.
    void debitCreditOfAList()
    {
        addFixture();
        TDDSet ds(nullptr, &db());
        ds.eTableName = QStringLiteral("UYEISLEM");
        ds.eFilter = QStringLiteral("UYEID = ?");
        ds.eFilterParams = {kMember};
        ds.eOrder = QStringLiteral("UYEISLEMID");
        // Opening fetches 2 of the member's 11 rows. A total summed over the fetched rows alone
        // would therefore come out wrong, which is what the sums below rely on.
        ds.fetchChunk = 2;
        QVERIFY(ds.open());
        QVERIFY(ds.canFetchMore());
        // Debit is 900 + 0.30 + 0.05 + 5 = 905.35 and credit is 100.10 + 50.05 + 70 + 30 + 0.20 =
        // 250.35, leaving 655.00.
        QCOMPARE(BorcHesapla(ds, QStringLiteral("GELIR"), QStringLiteral("TAHSILAT")).toString(),
                 QStringLiteral("655.0000"));
        // Without a credit field nothing is subtracted, and the debit sum comes back alone.
        QCOMPARE(BorcHesapla(ds, QStringLiteral("GELIR")).toString(), QStringLiteral("905.3500"));
        // The currency text holds for the whole process, so it is emptied again after the two
        // texts are compared.
        setCurrencyString(QStringLiteral("TL"));
        QString text;
        QVERIFY(BorcHesapla2(ds, QStringLiteral("GELIR"), text, QStringLiteral("TAHSILAT")));
        QCOMPARE(text, QStringLiteral("Bakiye : 655,00 TL"));
        QVERIFY(BABHesapla(ds, QStringLiteral("GELIR"), text, QStringLiteral("TAHSILAT")));
        QCOMPARE(text, QStringLiteral("Borç :905,35 TL  Alacak :250,35 TL  Bakiye :655,00 TL"));
        setCurrencyString(QString());
        // A field the list does not have sums nothing.
        QVERIFY(!BorcHesapla2(ds, QStringLiteral("BORC; DROP TABLE UYEISLEM"), text));
        QVERIFY(BorcHesapla(ds, QStringLiteral("NOSUCH")).isZero());
        // Summing must not move the list: the current row is still the first one.
        QCOMPARE(ds.recNo(), 0);
    }

    // ------------------------------------------------------------ the dialog's checks

    void checksStopTheSave_data()
    {
        // One row is one filled-in dialog and the single message it must give. The rows also fix
        // the order of the checks: with member and amount both missing, the member is asked for.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("paymentOnly");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("realised");
        QTest::addColumn<QString>("message");
        const QString member = QStringLiteral("Lütfen Üyeyi Seçiniz");
        const QString amount = QStringLiteral("Lütfen Tutarı Yazınız");
        QTest::newRow("no member") << "" << "MASAJ" << "100" << false << "NAKIT" << true << member;
        QTest::newRow("an unknown card is no member") << "9999" << "MASAJ" << "100" << false << "NAKIT" << true << member;
        QTest::newRow("no member comes before no amount") << "" << "SAUNA" << "" << false << "NAKIT" << true << member;
        QTest::newRow("a payment only needs a member") << "" << "" << "500" << true << "NAKIT" << true << member;
        // An expense kind skips the member check, so the missing amount is the first thing found.
        QTest::newRow("an expense needs no member, but an amount") << "" << "KIRA" << "" << false << "NAKIT" << true
                                                                    << amount;
        QTest::newRow("no amount") << "1001" << "SAUNA" << "" << false << "NAKIT" << true << amount;
        QTest::newRow("a zero amount") << "1001" << "SAUNA" << "0,00" << false << "NAKIT" << true << amount;
        // The text is a number above zero, but 0,004 is 0,00 once taken to cents, so it counts as
        // no amount.
        QTest::newRow("below a cent") << "1001" << "SAUNA" << "0,004" << false << "NAKIT" << true << amount;
        QTest::newRow("a payment only without a method") << "1001" << "" << "500" << true << "YAPILMADI" << true
                                                         << "Lütfen Ödemeyi Seçiniz";
        QTest::newRow("no kind") << "1001" << "" << "100" << false << "NAKIT" << true
                                 << "Sadece Ödeme Değilse Lütfen İşlemi Seçiniz";
        // A KK payment has to be entered as realised; with the box cleared it is refused even
        // though everything else is filled in.
        QTest::newRow("a card payment not realised") << "1001" << "SAUNA" << "100" << false << "KK" << false
                                                     << "KK İşlemini bu şekilde kaydedemezsiniz !";
    }
    void checksStopTheSave()
    {
        QFETCH(QString, card);
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        QFETCH(bool, paymentOnly);
        QFETCH(QString, payment);
        QFETCH(bool, realised);
        QFETCH(QString, message);
        auto w = dialog();
        typeEntry(*w, card, kind, amount, payment, paymentOnly, realised);
        // Kept to show that a refused save does not use up the document number.
        const QString documentNo = w->LEvrakNo->text();
        QTest::mouseClick(w->BtnPost, Qt::LeftButton);
        // Exactly one message: the first failed check ends the save, before the confirming
        // question is asked.
        QCOMPARE(t->prompt().texts(), QStringList{message});
        QCOMPARE(rows(), 0);
        // The dialog stays as it was typed.
        QVERIFY(w->isVisible());
        QCOMPARE(w->ETutar->text(), amount);
        QCOMPARE(w->LEvrakNo->text(), documentNo);
        // The invoice button checks the same way and prints nothing.
        t->prompt().messages.clear();
        QTest::mouseClick(w->BtnFatura, Qt::LeftButton);
        QCOMPARE(t->prompt().texts(), QStringList{message});
        QCOMPARE(rows(), 0);
        QVERIFY(printed.isEmpty());
    }

    // ------------------------------------------------------------ what is written

    // A sale of 300 paid by card: the sale row and its payment row.
    void saleWithItsPayment()
    {
        auto w = dialog();
        typeEntry(*w, QStringLiteral("1001"), QStringLiteral("MASAJ"), QStringLiteral("300"), QStringLiteral("KK"));
        QCOMPARE(w->EAdiSoyadi->text(), QStringLiteral("Ali Veli"));
        // 3,00 on 300 is one percent, the rate in force when the test has set none. It follows the
        // typed amount and not MASAJ's price of 250.
        QCOMPARE(w->EBonus->text(), QStringLiteral("3,00"));
        // Moves the entry from the preset extra to membership, which is why both rows are expected
        // with ISLEMTIPI 1 below.
        QTest::mouseClick(w->RBUyelik, Qt::LeftButton, {}, QPoint(4, w->RBUyelik->height() / 2));
        const QString no = w->LEvrakNo->text();
        QVERIFY(!no.isEmpty());
        QTest::mouseClick(w->BtnPost, Qt::LeftButton);
        // The prompt has no answer queued, and the entry is then taken as confirmed; a refusal has
        // to be queued, as declinedQuestionWritesNothing does.
        QCOMPARE(t->prompt().texts(),
                 QStringList{QStringLiteral("Ali Veli İçin 300,00 Tutarındaki MASAJ İşlemi Hesabına Yazılacaktır. \n"
                                            "Ödeme KK Olarak Alınacaktır\nLütfen Onaylayınız")});
        QVERIFY(!w->isVisible());
        // Ordered by key, so row 0 is the sale, written first, and row 1 its payment.
        const SqlResult r = db().exec(QStringLiteral("SELECT ISLEM, GELIR, TAHSILAT, ACIKLAMA, EVRAKNO, UYEID, GERCEK, "
                                                     "ISLEMTIPI, YETKILI, TARIH, BONUS FROM UYEISLEM ORDER BY UYEISLEMID"));
        QCOMPARE(r.rows.size(), 2);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("MASAJ"));
        // The sale has its amount in GELIR with TAHSILAT at zero, and the payment row the reverse,
        // so a sale paid in full adds nothing to the balance.
        QCOMPARE(*Money::fromVariant(r.value(0, 1)), m("300"));
        QCOMPARE(*Money::fromVariant(r.value(0, 2)), Money());
        QCOMPARE(*Money::fromVariant(r.value(0, 10)), m("3"));
        QCOMPARE(r.value(1, 0).toString(), QStringLiteral("KK"));
        QCOMPARE(*Money::fromVariant(r.value(1, 1)), Money());
        QCOMPARE(*Money::fromVariant(r.value(1, 2)), m("300"));
        // The payment's description is built from the document number and the kind, which ties it
        // to its sale along with the shared EVRAKNO.
        QCOMPARE(r.value(1, 3).toString(), no + QStringLiteral(" NOLU MASAJ OTOMATIK ODEMESİ"));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(r.value(row, 4).toString(), no);
            QCOMPARE(r.value(row, 5).toInt(), kMember);
            QCOMPARE(r.value(row, 6).toInt(), 1);
            QCOMPARE(r.value(row, 7).toInt(), 1);
            QCOMPARE(r.value(row, 8).toString(), QStringLiteral("AYSE"));
            QCOMPARE(Dialect::dateTimeFromDb(r.value(row, 9)).date(), kToday);
        }
    }

    void paymentOnlyWritesOneRow()
    {
        auto w = dialog();
        typeEntry(*w, QStringLiteral("1001"), QString(), QStringLiteral("500"), QStringLiteral("NAKIT"), true);
        // isVisibleTo asks whether the panel would show when the dialog does, so the answer is
        // about the panel itself.
        QVERIFY(!w->PIslem->isVisibleTo(w.get()));
        QTest::mouseClick(w->BtnPost, Qt::LeftButton);
        QCOMPARE(t->prompt().texts(), QStringList{QStringLiteral("Ödeme NAKIT Olarak Alınacaktır\nLütfen Onaylayınız")});
        const SqlResult r = db().exec(QStringLiteral("SELECT ISLEM, GELIR, TAHSILAT, ISLEMTIPI FROM UYEISLEM"));
        QCOMPARE(r.rows.size(), 1);
        // A payment has no kind of its own, so ISLEM holds the payment method.
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("NAKIT"));
        QCOMPARE(*Money::fromVariant(r.value(0, 1)), Money());
        QCOMPARE(*Money::fromVariant(r.value(0, 2)), m("500"));
        QCOMPARE(r.value(0, 3).toInt(), 0);
    }

    // An expense entered as 200 is stored as -200; it needs no member.
    void expenseIsStoredNegative()
    {
        auto w = dialog();
        typeEntry(*w, QString(), QStringLiteral("KIRA"), QStringLiteral("200"));
        QTest::mouseClick(w->BtnPost, Qt::LeftButton);
        // The clerk types 200 and the question already shows -200,00, since the sign comes from
        // the kind being an expense. The text begins with a blank because there is no member name
        // to put before it.
        QCOMPARE(t->prompt().texts(),
                 QStringList{QStringLiteral(" İçin -200,00 Tutarındaki KIRA İşlemi Hesabına Yazılacaktır. \n"
                                            "Ödemesi Yapılmamıştır\nLütfen Onaylayınız")});
        const SqlResult r = db().exec(QStringLiteral("SELECT GELIR, UYEID, ISLEMTIPI FROM UYEISLEM"));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(*Money::fromVariant(r.value(0, 0)), m("-200"));
        // The missing member is stored as NULL, not as 0 or an empty text.
        QVERIFY(r.value(0, 1).isNull());
        QCOMPARE(r.value(0, 2).toInt(), 0);
    }

    void declinedQuestionWritesNothing()
    {
        auto w = dialog();
        typeEntry(*w, QStringLiteral("1001"), QStringLiteral("MASAJ"), QStringLiteral("300"), QStringLiteral("NAKIT"));
        t->prompt().answers << PromptAnswer::No;
        QTest::mouseClick(w->BtnPost, Qt::LeftButton);
        QCOMPARE(rows(), 0);
        QVERIFY(w->isVisible());
    }

    // The engine refuses the payment row after the sale row went in: the
    // sale goes too, and the dialog stays with what was typed.
    void failureBetweenSaleAndPaymentWritesNeither()
    {
        if (isPostgresRun()) {
            // The trigger refuses rows with a payment amount. The sale row has TAHSILAT 0 and
            // passes, so the failure falls exactly between the two inserts. PostgreSQL needs a
            // function for the trigger to call.
            QVERIFY(db().exec(QStringLiteral("CREATE FUNCTION REFUSE_PAYMENT() RETURNS trigger LANGUAGE plpgsql AS "
                                             "$$ BEGIN IF NEW.TAHSILAT <> 0 THEN RAISE EXCEPTION 'no payment'; END IF; "
                                             "RETURN NEW; END $$"))
                        .ok());
            QVERIFY(db().exec(QStringLiteral("CREATE TRIGGER REFUSE_PAYMENT BEFORE INSERT ON UYEISLEM FOR EACH ROW "
                                             "EXECUTE FUNCTION REFUSE_PAYMENT()"))
                        .ok());
        } else {
            // RAISE(ABORT) undoes just the failing insert and leaves earlier statements of the
            // transaction in place. The sale therefore disappears only if the save itself rolls
            // back.
            QVERIFY(db().exec(QStringLiteral("CREATE TRIGGER REFUSE_PAYMENT BEFORE INSERT ON UYEISLEM "
                                             "WHEN NEW.TAHSILAT <> 0 BEGIN SELECT RAISE(ABORT, 'no payment'); END"))
                        .ok());
        }
        auto w = dialog();
        typeEntry(*w, QStringLiteral("1001"), QStringLiteral("MASAJ"), QStringLiteral("300"), QStringLiteral("NAKIT"));
        QTest::mouseClick(w->BtnPost, Qt::LeftButton);
        QCOMPARE(rows(), 0);
        QVERIFY(w->isVisible());
        QCOMPARE(w->ETutar->text(), QStringLiteral("300"));
        QCOMPARE(t->prompt().messages.size(), 2);   // the question, then the engine's refusal
        QCOMPARE(t->prompt().messages.last().kind, MessageKind::Error);
        // The same entry without its payment goes through.
        t->prompt().messages.clear();
        // Everything else is still filled in, so changing the payment method is enough for a
        // retry. It also shows that the failed save left the connection ready for another one.
        choose(w->CBOdeme, kNoPayment);
        QTest::mouseClick(w->BtnPost, Qt::LeftButton);
        QCOMPARE(rows(), 1);
    }

    // ------------------------------------------------------------ the member

    void memberByCardKeyAndChoice()
    {
        addFixture();
        auto w = dialog();
        // With no member chosen the label ends after the colon, unlike a member who owes nothing,
        // for whom it shows a dash.
        QCOMPARE(w->LBakiye->text(), QStringLiteral("Bakiye Borç : "));
        // The card is looked up as it is typed: "100" is nobody yet.
        w->EKartNo->setFocus();
        QTest::keyClicks(w->EKartNo, QStringLiteral("100"));
        QVERIFY(w->memberId().isNull());
        QTest::keyClicks(w->EKartNo, QStringLiteral("1"));
        QCOMPARE(w->memberId().toInt(), kMember);
        QCOMPARE(w->EKartNo->text(), QStringLiteral("1001"));
        // The balance the door shows: the claims due and the extras.
        QCOMPARE(w->LBakiye->text(), QStringLiteral("Bakiye Borç : 150,30 (B)"));
        // The 1,26 is the stored bonus of the fixture, 1.259 taken to cents.
        QCOMPARE(w->LBonus->text(), QStringLiteral("Bonus : 1,26"));
        // The key of the other member, on Enter.
        typeInto(w->EAnahtar, QStringLiteral("K12"));
        // init gave the second member no key, so K13 is assigned here, after the dialog has
        // opened. The lookup must read the card table at that moment.
        db().exec(QStringLiteral("UPDATE UYEKART SET ANAHTARNO = 'K13' WHERE UYEID = ?"), {kOther});
        typeInto(w->EAnahtar, QStringLiteral("K13"));
        QCOMPARE(w->memberId().toInt(), kMember);   // not yet: Enter looks it up
        QTest::keyClick(w->EAnahtar, Qt::Key_Return);
        QCOMPARE(w->memberId().toInt(), kOther);
        QCOMPARE(w->EAdiSoyadi->text(), QStringLiteral("Ayşe Kaya"));
        // Finding a member by key fills in the card number too, so both fields speak of the same
        // person.
        QCOMPARE(w->EKartNo->text(), QStringLiteral("1002"));
        // A claim due and a sale: the claim is no payment until realised.
        QCOMPARE(w->LBakiye->text(), QStringLiteral("Bakiye Borç : 1.998,00 (B)"));
        // Cancelling leaves the main window's choice cleared.
        SelectedMemberId() = QString::number(kMember);
        QTest::mouseClick(w->BtnVazgec, Qt::LeftButton);
        QVERIFY(SelectedMemberId().isEmpty());
        // The fixture's own rows, 11 for one member and 2 for the other: looking up members and
        // cancelling wrote nothing.
        QCOMPARE(rows(), 13);

        // The main window's choice is the member of a new dialog; saving clears it.
        SelectedMemberId() = QString::number(kOther);
        auto chosen = dialog();
        QCOMPARE(chosen->memberId().toInt(), kOther);
        // No card is typed, so the sale goes to the member the dialog opened on. Without a payment
        // it adds one row, 13 + 1 = 14.
        typeEntry(*chosen, QString(), QStringLiteral("SAUNA"), QStringLiteral("40"));
        QTest::mouseClick(chosen->BtnPost, Qt::LeftButton);
        QVERIFY(SelectedMemberId().isEmpty());
        QVERIFY(chosen->EKartNo->text().isEmpty());
        QCOMPARE(rows(), 14);
    }

    // "Adı Soyadı" picks the member from the card list, the button beside
    // the kind picks a kind from the kinds window (sales and expenses only).
    void membersAndKindsArePicked()
    {
        auto w = dialog();
        whenModal<TFUyeKart>([](TFUyeKart* cards) {
            // Moves the list to the wanted card; ASecExecute then takes the current row as the
            // choice and closes the window.
            QVERIFY(cards->tDBG->locate(QStringLiteral("UYEID"), kOther));
            cards->ASecExecute();
        });
        QTest::mouseClick(w->BtnAdiSoyadi, Qt::LeftButton);
        QCOMPARE(w->memberId().toInt(), kOther);
        QCOMPARE(w->EKartNo->text(), QStringLiteral("1002"));
        QStringList offered;
        // Collects the type of every kind on offer before choosing, so the filter of the picking
        // window is checked along with the choice.
        whenModal<TFISLEMTANIM>([&offered](TFISLEMTANIM* kinds) {
            for (int i = 0; i < kinds->tDBG->recordCount(); ++i)
                offered << kinds->tDBG->value(i, kinds->tDBG->fieldIndex(QStringLiteral("TIPI"))).toString();
            QVERIFY(kinds->tDBG->locate(QStringLiteral("ISLEMADI"), QStringLiteral("MASAJ")));
            kinds->ASecExecute();
        });
        QTest::mouseClick(w->BtnIslemSec, Qt::LeftButton);
        QCOMPARE(w->CBIslem->currentText(), QStringLiteral("MASAJ"));
        // A kind picked from the window brings its price with it, just as one chosen in the list
        // does.
        QCOMPARE(w->ETutar->text(), QStringLiteral("250,00"));
        offered.removeDuplicates();
        offered.sort();
        // With duplicates removed and the rest sorted, this compares the set of types and not the
        // order of the kinds.
        QCOMPARE(offered, (QStringList{kKindIncome, kKindExpense}));
    }

    // The dialog opens on the card number, and Tab walks it as it is read:
    // row by row, left to right, the buttons last.
    void opensOnTheCardNumberAndTabsAsShown()
    {
        auto w = dialog();
        // Focus is given to widgets of an active window, so the test waits for activation before
        // it asks who has it.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(w->EKartNo->hasFocus());
        QStringList walked;
        // Each name is noted before Tab is pressed, so the first entry is the control that has the
        // focus on opening.
        for (int i = 0; i < 18; ++i) {
            walked << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(walked.mid(0, 10), (QStringList{"EKartNo", "EAnahtar", "BtnAdiSoyadi", "CBSadeceOdeme", "CBIslem",
                                                 "BtnIslemSec", "ETutar", "EBonus", "EAciklama", "RBExtra"}));
        // The payment row, then the buttons, then round to the top.
        const int payment = int(walked.indexOf(QStringLiteral("CBOdeme")));
        // indexOf gives -1 for a name that was not visited. Requiring more than 9 proves both that
        // the payment box was reached and that it comes after the ten controls above, at 0 to 9.
        QVERIFY2(payment > 9, qPrintable(walked.join(QLatin1Char(' '))));
        QCOMPARE(walked.value(payment + 1), QStringLiteral("CBGercek"));
        QCOMPARE(walked.value(payment + 2), QStringLiteral("BtnFatura"));
        QVERIFY2(walked.contains(QStringLiteral("ETarih")), qPrintable(walked.join(QLatin1Char(' '))));
        QVERIFY(walked.indexOf(QStringLiteral("ETarih")) > payment + 2);
    }

    // The door and the card inspection open the dialog on their member.
    void openedForAMember()
    {
        QVariant shown;
        // OpenFor does not return until its dialog closes. The shot is queued beforehand and runs
        // in the dialog's event loop, where it reads the member and closes the window.
        QTimer::singleShot(0, [&] {
            if (auto* w = qobject_cast<TFISLEMGIR*>(QApplication::activeModalWidget())) {
                shown = w->memberId();
                w->reject();
            }
        });
        TFISLEMGIR::OpenFor(kOther);
        QCOMPARE(shown.toInt(), kOther);
    }

    // A kind's price becomes the amount, and the amount earns the bonus
    // percentage of the settings.
    void kindPriceAndBonus()
    {
        // Written before the dialog is made, so that the entry works with this rate. The value has
        // a decimal comma, as a clerk would type it.
        WriteConfig(QStringLiteral("Bonus"), QStringLiteral("Bonus Kazanma Yuzdesi"), QStringLiteral("12,5"));
        auto w = dialog();
        QCOMPARE(w->CBOdeme->itemText(0), kNoPayment);
        QCOMPARE(w->CBOdeme->currentText(), kNoPayment);
        QStringList kinds;
        // Starts at 1 to leave out the blank first item that stands for no kind.
        for (int i = 1; i < w->CBIslem->count(); ++i)
            kinds << w->CBIslem->itemText(i);
        QCOMPARE(kinds, (QStringList{"AEROBIK", "EGITIM", "FITNESS", "HAMAM", "HAVUZ", "ISLETME", "KIRA", "MASAJ",
                                     "PERSONEL", "SAUNA", "TEMIZLIK", "UYELIK"}));
        choose(w->CBIslem, QStringLiteral("MASAJ"));
        QCOMPARE(w->ETutar->text(), QStringLiteral("250,00"));
        // 250 at 12,5 percent is 31,25.
        QCOMPARE(w->EBonus->text(), QStringLiteral("31,25"));
        typeInto(w->ETutar, QStringLiteral("1.000,10"));
        // 1000.10 at 12,5 percent is 125.0125, shown to the cent as 125,01. The dot in the typed
        // amount separates thousands and the comma marks the decimals.
        QCOMPARE(w->EBonus->text(), QStringLiteral("125,01"));
        // These presets are what typeEntry builds on: an extra, realised, dated by the application
        // clock.
        QVERIFY(w->RBExtra->isChecked());
        QVERIFY(w->CBGercek->isChecked());
        QCOMPARE(w->ETarih->date(), kToday);
    }

    // "Fatura Yaz" saves, prints the invoice over the entry and the card,
    // and starts the next entry for the same member.
    void invoicePrintsTheEntryAndTheCard()
    {
        writeInvoiceDesign();
        auto w = dialog();
        typeEntry(*w, QStringLiteral("1001"), QStringLiteral("MASAJ"), QStringLiteral("300"), QStringLiteral("NAKIT"));
        const QString first = w->LEvrakNo->text();
        QTest::mouseClick(w->BtnFatura, Qt::LeftButton);
        // The invoice button saves like the save button does: a sale and its payment.
        QCOMPARE(rows(), 2);
        QCOMPARE(printed.size(), 1);
        QVERIFY2(printed.first().endsWith(QStringLiteral("/") + kMemberInvoiceReport), qPrintable(printed.first()));
        // The payment row carries NAKIT in ISLEM, so searching by MASAJ finds the sale, the row
        // the invoice must be printed for.
        const QVariant sale = one(QStringLiteral("SELECT UYEISLEMID FROM UYEISLEM WHERE ISLEM = ?"), {QStringLiteral("MASAJ")});
        QCOMPARE(printedData.first().value(0).toInt(), sale.toInt());
        QCOMPARE(printedData.first().value(1).toInt(), kMember);
        QVERIFY(w->isVisible());
        // The dialog has gone on to the next entry: a new document number and an empty amount, but
        // the same member.
        QVERIFY(w->LEvrakNo->text() != first);
        QVERIFY(w->ETutar->text().isEmpty());
        QCOMPARE(w->memberId().toInt(), kMember);
        // The balance is read again after the save: a sale of 300 less its payment of 300 is zero,
        // shown as a dash.
        QCOMPARE(w->LBakiye->text(), QStringLiteral("Bakiye Borç : -"));
        QDir().mkpath(QStringLiteral("/tmp"));
        // This entry is filled in for the picture below and is not saved.
        typeEntry(*w, QString(), QStringLiteral("SAUNA"), QStringLiteral("45,50"), QStringLiteral("KK"));
        QVERIFY(w->grab().save(QStringLiteral("/tmp/entry-TFISLEMGIR-") + testEngine() + QStringLiteral(".png")));
    }

    // ------------------------------------------------------------ the kinds window

    void kindsWindowListsAndEditsKinds()
    {
        auto w = std::make_unique<TFISLEMTANIM>();
        w->show();
        QCoreApplication::processEvents();
        QCOMPARE(w->windowTitle(), QStringLiteral("İşlem Tanımları"));
        // Opened by itself the window lists every type of kind, 16 in all, while the entry dialog
        // offers the 12 that are income or expense.
        QCOMPARE(w->tDBG->recordCount(), 16);
        QCOMPARE(w->tDBG->value(QStringLiteral("ISLEMADI")).toString(), QStringLiteral("AEROBIK"));
        QVERIFY(w->recordBinding());
        // The record page names its editors "ed" followed by the column, which is how they are
        // found here.
        auto* type = w->findChild<QComboBox*>(QStringLiteral("edTIPI"));
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("edISLEMADI"));
        auto* price = w->findChild<QLineEdit*>(QStringLiteral("edFIYAT"));
        QVERIFY(type && name && price);
        QStringList types;
        for (int i = 0; i < type->count(); ++i)
            types << type->itemText(i);
        QCOMPARE(types, AccountKindTypes());
        // A new kind typed on the record page, then offered by the entry.
        w->AEkleExecute();
        typeInto(name, QStringLiteral("YOGA"));
        choose(type, QStringLiteral("GELIR"));
        typeInto(price, QStringLiteral("150"));
        // Typing changes the record being edited; the row reaches the table with this call, so the
        // query has to come after it.
        w->AKaydetExecute();
        const SqlResult r = db().exec(QStringLiteral("SELECT TIPI, FIYAT FROM ISLEMTIP WHERE ISLEMADI = 'YOGA'"));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("GELIR"));
        QCOMPARE(*Money::fromVariant(r.value(0, 1)), m("150"));
        // The dialog is made after the save, so its list is read with the new kind in it.
        auto entry = dialog();
        choose(entry->CBIslem, QStringLiteral("YOGA"));
        QCOMPARE(entry->ETutar->text(), QStringLiteral("150,00"));
        QVERIFY(w->grab().save(QStringLiteral("/tmp/entry-TFISLEMTANIM-") + testEngine() + QStringLiteral(".png")));
    }
};

// Creates the QApplication the windows need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestAccountEntry)
#include "test_account_entry.moc"
