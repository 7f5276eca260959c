// The spa's resource windows, driven as a desk would: the pairing window's
// choices, Oluştur and Geri Al; the package editor; a closed period ending
// before it starts; the commission rate's range; a used service that is
// not deleted; the stock window's balance; a voucher's new line; the leave
// planner's drop, move, delete and weeks; the room picker's double click
// with the capacity question. Both engines; windows offscreen. With
// MORVIAN_SPA_SHOTS set to a folder the three drawn windows are saved there.
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Settings.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/TFLCSecim.h"
#include "core/ConnectionString.h"
#include "spa/SpaWindows.h"
#include "spa/hotel/HotelGateway.h"
#include "spa/hotel/HotelStandin.h"
#include "spa/resources/LeavePlannerView.h"
#include "spa/resources/RoomCardList.h"
#include "spa/resources/SpaClosedPeriodWindows.h"
#include "spa/resources/SpaDefinitionWindows.h"
#include "spa/resources/SpaPairings.h"
#include "spa/resources/SpaSchemaObjects.h"
#include "spa/resources/SpaWindowParts.h"
#include "spa/resources/ClosedPeriods.h"
#include "spa/resources/TFEsleme.h"
#include "spa/resources/TFHizmet.h"
#include "spa/resources/TFMekanSec.h"
#include "spa/resources/TFSpaShiftTanim.h"
#include "spa/resources/TFStok.h"
#include "spa/resources/TFStokIslem.h"
#include "framework/WindowOpener.h"
#include "members/card/DetailListPanel.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace morvian;
using namespace morvian::spa;
using namespace morvian::test;

namespace {

// FSDM is read on each call and no reference is kept, so s() may be used only while FSDM points to
// a live object; init calls it after the TestDatabase has been made.
Session& s() { return FSDM->session; }
// The expected values are counted from this date: its week runs from Monday 14 December, so 16
// December is the Wednesday of the drop and 21 December begins week 52.
const QDate kToday(2026, 12, 17);   // a Thursday of week 51

// Year and month are fixed, so at(18, 10, 30) is 18 December 2026, 10:30.
QDateTime at(int day, int h, int m = 0) { return QDateTime(QDate(2026, 12, day), QTime(h, m)); }

// A combo box chosen from its list, as a click on an item does.
void choose(QComboBox* combo, const QString& text)
{
    // findText matches the whole text and minds case by default, and gives -1 when no item has it.
    const int i = combo->findText(text);
    // QVERIFY2 returns from this helper only: a missing text is recorded as a failure and the
    // combo stays as it was, but the calling test goes on.
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand for slots that wait for it. It goes out even when the index did not
    // change, as when pairingRefusals chooses MEKAN again.
    emit combo->activated(i);
}

// Types as a keyboard would, Turkish letters included.
void typeText(QWidget* w, const QString& text)
{
    // Each character travels as the event's text with Key_unknown, so letters such as ı and ş need
    // no key code. The events go straight to the widget, which therefore needs no focus. An empty
    // string sends nothing.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

// visualRect answers in the viewport's coordinates, so the point is to be used with g->viewport()
// and not with the table itself, whose headers would shift it.
QPoint cellCentre(QTableWidget* g, int row, int column)
{
    return g->visualRect(g->model()->index(row, column)).center();
}

// Column 1 is the default because the pairing lists hide column 0, and a hidden cell has no
// rectangle to click. Passing ControlModifier adds the row to the selection instead of replacing
// it.
void clickRow(QTableWidget* g, int row, int column = 1, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, cellCentre(g, row, column));
}

// A cell without an item becomes an empty string, so the result has one entry for each row and its
// positions can be used as row numbers, as pairingRefusals does with indexOf.
QStringList column(QTableWidget* g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
}

// Does nothing when the variable is unset or empty, so an ordinary run writes no pictures. The
// engine's name is part of the file name, which keeps a run on one engine from overwriting the
// pictures of the other.
void saveShot(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("MORVIAN_SPA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(QDir(folder).filePath(name + QStringLiteral("-") + testEngine() + QStringLiteral(".png")));
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each data row, so
// no test sees another's records. The helpers write rows by plain SQL, past the windows, to set up
// what a window should find, and read back by SQL what it really stored.
class TestSpaWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // The reference is good only until cleanup resets t. The windows made by shownWindow are
    // locals of the tests and are gone before that.
    TMorvianDB& db() { return t->db(); }
    // A failed statement fails the test with its SQL and the database's message, but the macro
    // leaves only this helper; the caller's next line still runs.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.message));
    }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return db().exec(sql, binds).first(); }
    // toInt turns NULL into 0. Besides COUNT(*) it also reads single number columns, such as UYGUN
    // or a voucher's ID.
    int count(const QString& sql, const QVariantList& binds = {}) { return one(sql, binds).toInt(); }
    // These are the texts of the test's prompt so far, oldest first. The tests read last(), which
    // needs at least one text in the list.
    QStringList messages() const { return t->prompt().texts(); }

    // The room is active, and with the default capacity of 1 a single appointment at the same hour
    // fills it; roomPicker depends on that.
    void addRoom(int id, const QString& name, int capacity = 1)
    {
        exec(QStringLiteral("INSERT INTO KRMEKAN (MEKANID, MEKANADI, AKTIF, KAPASITE) VALUES (?, ?, 1, ?)"),
             {id, name, capacity});
    }
    // Services and goods share the table KRHIZMET: kind 0 is used for services and 1 for stock
    // items, while package 1 marks a row whose content lists other IDs. A null QString, which is
    // the default, is stored as NULL.
    void addItem(int id, const QString& name, int kind = 0, int package = 0, const QString& content = {})
    {
        exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID, HIZMETADI, TIPI, AKTIF, PAKETMI, PAKETICERIK) "
                            "VALUES (?, ?, ?, 1, ?, ?)"),
             {id, name, kind, package, content.isNull() ? QVariant() : QVariant(content)});
    }
    // The order goes into SIRANO; leavePlanner counts list rows and planner columns by it, so Berk
    // with order 2 is row 1.
    void addStaff(int id, const QString& name, int order)
    {
        exec(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID, GOREVLIADI, AKTIF, SIRANO) VALUES (?, ?, 1, ?)"),
             {id, name, order});
    }
    // OPTIONS 0 makes this an ordinary appointment; leave rows carry 2 there. Dialect::toDb puts
    // the times into the form the engine in use stores.
    void addAppointment(int id, int room, const QDateTime& from, const QDateTime& to, int service = 10)
    {
        exec(QStringLiteral("INSERT INTO AJANDA (ID, MEKANID, HIZMETID, START, FINISH, DURUM, TYPE, OPTIONS) "
                            "VALUES (?, ?, ?, ?, ?, 0, 0, 0)"),
             {id, room, service, Dialect::toDb(from), Dialect::toDb(to)});
    }

