// The standard table window: the design row, the row limit, required
// fields, copying, selecting, deleting, rights reaching the dataset, the
// filter row and sorting as SQL, periods, footers by SQL, and the settings,
// audit and constants windows. Offscreen, scripted prompts, both engines.
#include "core/BranchFilter.h"
#include "core/Clock.h"
#include "core/Dictionary.h"
#include "framework/Desk.h"
#include "core/Money.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdActions.h"
#include "framework/StdFilterBox.h"
#include "framework/StdGridHeader.h"
#include "framework/StdGridProxy.h"
#include "framework/StdTools.h"
#include "framework/WindowOpener.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Works the standard list window as a user would, with clicks and keys, and as code would, with
// direct calls, then compares the widgets, the dataset and the tables of a real database. The
// windows TFDeneme and TFDenemeSube hold nothing but a declaration, so what is tested is the
// behaviour they inherit. Before each test init() starts a database with the tables STDTEST and
// STDTIP, fills the session and fixes the clock at 15.12.2026; cleanup() takes them away again. In
// between, seed() writes rows whose values follow from their number, open() shows a window, and
// press() and typeFilter() act on it.
schema::TableDecl testTable()
{
    using namespace schema;
    return {QStringLiteral("STDTEST"),
            {fieldOf(QStringLiteral("KAYITID"), FieldKind::Integer), textF(QStringLiteral("ADI"), 40),
             textF(QStringLiteral("SOYADI"), 40), moneyF(QStringLiteral("TUTAR")), smallF(QStringLiteral("AKTIF"), "0"),
             dateF(QStringLiteral("TARIH")), intF(QStringLiteral("OTOID")), textF(QStringLiteral("NOTU"), 60),
             intF(QStringLiteral("TIPID"))},
            {}};
}

// The lookup table of the list's TIPID column.
schema::TableDecl tipTable()
{
    using namespace schema;
    return {QStringLiteral("STDTIP"), {intF(QStringLiteral("TIPID")), textF(QStringLiteral("TIPADI"), 40)}, {}};
}

// A list window made from a declaration only.
class TFDeneme : public TFStdDev {
    Q_OBJECT
public:
    explicit TFDeneme(QWidget* parent = nullptr) : TFStdDev(parent)
    {
        StdListDeclaration d;
        d.caption = QStringLiteral("Deneme Listesi");
        d.table = QStringLiteral("STDTEST");
        d.order = QStringLiteral("KAYITID");
        d.fields = testTable();
        // Columns are addressed by position, here and in the tests: 0 is KAYITID, 1 ADI, 3 TUTAR,
        // 4 AKTIF, 5 TARIH and 8 TIPID. A column put in between shifts the later numbers, in the
        // filter row tests as well.
        d.columns = {column(QStringLiteral("KAYITID"), QStringLiteral("No")),
                     column(QStringLiteral("ADI"), QStringLiteral("Adı")),
                     column(QStringLiteral("SOYADI"), QStringLiteral("Soyadı")),
                     column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), QStringLiteral("#,##0.00")),
                     column(QStringLiteral("AKTIF"), QStringLiteral("Aktif")),
                     column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy")),
                     column(QStringLiteral("OTOID"), QStringLiteral("Oto")),
                     column(QStringLiteral("NOTU"), QStringLiteral("Not")),
                     column(QStringLiteral("TIPID"), QStringLiteral("Tip"))};
        d.columns[4].editor = StdEditor::Check;
        StdColumn& tip = d.columns[8];
        tip.lookupTable = QStringLiteral("STDTIP");
        tip.lookupKey = QStringLiteral("TIPID");
        tip.lookupResult = QStringLiteral("TIPADI");
        // The texts and the keys below run in parallel: "Altın" in second place belongs to key 2.
        // They agree with the rows that init() writes into STDTIP, so the fixed list and the
        // lookup table say the same.
        tip.values = {QStringLiteral("Gümüş"), QStringLiteral("Altın"), QStringLiteral("İndirimli")};
        tip.valueData = {1, 2, 3};
        d.dateColumn = QStringLiteral("TARIH");
        declare(d);
    }
};

// A list that the branch box filters by its KSKODU column.
class TFDenemeSube : public TFStdDev {
    Q_OBJECT
public:
    explicit TFDenemeSube(QWidget* parent = nullptr) : TFStdDev(parent)
    {
        StdListDeclaration d;
        d.caption = QStringLiteral("Şubeli Liste");
        d.table = QStringLiteral("STDSUBE");
        // The order by ID settles the sequence in which keysOf() returns the rows; the branch test
        // compares them as a list.
        d.order = QStringLiteral("ID");
        d.branchBox = true;
        d.columns = {column(QStringLiteral("ID"), QStringLiteral("No")), column(QStringLiteral("ADI"), QStringLiteral("Adı")),
                     column(QStringLiteral("KSKODU"), QStringLiteral("Şubeler"))};
        declare(d);
    }
};

// The phone book, as a window class would register it.
class TFRehber : public TFormML {
    Q_OBJECT
public:
    // The title matters: the phone book test grants its rights under the form name "Rehber".
    explicit TFRehber(QWidget* parent = nullptr) : TFormML(parent) { setWindowTitle(QStringLiteral("Rehber")); }
};

// Returns a reference, so an assignment changes the session of the running data module itself. It
// can be used only while the database made by init() lives.
Session& s() { return FSDM->session; }

} // namespace

