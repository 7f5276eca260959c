// The member card window: card numbers as the desk types them (preset,
// empty, taken, its own again), the names it requires, the list strip and
// an opener's filter, the contract tabs with the freeze notice, age to
// birth date, relatives' cards, the occupation lists, e-mail to marked rows
// and the printed card. Both engines; windows offscreen.
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DataFolder.h"
#include "core/Dialect.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/DesktopHandOff.h"
#include "framework/StdFilterBox.h"
#include "framework/WindowOpener.h"
#include "members/contracts/MemberContracts.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "members/contracts/MemberContractsTab.h"
#include "members/MembersWindows.h"
#include "members/card/TFUYEMISAFIR.h"
#include "members/card/TFUyeKart.h"
#include "reports/ReportRunner.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QHeaderView>
#include <QToolButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Returns a reference, so init() writes the rights and the list limit straight into the session
// that FSDM holds. FSDM is followed without a check; init() therefore calls this only after its
// TestDatabase has started.
Session& s() { return FSDM->session; }
// The one day that relative dates are counted from. init() also sets the application clock to it,
// at 10:00, so an expected date is the same on whatever day the tests run.
const QDate kToday(2026, 12, 17);

} // namespace

// Each test runs between its own init() and cleanup(), on a database of its own. Windows held in a
// test's unique_ptr are destroyed when the test returns, so before cleanup() takes the database
// away.
class TestMemberCard : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // What the window hands to the desktop (addresses, files) and to the report preview lands in
    // these two lists instead, through the hooks set in init(). They are emptied before each test,
    // so a size of 1 means one hand-off in that test.
    QList<QUrl> opened;
    QList<PreparedReport> previews;

    // Valid between init() and cleanup() only: outside them t is empty.
    TMorvianDB& db() { return t->db(); }
    // For a statement whose answer is one value, such as a COUNT(*) or one column of one card. It
    // passes no error on, which is why the statements that set up data go through db().exec() and
    // check ok().
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    // Puts an active card in directly, with an id the test chooses. Arguments left out are empty
    // variants, not zeros, and listStrip() depends on that difference; an empty mail is likewise
    // bound as an empty variant and not as empty text. A failed check in here returns from this
    // helper alone: the test counts as failed but the calling code runs on.
    void addCard(int id, const QString& first, const QString& last, const QVariant& card, const QVariant& mid = {},
                 const QVariant& room = {}, const QVariant& type = {}, const QString& mail = {})
    {
        const SqlResult r = db().exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, MID, ODANO, UTIPID, "
                                                     "EMAIL, AKTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
                                      {id, first, last, card, mid, room, type, mail.isEmpty() ? QVariant() : mail});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        // Cards come in through the counter elsewhere: it stays past them.
        qint64 highest = 0;
        SqlError e;
        // The ids above are given by hand, so the counter knows nothing of them. Tests such as
        // cardNumbers() add card 1 and then let the window draw an id for a new card; a counter
        // left behind could hand out an id that is already in the table.
        QVERIFY(RaiseCounterToKeys(db(), QStringLiteral("UYEKART"), {{QStringLiteral("UYEKART"), QStringLiteral("UYEID")}}, 1,
                                   &highest, e));
    }
    // Types into a line edit of the card as a clerk would, then leaves it.
    void type(TFUyeKart& w, const QString& field, const QString& text)
    {
        // The card's line edits are found by name, "ed" and the field: KARTNO is typed into
        // edKARTNO. An unknown field fails with its name, before the pointer is used.
        auto* edit = w.findChild<QLineEdit*>(QStringLiteral("ed") + field);
        QVERIFY2(edit, qPrintable(field));
        edit->setFocus();
        // The old text is selected so that what follows replaces it. Without this a new number
        // would be added to the preset one.
        edit->selectAll();
        // Turkish letters go in as typed text (key clicks know only ASCII).
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            edit->insert(text);
        // Leaving the box ends the edit: a QLineEdit reports editingFinished on Return or on
        // losing the focus. Callers look at the dataset and at the prompts directly after this
        // call, so the Tab belongs to the typing.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // Reads the box and not the dataset, so it tells what the clerk sees. The field must have a
    // line edit, as the result of the search is used unchecked.
    QString edited(TFUyeKart& w, const QString& field)
    {
        return w.findChild<QLineEdit*>(QStringLiteral("ed") + field)->text();
    }
    // The caller owns the window. Cards a test wants in the list are added before this call.
    std::unique_ptr<TFUyeKart> cardWindow()
    {
        auto w = shownWindow<TFUyeKart>();
        return w;
    }
    // The active card window on a member without contracts, on its record page.
    std::unique_ptr<TFUyeKart> activeCardOfANewMember()
    {
        // Gives back null when the window does not become active or card 3 is not in its list, so
        // callers check the pointer first. The wait comes before anything else because keyboard
        // focus, which both callers test, goes to widgets of the active window.
        addCard(3, QStringLiteral("Yeni"), QStringLiteral("Üye"), QStringLiteral("3"));
        auto w = cardWindow();
        if (!QTest::qWaitForWindowActive(w.get()) || !w->tDBG->locate(QStringLiteral("UYEID"), 3))
            return nullptr;
        w->AGorExecute();
        return w;
    }

private slots:
    // Runs once, ahead of the first init(), so the window classes and the card's schema objects
    // are registered before the first database is made.
    void initTestCase()
    {
        registerMembersWindows();
        registerMemberCardSchemaObjects();
    }
    void init()
    {
        // The database comes first: the session lines below go through FSDM, and a failed start
        // leaves init() before they are reached.
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().StdListRecordCount = QStringLiteral("1000");
        setAppClock(std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0))));
        opened.clear();
        previews.clear();
        // Returning true reports the address as opened, so the window carries on as if a mail
        // program or an editor had started, while the test keeps the URL to look at.
        desktopOpener() = [this](const QUrl& u) {
            opened << u;
            return true;
        };
        // Answers the question of where a report goes, so that printing runs on to the preview
        // hook with nobody at the screen.
        reportHooks().askChoice = [] { return ReportChoice::Screen; };
        reportHooks().preview = [this](const PreparedReport& r) { previews << r; };
    }
    void cleanup()
    {
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
        // The preview hook captures this object and writes into its list, so it is taken out after
        // each test; init() puts a new one in.
        reportHooks().preview = nullptr;
        reportHooks().askChoice = nullptr;
    }

    // The same name is what OpenStdWindow() is given in the tests that open the card as the menu
    // or another window does.
    void windowIsRegistered() { QVERIFY(findWindowClass(QStringLiteral("TFUyeKart"))); }

    // What a clerk types as the card number, and what is stored.
    void cardNumbers_data()
    {
        // The id of a new card is drawn while the test runs, so these rows cannot name the numbers
        // that depend on it; cardNumbers() puts them in for the placeholders. An empty message
        // means that no refusal is looked for.
        QTest::addColumn<QString>("typed");      // "<preset>": left as preset
        QTest::addColumn<QString>("stored");     // "<id+100000>", "<preset>" or the text
        QTest::addColumn<QString>("message");
        QTest::newRow("preset kept") << "<preset>" << "<preset>" << "";
        // With id 2, for example, the stored number is 100002.
        QTest::newRow("emptied gets the id + 100000") << "" << "<id+100000>" << "";
        QTest::newRow("a free number") << "7001" << "7001" << "";
        // The refused number is not kept: the field goes back to the preset, and the preset is
        // what saving stores.
        QTest::newRow("another card's number is refused at once") << "5000" << "<preset>"
                                                                  << "Bu Kartno Kullanılmaktadır";
    }
    void cardNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // Card 1 holds 5000 for all the rows, though only the last row types that number.
        addCard(1, QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("5000"));
        auto w = cardWindow();
        w->AEkleExecute();
        QCOMPARE(w->PC->currentWidget(), w->TSR);
        // The new card has its id before it is saved, which the preset number below relies on.
        const int id = w->tDBG->value(QStringLiteral("UYEID")).toInt();
        QVERIFY(id > 0);
        // The preset is the letter ş, the id and a colon: id 2 gives "ş2:".
        const QString preset = QStringLiteral("ş") + QString::number(id) + QLatin1Char(':');
        QCOMPARE(edited(*w, QStringLiteral("KARTNO")), preset);
        if (typed != QLatin1String("<preset>"))
            type(*w, QStringLiteral("KARTNO"), typed);
        // Looked at before the save button is pressed, so this proves that the refusal comes on
        // leaving the box and that the dataset has the preset back by then.
        if (!message.isEmpty()) {
            QVERIFY2(t->prompt().texts().contains(message), qPrintable(t->prompt().texts().join('|')));
            QCOMPARE(w->tDBG->value(QStringLiteral("KARTNO")).toString(), preset);
        }
        // Both names are filled in because the card is not saved without them, as
        // namesAreRequired() shows.
        type(*w, QStringLiteral("ADI"), QStringLiteral("Şule"));
        type(*w, QStringLiteral("SOYADI"), QStringLiteral("Işık"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnKaydet")), Qt::LeftButton);
        const QString expected = stored == QLatin1String("<preset>")       ? preset
                                 : stored == QLatin1String("<id+100000>") ? QString::number(id + 100000)
                                                                           : stored;
        QCOMPARE(one(QStringLiteral("SELECT KARTNO FROM UYEKART WHERE UYEID = ?"), {id}).toString(), expected);
        // The full name is not typed anywhere in this test; it has to come out of the two names,
        // joined by a space.
        QCOMPARE(one(QStringLiteral("SELECT ADISOYADI FROM UYEKART WHERE UYEID = ?"), {id}).toString(),
                 QStringLiteral("Şule Işık"));
    }

    // A number is checked once it is whole: 10015 goes in key by key after
    // 1001 exists, and 1001 itself, ended by Enter as a card reader ends its
    // line, is refused once, leaving the box saying nothing again.
    void cardNumberTypedKeyByKey()
    {
        addCard(1, QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("1001"));
        auto w = cardWindow();
        w->AEkleExecute();
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edKARTNO"));
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        // The fourth key makes the box read 1001, the number of card 1. A check made at each key
        // would ask at that point, so no prompt may have appeared once the fifth key is in.
        QTest::keyClicks(edit, QStringLiteral("10015"));
        QVERIFY2(t->prompt().texts().isEmpty(), qPrintable(t->prompt().texts().join('|')));
        QCOMPARE(edit->text(), QStringLiteral("10015"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w->tDBG->value(QStringLiteral("KARTNO")).toString(), QStringLiteral("10015"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1001"));
        // Return ends the edit and brings the refusal. The Tab after it leaves the same box, which
        // must not bring a second one, hence the exact count of 1 below.
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(t->prompt().texts().count(QStringLiteral("Bu Kartno Kullanılmaktadır")), 1);
        // After the refusal the dataset holds the last accepted number, 10015, and not the card's
        // preset.
        QCOMPARE(w->tDBG->value(QStringLiteral("KARTNO")).toString(), QStringLiteral("10015"));
        type(*w, QStringLiteral("ADI"), QStringLiteral("Şule"));
        type(*w, QStringLiteral("SOYADI"), QStringLiteral("Işık"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnKaydet")), Qt::LeftButton);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE KARTNO = '10015'")).toInt(), 1);
    }

    // A card's own number typed again is its own; a number another card
    // took meanwhile (another desk) is refused by the index on saving.
    void ownNumberAgainAndAnotherDesk()
    {
        addCard(1, QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("5000"));
        addCard(2, QStringLiteral("Can"), QStringLiteral("Öz"), QStringLiteral("6000"));
        auto w = cardWindow();
        // Makes card 1 the current one, so that the typing below goes into it and its own 5000 is
        // the number typed again.
        w->tDBG->locate(QStringLiteral("UYEID"), 1);
        w->AYenileExecute();
        type(*w, QStringLiteral("KARTNO"), QStringLiteral("5000"));
        QVERIFY(!t->prompt().texts().contains(QStringLiteral("Bu Kartno Kullanılmaktadır")));
        // The order of the next steps is the point. 5001 is free when the box is left, so the
        // check there lets it pass; then card 2 takes it, and only saving can find out. With the
        // update before the typing, the box would refuse the number and the save would not be
        // tested.
        type(*w, QStringLiteral("KARTNO"), QStringLiteral("5001"));
        // Another desk saves 5001 before this one does.
        QVERIFY(db().exec(QStringLiteral("UPDATE UYEKART SET KARTNO = '5001' WHERE UYEID = 2")).ok());
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnKaydet")), Qt::LeftButton);
        QVERIFY2(t->prompt().texts().contains(QStringLiteral("Bu Kartno Kullanılmaktadır")),
                 qPrintable(t->prompt().texts().join('|')));
        // The failed save leaves the stored card as it was, with 5000.
        QCOMPARE(one(QStringLiteral("SELECT KARTNO FROM UYEKART WHERE UYEID = 1")).toString(), QStringLiteral("5000"));
    }

    void namesAreRequired_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("message");
        QTest::newRow("no first name") << "" << "Kaya" << "Üye Adı Boş Bırakılamaz";
        // A surname of blanks counts as empty.
        QTest::newRow("no surname") << "Ali" << "  " << "Üye SoyAdı Boş Bırakılamaz";
    }
    void namesAreRequired()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, message);
        auto w = cardWindow();
        w->AEkleExecute();
        // For an empty first name the box is left untouched, as when a clerk skips it.
        if (!first.isEmpty())
            type(*w, QStringLiteral("ADI"), first);
        type(*w, QStringLiteral("SOYADI"), last);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnKaydet")), Qt::LeftButton);
        QVERIFY2(t->prompt().texts().contains(message), qPrintable(t->prompt().texts().join('|')));
        // A refusal writes nothing and keeps the dataset in Insert, so the clerk can fill in the
        // name and save the same card.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 0);
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);
    }

    // A new card's defaults: active, a month from today, the day's hours.
    void newCardDefaults()
    {
        auto w = cardWindow();
        w->AEkleExecute();
        QCOMPARE(w->tDBG->value(QStringLiteral("AKTIF")).toString(), QStringLiteral("A"));
        // The month is 30 days and not a calendar month: from 17.12.2026 it ends on 16.01.2027.
        QCOMPARE(Dialect::dateTimeFromDb(w->tDBG->value(QStringLiteral("UYEBITIS"))).date(), kToday.addDays(30));
        QCOMPARE(w->tDBG->value(QStringLiteral("BASSAAT")).toString(), QStringLiteral("08:00"));
        QCOMPARE(w->tDBG->value(QStringLiteral("BITISSAAT")).toString(), QStringLiteral("22:00"));
        QCOMPARE(w->tDBG->value(QStringLiteral("EMAILAT")).toString(), QStringLiteral("H"));
        // No row of a tab before the card exists.
        QVERIFY(!w->requireSavedCard());
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Üye Kartını Kaydetmeden İşlem Yapamazsınız")));
    }

    void listStrip_data()
    {
        // The strip's position and the ids of the four cards below that it must show.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("Hepsi") << 0 << QList<int>{1, 2, 3, 4};
        QTest::newRow("Üye") << 1 << QList<int>{1};
        QTest::newRow("Misafir") << 2 << QList<int>{2, 4};
        QTest::newRow("Konaklayan") << 3 << QList<int>{3};
    }
    void listStrip()
    {
        QFETCH(int, tab);
        QFETCH(QList<int>, ids);
        // The four cards differ in MID, room and type. Card 1 has type 5 and is the only Üye. Card
        // 3 has a MID and room 204 and is the only Konaklayan. Card 4 has a MID but no room, so it
        // falls to Misafir beside card 2, which has neither. Type 0 on card 2 and no type on card
        // 4 both count as not being a member; MID 0 on card 1 does not make it a Konaklayan.
        addCard(1, QStringLiteral("A"), QStringLiteral("Üye"), QStringLiteral("1"), 0, {}, 5);
        addCard(2, QStringLiteral("B"), QStringLiteral("Spa"), QStringLiteral("2"), {}, {}, 0);
        addCard(3, QStringLiteral("C"), QStringLiteral("Otel"), QStringLiteral("3"), 77, QStringLiteral("204"), 0);
        addCard(4, QStringLiteral("D"), QStringLiteral("Otel eski"), QStringLiteral("4"), 78, {}, {});
        auto w = cardWindow();
        w->TCUye->setCurrentIndex(tab);
        QList<int> shown;
        for (int r = 0; r < w->tDBG->recordCount(); ++r)
            shown << w->tDBG->value(r, w->tDBG->fieldIndex(QStringLiteral("UYEID"))).toInt();
        // Sorted because the test is about which cards are shown, not about their order.
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, ids);
    }

    // A name typed above the list finds its cards in either case, with
    // Turkish letters, by surname or by first name and surname.
    void searchByName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("surname, lower case dotless i") << "ışık" << QList<int>{1, 2};
        // The words run over two columns, first name and surname, and card 2, which shares the
        // surname, stays out.
        QTest::newRow("first and surname") << "şule ışık" << QList<int>{1};
        QTest::newRow("dotted capital İ") << "İLK" << QList<int>{3};
        QTest::newRow("lower i finds dotted capital İ") << "ilk" << QList<int>{3};
        QTest::newRow("nothing typed: every card") << "" << QList<int>{1, 2, 3};
    }
    void searchByName()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, ids);
        addCard(1, QStringLiteral("Şule"), QStringLiteral("Işık"), QStringLiteral("1"));
        addCard(2, QStringLiteral("Can"), QStringLiteral("IŞIK"), QStringLiteral("2"));
        addCard(3, QStringLiteral("Ayla"), QStringLiteral("İlk"), QStringLiteral("3"));
        auto w = cardWindow();
        w->EAra->setFocus();
        w->EAra->insert(typed);
        // Return starts the search; in the last row it is pressed on an empty box and must leave
        // all three cards in the list.
        QTest::keyClick(w->EAra, Qt::Key_Return);
        QList<int> shown;
        for (int r = 0; r < w->tDBG->recordCount(); ++r)
            shown << w->tDBG->value(r, w->tDBG->fieldIndex(QStringLiteral("UYEID"))).toInt();
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, ids);
    }

    // The list sorted by the member's number or id by a click on its
    // header: numbers in their order, not as texts (1, 2, 10, 100).
    void numbersSortAsNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("Üye ID") << "UYEID";
        QTest::newRow("Üye No") << "UYENO";
        QTest::newRow("Kart No") << "KARTNO";
    }
    void numbersSortAsNumbers()
    {
        QFETCH(QString, field);
        // Added in an order that is neither the expected one nor that of texts (1, 10, 100, 2), so
        // neither an unsorted list nor a text sort can pass. Id, member number and card number are
        // the same for each card, and one expected list serves all three columns.
        for (int id : {100, 2, 10, 1}) {
            addCard(id, QStringLiteral("Ad%1").arg(id), QStringLiteral("Soyad"), QString::number(id));
            QVERIFY(db().exec(QStringLiteral("UPDATE UYEKART SET UYENO = ? WHERE UYEID = ?"), {QString::number(id), id}).ok());
        }
        auto w = cardWindow();
        const int logical = w->listModel()->columns().indexOf(field);
        QVERIFY(logical >= 0);
        QHeaderView* header = w->DBG->horizontalHeader();
        // A header takes its mouse events on its viewport, so the point is given in viewport
        // coordinates, a few pixels into the column's section. One click has to give the ascending
        // order.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(logical) + 5, 5));
        QList<int> shown;
        for (int r = 0; r < w->tDBG->recordCount(); ++r)
            shown << w->tDBG->value(r, w->tDBG->fieldIndex(QStringLiteral("UYEID"))).toInt();
        QCOMPARE(shown, (QList<int>{1, 2, 10, 100}));
    }

    // The search box cleared with its clear button shows every card again.
    void clearedSearchShowsEveryCard()
    {
        addCard(1, QStringLiteral("Şule"), QStringLiteral("Işık"), QStringLiteral("1"));
        addCard(2, QStringLiteral("Ayla"), QStringLiteral("İlk"), QStringLiteral("2"));
        auto w = cardWindow();
        w->EAra->setFocus();
        w->EAra->insert(QStringLiteral("ilk"));
        QTest::keyClick(w->EAra, Qt::Key_Return);
        QCOMPARE(w->tDBG->recordCount(), 1);
        // The clear button is the box's only tool button.
        auto* clear = w->EAra->findChild<QToolButton*>();
        QVERIFY(clear);
        // No Return follows: emptying the box this way must bring the cards back by itself.
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(w->EAra->text().isEmpty());
        QCOMPARE(w->tDBG->recordCount(), 2);
    }

    // A list closed after a name search and opened again from the menu
    // shows every card, its box as empty as its filter.
    void reopenedListShowsEveryCard()
    {
        addCard(1, QStringLiteral("Şule"), QStringLiteral("Işık"), QStringLiteral("1"));
        addCard(2, QStringLiteral("Ayla"), QStringLiteral("İlk"), QStringLiteral("2"));
        QPointer<QWidget> ref;
        OpenStdWindow(QStringLiteral("TFUyeKart"), ref, 0, {}, false);
        auto* w = qobject_cast<TFUyeKart*>(ref.data());
        QVERIFY(w);
        w->EAra->setFocus();
        w->EAra->insert(QStringLiteral("ilk"));
        QTest::keyClick(w->EAra, Qt::Key_Return);
        QCOMPARE(w->tDBG->recordCount(), 1);
        w->close();
        // A pointer of its own, so that the second opening does not start from the first window.
        QPointer<QWidget> again;
        OpenStdWindow(QStringLiteral("TFUyeKart"), again, 0, {}, false);
        auto* r = qobject_cast<TFUyeKart*>(again.data());
        QVERIFY(r);
        QVERIFY(r->EAra->text().isEmpty());
        QCOMPARE(r->tDBG->recordCount(), 2);
        r->close();
        // Works whether or not the windows still exist. A QPointer turns null when its object
        // dies, and deleting null does nothing; if both pointers held one window, the first delete
        // would empty the other as well.
        delete again.data();
        delete ref.data();
    }

    // The strip above the list leaves the filter box where every list has
    // it: right under the grid.
    void filterBoxStaysUnderTheGrid()
    {
        auto w = cardWindow();
        auto* page = qobject_cast<QBoxLayout*>(w->TSG->layout());
        QVERIFY(page);
        QWidget* box = w->filterBox();
        // Neighbouring places in the page's layout mean that nothing stands between grid and box.
        // The check after it, that the grid is not the first item, shows that there is something
        // above it at all.
        QCOMPARE(page->indexOf(box), page->indexOf(w->DBG) + 1);
        QVERIFY(page->indexOf(w->DBG) > 0);
    }

    // Opened by a member's id (F3 on the visit list, the door): the strip
    // cannot widen it.
    void openerFilterStays()
    {
        addCard(1, QStringLiteral("A"), QStringLiteral("Bir"), QStringLiteral("1"));
        addCard(2, QStringLiteral("B"), QStringLiteral("İki"), QStringLiteral("2"));
        QPointer<QWidget> ref;
        // The filter carries its value as a bound parameter, and card 1 is there to show up if the
        // filter were lost.
        OpenStdWindow(QStringLiteral("TFUyeKart"), ref, 0, BoundFilter(QStringLiteral("UYEID=?"), {2}), false);
        auto* w = qobject_cast<TFUyeKart*>(ref.data());
        QVERIFY(w);
        QCOMPARE(w->tDBG->recordCount(), 1);
        QCOMPARE(w->tDBG->value(QStringLiteral("UYEID")).toInt(), 2);
        QVERIFY(!w->TCUye->isEnabled());
        // The strip is disabled and cannot be clicked, so the filtering is run directly: even then
        // the opener's condition must hold and the list stay at one card.
        w->Filitrele();
        QCOMPARE(w->tDBG->recordCount(), 1);
        w->close();
        delete w;
    }

    // The active contracts with the freeze notice; the history with all.
    void contractTabs()
    {
        addCard(1, QStringLiteral("Ayşe"), QStringLiteral("Demir"), QStringLiteral("1"));
        addCard(2, QStringLiteral("Ece"), QStringLiteral("Demir"), QStringLiteral("2"));
        addCard(3, QStringLiteral("Yeni"), QStringLiteral("Üye"), QStringLiteral("3"));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI) VALUES (5, 'Altın')")).ok());
        // The twin goes into DOUBLE_UYEID, the second member of a shared contract, and the
        // contract number is 10000 plus the id, so contract 1 is 10001.
        auto contract = [&](int id, int member, const QVariant& twin, int active, const QDate& from, const QDate& to) {
            const SqlResult r = db().exec(
                QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, DOUBLE_UYEID, UTIPID, SOZLESMENO, BTARIH, STARIH, "
                               "AKTIF) VALUES (?, ?, ?, 5, ?, ?, ?, ?)"),
                {id, member, twin, QString::number(10000 + id), Dialect::toDb(from), Dialect::toDb(to), active});
            QVERIFY2(r.ok(), qPrintable(r.error.message));
        };
        // Contract 1 runs from 17.10.2026 to 17.10.2027 and is shared with member 2. Contract 2 is
        // marked active but ended on 17.12.2025. Contract 3 is not active. The general tab
        // therefore shows 1 and 2, and the history all three.
        contract(1, 1, 2, 1, kToday.addMonths(-2), kToday.addMonths(10));
        contract(2, 1, {}, 1, kToday.addYears(-2), kToday.addYears(-1));
        contract(3, 1, {}, 0, kToday.addYears(-3), kToday.addYears(-2));
        // A freeze of contract 1 from 14.12.2026 to 28.12.2026, which has today inside it. The
        // notice names the end date: "28.12.2026 tarihine kadar donduruldu."
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KRUYELIK_DONDURMA (UYELIKID, BASLAMA, BITIS) VALUES (1, ?, ?)"),
                          {Dialect::toDb(kToday.addDays(-3)), Dialect::toDb(QDateTime(kToday.addDays(11), QTime(0, 0)))})
                    .ok());
        auto w = cardWindow();
        w->tDBG->locate(QStringLiteral("UYEID"), 1);
        w->AGorExecute();
        w->PCKayit->setCurrentIndex(0);
        auto* general = qobject_cast<MemberContractsTab*>(w->cardTab(QStringLiteral("Genel")));
        QVERIFY(general);
        // Running first, ended after; the passive one not at all.
        QCOMPARE(general->contracts()->recordCount(), 2);
        QCOMPARE(general->contracts()->value(0, general->contracts()->fieldIndex(QStringLiteral("UUYELIKID"))).toInt(), 1);
        QVERIFY(general->freezeNotice()->isVisible());
        QCOMPARE(general->freezeNotice()->text(), kToday.addDays(11).toString(QStringLiteral("dd.MM.yyyy"))
                                                      + QStringLiteral(" tarihine kadar donduruldu."));
        // The button for a new contract is hidden while the member has contracts in this tab;
        // member 3 below, who has none, gets it.
        QVERIFY(!general->newContractButton()->isVisible());
        // The ended contract has no freeze today.
        general->contracts()->moveTo(1);
        QVERIFY(!general->freezeNotice()->isVisible());
        w->PCKayit->setCurrentIndex(8);
        auto* history = qobject_cast<MemberContractsTab*>(w->cardTab(QStringLiteral("Geçmiş")));
        QVERIFY(history);
        QCOMPARE(history->contracts()->recordCount(), 3);
        // The second member sees the double contract; a new member none.
        w->KapatExecute();
        w->tDBG->locate(QStringLiteral("UYEID"), 2);
        w->AGorExecute();
        w->PCKayit->setCurrentIndex(0);
        // The tab found for member 1 is used on: it must follow the card to another member. Of the
        // three contracts member 2 is named in one, as its twin.
        QCOMPARE(general->contracts()->recordCount(), 1);
        w->KapatExecute();
        w->tDBG->locate(QStringLiteral("UYEID"), 3);
        w->AGorExecute();
        QCOMPARE(general->contracts()->recordCount(), 0);
        QVERIFY(general->newContractButton()->isVisible());
        int handed = 0;
        TFUyeKart::newContractHook() = [&](int member, QWidget*) { handed = member; };
        QTest::mouseClick(general->newContractButton(), Qt::LeftButton);
        // The hook holds a reference to the local variable above, so it is taken out before the
        // test can return. The comparison comes after it for that reason: a failing one leaves the
        // function at once.
        TFUyeKart::newContractHook() = nullptr;
        QCOMPARE(handed, 3);
    }

    // Tab walks the card as it is read: the heading, then the identity tab
    // row by row, left to right.
    void tabWalksTheCardAsItIsRead()
    {
        auto w = activeCardOfANewMember();
        QVERIFY(w);
        w->PCKayit->setCurrentIndex(1);   // Kimlik
        // Lets the newly chosen page be laid out, since the loop below reads positions on the
        // screen.
        QCoreApplication::processEvents();
        auto* first = w->findChild<QWidget*>(QStringLiteral("edKARTNO"));
        QVERIFY(first);
        first->setFocus();
        QVERIFY(first->hasFocus());
        QStringList walked;
        QPoint last(-1, -1);
        int lastHeight = 0;
        for (int i = 0; i < 30; ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            // The boxes sit in different parents, so their positions are compared in the
            // coordinates of the window.
            const QPoint at = f->mapTo(w.get(), QPoint(0, 0));
            walked << QStringLiteral("%1@%2,%3").arg(f->objectName()).arg(at.x()).arg(at.y());
            // The next stop is to the right on the same row, or below.
            const bool sameRow = last.y() >= 0 && at.y() < last.y() + lastHeight / 2 && at.y() + f->height() / 2 > last.y();
            // Boxes of one row may differ a little in height, so half a height decides. After a
            // box at y 100 with height 24, one of the same height at y 104 is on the same row (104
            // < 112) and must lie further right; one at y 130 is not and must lie lower. The first
            // stop has nothing before it and passes.
            QVERIFY2(last.y() < 0 || (sameRow ? at.x() > last.x() : at.y() > last.y()),
                     qPrintable(walked.join(QLatin1Char(' '))));
            last = at;
            lastHeight = f->height();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        // The heading's first row, then on into the identity tab.
        const QStringList names = [&] {
            QStringList out;
            for (const QString& s : walked)
                out << s.section(QLatin1Char('@'), 0, 0);
            return out;
        }();
        QCOMPARE(names.mid(0, 4), (QStringList{"edKARTNO", "edUYENO", "edADI", "edSOYADI"}));
        QVERIFY2(names.contains(QStringLiteral("edTCKIMLIKNO")), qPrintable(walked.join(QLatin1Char(' '))));
        // A box that was never reached has index -1. The line before makes sure of edTCKIMLIKNO,
        // so a missing edBABAADI fails here too.
        QVERIFY(names.indexOf(QStringLiteral("edTCKIMLIKNO")) < names.indexOf(QStringLiteral("edBABAADI")));
    }

    // A contract made from the card: once its window is done, the card has
    // the focus again, at its contracts.
    void focusComesBackToTheCardAfterANewContract()
    {
        auto w = activeCardOfANewMember();
        QVERIFY(w);
        w->PCKayit->setCurrentIndex(0);
        auto* general = qobject_cast<MemberContractsTab*>(w->cardTab(QStringLiteral("Genel")));
        QVERIFY(general && general->newContractButton()->isVisible());
        int handed = 0;
        // Stands in for the contract window: a modal dialog without a parent that takes the focus
        // away from the card, so that there is something to come back from.
        TFUyeKart::newContractHook() = [&](int member, QWidget*) {
            // The contract window, modal, with the focus while it is open.
            handed = member;
            QDialog contract;
            auto* box = new QLineEdit(&contract);
            contract.show();
            box->setFocus();
            // Queued before exec(), which does not return until the dialog is closed; the timer
            // fires inside its event loop and closes it.
            QTimer::singleShot(0, &contract, &QDialog::accept);
            contract.exec();
        };
        QTest::mouseClick(general->newContractButton(), Qt::LeftButton);
        TFUyeKart::newContractHook() = nullptr;
        QCOMPARE(handed, 3);
        // Activation comes back through the event loop and not at once, so this is tried again
        // until it holds or times out.
        QTRY_VERIFY(w->isActiveWindow());
        QTRY_VERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        // The tab itself may have the focus as well as a box in it, and isAncestorOf() is false
        // for the widget itself.
        QVERIFY(general->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == general);
    }

    void ageToBirthDate_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("year");
        // An age gives the first of January of the year that many years back: 30 in 2026 is
        // 01.01.1996.
        QTest::newRow("30") << "30" << kToday.year() - 30;
        QTest::newRow("not a number counts as 0") << "otuz" << kToday.year();
    }
    void ageToBirthDate()
    {
        QFETCH(QString, answer);
        QFETCH(int, year);
        addCard(1, QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("1"));
        auto w = cardWindow();
        w->AYenileExecute();
        w->PCKayit->setCurrentIndex(1);
        // The answer is laid ready before the click, because the button asks for the age while the
        // click is being handled.
        t->prompt().textAnswers = {answer};
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnYas")), Qt::LeftButton);
        // Looked at twice: in the date box directly after the answer, then in the database after
        // saving.
        QCOMPARE(w->findChild<QDateEdit*>(QStringLiteral("edDTARIHI"))->date(), QDate(year, 1, 1));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnKaydet")), Qt::LeftButton);
        QCOMPARE(Dialect::dateTimeFromDb(one(QStringLiteral("SELECT DTARIHI FROM UYEKART WHERE UYEID = 1"))).date(),
                 QDate(year, 1, 1));
    }

    // "Yeni Kart Aç" beside the spouse's name starts the spouse's card.
    void relativeCard()
    {
        addCard(1, QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("1"));
        auto w = cardWindow();
        w->AYenileExecute();
        w->PCKayit->setCurrentIndex(1);
        // The name goes into Ali's card, which the test does not save itself.
        type(*w, QStringLiteral("ESININADI"), QStringLiteral("Zeynep"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnYeniKartESININADI")), Qt::LeftButton);
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);
        // The new card starts with the name typed for the spouse and the surname of the card it
        // was opened from.
        QCOMPARE(edited(*w, QStringLiteral("ADI")), QStringLiteral("Zeynep"));
        QCOMPARE(edited(*w, QStringLiteral("SOYADI")), QStringLiteral("Kaya"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnKaydet")), Qt::LeftButton);
        // The save button was pressed once, with the spouse's new card open, yet Ali's card has
        // the name stored too: his pending change must not be lost when the window goes over to
        // the new card. ASILUYEID then ties the new card to his id.
        QCOMPARE(one(QStringLiteral("SELECT ESININADI FROM UYEKART WHERE UYEID = 1")).toString(), QStringLiteral("Zeynep"));
        QCOMPARE(one(QStringLiteral("SELECT ASILUYEID FROM UYEKART WHERE ADI = 'Zeynep'")).toInt(), 1);
    }

    // The occupation lists come from their files in the data folder; a
    // missing file is written from the items; "..." opens the file.
    void occupationLists()
    {
        // Written and closed before the window is made, so the box can be filled from it. The
        // empty line is no entry: four lines with text or without give three items.
        QFile f(DataFolder::path(QStringLiteral("Meslek.Tnm")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Mühendis\nÖğretmen\n\nDoktor\n");
        f.close();
        auto w = cardWindow();
        auto* box = w->findChild<QComboBox*>(QStringLiteral("edMESLEK"));
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(1), QStringLiteral("Öğretmen"));
        // This test writes Meslek.Tnm alone, so the list of the other box has to be written by the
        // window.
        QVERIFY(QFile::exists(DataFolder::path(QStringLiteral("AktifIs.Tnm"))));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnTnmMESLEK")), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toLocalFile(), DataFolder::path(QStringLiteral("Meslek.Tnm")));
    }

    // " EMail " writes to the marked rows' addresses, after asking.
    void mailToMarkedRows()
    {
        addCard(1, QStringLiteral("A"), QStringLiteral("Bir"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("a@x.com"));
        addCard(2, QStringLiteral("B"), QStringLiteral("İki"), QStringLiteral("2"), {}, {}, {}, QStringLiteral("b?cc=c@y.com"));
        addCard(3, QStringLiteral("C"), QStringLiteral("Üç"), QStringLiteral("3"));
        auto w = cardWindow();
        w->DBG->selectAll();
        // One No is laid ready, for the first click, which must open nothing. The second click is
        // let through and gives the one address checked below.
        t->prompt().answers = {PromptAnswer::No};
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnEMail")), Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        // The question counts the marked rows, 3, although card 3 has no address and is left out
        // of the mail itself.
        QVERIFY(t->prompt().texts().contains(QStringLiteral("3 Adet Seçili Kayıda EMail Atılacaktır. Emin misiniz ? ")));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnEMail")), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        const QUrl url = opened.first();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("a@x.com,b?cc=c@y.com"));
        // The question mark stays inside the address: no header is added.
        QVERIFY(!url.hasQuery());
    }

    // "Üye Misafirleri" opens the guests of the card's member, and a new
    // guest there belongs to that member.
    void openGuests()
    {
        addCard(1, QStringLiteral("Ayşe"), QStringLiteral("Demir"), QStringLiteral("K1"));
        addCard(2, QStringLiteral("Can"), QStringLiteral("Er"), QStringLiteral("K2"));
        for (int member : {1, 2})
            QVERIFY(db().exec(QStringLiteral("INSERT INTO UYEMISAFIR (UYEID, ADISOYADI) VALUES (?, ?)"),
                              {member, QStringLiteral("Misafir %1").arg(member)})
                        .ok());
        auto w = cardWindow();
        w->AGorExecute();
        // The list opens modally over the card: read it, then close it.
        QString pending;
        QStringList shown;
        // The click below does not return while the list is open, so the reading has to happen
        // inside the list's own event loop. The timer is started before the click for that.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* g = qobject_cast<TFUYEMISAFIR*>(widget); g && g->isVisible()) {
                    // Stopped first, so that the list is read and closed once.
                    poll.stop();
                    pending = TFUYEMISAFIR::PendingMemberId();
                    for (int r = 0; r < g->tDBG->recordCount(); ++r)
                        shown << g->tDBG->value(r, g->tDBG->fieldIndex(QStringLiteral("ADISOYADI"))).toString();
                    g->close();
                }
        });
        poll.start();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnMisafir")), Qt::LeftButton);
        // For the case that no list appeared: the timer would still be running, and the
        // comparisons below fail on empty values.
        poll.stop();
        QCOMPARE(pending, QStringLiteral("1"));
        QCOMPARE(shown, QStringList({QStringLiteral("Misafir 1")}));
        // The pending member is static and outlives the window, so it is emptied for the tests
        // that follow.
        TFUYEMISAFIR::PendingMemberId().clear();
    }

    // "Kart Bas" prints the card with its active contracts.
    void printCard()
    {
        addCard(1, QStringLiteral("Ayşe"), QStringLiteral("Demir"), QStringLiteral("KART-77"));
        QVERIFY(db().exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, SOZLESMENO, BTARIH, STARIH, AKTIF, "
                                         "TUTAR, DOVIZ) VALUES (1, 1, '10001', ?, ?, 1, 1500, 'TL')"),
                          {Dialect::toDb(kToday), Dialect::toDb(kToday.addYears(1))})
                    .ok());
        auto w = cardWindow();
        w->AGorExecute();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnKartBas")), Qt::LeftButton);
        // The report gets here because askChoice answered Screen in init(); one press gives one
        // report.
        QCOMPARE(previews.size(), 1);
        const QString page = previews.first().pageLines(0).join('\n');
        QVERIFY2(page.contains(QStringLiteral("Ayşe Demir")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("KART-77")), qPrintable(page));
        // The contract's number appears nowhere on the card's own row, so finding it shows that
        // the contracts were printed too.
        QVERIFY2(page.contains(QStringLiteral("10001")), qPrintable(page));
    }
};

QTEST_MAIN(TestMemberCard)
#include "test_member_card.moc"