private slots:
    // Runs once, before the first init, so both registrations are in place when the first
    // TestDatabase is built and the first window is opened.
    void initTestCase()
    {
        RegisterSpaSchemaObjects();
        registerSpaWindows();
    }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserLevel = 7;
        s().StdListRecordCount = QStringLiteral("1000");
        // With the clock held at 10:00 on kToday, a voucher's date and the planner's first week
        // come out the same on whatever day the tests run.
        setAppClock(std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0))));
    }
    // Runs after a failed test too, so it can't count on the test having tidied up. The order
    // matters: what may still use the database goes first, then the database, then the clock.
    void cleanup()
    {
        // The room picker is one instance held by its class, not by the test, so it would outlive
        // the database if roomPicker stopped halfway.
        TFMekanSec::CloseForm();
        // The hook is shared by the whole program, and the tests' lambdas hold references to their
        // local variables. Left in place, it would reach variables that no longer exist the next
        // time the dialog opens.
        TFLCSecim::shownHook() = nullptr;
        t.reset();
        setAppClock(std::make_shared<SystemClock>());
    }

    // The class name is also the failure text, so a missing registration is reported by name.
    void windowsAreRegistered()
    {
        for (const char* name : {"TFGMekan", "TFMekan", "TFGorevli", "TFKRHizmetGrup", "TFHizmet", "TFStok", "TFAlet",
                                 "TFSatici", "TFEsleme", "TFMekanOff", "TFGrvlOff", "TFHizmetOff", "TFAletOff",
                                 "TFStokIslem", "TFSpaShiftTanim"})
            QVERIFY2(findWindowClass(QLatin1String(name)), name);
        TFHizmetOff off;
        QCOMPARE(off.windowTitle(), QStringLiteral("Hizmetlerin Kapalı Olduğu Tarihler"));
    }

    // Kinds chosen, rooms paired with services by Oluştur and a double
    // click, taken back by Geri Al and a double click, a flag changed and
    // posted by OK.
    void pairingWindow()
    {
        // Services are added as Masaj, Kese, Sauna but expected as Kese, Masaj, Sauna, so the
        // checks on the right list also prove that it is sorted by name.
        addRoom(1, QStringLiteral("Oda A"));
        addRoom(2, QStringLiteral("Oda B"));
        addItem(10, QStringLiteral("Masaj"));
        addItem(11, QStringLiteral("Kese"));
        addItem(12, QStringLiteral("Sauna"));
        auto w = shownWindow<TFEsleme>();
        w->resize(900, 620);
        // With no kinds chosen there is no pairing table to write to, so both buttons start
        // disabled.
        QVERIFY(!w->BtnOlustur->isEnabled() && !w->BtnGeriAl->isEnabled());

        choose(w->CB1, QStringLiteral("MEKAN"));
        QCOMPARE(column(w->DBG1, 1), (QStringList{"Oda A", "Oda B"}));
        QVERIFY(w->DBG1->isColumnHidden(0));
        // Moving in the left list with no second table asks for one.
        clickRow(w->DBG1, 1);
        QCOMPARE(messages().last(), QStringLiteral("Lütfen 2. Tabloyu Seçiniz."));
        QVERIFY(!w->BtnOlustur->isEnabled());
        // Back to Oda A: the current row on the left decides whose pairings are shown and written,
        // and the SQL checks below look at MEKANID 1.
        clickRow(w->DBG1, 0);

        choose(w->CB2, QStringLiteral("HIZMET"));
        QVERIFY(w->BtnOlustur->isEnabled() && w->BtnGeriAl->isEnabled());
        // DBG2 holds what is not yet paired with the current left row and DBG3 what is, so each
        // pairing takes a row out of one and puts it in the other.
        QCOMPARE(column(w->DBG2, 1), (QStringList{"Kese", "Masaj", "Sauna"}));
        QVERIFY(w->DBG2->isColumnHidden(0));
        QCOMPARE(w->DBG3->rowCount(), 0);

        clickRow(w->DBG2, 0);
        // The Control click keeps Kese selected and adds Masaj; Oluştur then pairs both with Oda A
        // in one go.
        clickRow(w->DBG2, 1, 1, Qt::ControlModifier);
        QTest::mouseClick(w->BtnOlustur, Qt::LeftButton);
        QCOMPARE(column(w->DBG2, 1), QStringList{"Sauna"});
        QCOMPARE(column(w->DBG3, 1), (QStringList{"Kese", "Masaj"}));
        QCOMPARE(w->DBG3->horizontalHeaderItem(0)->text(), QStringLiteral("MEKAN"));
        QCOMPARE(w->DBG3->horizontalHeaderItem(1)->text(), QStringLiteral("HIZMET"));
        // The expected state comes from the header itself: a column whose title ends in ID must be
        // hidden and the others shown, whatever their number.
        for (int c = 0; c < w->DBG3->columnCount(); ++c)
            QCOMPARE(w->DBG3->isColumnHidden(c), w->DBG3->horizontalHeaderItem(c)->text().endsWith(QLatin1String("ID")));
        // New pairs are stored with UYGUN set to 1; the end of this test changes that flag.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEKANHIZMET WHERE MEKANID = 1 AND UYGUN = 1")), 2);

        clickRow(w->DBG2, 0);
        // Sauna is the only service left. Its double click does the work of Oluştur, so the right
        // list is empty and Oda A has three pairs.
        QTest::mouseDClick(w->DBG2->viewport(), Qt::LeftButton, {}, cellCentre(w->DBG2, 0, 1));
        QCOMPARE(w->DBG2->rowCount(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEKANHIZMET WHERE MEKANID = 1")), 3);

        // The other room has its own pairings.
        clickRow(w->DBG1, 1);
        // Oda B has all three services free and no pair, which shows that both lists follow the
        // left row.
        QCOMPARE(w->DBG2->rowCount(), 3);
        QCOMPARE(w->DBG3->rowCount(), 0);
        clickRow(w->DBG1, 0);

        clickRow(w->DBG3, 0);   // Kese
        QTest::mouseClick(w->BtnGeriAl, Qt::LeftButton);
        QCOMPARE(column(w->DBG3, 1), (QStringList{"Masaj", "Sauna"}));
        QCOMPARE(column(w->DBG2, 1), QStringList{"Kese"});
        // With Kese gone, the rows are Masaj and Sauna, so row 1 is Sauna and only Masaj's pair is
        // left in the table.
        clickRow(w->DBG3, 1);
        QTest::mouseDClick(w->DBG3->viewport(), Qt::LeftButton, {}, cellCentre(w->DBG3, 1, 1));
        QCOMPARE(column(w->DBG3, 1), QStringList{"Masaj"});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEKANHIZMET")), 1);

        // Only the flag can be changed, and OK posts it.
        QVERIFY(!(w->DBG3->item(0, 1)->flags() & Qt::ItemIsEditable));
        // Column 4 holds the flag as a tick box, while the name in column 1 can't be edited.
        QTableWidgetItem* flag = w->DBG3->item(0, 4);
        QVERIFY(flag->flags() & Qt::ItemIsUserCheckable);
        flag->setCheckState(Qt::Unchecked);
        // Unticking changes only what the window holds: the table still has 1 here and gets 0 when
        // BtnTamam is clicked.
        QCOMPARE(count(QStringLiteral("SELECT UYGUN FROM KRMEKANHIZMET")), 1);
        saveShot(w.get(), QStringLiteral("pairing"));
        QTest::mouseClick(w->BtnTamam, Qt::LeftButton);
        QCOMPARE(count(QStringLiteral("SELECT UYGUN FROM KRMEKANHIZMET")), 0);
    }

    // Two kinds that name no pairing table are refused and nothing changes;
    // a pair another desk made meanwhile is refused by the database.
    void pairingRefusals()
    {
        addRoom(1, QStringLiteral("Oda A"));
        addItem(10, QStringLiteral("Masaj"));
        addItem(11, QStringLiteral("Kese"));
        auto w = shownWindow<TFEsleme>();
        // The same kind on both sides finds no pairing table, so the window says so, keeps the
        // buttons off and leaves the right list empty.
        choose(w->CB1, QStringLiteral("HIZMET"));
        choose(w->CB2, QStringLiteral("HIZMET"));
        QCOMPARE(messages().last(), noSuchPairingMessage());
        QVERIFY(!w->BtnOlustur->isEnabled() && !w->BtnGeriAl->isEnabled());
        QCOMPARE(w->DBG2->rowCount(), 0);

        // Changing only the left kind is enough to make a valid pair of kinds; the right list then
        // fills without HIZMET being chosen again.
        choose(w->CB1, QStringLiteral("MEKAN"));
        QVERIFY(w->BtnOlustur->isEnabled());
        QCOMPARE(column(w->DBG2, 1), (QStringList{"Kese", "Masaj"}));
        // The search box folds Turkish case and takes "%" and "_" as typed.
        addRoom(2, QStringLiteral("İç Oda %1"));
        // Both rooms are added while the window is already open, so finding them below shows that
        // a search reads the table again.
        addRoom(3, QStringLiteral("Işık Odası"));
        for (const auto& [typed, names] : {std::pair{QStringLiteral("iç"), QStringList{"İç Oda %1"}},
                                           std::pair{QStringLiteral("ışı"), QStringList{"Işık Odası"}},
                                           std::pair{QStringLiteral("%"), QStringList{"İç Oda %1"}},
                                           std::pair{QStringLiteral("_"), QStringList{}},
                                           std::pair{QString(), QStringList{"Işık Odası", "İç Oda %1", "Oda A"}}}) {
            // clear() empties the box before each case. For the last case nothing is typed after
            // it, and the full list must come back from the clearing alone.
            w->EAra->clear();
            typeText(w->EAra, typed);
            // Found and expected names are both sorted by the same rule, so the check does not
            // depend on how the engine orders Turkish letters.
            QStringList sorted = column(w->DBG1, 1);
            sorted.sort();
            QStringList want = names;
            want.sort();
            QCOMPARE(sorted, want);
        }
        choose(w->CB1, QStringLiteral("MEKAN"));
        QCOMPARE(column(w->DBG1, 1).indexOf(QStringLiteral("Oda A")) >= 0, true);
        // Oda A is looked up by name because the two new rooms may stand before it. It must be the
        // current row, as the other desk's pair is made for room 1.
        w->DBG1->setCurrentCell(column(w->DBG1, 1).indexOf(QStringLiteral("Oda A")), 1);
        {
            // A second connection plays the other desk. It pairs room 1 with service 10, Masaj,
            // while the window's right list still offers Masaj as free.
            TMorvianDB other(QStringLiteral("second_desk"));
            other.setConnectionString(t->connectionString());
            QVERIFY(other.open());
            QVERIFY(pair(other, *findPairing(QStringLiteral("MEKAN"), QStringLiteral("HIZMET")), 1, {10}).ok());
            other.close();
        }
        // Both rows are selected, Kese still free and Masaj already taken, so the refusal has to
        // deal with a batch that is only partly possible.
        clickRow(w->DBG2, 0);
        clickRow(w->DBG2, 1, 1, Qt::ControlModifier);
        QTest::mouseClick(w->BtnOlustur, Qt::LeftButton);
        QCOMPARE(messages().last(), QStringLiteral("Bu eşleme zaten yapılmış; liste yenilendi."));
        // Nothing of the refused pair was written; the lists show the truth.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEKANHIZMET")), 1);
        // The single row in the table is the other desk's Masaj. Kese, though free, was not
        // written either, and after the reload it is still offered on the left-over list.
        QCOMPARE(column(w->DBG2, 1), QStringList{"Kese"});
        QCOMPARE(column(w->DBG3, 1), QStringList{"Masaj"});
    }

    // The package editor ticks what the stored list names and writes what
    // is ticked; closing it keeps the list.
    void packageEditor_data()
    {
        // The stored list writes each ID followed by a space and a comma, as in "10 ,12 ,". The
        // rows pair such a list with an action and with the text expected after it.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("ticked");   // as the dialog opens
        QTest::addColumn<QString>("action");       // "keep", "none", "all" or "close"
        QTest::addColumn<QString>("result");
        // Posting with nothing ticked gives a lone comma.
        QTest::newRow("empty list") << "" << QStringList{} << "keep" << ",";
        QTest::newRow("nothing ticked") << "10 ,12 ," << QStringList{"10", "12"} << "none" << ",";
        // Closing leaves the text exactly as it was, even without the final comma; the next row,
        // with the same list but posted, gets the comma added.
        QTest::newRow("cancel") << "10 ,12" << QStringList{"10", "12"} << "close" << "10 ,12";
        QTest::newRow("without the final comma") << "10 ,12" << QStringList{"10", "12"} << "keep" << "10 ,12 ,";
        // The result shows what the dialog offers: 11 is a stock item and is included, while
        // package 20 itself is not.
        QTest::newRow("everything") << "11" << QStringList{"11"} << "all" << "10 ,11 ,12 ,";
    }
    void packageEditor()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, ticked);
        QFETCH(QString, action);
        QFETCH(QString, result);
        addItem(10, QStringLiteral("Masaj"));
        addItem(11, QStringLiteral("Şampuan"), 1);
        addItem(12, QStringLiteral("Kese"));
        addItem(20, QStringLiteral("Paket"), 0, 1, stored);
        auto w = shownWindow<TFHizmet>();
        // The three other items are in the same table, so the package has to be made the current
        // row before BtnPaket is clicked.
        QVERIFY(w->tDBG->locate(QStringLiteral("HIZMETID"), 20));
        w->AYenileExecute();
        QStringList seen, captions;
        // The hook plays the user inside the dialog: it notes the captions and ticks, carries out
        // the action and closes it. It must be set before BtnPaket is clicked, as the checks after
        // that click already use what it gathered.
        TFLCSecim::shownHook() = [&](TFLCSecim* d) {
            captions << d->windowTitle() << d->BtnPost->text() << d->BtnVazgec->text();
            for (auto* g : d->findChildren<QGroupBox*>())
                captions << g->title();
            // Ticks are gathered before the action changes any. An item's text begins with its ID,
            // so the part before the first space is the ID.
            for (int i = 0; i < d->CLB->count(); ++i)
                if (d->CLB->item(i)->checkState() == Qt::Checked)
                    seen << d->CLB->item(i)->text().section(QLatin1Char(' '), 0, 0);
            if (action == QLatin1String("none"))
                for (int i = 0; i < d->CLB->count(); ++i)
                    d->CLB->item(i)->setCheckState(Qt::Unchecked);
            // A check box reacts only on its box and label, so the click goes near the left edge
            // and not to the middle of a widget that may be wider.
            if (action == QLatin1String("all"))
                QTest::mouseClick(d->findChild<QCheckBox*>(QStringLiteral("CBTumu")), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(action == QLatin1String("close") ? d->BtnVazgec : d->BtnPost, Qt::LeftButton);
        };
        QTest::mouseClick(w->BtnPaket, Qt::LeftButton);
        QCOMPARE(seen, ticked);
        if (QByteArray(QTest::currentDataTag()) == "everything")
            saveShot(w.get(), QStringLiteral("service-record"));
        QVERIFY(captions.contains(QStringLiteral("Liste")));
        QVERIFY(captions.contains(QStringLiteral("Seçili Olanları &Aktar")));
        QVERIFY(captions.contains(QStringLiteral("&Kapat")));
        QVERIFY(captions.contains(QStringLiteral("Listeden Seçip Aktar Tuşuna Basınız")));
        // The new list is first only in the current row; AKaydetExecute then stores it, and the
        // query below reads it from the table.
        QCOMPARE(w->tDBG->value(QStringLiteral("PAKETICERIK")).toString(), result);
        w->AKaydetExecute();
        QCOMPARE(one(QStringLiteral("SELECT PAKETICERIK FROM KRHIZMET WHERE HIZMETID = 20")).toString(),
                 result.isEmpty() ? QString() : result);
    }

    void packageEditorOnlyForPackages()
    {
        addItem(10, QStringLiteral("Masaj"));
        auto w = shownWindow<TFHizmet>();
        w->AYenileExecute();
        bool opened = false;
        // Should the dialog open after all, reject() closes it, so the test fails on the flag
        // instead of waiting for a user.
        TFLCSecim::shownHook() = [&](TFLCSecim* d) {
            opened = true;
            d->reject();
        };
        QTest::mouseClick(w->BtnPaket, Qt::LeftButton);
        QVERIFY(!opened);
        QCOMPARE(messages().last(), QStringLiteral("Sadece paket olan ürünler için çalışır !"));
        // The hotel's stock is picked only when payments go through its POS.
        QVERIFY(!w->findChild<QComboBox*>(QStringLiteral("edPOSSTOKID"))->isEnabled());
    }

    // With payments through the hotel's point of sale the service window
    // picks its stock there: a hotel not configured is said, the stand-in's
    // finished goods are offered by name.
    void posStockPicker()
    {
        // The setting is written before the window is made, because the message about the hotel is
        // expected as soon as the window is shown.
        WriteConfig(db(), QStringLiteral("SPA"), QStringLiteral("Tahsilat pos programından yapılır"), QStringLiteral("1"));
        addItem(10, QStringLiteral("Masaj"));
        {
            auto w = shownWindow<TFHizmet>();
            QVERIFY(messages().contains(HotelGateway::notConfiguredMessage()));
            w->AYenileExecute();
            auto* pos = w->findChild<QComboBox*>(QStringLiteral("edPOSSTOKID"));
            QVERIFY(pos->isEnabled());
            QCOMPARE(pos->count(), 1);   // the empty choice only
        }
        QString target = defaultStandinTarget(db());
        if (isPostgresRun()) {
            ConnectionString cs = ConnectionString::parse(t->connectionString());
            cs.set(QStringLiteral("schema"), cs.value(QStringLiteral("schema")) + QStringLiteral("_hotel"));
            target = cs.toString();
        }
        const StandinResult made = BuildHotelStandin(db(), target, 2, kToday);
        QVERIFY2(made.ok(), qPrintable(made.error));
        HotelGateway hotel(db());
        const SqlResult stock = hotel.stockList();
        QVERIFY(stock.ok() && !stock.rows.isEmpty());
        auto w = shownWindow<TFHizmet>();
        auto* pos = w->findChild<QComboBox*>(QStringLiteral("edPOSSTOKID"));
        // The empty choice takes index 0, so stock row 0 is item 1 of the combo.
        QCOMPARE(pos->count(), stock.rows.size() + 1);
        QCOMPARE(pos->itemText(1), stock.value(0, QStringLiteral("ADI")).toString().trimmed());
        w->AYenileExecute();
        pos->setCurrentIndex(1);
        w->AKaydetExecute();
        // What is stored is the STOKID of the chosen row, not the name the combo shows.
        QCOMPARE(one(QStringLiteral("SELECT POSSTOKID FROM KRHIZMET WHERE HIZMETID = 10")).toInt(),
                 stock.value(0, QStringLiteral("STOKID")).toInt());
    }

    // New rows get their defaults.
    void newRowDefaults()
    {
        {
            // Each window has its own block, so it is gone before the next is opened. The values
            // are read from the new row before anything is saved.
            auto w = shownWindow<TFMekan>();
            w->AEkleExecute();
            QCOMPARE(w->tDBG->value(QStringLiteral("KAPASITE")).toInt(), 1);
            QCOMPARE(w->tDBG->value(QStringLiteral("AKTIF")).toInt(), 1);
        }
        {
            auto w = shownWindow<TFGorevli>();
            w->AEkleExecute();
            // The working hours are date-times in the row, so only their time part is compared.
            QCOMPARE(w->tDBG->value(QStringLiteral("ASAAT")).toDateTime().time(), QTime(7, 0));
            QCOMPARE(w->tDBG->value(QStringLiteral("KSAAT")).toDateTime().time(), QTime(23, 0));
            QCOMPARE(w->tDBG->value(QStringLiteral("AKTIF")).toInt(), 1);
        }
        {
            auto w = shownWindow<TFHizmet>();
            w->AEkleExecute();
            QCOMPARE(w->tDBG->value(QStringLiteral("TIPI")).toInt(), 0);
            QCOMPARE(w->tDBG->value(QStringLiteral("ADET")).toInt(), 1);
        }
        {
            auto w = shownWindow<TFStok>();
            w->AEkleExecute();
            // TFStok and TFHizmet add to the same table, and TIPI tells their rows apart: 1 here,
            // 0 for a new service.
            QCOMPARE(w->tDBG->value(QStringLiteral("TIPI")).toInt(), 1);
            QCOMPARE(w->tDBG->value(QStringLiteral("AKTIF")).toInt(), 1);
        }
    }

    // A period whose end is not after its start is refused; one over
    // midnight is kept.
    void closedPeriodEndBeforeStart()
    {
        addRoom(1, QStringLiteral("Oda A"));
        auto w = shownWindow<TFMekanOff>();
        w->AEkleExecute();
        // A period is spread over four fields: BTARIH and BSAAT give the day and time it starts,
        // STARIH and SSAAT those it ends. Here it would run from 14:00 to 09:00 on 20 December.
        w->tDBG->setValue(QStringLiteral("MEKANID"), 1);
        w->tDBG->setValue(QStringLiteral("BTARIH"), QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
        // The time fields are date-times too; they carry the fixed date from
        // Dialect::timeOfDayDate(), and the real day stays in the date field.
        w->tDBG->setValue(QStringLiteral("BSAAT"), QDateTime(Dialect::timeOfDayDate(), QTime(14, 0)));
        w->tDBG->setValue(QStringLiteral("STARIH"), QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
        w->tDBG->setValue(QStringLiteral("SSAAT"), QDateTime(Dialect::timeOfDayDate(), QTime(9, 0)));
        // A refusal shows its message and then leaves the save by AbortFlowException, so nothing
        // is written.
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->AKaydetExecute());
        QCOMPARE(messages().last(), QStringLiteral("Bitiş, başlangıçtan sonra olmalıdır."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEKANOFF")), 0);
        // The refused row is still being edited, so only the end day changes. From 14:00 on the
        // 20th to 09:00 on the 21st is 19 hours, though 09:00 alone is earlier than 14:00: day and
        // time must be compared together.
        w->tDBG->setValue(QStringLiteral("STARIH"), QDateTime(QDate(2026, 12, 21), QTime(0, 0)));
        w->AKaydetExecute();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEKANOFF WHERE MEKANID = 1")), 1);
    }

    // Both ends of the range, 0 and 100, are allowed. The value 100.5 checks that a fraction above
    // the limit is not rounded away first.
    void commissionRate_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("kept");
        QTest::newRow("below zero") << -1.0 << false;
        QTest::newRow("zero") << 0.0 << true;
        QTest::newRow("a hundred") << 100.0 << true;
        QTest::newRow("just over") << 100.5 << false;
    }
    void commissionRate()
    {
        QFETCH(double, rate);
        QFETCH(bool, kept);
        auto w = shownWindow<TFGorevli>();
        w->AEkleExecute();
        // A name is given so that the rate is the only thing left to refuse.
        w->tDBG->setValue(QStringLiteral("GOREVLIADI"), QStringLiteral("Ayşe"));
        w->tDBG->setValue(QStringLiteral("PRIMORAN"), rate);
        if (kept) {
            w->AKaydetExecute();
        } else {
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->AKaydetExecute());
            QCOMPARE(messages().last(), percentMessage());
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRGOREVLI")), kept ? 1 : 0);
    }

    // A service the agenda uses stays; an unused one goes.
    void usedServiceIsNotDeleted()
    {
        addItem(10, QStringLiteral("Masaj"));
        addItem(11, QStringLiteral("Kese"));
        // This appointment is the one use of service 10; nothing refers to service 11.
        addAppointment(100, 0, at(18, 10), at(18, 11), 10);
        auto w = shownWindow<TFHizmet>();
        QVERIFY(w->tDBG->locate(QStringLiteral("HIZMETID"), 10));
        // The grid's row is selected along with the current record, so the delete finds both on
        // the same service.
        w->DBG->selectRow(w->tDBG->recNo());
        // The answer is queued beforehand, since nobody is there to answer when the delete asks.
        t->prompt().answers = {PromptAnswer::Yes};
        // The refusal may end with the exception or with a plain return; either will do, as the
        // message and the row count decide the test.
        try {
            w->ASilExecute();
        } catch (const AbortFlowException&) {
        }
        QVERIFY2(messages().last().contains(QStringLiteral("pasif")), qPrintable(messages().last()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRHIZMET WHERE HIZMETID = 10")), 1);
        QVERIFY(w->tDBG->locate(QStringLiteral("HIZMETID"), 11));
        w->DBG->selectRow(w->tDBG->recNo());
        t->prompt().answers = {PromptAnswer::Yes};
        w->ASilExecute();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRHIZMET")), 1);
    }

    // Goods in, goods out and one piece for each sale not deleted.
    void stockBalanceFooter()
    {
        addItem(30, QStringLiteral("Şampuan"), 1);
        addItem(31, QStringLiteral("Krem"), 1);
        // TIP gives the direction: voucher 1 with 1 brings goods in, voucher 2 with -1 takes them
        // out.
        exec(QStringLiteral("INSERT INTO KRSTOKISLEM (ID, TIP, TARIH, BELGENO) VALUES (1, 1, ?, 'G1'), (2, -1, ?, 'C1')"),
             {Dialect::toDb(at(1, 0)), Dialect::toDb(at(2, 0))});
        // Item 30 has 10 in and 3 out; item 31 has 4 in on the same voucher 1, so the lines must
        // be picked by item and not by voucher.
        exec(QStringLiteral("INSERT INTO KRSTOKHAREKET (ID, STOKISLID, STOKID, MIKTAR) VALUES (1, 1, 30, 10), "
                            "(2, 2, 30, 3), (3, 1, 31, 4)"));
        // Two sales of item 30: number 200 counts as one piece, number 201 has DURUM 9, which
        // marks it deleted, and must count nowhere.
        exec(QStringLiteral("INSERT INTO AJANDA (ID, HIZMETID, DURUM, ISLEMTARIH) VALUES (200, 30, 0, ?), (201, 30, 9, ?)"),
             {Dialect::toDb(at(5, 0)), Dialect::toDb(at(5, 0))});
        auto w = shownWindow<TFStok>();
        QVERIFY(w->tDBG->locate(QStringLiteral("HIZMETID"), 30));
        // The three movements are two voucher lines and the sale that counts, so the balance is 10
        // - 3 - 1 = 6.
        QCOMPARE(w->tHareket->recordCount(), 3);
        QCOMPARE(w->LBakiye->text(), QStringLiteral("6.00"));
        saveShot(w.get(), QStringLiteral("stock"));
        QVERIFY(w->tDBG->locate(QStringLiteral("HIZMETID"), 31));
        QCOMPARE(w->LBakiye->text(), QStringLiteral("4.00"));
        // The POS column shows only when payments go through the POS.
        const int pos = w->listModel()->columns().indexOf(QStringLiteral("POSSTOKID"));
        // This test never turns on the POS setting, so the column is expected hidden. Its place is
        // looked up by field name, which keeps the check right if columns are moved.
        QVERIFY(w->DBG->isColumnHidden(pos));
    }

    // A new voucher is dated today and brings goods in; its new line is one
    // piece on it; a quantity that is not positive is refused.
    void voucherLines()
    {
        addItem(30, QStringLiteral("Şampuan"), 1);
        auto w = shownWindow<TFStokIslem>();
        w->AEkleExecute();
        QCOMPARE(w->tDBG->value(QStringLiteral("TARIH")).toDateTime().date(), kToday);
        QCOMPARE(w->tDBG->value(QStringLiteral("TIP")).toInt(), 1);
        w->tDBG->setValue(QStringLiteral("BELGENO"), QStringLiteral("G-7"));
        // Triggering the action does what its button would. The line is added while the voucher
        // itself is still unsaved.
        w->Satirlar->addRow()->trigger();
        QCOMPARE(w->tHareket->value(QStringLiteral("MIKTAR")).toInt(), 1);
        w->tHareket->setValue(QStringLiteral("STOKID"), 30);
        w->tHareket->setValue(QStringLiteral("MIKTAR"), 0);
        // The refused line stays open with its item, so setting the quantity to 1 is enough to
        // make it valid.
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->tHareket->post());
        QCOMPARE(messages().last(), QStringLiteral("Miktar sıfırdan büyük olmalıdır."));
        w->tHareket->setValue(QStringLiteral("MIKTAR"), 1);
        // One save stores the voucher and its line. The checks below find exactly one line, and
        // its STOKISLID is the ID the voucher was given.
        w->AKaydetExecute();
        const int voucher = count(QStringLiteral("SELECT ID FROM KRSTOKISLEM WHERE BELGENO = 'G-7'"));
        QVERIFY(voucher > 0);
        QCOMPARE(db().exec(QStringLiteral("SELECT STOKISLID, STOKID, MIKTAR FROM KRSTOKHAREKET")).rows.size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT STOKISLID FROM KRSTOKHAREKET")), voucher);
        QCOMPARE(count(QStringLiteral("SELECT MIKTAR FROM KRSTOKHAREKET")), 1);
        // A voucher with lines is not deleted.
        QVERIFY(!deleteRefusalOf(QStringLiteral("KRSTOKISLEM"), voucher).isEmpty());
    }

    // A name dropped on a day makes that person's block over the working
    // day, in that person's column, whatever column it was dropped on; the
    // week moves by seven days and loads only its own leave.
    void leavePlanner()
    {
        // The two hours are written in different forms, with and without seconds, and both must be
        // understood: the block is expected from 09:00 to 18:00.
        WriteConfig(db(), QStringLiteral("Ajanda"), QStringLiteral("Başlama Saati"), QStringLiteral("09:00:00"));
        WriteConfig(db(), QStringLiteral("Ajanda"), QStringLiteral("Bitiş Saati"), QStringLiteral("18:00"));
        addStaff(1, QStringLiteral("Ayşe"), 1);
        addStaff(2, QStringLiteral("Berk"), 2);
        addStaff(3, QStringLiteral("Cem"), 3);
        // Not leave, or not this week: never shown.
        addAppointment(300, 1, at(16, 10), at(16, 11));
        // OPTIONS 2 with LOCATION 'Off' marks a leave, the same values the drop writes below. This
        // one is on 23 December, so it appears once the planner moves to the next week.
        exec(QStringLiteral("INSERT INTO AJANDA (ID, OPTIONS, TYPE, LOCATION, CAPTION, GOREVLIID, START, FINISH) "
                            "VALUES (301, 2, 0, 'Off', 'Cem', 3, ?, ?)"),
             {Dialect::toDb(at(23, 9)), Dialect::toDb(at(23, 18))});
        auto w = shownWindow<TFSpaShiftTanim>();
        w->resize(1180, 640);
        // The resize has to be handled before the geometry is taken, or the points worked out from
        // it would miss their cells.
        QCoreApplication::processEvents();
        QCOMPARE(w->windowTitle(), QStringLiteral("Personel İzin Tanımları"));
        QCOMPARE(w->monday(), QDate(2026, 12, 14));
        QVERIFY(w->LHafta->text().startsWith(QStringLiteral("51 ")));
        QCOMPARE(w->BtnOnceki->toolTip(), QStringLiteral("Önceki Hafta"));
        QCOMPARE(w->BtnSonraki->toolTip(), QStringLiteral("Sonraki Hafta"));
        QVERIFY(w->Planner->blocks().isEmpty());

        // Berk dropped on Wednesday in Ayşe's column.
        const LeaveWeekGeometry g = w->Planner->geometryNow();
        // Days count from Monday and columns from the first person, both from 0, so (2, 0) is
        // Wednesday 16 December in Ayşe's column.
        const QPointF drop = g.columnRect(2, 0).center();
        // The drag events keep only a plain pointer to this data, so it must live until the last
        // of the three has been sent. Row 1 of the list is Berk.
        std::unique_ptr<QMimeData> mime(
            w->LBPersonel->model()->mimeData({w->LBPersonel->model()->index(1, 0)}));
        // The drag enters the planner, moves over the day and is dropped.
        QDragEnterEvent enter(drop.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->Planner, &enter);
        // Qt passes moves and the drop only to a widget that accepted the drag. Events sent by
        // hand skip that rule, so the acceptance is checked at each step.
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(drop.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->Planner, &move);
        QVERIFY(move.isAccepted());
        QDropEvent ev(drop, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->Planner, &ev);
        // Leaving out the two rows added above makes the row written by the drop the only one
        // found.
        const SqlResult row = db().exec(QStringLiteral("SELECT OPTIONS, TYPE, LOCATION, CAPTION, GOREVLIID, START, FINISH "
                                                       "FROM AJANDA WHERE ID NOT IN (300, 301)"));
        QVERIFY2(row.rows.size() == 1, qPrintable(messages().join(QLatin1Char('|'))));
        // GOREVLIID is 2: the person comes from the dragged name, not from Ayşe's column under the
        // pointer.
        QCOMPARE(row.rows[0].mid(0, 5), (QVariantList{2, 0, QStringLiteral("Off"), QStringLiteral("Berk"), 2}));
        QCOMPARE(Dialect::dateTimeFromDb(row.rows[0][5]), at(16, 9));
        QCOMPARE(Dialect::dateTimeFromDb(row.rows[0][6]), at(16, 18));
        QCOMPARE(w->Planner->blocks().size(), 1);
        // staffColumn turns the staff ID 2 into the column 1 that blockRects expects. A block
        // within one day has a single rectangle.
        const QList<QRectF> parts = g.blockRects(w->Planner->staffColumn(2), at(16, 9), at(16, 18));
        QCOMPARE(parts.size(), 1);
        QCOMPARE(g.cellAt(parts[0].center()).staff, 1);   // Berk's own column
        QCOMPARE(w->Planner->blockAt(parts[0].center()), 0);
        // A bold name marks a person with leave in the week shown; here that is Berk alone.
        QVERIFY(w->LBPersonel->item(1)->font().bold());
        QVERIFY(!w->LBPersonel->item(0)->font().bold() && !w->LBPersonel->item(2)->font().bold());

        // Moved a day on by the mouse.
        const QPoint from = parts[0].center().toPoint();
        // The move is one day's width to the right at the same height, so the date goes from the
        // 16th to the 17th and the hours stay.
        const QPoint to = from + QPoint(int(g.dayWidth()), 0);
        QTest::mousePress(w->Planner, Qt::LeftButton, {}, from);
        QTest::mouseMove(w->Planner, to);
        QTest::mouseRelease(w->Planner, Qt::LeftButton, {}, to);
        QCOMPARE(Dialect::dateTimeFromDb(one(QStringLiteral("SELECT START FROM AJANDA WHERE CAPTION = 'Berk'"))), at(17, 9));
        QCOMPARE(Dialect::dateTimeFromDb(one(QStringLiteral("SELECT FINISH FROM AJANDA WHERE CAPTION = 'Berk'"))), at(17, 18));
        // Its bottom edge pulled up to 15:00.
        const QList<QRectF> moved = g.blockRects(1, at(17, 9), at(17, 18));
        // One pixel inside the bottom edge the mouse takes hold of the end of the block, not the
        // whole of it, so FINISH changes from 18:00 to 15:00 while the start is left alone.
        const QPoint bottom(int(moved[0].center().x()), int(moved[0].bottom()) - 1);
        const QPoint three(bottom.x(), int(g.yOf(QTime(15, 0))));
        QTest::mousePress(w->Planner, Qt::LeftButton, {}, bottom);
        QTest::mouseMove(w->Planner, three);
        QTest::mouseRelease(w->Planner, Qt::LeftButton, {}, three);
        QCOMPARE(Dialect::dateTimeFromDb(one(QStringLiteral("SELECT FINISH FROM AJANDA WHERE CAPTION = 'Berk'"))), at(17, 15));
        // Add another block for the picture.
        w->AddLeave(1, QDate(2026, 12, 14));
        // With Berk's block and Ayşe's on Monday, Cem's on Saturday 19 December makes three in
        // this week; they are counted after the trip through the other weeks.
        w->AddLeave(3, QDate(2026, 12, 19));
        saveShot(w.get(), QStringLiteral("leave-planner"));

        QTest::mouseClick(w->BtnSonraki, Qt::LeftButton);
        QCOMPARE(w->monday(), QDate(2026, 12, 21));
        QVERIFY(w->LHafta->text().startsWith(QStringLiteral("52 ")));
        QCOMPARE(w->Planner->blocks().size(), 1);   // Cem's
        QVERIFY(w->LBPersonel->item(2)->font().bold() && !w->LBPersonel->item(1)->font().bold());
        QTest::mouseClick(w->BtnOnceki, Qt::LeftButton);
        // Two steps back from 21 December pass the 14th and end on the 7th, a week with no leave.
        QTest::mouseClick(w->BtnOnceki, Qt::LeftButton);
        QCOMPARE(w->monday(), QDate(2026, 12, 7));
        QVERIFY(w->Planner->blocks().isEmpty());
        QTest::mouseClick(w->BtnSonraki, Qt::LeftButton);
        // The week of 14 December is loaded again from the table, and the blocks dropped, moved
        // and added above are all there.
        QCOMPARE(w->Planner->blocks().size(), 3);

        // Deleted with the Delete key, after asking.
        const QList<QRectF> berk = g.blockRects(1, at(17, 9), at(17, 15));
        // The click selects the block for the Delete key. Its rectangle is worked out with the new
        // end of 15:00, and g still fits because the window has kept its size.
        QTest::mouseClick(w->Planner, Qt::LeftButton, {}, berk[0].center().toPoint());
        t->prompt().answers = {PromptAnswer::Yes};
        QTest::keyClick(w->Planner, Qt::Key_Delete);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE CAPTION = 'Berk'")), 0);
        QVERIFY(!w->LBPersonel->item(1)->font().bold());
    }

    // A double click on another room asks when it is full and moves the
    // appointment only on yes; the room already assigned asks nothing.
    void roomPicker()
    {
        addRoom(1, QStringLiteral("Oda A"));
        addRoom(2, QStringLiteral("Oda B"));
        addRoom(3, QStringLiteral("Oda C"));
        // Oda D holds two, so the one appointment it gets below leaves a place free.
        addRoom(4, QStringLiteral("Oda D"), 2);
        addItem(10, QStringLiteral("Masaj"));
        addStaff(5, QStringLiteral("Ayşe"), 1);
        for (int room : {1, 2, 3, 4})
            exec(QStringLiteral("INSERT INTO KRMEKANHIZMET (MEKANID, HIZMETID, UYGUN) VALUES (?, 10, 1)"), {room});
        // Room 3 is left out: it suits the service but not the therapist, and a room must be
        // paired with both to be offered.
        for (int room : {1, 2, 4})
            exec(QStringLiteral("INSERT INTO KRMEKANGOREVLI (MEKANID, GOREVLIID, UYGUN) VALUES (?, 5, 1)"), {room});
        addAppointment(100, 1, at(18, 10), at(18, 11));
        // From 10:30 to 11:30 this overlaps the second half of appointment 100, which is enough to
        // fill Oda B.
        addAppointment(101, 2, at(18, 10, 30), at(18, 11, 30));
        addAppointment(102, 4, at(18, 10, 30), at(18, 11, 30));
        DeskAgendaContext ctx(db());
        // The context describes appointment 100: service 10, now in room 1, with the names to show
        // and the hours to compare with the other appointments.
        ctx.item = {100, 10, 1, QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Masaj"), at(18, 10), at(18, 11), false};
        ctx.staffColumn = 5;
        TFMekanSec* w = TFMekanSec::ShowForm(ctx);
        QVERIFY(w && w->isVisible() && TFMekanSec::instance() == w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Mekan Seç"));
        QCOMPARE(w->LUye->text(), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(w->LHizmet->text(), QStringLiteral("Masaj"));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->translucent());
        // The cards are Oda A, Oda B and Oda D, at index 0, 1 and 2; the double clicks below use
        // these numbers, not room IDs.
        QCOMPARE(w->Cards->rooms().size(), 3);   // Oda C has no pairing with Ayşe
        QCOMPARE(w->Cards->rooms()[0].name, QStringLiteral("Oda A"));
        QCOMPARE(w->Cards->assigned(), 1);
        QCOMPARE(w->Cards->selectedIndex(), 0);
        w->resize(260, 300);
        QCoreApplication::processEvents();
        saveShot(w, QStringLiteral("room-picker"));
        QEvent enter(QEvent::Enter);
        // The picker is see-through until the pointer enters it and again after the pointer
        // leaves.
        QEnterEvent in(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(w, &in);
        QVERIFY(!w->translucent());
        QCoreApplication::sendEvent(w, new QEvent(QEvent::Leave));
        QVERIFY(w->translucent());

        const auto dclick = [&](int index) {
            QTest::mouseDClick(w->Cards, Qt::LeftButton, {}, w->Cards->cardRect(index).center());
        };
        // Prompts are counted, since a missing question can be seen only by the number staying the
        // same.
        const int asked = t->prompt().messages.size();
        dclick(0);   // its own room
        QCOMPARE(t->prompt().messages.size(), asked);
        // On No the question has been asked, but the appointment must still be in room 1.
        t->prompt().answers = {PromptAnswer::No};
        dclick(1);   // Oda B is full at 10:30
        QCOMPARE(t->prompt().messages.size(), asked + 1);
        QVERIFY(messages().last().startsWith(QStringLiteral("Oda B isimli mekanın kapasitesi : 1, Şuan toplam kullanım : 1")));
        QCOMPARE(count(QStringLiteral("SELECT MEKANID FROM AJANDA WHERE ID = 100")), 1);
        t->prompt().answers = {PromptAnswer::Yes};
        dclick(1);
        // On Yes the appointment moves to Oda B although it is full: capacity warns, the user
        // decides.
        QCOMPARE(count(QStringLiteral("SELECT MEKANID FROM AJANDA WHERE ID = 100")), 2);
        QCOMPARE(w->Cards->assigned(), 2);
        // Oda D holds two at once: no question.
        ctx.item.roomId = 2;
        const int before = t->prompt().messages.size();
        dclick(2);
        QCOMPARE(t->prompt().messages.size(), before);
        // One of Oda D's two places is taken at 10:30, so the move to room 4 goes through without
        // a prompt.
        QCOMPARE(count(QStringLiteral("SELECT MEKANID FROM AJANDA WHERE ID = 100")), 4);

        // The same parameters keep the list; another therapist reads it again.
        ctx.staffColumn = 0;
        // Calling ShowForm again updates the window already open, so w still points to it. No room
        // is paired with staff 0, so the list becomes empty.
        TFMekanSec::ShowForm(ctx);
        QCOMPARE(w->staffParam(), 0);
        QVERIFY(w->Cards->rooms().isEmpty());
        TFMekanSec::HideForm();
        // HideForm keeps the instance for the next ShowForm; CloseForm gives it up, and w must not
        // be used after that.
        QVERIFY(!w->isVisible() && TFMekanSec::instance());
        TFMekanSec::CloseForm();
        QVERIFY(!TFMekanSec::instance());
    }

private:
    QString deleteRefusalOf(const QString& table, int id);
};

#include "spa/resources/ResourceUse.h"

// The member has a name of its own because one called deleteRefusal would hide the free function
// it calls. It returns the reason for refusing, and an empty text would mean the row may be
// deleted.
QString TestSpaWindows::deleteRefusalOf(const QString& table, int id) { return deleteRefusal(db(), table, id); }

QTEST_MAIN(TestSpaWindows)
#include "test_spa_windows.moc"