// The database in t lives from init() to cleanup(). Windows are locals of the test slots, so they
// are destroyed at the end of the slot, before cleanup() takes away the database they read from.
class TestStdWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Writes rows 1 to n. Row 6, for example, is "ŞAHİN 6" with TUTAR 63, AKTIF 0, TARIH
    // 07.12.2026 10:00, OTOID 106 and TIPID 1. Multiples of 3 get the Turkish name, the others
    // "Ali". The day is 1 + i % 28, between 1 and 28, so the date stays in December for any n.
    void seed(int n)
    {
        for (int i = 1; i <= n; ++i) {
            const SqlResult r = t->db().exec(
                QStringLiteral("INSERT INTO STDTEST (KAYITID, ADI, SOYADI, TUTAR, AKTIF, TARIH, OTOID, TIPID) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {i, i % 3 == 0 ? QStringLiteral("ŞAHİN %1").arg(i) : QStringLiteral("Ali %1").arg(i),
                 QStringLiteral("Soy%1").arg(i), 10.5 * i, i % 2, Dialect::toDb(QDateTime(QDate(2026, 12, 1 + i % 28), QTime(10, 0))), 100 + i,
                 i % 3 + 1});
            QVERIFY2(r.ok(), qPrintable(r.error.message));
        }
    }
    // Handling the pending events lets the window be shown and laid out before a test clicks on
    // it. The caller owns the window; a test that needs a second one puts the first in a block of
    // its own, so that it is gone by then.
    std::unique_ptr<TFDeneme> open()
    {
        auto w = std::make_unique<TFDeneme>();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // Each digit from 1 to 9 switches on the right at that place: "126" sets the first, second and
    // sixth right to 1 and the other six to 0. The row belongs to the session's group, so
    // GroupCode must be set before.
    void setRights(const QString& form, const QString& digits)
    {
        QStringList cols = {"KODU", "FORM"};
        QVariantList values = {s().GroupCode, form};
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            values << (digits.contains(QChar(u'1' + i)) ? 1 : 0);
        }
        // The list of question marks is as long as the column list, 2 + 9 = 11, so columns and
        // bound values stay in step.
        QVERIFY(t->db().exec(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)")
                                 .arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
                             values)
                    .ok());
        // Rights read earlier are forgotten, so that a window opened after this finds the new row.
        RightsCache::instance().clear();
    }
    // Presses a button of the window as the desk would: the tool button
    // that shows the action.
    static void press(TFStdDev& w, QAction* a)
    {
        // An action can have a button on more than one bar, and some are hidden. Only a visible
        // one is clicked, the last one found, and without any the check below stops before a null
        // button is used.
        QAbstractButton* button = nullptr;
        for (QToolBar* bar : w.findChildren<QToolBar*>())
            if (auto* b = qobject_cast<QAbstractButton*>(bar->widgetForAction(a)); b && b->isVisible())
                button = b;
        QVERIFY2(button, qPrintable(a->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Types as a keyboard would, Turkish letters included.
    static void typeText(QWidget* w, const QString& text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClick(w, ch.toLatin1());
            } else {
                // Letters such as ş and İ do not fit into the char that keyClick takes. They are
                // sent as events with an unknown key and the letter as their text, and the text is
                // what a line edit inserts.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QCoreApplication::sendEvent(w, &press);
                QCoreApplication::sendEvent(w, &release);
            }
        }
    }
    // Types into a cell of the filter row (what was there is replaced).
    static void typeFilter(TFStdDev& w, int logical, const QString& text)
    {
        // Only the text of the cell changes here; the tests press AFilitre afterwards to bring the
        // list in line. With an empty text the Backspace alone does the work, which is how a test
        // takes a condition back.
        QLineEdit* e = w.listHeader()->filterEditor(logical);
        QVERIFY(e && e->isVisible());
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        typeText(e, text);
    }
    // The first field of every row of the list, in order.
    static QStringList keysOf(TDDSet& ds)
    {
        // The dataset reads page by page and recordCount() counts the rows read so far, so without
        // this a long list would come back cut off.
        ds.fetchAll();
        QStringList out;
        for (int i = 0; i < ds.recordCount(); ++i)
            out << ds.value(i, 0).toString();
        return out;
    }
    int count(const QString& table)
    {
        return t->db().exec(QStringLiteral("SELECT COUNT(*) FROM ") + table).first().toInt();
    }

private slots:
    void init()
    {
        // The database comes first: s() and the table creation below both go through its data
        // module.
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        QVERIFY(CreateTableIfMissing(testTable(), t->db()));
        QVERIFY(CreateTableIfMissing(tipTable(), t->db()));
        QVERIFY(t->db().exec("INSERT INTO STDTIP (TIPID, TIPADI) VALUES (1, 'Gümüş'), (2, 'Altın'), (3, 'İndirimli')").ok());
        s().GroupCode = QStringLiteral("GENEL");
        s().UserLevel = 4;
        // This is the row limit that a new design row takes over as MAXKAYIT, which the first test
        // checks.
        s().StdListRecordCount = QStringLiteral("1000");
        // The rights cache is one object for the whole program, so what an earlier test granted
        // must not reach this one.
        RightsCache::instance().clear();
        // The fixed day lies in the month that seed() writes. A date typed without a year, a
        // stepped empty date cell and the periods depend on it.
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0))));
    }
    void cleanup()
    {
        t.reset();
        setAppClock(nullptr);
    }

    void firstOpenCreatesTheDesignRowSecondReadsIt()
    {
        seed(3);
        QCOMPARE(count("FORMLAR"), 0);
        {
            auto w = open();
            // The design row is found by the class name without its T and in capitals: TFDeneme
            // becomes FDENEME. Tests that prepare a design row themselves insert it under this
            // name before the window is made.
            const SqlResult r = t->db().exec("SELECT MAXKAYIT, LBASLIK, ETABLENAME, TARIHALANI FROM FORMLAR WHERE FORMADI = 'FDENEME'");
            QCOMPARE(r.rows.size(), 1);
            QCOMPARE(r.value(0, 0).toInt(), 1000);
            QCOMPARE(r.value(0, 1).toString(), QStringLiteral("Deneme Listesi"));
            QCOMPARE(r.value(0, 2).toString(), QStringLiteral("STDTEST"));
            QCOMPARE(r.value(0, 3).toString(), QStringLiteral("TARIH"));
            QCOMPARE(w->FormMaxKayitSayisi, QStringLiteral("1000"));
        }
        // The row is changed after the first window is gone. The second must take limit, title and
        // required fields from the table and add no row of its own, so the count stays 1 and the
        // list shows 2 of the 3 records.
        QVERIFY(t->db().exec("UPDATE FORMLAR SET MAXKAYIT = 2, LBASLIK = 'Başka Başlık', ZORUNLUALAN = 'SOYADI,' WHERE FORMADI = 'FDENEME'").ok());
        auto w = open();
        QCOMPARE(count("FORMLAR"), 1);
        QCOMPARE(w->FormMaxKayitSayisi, QStringLiteral("2"));
        QCOMPARE(w->CTSG, QStringLiteral("Başka Başlık"));
        QCOMPARE(w->tDBG->recordCount(), 2);
    }

    void designRowNamesAreCheckedAgainstTheCatalog()
    {
        // YOKALAN is no field of STDTEST, so the date field is dropped and the date filter stays
        // off. The DELETE is not taken over as the SQL of a tab, and the two records counted at
        // the end show that it never ran. LOG is a known table and is kept.
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, TARIHALANI, TABALAN, TABSQL, DETAYTABLO, DETAYKEY, MASTERKEY) "
                             "VALUES ('FDENEME', 'YOKALAN', 'ADI', 'DELETE FROM STDTEST', 'LOG', 'KAYITNO', 'KAYITID')").ok());
        seed(2);
        auto w = open();
        QVERIFY(w->TarihFilitrelemeAlani.isEmpty());
        QVERIFY(!w->TarihFiltresiAktif);
        QVERIFY(w->design().tabSql.isEmpty());
        QCOMPARE(w->DETAYTABLO, QStringLiteral("LOG"));
        QCOMPARE(count("STDTEST"), 2);
    }

    void rowLimitComesAndGoesWithFilters()
    {
        seed(30);
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, MAXKAYIT) VALUES ('FDENEME', 10)").ok());
        auto w = open();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 10);
        // Setting the text alone sends nothing; ApplyGridFilter() turns the cells into a
        // condition. Of the 30 rows 10 are named ŞAHİN and 20 Ali, so with the limit of 10 still
        // in force half of the matches would be missing.
        w->listHeader()->setFilterText(1, QStringLiteral("ali"));
        w->ApplyGridFilter();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 20);   // every "Ali", no limit
        QVERIFY(w->tDBG->eTop.isEmpty());
        w->listHeader()->setFilterText(1, QString());
        w->ApplyGridFilter();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 10);
    }

    void filterRowMatchesTurkishTextAndSortsBySql()
    {
        seed(9);
        auto w = open();
        // Typed in small letters this has to find "ŞAHİN 3", "ŞAHİN 6" and "ŞAHİN 9". In Turkish
        // the capital of i is the dotted İ, so the comparison must know that pair.
        w->listHeader()->setFilterText(1, QStringLiteral("şahin"));
        w->ApplyGridFilter();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 3);
        QVERIFY(!w->tDBG->eFilterUser.contains(QStringLiteral("ahin")));   // bound, not pasted
        // The true asks for descending order. The name filter is still on, so of the rows 3, 6 and
        // 9 the last comes first.
        w->SortBy({{QStringLiteral("KAYITID"), true}});
        QCOMPARE(w->tDBG->eOrder, QStringLiteral("KAYITID DESC"));
        QCOMPARE(w->tDBG->value(0, 0).toInt(), 9);
        w->SortBy({});
        QCOMPARE(w->tDBG->eOrder, QStringLiteral("KAYITID DESC"));   // removing all sorting keeps the order
        // A range on a number column.
        w->listHeader()->setFilterText(1, QString());
        // The name filter was emptied just before, so the range alone decides. Both ends are part
        // of one text, divided by two dots.
        w->listHeader()->setFilterText(3, QStringLiteral("20..40"));
        w->ApplyGridFilter();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 2);   // 21.0 and 31.5
    }

    // The record page is made on first use; whichever way it is first
    // reached, its editors are there, bound to the current row, and shown
    // and laid out when the page is.
    void recordPageWhenFirstReached_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("shown");
        QTest::newRow("editor looked up by name") << 0 << false;
        QTest::newRow("binding asked for") << 1 << false;
        QTest::newRow("Göster") << 2 << true;
        QTest::newRow("page switched from outside") << 3 << true;
        QTest::newRow("Ekle") << 4 << true;
    }
    void recordPageWhenFirstReached()
    {
        QFETCH(int, way);
        QFETCH(bool, shown);
        seed(3);
        auto w = open();
        QVERIFY(w->tDBG->moveTo(1));
        switch (way) {
        case 1: QVERIFY(w->recordBinding()->control(QStringLiteral("ADI"))); break;
        case 2: w->AGorExecute(); break;
        case 3: w->PC->setCurrentWidget(w->TSR); break;
        case 4: w->AEkleExecute(); break;
        // Way 0 ends here and touches nothing, so the lookup by name below is itself the first to
        // ask for the page.
        default: break;
        }
        QCoreApplication::processEvents();
        auto* editor = w->findChild<QLineEdit*>(QStringLiteral("edADI"));
        QVERIFY(editor);
        // Ekle starts an empty record, so its editor is empty. The other ways keep the second row,
        // which moveTo(1) made current, and show "Ali 2".
        QCOMPARE(editor->text(), way == 4 ? QString() : QStringLiteral("Ali 2"));
        QCOMPARE(editor->isVisible(), shown);
        QCOMPARE(w->PC->currentWidget() == w->TSR, shown);
        if (shown) {
            QVERIFY(editor->width() > 50);
            QVERIFY(w->findChild<QWidget*>(QStringLiteral("BtnKaydet"))->isVisible());
        }
        if (way == 2) {
            // Göster shows the record; typing does not change it.
            QVERIFY(editor->isReadOnly());
            editor->setFocus();
            QTest::keyClicks(editor, QStringLiteral("Veli"));
            // Tab leaves the field, the moment when an editor would hand its text over. The value
            // and the Browse state checked next show that no edit was begun.
            QTest::keyClick(editor, Qt::Key_Tab);
            QCOMPARE(w->tDBG->value(QStringLiteral("ADI")).toString(), QStringLiteral("Ali 2"));
            QCOMPARE(w->tDBG->state(), DataSetState::Browse);
            // Back on the list, Yenile edits as before.
            w->PC->setCurrentWidget(w->TSG);
            w->AYenileExecute();
            QVERIFY(!editor->isReadOnly());
        }
        // Typing goes to the dataset.
        editor->setText(QStringLiteral("Veli"));
        // setText() does not send editingFinished as leaving the field does, so the signal is
        // given by hand. It is what carries the text into the dataset.
        emit editor->editingFinished();
        QCOMPARE(w->tDBG->value(QStringLiteral("ADI")).toString(), QStringLiteral("Veli"));
    }

    // Filitrele reads the list again even when no condition changed, so
    // that a row written at another desk shows; the current row stays.
    void filitreleShowsWhatAnotherDeskAdded()
    {
        seed(3);
        auto w = open();
        QVERIFY(w->tDBG->moveTo(1));
        // A second connection with its own name to the same database plays the other desk: what it
        // writes passes the window by, and only reading again brings it in.
        TMorvianDB other(QStringLiteral("otherdesk"));
        other.setConnectionString(t->connectionString());
        // The list is ordered by KAYITID. Key 0 goes in front of the current record and key 9
        // behind the last, so record 2 moves from index 1 to 2 and the window has to follow the
        // key, not the position.
        QVERIFY(other.exec("INSERT INTO STDTEST (KAYITID, ADI) VALUES (0, 'Önce'), (9, 'Sonra')").ok());
        press(*w, w->AFilitre);
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 5);
        QCOMPARE(w->tDBG->value(QStringLiteral("KAYITID")).toInt(), 2);   // the same row, one further down
        QCOMPARE(w->DBG->currentIndex().row(), 2);
        // A row gone meanwhile: the list starts at the top.
        QVERIFY(other.exec("DELETE FROM STDTEST WHERE KAYITID = 2").ok());
        press(*w, w->AFilitre);
        QCOMPARE(w->tDBG->recordCount(), 4);
        QCOMPARE(w->tDBG->recNo(), 0);
    }

    // Filitrele keeps the current row without reading more pages than it
    // takes to find it: a row on the first page costs no second page, a row
    // further down is followed to its page.
    void filitreleReadsOnlyThePagesItNeeds()
    {
        {
            // One transaction for all 700 rows spares a commit for each insert. The block ends
            // before the window opens, so the guard is gone by the time the list is read.
            TransactionGuard tr(t->db());
            seed(700);
            QVERIFY(tr.commit());
        }
        auto w = open();
        // The size of a page is measured, not assumed, so the test holds for any page size under
        // 700 that leaves a few rows for the second page.
        const int firstPage = w->tDBG->recordCount();
        QVERIFY2(firstPage < 700, "the list reads a page at a time");
        QVERIFY(w->tDBG->moveTo(1));
        press(*w, w->AFilitre);
        // The count is the same as before, so reading again and finding the row took one page and
        // no more.
        QCOMPARE(w->tDBG->recordCount(), firstPage);
        QCOMPARE(w->tDBG->recNo(), 1);
        // A row of the second page.
        QVERIFY(w->tDBG->fetchMore() > 0);
        QVERIFY(w->tDBG->moveTo(firstPage + 3));
        // The key is remembered before the list is read again. Afterwards both key and position
        // must agree, for which the second page has to be fetched once more.
        const QVariant key = w->tDBG->value(QStringLiteral("KAYITID"));
        press(*w, w->AFilitre);
        QCOMPARE(w->tDBG->value(QStringLiteral("KAYITID")), key);
        QCOMPARE(w->tDBG->recNo(), firstPage + 3);
    }

    // What a person types into the filter row is read as meant: a lookup
    // column by the text it shows, numbers and dates as typed, partial
    // dates as the days they cover, a comparison in front; what cannot be
    // read marks its cell and leaves the list as it was.
    // One window over one database for all the cases: a database per case
    // costs more than the cases themselves on PostgreSQL.
    void filterRowReadsWhatIsTyped()
    {
        // The field rows is the number of records expected while the text stands in the cell, and
        // mistake tells whether the cell gets marked. A marked cell adds no condition, so those
        // cases expect all 12.
        struct Case {
            const char* name;
            int column;
            QString typed;
            int rows;
            bool mistake;
        };
        // seed(12): TUTAR 10.5 * i, TARIH 2026-12-(1 + i) 10:00, TIPID i % 3 + 1, ADI "ŞAHİN i" when i % 3 == 0
        const QList<Case> cases{
            {"lookup by its text", 8, QStringLiteral("gümüş"), 4, false},   // i = 3, 6, 9, 12
            {"lookup, Turkish capitals", 8, QStringLiteral("İNDİR"), 4, false},
            {"lookup, dotted i typed small", 8, QStringLiteral("indirimli"), 4, false},
            {"whole number", 0, QStringLiteral("12"), 1, false},
            {"amount with a comma", 3, QStringLiteral("31,5"), 1, false},
            {"comparison in front", 3, QStringLiteral(">100"), 3, false},   // 105, 115.5, 126
            {"at most", 3, QStringLiteral("<= 31,5"), 3, false},
            {"a day", 5, QStringLiteral("05.12.2026"), 1, false},
            {"a day of this year", 5, QStringLiteral("5.12"), 1, false},
            {"a month", 5, QStringLiteral("12.2026"), 12, false},
            {"a month, year first", 5, QStringLiteral("2026-12"), 12, false},
            {"a year", 5, QStringLiteral("2026"), 12, false},
            {"from a day on", 5, QStringLiteral(">=10.12.2026"), 4, false},   // days 10..13
            {"before a month", 5, QStringLiteral("<2027-01"), 12, false},
            {"up to a month", 5, QStringLiteral("<=2026-11"), 0, false},
            {"days as a range", 5, QStringLiteral("2.12.2026..4.12.2026"), 3, false},
            {"not a number", 3, QStringLiteral("on iki"), 12, true},
            {"not a date", 5, QStringLiteral("32.12.2026"), 12, true},
            {"not yes or no", 4, QStringLiteral("belki"), 12, true},
        };
        seed(12);
        auto w = open();
        for (const Case& c : cases) {
            typeFilter(*w, c.column, c.typed);
            press(*w, w->AFilitre);
            w->tDBG->fetchAll();
            QVERIFY2(w->tDBG->recordCount() == c.rows,
                     qPrintable(QStringLiteral("%1: %2 rows").arg(QLatin1String(c.name)).arg(w->tDBG->recordCount())));
            // The two sides are opposites: no mark where the text can be read, a mark where it
            // cannot. The tool tip of the cell has to agree with it.
            QVERIFY2(w->listHeader()->filterMistake(c.column).isEmpty() != c.mistake, c.name);
            QVERIFY2(w->listHeader()->filterEditor(c.column)->toolTip().isEmpty() != c.mistake, c.name);
            // Each question mark of the condition needs its bound value. Text that cannot be read
            // must leave neither of them behind, or the statement would not run.
            QVERIFY(w->tDBG->eFilterUser.count(QLatin1Char('?')) == w->tDBG->eFilterUserParams.size());
            // Emptying the cell clears the mark and the condition.
            typeFilter(*w, c.column, QString());
            press(*w, w->AFilitre);
            w->tDBG->fetchAll();
            QVERIFY2(w->tDBG->recordCount() == 12, c.name);
            QVERIFY2(w->listHeader()->filterMistake(c.column).isEmpty(), c.name);
        }
    }

    // Up and Down on a date in the filter row step it a day and filter.
    void filterRowDateSteps()
    {
        seed(12);
        auto w = open();
        typeFilter(*w, 5, QStringLiteral("05.12.2026"));
        QLineEdit* e = w->listHeader()->filterEditor(5);
        // The key both changes the text and filters, without AFilitre. Down goes a day forward: 6
        // December is the day of record 5, as day = 1 + i. Two steps up lead to the 4th and record
        // 3.
        QTest::keyClick(e, Qt::Key_Down);
        QCOMPARE(e->text(), QStringLiteral("06.12.2026"));
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 1);
        QCOMPARE(w->tDBG->value(QStringLiteral("KAYITID")).toInt(), 5);
        QTest::keyClick(e, Qt::Key_Up);
        QTest::keyClick(e, Qt::Key_Up);
        QCOMPARE(e->text(), QStringLiteral("04.12.2026"));
        QCOMPARE(w->tDBG->value(QStringLiteral("KAYITID")).toInt(), 3);
        // An empty cell starts from today.
        typeFilter(*w, 5, QString());
        QTest::keyClick(e, Qt::Key_Down);
        // On an empty cell the first step gives today itself, the 15th of the clock set in init(),
        // and not the day after.
        QCOMPARE(e->text(), QStringLiteral("15.12.2026"));
        // A text column keeps its keys.
        typeFilter(*w, 1, QStringLiteral("ali"));
        QTest::keyClick(w->listHeader()->filterEditor(1), Qt::Key_Down);
        QCOMPARE(w->listHeader()->filterEditor(1)->text(), QStringLiteral("ali"));
    }

    // The filter box: conditions joined by AND and OR, a group negated,
    // put together on the window and sent as bound SQL.
    void filterBoxBuildsAConditionTree()
    {
        seed(12);
        auto w = open();
        // The filter box is made only when the button asks for it first, so a new window has none.
        QVERIFY(!w->findChild<StdFilterBox*>());
        press(*w, w->AGFilitre);
        StdFilterBox* box = w->filterBox();
        QVERIFY(box->isVisible());
        QVERIFY(w->listHeader()->filterEditor(1)->isVisible());   // the filter row stays
        // ADI begins with "ali" AND NOT (TUTAR >= 100 OR KAYITID = 1)
        auto conditions = box->root()->findChildren<StdFilterCondition*>();
        QCOMPARE(conditions.size(), 1);
        StdFilterCondition* first = conditions.first();
        first->fieldBox->setCurrentIndex(first->fieldBox->findData(QStringLiteral("ADI")));
        // The operator is chosen by its number, so the entries of the box must stand in the same
        // order as the values of FilterBoxOp.
        first->opBox->setCurrentIndex(int(FilterBoxOp::Begins));
        QTest::keyClicks(first->valueEdit, QStringLiteral("ali"));
        QTest::mouseClick(box->root()->addGroupButton, Qt::LeftButton);
        auto* group = box->root()->findChild<StdFilterGroup*>();
        QVERIFY(group && group->isVisible());
        // Entry 1 joins the conditions of the group with OR; the outer group keeps its AND.
        group->joinBox->setCurrentIndex(1);
        QTest::mouseClick(group->notBox, Qt::LeftButton);
        QVERIFY(group->notBox->isChecked());
        // A new group already holds one condition, so the amount goes into item 0 and only the key
        // needs the button that adds another.
        auto* amount = qobject_cast<StdFilterCondition*>(group->items().value(0));
        amount->fieldBox->setCurrentIndex(amount->fieldBox->findData(QStringLiteral("TUTAR")));
        amount->opBox->setCurrentIndex(int(FilterBoxOp::GreaterEqual));
        QTest::keyClicks(amount->valueEdit, QStringLiteral("100"));
        QTest::mouseClick(group->addConditionButton, Qt::LeftButton);
        auto* key = qobject_cast<StdFilterCondition*>(group->items().value(1));
        // The operator is left as it is here, and a new condition compares for equality.
        key->fieldBox->setCurrentIndex(key->fieldBox->findData(QStringLiteral("KAYITID")));
        QTest::keyClicks(key->valueEdit, QStringLiteral("1"));
        QTest::mouseClick(box->applyButton, Qt::LeftButton);
        // The rows beginning with "ali" are 1, 2, 4, 5, 7, 8, 10 and 11. The negated group takes
        // out 10 and 11, whose amounts are 105 and 115.5, and row 1 by its key.
        QCOMPARE(keysOf(*w->tDBG), (QStringList{"2", "4", "5", "7", "8"}));
        QVERIFY(w->tDBG->eFilterUser.contains(QStringLiteral("NOT (")));
        QVERIFY(!w->tDBG->eFilterUser.contains(QStringLiteral("ali"), Qt::CaseInsensitive));   // bound
        // With the filter row: AND.
        typeFilter(*w, 0, QStringLiteral("<5"));
        press(*w, w->AFilitre);
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 2);
        // An unreadable value is marked and left out.
        amount->valueEdit->setText(QStringLiteral("yüz"));
        QTest::mouseClick(box->applyButton, Qt::LeftButton);
        QVERIFY(!amount->valueEdit->toolTip().isEmpty());
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 2);   // 2 and 4: NOT (KAYITID = 1)
        // Hidden, the box filters no more.
        typeFilter(*w, 0, QString());
        press(*w, w->AGFilitre);
        QVERIFY(!box->isVisible());
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 12);
    }

    // The branch box never fails open: codes that are all unknown or
    // refused show nothing, and the window says why.
    void branchBoxRefusingEveryCodeShowsNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("defaults");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("refused");
        // Record 3 has no branch at all and counts for each of them, so it appears together with
        // record 1 of branch A.
        QTest::newRow("a known code") << ",A," << "" << "" << QStringList{"1", "3"} << false;
        // An unknown code beside a known one is passed over: the list shows what A allows and no
        // refusal.
        QTest::newRow("known and unknown") << ",A,YOK," << "" << "" << QStringList{"1", "3"} << false;
        QTest::newRow("no codes: every branch") << "" << "" << "" << QStringList{"1", "2", "3"} << false;
        QTest::newRow("unknown code") << ",YOK," << "" << "" << QStringList{} << true;
        // B exists, but the session allows only A. Nothing is shown then, not even record 3, which
        // has no branch.
        QTest::newRow("refused code") << ",B," << ",A," << "" << QStringList{} << true;
        // The box is empty, so the default list of the session applies. Its only code is unknown,
        // and this must not be read as "no codes", which would show every branch.
        QTest::newRow("default list unknown") << "" << "" << ",ZZ," << QStringList{} << true;
    }
    void branchBoxRefusingEveryCodeShowsNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, allowed);
        QFETCH(QString, defaults);
        QFETCH(QStringList, ids);
        QFETCH(bool, refused);
        QVERIFY(t->db().exec("CREATE TABLE STDSUBE (ID INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(20), KSKODU VARCHAR(50))").ok());
        QVERIFY(t->db().exec("INSERT INTO STDSUBE (ID, ADI, KSKODU) VALUES (1, 'a', ',A,'), (2, 'b', ',B,'), (3, 'hepsi', NULL)").ok());
        // The table is emptied first, so that A and B are the only codes known, whatever the start
        // put there.
        QVERIFY(t->db().exec("DELETE FROM SUBELER").ok());
        QVERIFY(t->db().exec("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1, 'A', 'Merkez'), (2, 'B', 'Sahil')").ok());
        // Both lists are set before the window is made, so that it finds them from the start.
        s().BranchCodes = allowed;
        s().DefaultBranchList = defaults;
        TFDenemeSube w;
        w.show();
        QCoreApplication::processEvents();
        w.BESubeler->setText(box);
        press(w, w.AFilitre);
        QCOMPARE(keysOf(*w.tDBG), ids);
        QCOMPARE(!w.branchRefusal().isEmpty(), refused);
        auto* why = w.findChild<QLabel*>(QStringLiteral("LSubeUyari"));
        QCOMPARE(why->isVisible(), refused);
        if (refused)
            QVERIFY(why->text().contains(box.isEmpty() ? QStringLiteral("ZZ") : SplitBranchCodes(box).first()));
        s().BranchCodes.clear();
        s().DefaultBranchList.clear();
    }

    // The caption bar: SQL, rights, record history and the window's own
    // operations, which show once a descendant adds one.
    void captionBarCarriesTheTools()
    {
        seed(2);
        auto w = open();
        auto* bar = w->findChild<QWidget*>(QStringLiteral("BMBarCaption"));
        for (const char* name : {"mnuSQL", "mnuYetkiler2", "mnuKayitGecmisi2"})
            QVERIFY2(bar->findChild<QToolButton*>(QLatin1String(name)) && bar->findChild<QToolButton*>(QLatin1String(name))->isVisible(), name);
        auto* islemler = bar->findChild<QToolButton*>(QStringLiteral("bbislem"));
        QVERIFY(islemler && !islemler->isVisible());
        QCOMPARE(islemler->text(), QStringLiteral("İş&lemler"));
        // The button for the window's own operations stays hidden while its menu is empty. Adding
        // an entry from outside must bring it up at once, without opening the window anew.
        w->IslemlerMenu()->addAction(QStringLiteral("Toplu Güncelle"));
        QVERIFY(islemler->isVisible());
        QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("mnuSQL")), Qt::LeftButton);
        // The SQL button answers with a message, which the scripted prompt records. It has to name
        // the table and the form, again as the class name without its T.
        QVERIFY(t->prompt().messages.last().text.contains(QStringLiteral("STDTEST")));
        QVERIFY(t->prompt().messages.last().text.contains(QStringLiteral("FormName FDeneme"), Qt::CaseInsensitive));
    }

    // Shift+Ctrl+F11 opens the phone book, Shift+Ctrl+F12 the calculator.
    void phoneBookAndCalculatorKeys()
    {
        auto w = open();
        int started = 0;
        // calculatorHook() hands out a reference to one shared hook, so the old one is kept and
        // put back. The replacement only counts, and no program is started.
        const auto keep = TFStdDev::calculatorHook();
        TFStdDev::calculatorHook() = [&started] { ++started; };
        QAction* calc = w->action(QStringLiteral("AHesapMakinesi"));
        QCOMPARE(calc->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F12));
        calc->trigger();
        QCOMPARE(started, 1);
        TFStdDev::calculatorHook() = keep;
        QAction* rehber = w->action(QStringLiteral("ARehber"));
        QCOMPARE(rehber->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F11));
        // With this off the phone book opens as a modal window, which the probe below relies on.
        // It is switched back on at the end.
        s().MdiDefault = false;
        // Not installed: said so.
        if (!findWindowClass(QStringLiteral("TFRehber"))) {
            rehber->trigger();
            QVERIFY(t->prompt().messages.last().text.contains(QStringLiteral("Rehber")));
        }
        RegisterWindowClass<TFRehber>(QStringLiteral("TFRehber"));
        setRights(QStringLiteral("Rehber"), QStringLiteral("123456789"));
        int seen = 0;
        QTimer probe;
        // trigger() returns only when the modal window has closed. The timer fires inside that
        // window's event loop, finds the phone book and rejects it; without it the test would wait
        // for ever.
        QObject::connect(&probe, &QTimer::timeout, [&seen] {
            if (auto* d = qobject_cast<TFRehber*>(QApplication::activeModalWidget())) {
                ++seen;
                d->reject();
            }
        });
        probe.start(5);
        rehber->trigger();
        // A count of 1 shows that the window came up, and that it came up once.
        QCOMPARE(seen, 1);
        s().MdiDefault = true;
    }

    // Delete empties a combo box's field, Up and Down open its list; the
    // wheel over the list moves record by record.
    void comboKeysAndWheel()
    {
        seed(3);
        auto w = open();
        QVERIFY(w->tDBG->moveTo(0));
        w->AYenileExecute();
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("edTIPID"));
        QVERIFY(combo && combo->isVisible());
        // Row 1 has TIPID 1 % 3 + 1 = 2. The same number after Down shows that the key opened the
        // list without choosing the next entry.
        QCOMPARE(w->tDBG->value(QStringLiteral("TIPID")).toInt(), 2);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QVERIFY(combo->view()->isVisible());
        QCOMPARE(w->tDBG->value(QStringLiteral("TIPID")).toInt(), 2);   // opened, not changed
        combo->hidePopup();
        QTest::keyClick(combo, Qt::Key_Delete);
        // Delete has to give null, not 0 or an empty text, so the field counts as having no value.
        QVERIFY(w->tDBG->value(QStringLiteral("TIPID")).isNull());
        w->BtnVazgecClick();
        t->prompt().answers = {PromptAnswer::Yes};
        // The wheel: towards the user is Down.
        w->PC->setCurrentWidget(w->TSG);
        w->DBG->setFocus();
        QVERIFY(w->tDBG->moveTo(0));
        const QPoint at = w->DBG->viewport()->rect().center();
        // A vertical angle of -120 is one notch towards the user and goes one record on, +120 one
        // back. The events go to the viewport, where a table view receives its wheel events.
        QWheelEvent down(at, w->DBG->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w->DBG->viewport(), &down);
        QCOMPARE(w->tDBG->recNo(), 1);
        QWheelEvent up(at, w->DBG->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w->DBG->viewport(), &up);
        QCOMPARE(w->tDBG->recNo(), 0);
    }

    // Placement and size by the settings, beside a main window.
    void placementAndSizeFollowTheSettings_data()
    {
        QTest::addColumn<QString>("grow");
        QTest::addColumn<bool>("picture");
        QTest::newRow("grown") << "1" << false;
        QTest::newRow("left alone") << "0" << false;
        QTest::newRow("under the tool bar") << "0" << true;
    }
    void placementAndSizeFollowTheSettings()
    {
        QFETCH(QString, grow);
        QFETCH(bool, picture);
        WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"), grow);
        QWidget host;
        host.setGeometry(40, 30, 1000, 700);
        auto* image = new QLabel(&host);
        image->setObjectName(QStringLiteral("MainImage"));
        image->setVisible(picture);
        host.show();
        setWindowHost(&host, {});
        // A stored size of 300 by 200 is well under 70 percent of the host, 1000 by 700, so the
        // setting decides whether it is kept.
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, WIDTH, HEIGHT, WSTATE) VALUES ('FDENEME', 300, 200, 0)").ok());
        TFDeneme w;
        // The window is not made with open(), because here its place is checked before it is
        // shown: under the tool bar it must already stand at 50, 150 inside the host.
        if (picture)
            QCOMPARE(w.pos(), host.mapToGlobal(QPoint(50, 150)));
        w.show();
        QCoreApplication::processEvents();
        if (grow == QLatin1String("1")) {
            // Grown means exactly 70 percent of the host: 700 of 1000 in width and 490 of 700 in
            // height.
            QCOMPARE(w.width(), 700);
            QCOMPARE(w.height(), 490);
            QCOMPARE(w.pos(), host.mapToGlobal(QPoint(10, 100)));
        } else {
            QVERIFY(w.width() < 700);   // no smaller than what its bars need
            QCOMPARE(w.height(), 200);
        }
        // The host is a local widget. It is taken off before it is destroyed, so that a later
        // window does not look for its place beside it.
        clearWindowHost(&host);
    }

    // The bars take the colour of this program run when the setting asks.
    void barColourOfTheRun()
    {
        WriteConfig(QStringLiteral("Genel"), QStringLiteral("Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor"), QStringLiteral("1"));
        // Two windows of one run must show the same colour, on different bars. Both are made after
        // the setting is written.
        TFDeneme a, b;
        const QColor c = a.findChild<QWidget*>(QStringLiteral("BMBarCaption"))->palette().color(QPalette::Window);
        QCOMPARE(c, TFStdDev::RunColour());
        QCOMPARE(b.findChild<QWidget*>(QStringLiteral("BMBarSmlStd"))->palette().color(QPalette::Window), c);
        QCOMPARE(TFStdDev::RunColours().size(), 15);
        WriteConfig(QStringLiteral("Genel"), QStringLiteral("Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor"), QStringLiteral("0"));
        // With the setting back at "0" a new window is made, and its caption bar must not paint a
        // background of its own.
        TFDeneme plain;
        QVERIFY(!plain.findChild<QWidget*>(QStringLiteral("BMBarCaption"))->autoFillBackground());
    }

    // The filter row's hint is shown in the session's language.
    void filterRowHintIsTranslated()
    {
        PrepareDictionaryTables();
        s().SessionLanguage = QStringLiteral("EN");
        s().IsForeignLanguage = true;
        QVERIFY(LoadLabelDictionary());
        // The Turkish text is the key of the dictionary, so it has to be spelled exactly as the
        // window gives it. The translation is there before the window is made, as the hint is set
        // without a further call.
        SetTranslation(QStringLiteral("Filtrelemek için burayi kullaniniz"), 0, QStringLiteral("Type here to filter"));
        {
            auto w = open();
            QCOMPARE(w->listHeader()->filterEditor(1)->placeholderText(), QStringLiteral("Type here to filter"));
        }
        // The window is gone by the end of the block. The language is then set back and the
        // dictionary loaded again, so that no English text is carried into later tests.
        s().SessionLanguage = QStringLiteral("TR");
        s().IsForeignLanguage = false;
        LoadLabelDictionary();
    }

    void periodsFollowTheClock_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("month at year end") << QDate(2026, 12, 31) << int(DatePeriod::ThisMonth) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        // The month before January lies in the year before, so the year has to go back as well.
        QTest::newRow("last month in january") << QDate(2027, 1, 10) << int(DatePeriod::LastMonth) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        // The week runs from Monday to Sunday: 31.12.2026 is a Thursday, so it reaches from the
        // 28th to 3 January of the next year.
        QTest::newRow("week over the year") << QDate(2026, 12, 31) << int(DatePeriod::ThisWeek) << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        QTest::newRow("february of a leap year") << QDate(2028, 2, 29) << int(DatePeriod::ThisMonth) << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    }
    void periodsFollowTheClock()
    {
        QFETCH(QDate, today);
        QFETCH(int, period);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // Replaces the clock of init() before the window is made, so each row brings its own
        // today.
        setAppClock(std::make_shared<FixedClock>(QDateTime(today, QTime(12, 0))));
        auto w = open();
        w->SetDatePeriod(DatePeriod(period));
        QCOMPARE(w->SDTP1->date(), first);
        QCOMPARE(w->SDTP2->date(), last);
        // Both ends of the period are sent as bound values and not written into the condition.
        QCOMPARE(w->TarihFilitresi.params.size(), 2);
        // A first date after the last moves the last.
        w->SDTP1->setDate(last.addDays(3));
        QCOMPARE(w->SDTP2->date(), last.addDays(3));
    }

    void dateBarFiltersTheList()
    {
        // With 28 rows each day from 1 to 28 December holds one record; record 28 itself falls on
        // the 1st. Days 5 and 6 are therefore records 4 and 5.
        seed(28);
        auto w = open();
        w->SDTP1->setDate(QDate(2026, 12, 5));
        w->SDTP2->setDate(QDate(2026, 12, 6));
        w->Filitrele();
        w->tDBG->fetchAll();
        QCOMPARE(w->tDBG->recordCount(), 2);   // days 5 and 6, 10:00 on the last day included
    }

    void requiredFieldsNameTheFirstEmptyOne()
    {
        // The list of required fields ends with a comma, which must not count as one more field
        // without a name.
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, ZORUNLUALAN) VALUES ('FDENEME', 'ADI,SOYADI,')").ok());
        auto w = open();
        w->AEkleExecute();
        // ADI is filled, so SOYADI is the first field that is missing. The message gives it by its
        // column title, Soyadı.
        w->tDBG->setValue("ADI", "Veli");
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->AKaydetExecute());
        QVERIFY(t->prompt().messages.last().text.contains(QStringLiteral("Soyadı Alanı Doldurulması Zorunludur")));
        QCOMPARE(count("STDTEST"), 0);
        w->tDBG->setValue("SOYADI", "Kaya");
        w->AKaydetExecute();
        QCOMPARE(count("STDTEST"), 1);
        // A window that is not shown skips its own check; the fields the
        // design row requires are still refused by the dataset.
        TFDeneme hidden;
        hidden.tDBG->open();
        hidden.tDBG->append();
        hidden.tDBG->setValue("KAYITID", 77);
        hidden.tDBG->setValue("ADI", "Veli");
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, hidden.tDBG->post());
        // The two refusals can be told apart by their text: the window's own check says
        // "Zorunludur", the dataset's does not, though it names the same field.
        QVERIFY(!t->prompt().messages.last().text.contains(QStringLiteral("Zorunludur")));
        QVERIFY(t->prompt().messages.last().text.contains(QStringLiteral("Soyadı")));
        QCOMPARE(count("STDTEST"), 1);
    }

    void copyLeavesOutKeysAndIgnoredFields()
    {
        seed(1);
        QVERIFY(t->db().exec("UPDATE STDTEST SET NOTU = 'kopya' WHERE KAYITID = 1").ok());
        auto w = open();
        // Given in small letters while the field is SOYADI, so the names are compared without
        // regard to case.
        w->AddCloneIgnore(QStringLiteral("soyadi"));
        w->ACogaltExecute();
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);
        QCOMPARE(w->tDBG->value("ADI").toString(), QStringLiteral("Ali 1"));
        QCOMPARE(w->tDBG->value("NOTU").toString(), QStringLiteral("kopya"));
        QVERIFY(w->tDBG->value("SOYADI").isNull());   // ignored
        QVERIFY(w->tDBG->value("OTOID").isNull());    // contains OTOID
        QVERIFY(w->tDBG->value("KAYITID").toInt() != 1);   // first field with ID: a new number
        w->AKaydetExecute();
        QCOMPARE(count("STDTEST"), 2);
    }

    void selectModeReturnsTheFirstField()
    {
        {
            auto w = open();
            w->SecModu = true;
            // Selecting from an empty list still closes with 99 and counts as selected, but the
            // picked value is empty. A caller has to look at the value and not only at the result.
            w->ASecExecute();
            QCOMPARE(w->ModalResult, 99);
            QVERIFY(w->Secildi);
            QCOMPARE(s().PickedValue.toString(), QString());
        }
        seed(3);
        auto w = open();
        w->SecModu = true;
        // The first field of the current row is handed over: index 1 is the record with KAYITID 2.
        // Selecting also ends the select mode.
        w->tDBG->moveTo(1);
        w->ASecExecute();
        QCOMPARE(w->result(), 99);
        QCOMPARE(s().PickedValue.toInt(), 2);
        QVERIFY(!w->SecModu);
    }

    // The row the user clicks is the one the window acts on, and a move of
    // the dataset shows in the list.
    void clickedRowIsTheCurrentRecord()
    {
        seed(3);
        auto w = open();
        QAbstractItemModel* m = w->DBG->model();
        // The place is computed from the cell of row 2 and sent to the viewport, as visualRect()
        // counts in its coordinates. The record there has KAYITID 3.
        QTest::mouseClick(w->DBG->viewport(), Qt::LeftButton, {}, w->DBG->visualRect(m->index(2, 1)).center());
        QCOMPARE(w->tDBG->recNo(), 2);
        w->SecModu = true;
        w->ASecExecute();
        QCOMPARE(s().PickedValue.toInt(), 3);
        // Now the other direction: the dataset moves and the list has to follow.
        w->tDBG->moveTo(0);
        QCOMPARE(w->DBG->currentIndex().row(), 0);
    }

    void deletingSelectedRowsAsksWithTheCount()
    {
        seed(5);
        auto w = open();
        w->DBG->selectRow(0);
        // These flags add whole rows to what is selected already. With selectRow(0) that makes the
        // rows 0, 1 and 3, the records 1, 2 and 4, so 3 and 5 are left in the end.
        w->DBG->selectionModel()->select(w->listProxy()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w->DBG->selectionModel()->select(w->listProxy()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The first answer is No: nothing is deleted and the selection stays, so the second call
        // asks about the same three rows.
        t->prompt().answers = {PromptAnswer::No};
        w->ASilExecute();
        QVERIFY(t->prompt().messages.last().text.startsWith(QStringLiteral("3 Adet Seçili Kayıt Silinecektir")));
        QCOMPARE(count("STDTEST"), 5);
        t->prompt().answers = {PromptAnswer::Yes};
        w->ASilExecute();
        QCOMPARE(count("STDTEST"), 2);
        QCOMPARE(t->db().exec("SELECT KAYITID FROM STDTEST ORDER BY KAYITID").rows,
                 (QList<QVariantList>{{3}, {5}}));
    }

    void deleteBlockedByAForeignKeyNamesTheTable()
    {
        seed(2);
        // A foreign key can only refer to a column that is unique, so STDTEST needs this index
        // before the child table is used.
        QVERIFY(t->db().exec("CREATE UNIQUE INDEX STDTEST_UX ON STDTEST (KAYITID)").ok());
        QVERIFY(t->db().exec("CREATE TABLE STDCOCUK (COCUKID INTEGER PRIMARY KEY, "
                             "KAYITID INTEGER REFERENCES STDTEST(KAYITID))").ok());
        QVERIFY(t->db().exec("INSERT INTO STDCOCUK (COCUKID, KAYITID) VALUES (1, 1)").ok());
        auto w = open();
        // Row 0 is the record the child row refers to. The question is answered with Yes, so it is
        // the database that refuses, and the message has to name the referring table.
        w->tDBG->moveTo(0);
        t->prompt().answers = {PromptAnswer::Yes};
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->ASilExecute());
        QVERIFY2(t->prompt().messages.last().text.contains(QStringLiteral("İlişkili tablo: STDCOCUK")),
                 qPrintable(t->prompt().messages.last().text));
        QCOMPARE(count("STDTEST"), 2);
    }

    void actionStatesFollowRights_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("ekle");
        QTest::addColumn<bool>("yenile");
        QTest::addColumn<bool>("sil");
        QTest::addColumn<bool>("cogalt");
        QTest::newRow("all") << "123456789" << true << true << true << true;
        QTest::newRow("list only") << "1" << false << false << false << false;
        // Read together with setRights(): "126" allows adding and copying but neither changing nor
        // deleting, and "134" the reverse.
        QTest::newRow("add and copy") << "126" << true << false << false << true;
        QTest::newRow("change and delete") << "134" << false << true << true << false;
    }
    void actionStatesFollowRights()
    {
        QFETCH(QString, digits);
        QFETCH(bool, ekle);
        QFETCH(bool, yenile);
        QFETCH(bool, sil);
        QFETCH(bool, cogalt);
        seed(2);
        // The rights are stored under the title of the list, not under the class name, and before
        // the window opens.
        setRights(QStringLiteral("Deneme Listesi"), digits);
        auto w = open();
        QCOMPARE(w->AEkle->isEnabled(), ekle);
        QCOMPARE(w->AYenile->isEnabled(), yenile);
        QCOMPARE(w->ASil->isEnabled(), sil);
        QCOMPARE(w->ACogalt->isEnabled(), cogalt);
        // What the buttons forbid, the dataset refuses too.
        w->tDBG->moveTo(0);
        // Each right that is missing is also tried on the dataset directly, past the buttons, and
        // has to end in an exception. The Delete key on the list must leave both records in place
        // too.
        if (!yenile) {
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->tDBG->setValue("ADI", "X"));
        }
        if (!sil) {
            QTest::keyClick(w->DBG, Qt::Key_Delete);
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->tDBG->remove());
            QCOMPARE(count("STDTEST"), 2);
        }
        if (!ekle)
            QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->tDBG->append());
    }

    void footersAreComputedOverEveryRow()
    {
        seed(30);
        QVERIFY(t->db().exec("INSERT INTO FORMLAR (FORMADI, MAXKAYIT) VALUES ('FDENEME', 5)").ok());
        auto w = open();
        w->AAltBilgi->setChecked(true);
        QCOMPARE(w->FooterSums().value("COUNT").toInt(), 30);
        // The numbers 1 to 30 add up to 465, so the sum is 10.5 * 465 = 4882.5. The list itself
        // reads only 5 rows, so the footer cannot have come from them.
        QCOMPARE(w->FooterSums().value("TUTAR").toDouble(), 10.5 * 465);
        QCOMPARE(w->tDBG->recordCount(), 5);
        // The odd and the even records make two groups of AKTIF with 15 rows each.
        w->SetGroupColumn(QStringLiteral("AKTIF"));
        QCOMPARE(w->GroupFooterRows().size(), 2);
        QCOMPARE(w->GroupFooterRows().at(1).value(1).toInt(), 15);
    }

    void footerSumsAmountsExactly_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("amount");     // of every row
        QTest::addColumn<QVariant>("extra");    // one more row's amount; null: none
        QTest::addColumn<QString>("total");     // as the footer shows it
        QTest::addColumn<qint64>("units");      // the total in ten-thousandths
        // A sum of 10,000 doubles of 0.01 need not be exactly 100. The total is therefore also
        // compared as a whole number: 100 is 1,000,000 ten-thousandths.
        QTest::newRow("ten thousand cents") << 10000 << 0.01 << QVariant() << "100,00" << qint64(1000000);
        // 1.005 as a double lies below the half cent and would show 1,00.
        QTest::newRow("half a cent rounds up") << 1 << 1.0 << QVariant(0.005) << "1,01" << qint64(10050);
        // Three times -0.1 plus 0.3 leaves a tiny negative rest in doubles. The footer must show
        // "0,00" without a sign, and the units must be exactly 0.
        QTest::newRow("negative amounts") << 3 << -0.1 << QVariant(0.3) << "0,00" << qint64(0);
    }
    void footerSumsAmountsExactly()
    {
        QFETCH(int, rows);
        QFETCH(double, amount);
        QFETCH(QVariant, extra);
        QFETCH(QString, total);
        QFETCH(qint64, units);
        // The recursive query counts from 1 to the wanted number and inserts all the rows in one
        // statement, which keeps the 10,000 rows quick. With 1 it gives just the first row.
        const SqlResult r = t->db().exec(
            QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                           "INSERT INTO STDTEST (KAYITID, ADI, TUTAR, AKTIF) SELECT I, 'A', ?, 0 FROM N"),
            {rows, amount});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
        if (extra.isValid())
            QVERIFY(t->db().exec("INSERT INTO STDTEST (KAYITID, ADI, TUTAR, AKTIF) VALUES (?, 'B', ?, 1)",
                                 {rows + 1, extra}).ok());
        auto w = open();
        w->AAltBilgi->setChecked(true);
        const std::optional<Money> sum = Money::fromVariant(w->FooterSums().value("TUTAR"));
        // fromVariant() may give no amount, so this is checked before sum is read.
        QVERIFY(sum);
        QCOMPARE(sum->units(), units);
        QCOMPARE(w->footerBar()->text(3), total);
    }

    void duplicateKeyOffersToRepairTheCounter_data()
    {
        QTest::addColumn<QVariant>("counter");   // SIRANO before the repair; null: no row
        QTest::addColumn<int>("next");
        // The new record drew the first number (4, or 40) when it was added;
        // the repair hands out the one after it, never a number issued before.
        QTest::newRow("no counter row") << QVariant() << 5;
        // Another desk has drawn far ahead: the repair never moves it back.
        QTest::newRow("counter ahead of the keys") << QVariant(40) << 41;
    }
    void duplicateKeyOffersToRepairTheCounter()
    {
        QFETCH(QVariant, counter);
        QFETCH(int, next);
        seed(3);
        QVERIFY(t->db().exec("CREATE UNIQUE INDEX STDTEST_KAYITID_UX ON STDTEST (KAYITID)").ok());
        // The counter is removed first, so that its starting point is exactly what the data row
        // says: no row, or 40.
        QVERIFY(t->db().exec("DELETE FROM SAYACLAR WHERE TABLENAME = 'STDTEST'").ok());
        if (!counter.isNull())
            QVERIFY(t->db().exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('STDTEST', ?)", {counter}).ok());
        auto w = open();
        w->AEkleExecute();
        // The number drawn by Ekle is overwritten with 2, which record 2 already has. The unique
        // index made above turns that into a refused save.
        w->tDBG->setValue("KAYITID", 2);
        w->tDBG->setValue("ADI", "Veli");
        w->tDBG->setValue("SOYADI", "Kaya");
        t->prompt().answers = {PromptAnswer::Yes};
        QVERIFY_THROWS_EXCEPTION(AbortFlowException, w->AKaydetExecute());
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?")));
        QCOMPARE(w->tDBG->state(), DataSetState::Insert);   // the record stays for correction
        // Without a counter row Ekle drew 4, one above the highest key 3, so the repair gives 5.
        // With the counter at 40 it gives 41.
        QCOMPARE(w->tDBG->value("KAYITID").toInt(), next);
        w->AKaydetExecute();
        QCOMPARE(count("STDTEST"), 4);
    }

    void settingsWindowMasksSecrets()
    {
        WriteConfig(QStringLiteral("SMTP"), QStringLiteral("Sifre"), QStringLiteral("gizli"));
        WriteConfig(QStringLiteral("SMTP"), QStringLiteral("Sunucu"), QStringLiteral("posta.ornek"));
        TFConfig w;
        w.show();
        QCoreApplication::processEvents();
        w.tDBG->fetchAll();
        QVERIFY(w.tDBG->recordCount() >= 2);
        QVERIFY(w.tDBG->locate("KEYNAME", "Sifre"));
        // Both records are read in the same column through the model of the list. Only the one
        // whose key is "Sifre" is covered, with eight stars for a value of five letters, so its
        // length does not show.
        const QModelIndex secret = w.listProxy()->index(w.tDBG->recNo(), 2);
        QCOMPARE(secret.data().toString(), QStringLiteral("********"));
        QVERIFY(w.tDBG->locate("KEYNAME", "Sunucu"));
        QCOMPARE(w.listProxy()->index(w.tDBG->recNo(), 2).data().toString(), QStringLiteral("posta.ornek"));
        QVERIFY(!w.LDB->text().isEmpty());
    }

    void constantsWindowStampsRows()
    {
        // The window takes its section from the session, so it is set before the window is made.
        // Given in small letters, it is stored in capitals.
        s().ConstantSection = QStringLiteral("uyekart.meslek");
        TFSabitler w;
        w.show();
        QCoreApplication::processEvents();
        w.AEkleExecute();
        w.tDBG->setValue("NAME", "Öğretmen");
        w.AKaydetExecute();
        // Only NAME was entered. Section, value, the two flags and the time of creation must have
        // been filled in by the window, and the row is looked for in the setup database.
        const SqlResult r = FSDM->DBSetup.exec("SELECT SECTION, VALUE, ACTIVE, DELETED, CREATED FROM OPTIONS WHERE NAME = ?", {QStringLiteral("Öğretmen")});
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("UYEKART.MESLEK"));
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("Öğretmen"));
        QCOMPARE(r.value(0, 2).toInt(), 1);
        QCOMPARE(r.value(0, 3).toInt(), 0);
        QVERIFY(!r.value(0, 4).isNull());
    }

    void auditListRestoresADeletedRow()
    {
        seed(2);
        // The connection gets a user before the deletion that the audit list is to show.
        t->db().eUserID = 1;
        t->db().eUserCode = QStringLiteral("S");
        {
            auto w = open();
            w->tDBG->moveTo(0);
            t->prompt().answers = {PromptAnswer::Yes};
            w->ASilExecute();
        }
        QCOMPARE(count("STDTEST"), 1);
        TFLog log;
        log.show();
        QCoreApplication::processEvents();
        // The audit list can be read but neither added to nor deleted from, whatever the rights
        // are.
        QVERIFY(!log.AEkle->isEnabled());
        QVERIFY(!log.ASil->isEnabled());
        QVERIFY(log.tDBG->locate("ISLEM", "SIL"));
        // The contents hold a line a field; the one-line cell keeps them apart.
        const QAbstractItemModel* m = log.DBG->model();
        int column = 0;
        // The column is looked up by its title. If it is not found, the number runs past the last
        // column, the index is invalid, and the empty text fails the check below.
        while (column < m->columnCount() && m->headerData(column, Qt::Horizontal).toString() != QStringLiteral("İçerik"))
            ++column;
        const QString shown = m->index(log.tDBG->recNo(), column).data().toString();
        QVERIFY2(shown.startsWith(QStringLiteral("KAYITID")) && shown.contains(QStringLiteral("  ·  ADI")), qPrintable(shown));
        // The tool tip keeps the line breaks that the one-line cell replaces.
        QVERIFY(m->index(log.tDBG->recNo(), column).data(Qt::ToolTipRole).toString().contains(QLatin1Char('\n')));
        t->prompt().textAnswers = {QString()};
        // The level is raised from the 4 set in init() before the deleted row is restored, and an
        // empty text stands ready as the answer to a question for text.
        FSDM->session.UserLevel = 9;
        log.RestoreDeleted();
        QCOMPARE(count("STDTEST"), 2);
        QCOMPARE(t->db().exec("SELECT ADI FROM STDTEST WHERE KAYITID = 1").first().toString(), QStringLiteral("Ali 1"));
    }

    // Pictures of the settings window and the audit list with real rows, for
    // looking at (MORVIAN_SHOT_DIR names the folder; nothing is written without it).
    void renderPictures()
    {
        const QString dir = qEnvironmentVariable("MORVIAN_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("MORVIAN_SHOT_DIR not set");
        seed(6);
        t->db().eUserID = 1;
        t->db().eUserCode = QStringLiteral("S (masa-1)");
        {
            auto w = open();
            // One changed and one deleted record, so that the audit pictures further down have
            // real entries to show.
            w->tDBG->moveTo(1);
            w->tDBG->setValue("ADI", "Ayşe");
            w->tDBG->post();
            w->tDBG->moveTo(2);
            t->prompt().answers = {PromptAnswer::Yes};
            w->ASilExecute();
            w->AAltBilgi->setChecked(true);
            w->grab().save(dir + QStringLiteral("/list.png"));
            // The filter row with a cell it cannot read, the filter box and
            // the window's own operations.
            w->IslemlerMenu()->addAction(QStringLiteral("Toplu Güncelle"));
            typeFilter(*w, 3, QStringLiteral("on iki"));
            typeFilter(*w, 5, QStringLiteral("12.2026"));
            press(*w, w->AFilitre);
            press(*w, w->AGFilitre);
            StdFilterCondition* c = w->filterBox()->root()->findChild<StdFilterCondition*>();
            // set() fills field, operator and value in one call. The filter box test operates the
            // widgets one by one instead, because there the widgets are what is tested.
            c->set(QStringLiteral("ADI"), FilterBoxOp::Contains, QStringLiteral("li"));
            StdFilterGroup* g = w->filterBox()->root()->addGroup();
            g->joinBox->setCurrentIndex(1);
            g->notBox->setChecked(true);
            qobject_cast<StdFilterCondition*>(g->items().value(0))->set(QStringLiteral("TUTAR"), FilterBoxOp::Greater, QStringLiteral("40"));
            QTest::mouseClick(w->filterBox()->applyButton, Qt::LeftButton);
            w->resize(1100, 560);
            // Resizing is carried out through events, so they are handled before the picture is
            // taken.
            QCoreApplication::processEvents();
            w->grab().save(dir + QStringLiteral("/list-filters.png"));
        }
        {
            QVERIFY(t->db().exec("CREATE TABLE STDSUBE (ID INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(20), KSKODU VARCHAR(50))").ok());
            QVERIFY(t->db().exec("INSERT INTO STDSUBE (ID, ADI, KSKODU) VALUES (1, 'a', ',A,')").ok());
            TFDenemeSube w;
            w.show();
            // A code that no branch has, so the picture shows the empty list together with its
            // explanation.
            w.BESubeler->setText(QStringLiteral(",YOK,"));
            press(w, w.AFilitre);
            QCoreApplication::processEvents();
            w.grab().save(dir + QStringLiteral("/list-branch-refused.png"));
        }
        WriteConfig(QStringLiteral("SMTP"), QStringLiteral("Sifre"), QStringLiteral("gizli"));
        TFConfig config;
        config.show();
        QCoreApplication::processEvents();
        config.grab().save(dir + QStringLiteral("/config.png"));
        TFLog log;
        log.show();
        QCoreApplication::processEvents();
        log.grab().save(dir + QStringLiteral("/log.png"));
        log.tDBG->first();
        log.AGorExecute();
        QCoreApplication::processEvents();
        log.grab().save(dir + QStringLiteral("/log-record.png"));
    }

    void actionTable_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("browsing");
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("enabled");   // letters: e ekle, y yenile, s sil, k kaydet
        // No window is needed: ComputeActionStates() decides from the input alone. An empty list
        // leaves only adding, a record being edited only saving, and a read-only window nothing at
        // all, even with a record at hand.
        QTest::newRow("list browsing") << 0 << true << true << false << "eys";
        QTest::newRow("list empty") << 0 << true << false << false << "e";
        QTest::newRow("record editing") << 1 << false << true << false << "k";
        QTest::newRow("read only") << 0 << true << true << true << "";
    }
    void actionTable()
    {
        QFETCH(int, page);
        QFETCH(bool, browsing);
        QFETCH(bool, hasRecord);
        QFETCH(bool, readOnly);
        QFETCH(QString, enabled);
        StdActionInput in;
        in.page = page;
        in.browsing = browsing;
        in.hasRecord = hasRecord;
        in.readOnly = readOnly;
        // Fields of the input that are not set here keep their defaults, so each row varies only
        // page, browsing, hasRecord and readOnly.
        const StdActionStates st = ComputeActionStates(in);
        QCOMPARE(st.ekle, enabled.contains('e'));
        QCOMPARE(st.yenile, enabled.contains('y'));
        QCOMPARE(st.sil, enabled.contains('s'));
        QCOMPARE(st.kaydet, enabled.contains('k'));
    }
};

QTEST_MAIN(TestStdWindow)
#include "test_stdwindow.moc"
