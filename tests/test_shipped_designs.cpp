// Every design the program ships, printed from its window over that window's
// data: no field the design names is missing from the data, nothing is
// asked or warned, and the figures a clerk checks are printed in the desk's
// forms (dates 01.12.2026, the phones whole and apart, the contract's members
// by name); the main menu's reports run over the menu's data. A design
// shipped without a window or a menu entry here fails. MORVIAN_DESIGN_PNG=DIR
// keeps a picture of each first page. Both engines; windows offscreen.
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Rights.h"
#include "members/MembersWindows.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "members/card/PhysicalProgressReport.h"
#include "members/account/TFISLEMGIR.h"
#include "members/contracts/TFSpaUyeUyelik.h"
#include "members/card/TFUyeKart.h"
#include "members/door/VisitRules.h"
#include "reports/MenuReportRun.h"
#include "reports/PageModel.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRunner.h"
#include "reports/ReportsRegistration.h"
#include "reports/TFRaporSec.h"
#include "reports/menu/MenuReports.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// The day on which the tests take place. It lies inside the sample contract, which runs from 1
// December 2026 to 30 November 2027.
const QDate kToday(2026, 12, 17);
// Looked up through the global at each use instead of being kept, because init builds a new
// TestDatabase for every test.
Session& s() { return FSDM->session; }

// A photo of a few bytes, as a camera would store it.
QByteArray photo()
{
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    // The buffer writes into bytes directly, so the array holds the finished PNG once save
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// For each test and data row, init builds a fresh database with a small club and replaces the
// report hooks, so printing ends in previews instead of on the screen. The tests then trigger a
// report, through its window or RunMenuReport, and read the collected reports and the prompt's
// messages.
class TestShippedDesigns : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Filled by the preview hook in the order of printing; some designs are printed twice, and the
    // page's texts are then checked on the last one.
    QList<PreparedReport> previews;

    TMorvianDB& db() { return t->db(); }
    void run(const QString& sql, const QVariantList& binds = {})
    {
        // A failing check leaves only this helper, not the test that called it. The failure is
        // recorded, and designPrintsItsData asks for it after printing.
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message + QStringLiteral(" : ") + sql));
    }
    // Ayşe holds a contract shared with Mehmet and invoiced to Can.
    void addClub()
    {
        const QString cards = QStringLiteral(
            "INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO, TCKIMLIKNO, CEP, TEL, DTARIHI, EMAIL, AKTIF) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')");
        // Ayşe has both phones, which the designs must show whole. Mehmet lacks the second one and
        // Can has little more than a name, so empty fields are met as well.
        run(cards, {1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("1001"),
                    QStringLiteral("12345678901"), QStringLiteral("0532 123 45 67"), QStringLiteral("0212 555 66 77"),
                    Dialect::toDb(QDate(1990, 5, 14)), QStringLiteral("ayse@example.org")});
        run(cards, {2, QStringLiteral("Mehmet"), QStringLiteral("Yılmaz"), QStringLiteral("1002"),
                    QStringLiteral("23456789012"), QStringLiteral("0533 765 43 21"), QVariant(),
                    Dialect::toDb(QDate(1988, 1, 2)), QVariant()});
        run(cards, {3, QStringLiteral("Can"), QStringLiteral("Kaya"), QStringLiteral("1003"), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant()});
        run(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID, UYELIKTIPI, SURESI, SURETURU, GIRISSAYISI) "
                           "VALUES (1, 'Yıllık Fitness', 12, 30, 8)"));
        // Three different members stand in the three member columns, so a design that takes a name
        // from the wrong one prints a text the contract's row does not expect. The five bound
        // values follow the question marks: contract date, BTARIH, STARIH, FIILI_BTARIH and
        // amount.
        run(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID, UYEID, DOUBLE_UYEID, FATURA_UYEID, UTIPID, "
                           "SOZLESMETARIHI, SOZLESMENO, BTARIH, STARIH, FIILI_BTARIH, TUTAR, DOVIZ, KUR, TAKSIT, AKTIF, IND) "
                           "VALUES (1, 1, 2, 3, 1, ?, '10001', ?, ?, ?, ?, 'TL', 1, 12, 1, 0)"),
            {Dialect::toDb(QDate(2026, 12, 1)), Dialect::toDb(QDate(2026, 12, 1)), Dialect::toDb(QDate(2027, 11, 30)),
             Dialect::toDb(QDate(2027, 11, 30)), Money::parse(QStringLiteral("12000"))->toDbValue()});
    }
    // Answers the report choice of the list's Yazdır with the design and "Ekran".
    void printFromList(TFStdDev& w, const QString& file)
    {
        bool reached = false;
        // AYazdirExecute does not return while its modal dialog is open, so the answer is queued
        // beforehand and runs from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFRaporSec*>(QApplication::activeModalWidget());
            // With no such dialog in front, reached stays false and the check after the call
            // fails.
            if (!dialog)
                return;
            reached = true;
            dialog->chooseFile(file);
            QTest::mouseClick(dialog->BtnEkran, Qt::LeftButton);
            // Closes the dialog after the print, which lets AYazdirExecute return.
            dialog->reject();
        });
        w.AYazdirExecute();
        QVERIFY(reached);
    }
    std::unique_ptr<TFUyeKart> cardOf(int member)
    {
        auto w = shownWindow<TFUyeKart>();
        w->resize(1200, 700);
        // An unknown member gives a null pointer, which the callers verify before they use the
        // window. Otherwise the caller owns the window, and it closes at the end of the caller's
        // scope.
        if (!w->tDBG->locate(QStringLiteral("UYEID"), member))
            return nullptr;
        w->PC->setCurrentWidget(w->TSR);
        QCoreApplication::processEvents();
        return w;
    }
    void click(QWidget& w, const char* button)
    {
        // The button is found by its object name, so renaming it in the window breaks this at run
        // time and not when building; the failure then names the button.
        auto* b = w.findChild<QPushButton*>(QLatin1String(button));
        QVERIFY2(b, button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Prints the design from its window as a clerk does.
    void printDesign(const QString& design)
    {
        if (design == QLatin1String("SOZLESME.FR3")) {
            auto w = shownWindow<TFSpaUyeUyelik>();
            // The contract is printed for the list's current row, so the row must be found first.
            QVERIFY(w->tDBG->locate(QStringLiteral("UUYELIKID"), 1));
            w->DBG->clearSelection();
            printFromList(*w, design);
        } else if (design == QLatin1String("UYEKART.FR3")) {
            // Without a photo first: nothing to warn about.
            auto w = cardOf(1);
            QVERIFY(w);
            click(*w, "BtnKartBas");
            // The card is printed once without and once with a photo, giving two previews. Both
            // are checked for missing fields and notes, the expected texts only on the second.
            run(QStringLiteral("INSERT INTO UYEFOTO (FOTOID, UYEID, HFOTO) VALUES (1, 1, ?)"), {photo()});
            click(*w, "BtnKartBas");
        } else if (design == QLatin1String("UYEolcum.FR3")) {
            // Two measurements a month apart: 1 November with 62.5 and 71, 1 December with 61.5
            // and 70. The expected 01.11.2026 and 62,50 come from the first.
            for (int i = 0; i < 2; ++i)
                run(QStringLiteral("INSERT INTO UYEOLCUM (UYEID, TARIH, AGIRLIK, BEL) VALUES (1, ?, ?, ?)"),
                    {Dialect::toDb(QDate(2026, 11 + i, 1)), 62.5 - i, 71 - i});
            auto w = cardOf(1);
            QVERIFY(w);
            click(*w, "BtnOlcumGrafik");
        } else if (design == QLatin1String("UYEFAT.FR3")) {
            // The entry window works on the start tables, which addClub does not fill.
            QVERIFY(SeedStartTables(db()) > 0);
            auto w = std::make_unique<TFISLEMGIR>();
            w->Modal = true;
            w->show();
            QCoreApplication::processEvents();
            w->EKartNo->setFocus();
            QTest::keyClicks(w->EKartNo, QStringLiteral("1001"));
            // Tab leaves the field as a clerk would, after typing Ayşe's card number.
            QTest::keyClick(w->EKartNo, Qt::Key_Tab);
            // findText returns -1 when the entry is missing; qMax turns that into the first entry,
            // so something is chosen either way.
            w->CBIslem->setCurrentIndex(qMax(0, w->CBIslem->findText(QStringLiteral("MASAJ"))));
            // Selected first, so the typed amount replaces what stands in the field. The comma is
            // the decimal sign: 1250,50 is expected on the page as 1.250,50.
            w->ETutar->selectAll();
            QTest::keyClicks(w->ETutar, QStringLiteral("1250,50"));
            QTest::mouseClick(w->BtnFatura, Qt::LeftButton);
        } else if (design == QLatin1String("Standart Liste.FR3")) {
            auto w = shownWindow<TFUyeKart>();
            w->resize(1200, 700);
            QCoreApplication::processEvents();
            w->DBG->clearSelection();
            printFromList(*w, design);
        } else {
            // A design added to the test's rows needs a branch above, or it fails here by name.
            QFAIL(qPrintable(QStringLiteral("no window prints ") + design));
        }
    }

private slots:
    // Registration is for the whole process and so is done once, before the first window is made.
    void initTestCase()
    {
        RegisterMembersWindows();
        RegisterMemberCardSchemaObjects();
        RegisterReportsWindows();
    }
    void init()
    {
        // The clock is fixed before the database is made, so what is dated during the start falls
        // on kToday too.
        setAppClock(std::make_shared<FixedClock>(QDateTime(kToday, QTime(10, 0))));
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        s().GroupCode = QStringLiteral("ADMIN");
        s().UserCode = QStringLiteral("AYSE");
        s().UserLevel = 9;
        s().StdListRecordCount = QStringLiteral("1000");
        // The cache is one for the process and would otherwise carry rights from an earlier test
        // over to this user.
        RightsCache::instance().clear();
        addClub();
        previews.clear();
        // Answers the choice of output without a dialog, which would otherwise wait for a click.
        reportHooks().askChoice = [] { return ReportChoice::Screen; };
        // Keeps a copy of each report. The lambda holds this object, which is why cleanup puts
        // default hooks back.
        reportHooks().preview = [this](const PreparedReport& r) { previews << r; };
    }
    void cleanup()
    {
        t.reset();
        reportHooks() = ReportHooks();
        setAppClock(std::make_shared<SystemClock>());
    }

    // The rows below cover every design the program ships.
    void everyShippedDesignHasItsWindow()
    {
        QStringList shipped = QDir(QStringLiteral(":/reports/designs")).entryList({QStringLiteral("*.FR3")});
        shipped.sort();
        // These five are the designs printed from windows. The list repeats the rows of
        // designPrintsItsData_data, so a new design of that sort has to be entered in both places.
        QStringList covered = {QStringLiteral("SOZLESME.FR3"), QStringLiteral("Standart Liste.FR3"),
                               QStringLiteral("UYEFAT.FR3"), QStringLiteral("UYEKART.FR3"),
                               QStringLiteral("UYEolcum.FR3")};
        // The main menu's reports run over the menu's own data (below).
        for (const MenuReport& r : menuReports())
            if (!covered.contains(r.design, Qt::CaseInsensitive))
                covered << r.design;
        // Names are found regardless of case, as the data folder finds them.
        for (QStringList* l : {&shipped, &covered}) {
            for (QString& name : *l)
                name = name.toLower();
            // Must come after the lowering: two names that differ only in case become duplicates
            // just then.
            l->removeDuplicates();
            l->sort();
        }
        // Equality works both ways: a shipped design that nothing prints fails, and so does a
        // listed one that is not shipped.
        QCOMPARE(shipped, covered);
    }

    // Every report of the main menu, over the data the menu gives it: no
    // field its design names is missing.
    void menuReportPrintsItsData_data()
    {
        QTest::addColumn<QString>("design");
        for (const MenuReport& r : menuReports())
            QTest::newRow(qPrintable(r.design)) << r.design;
    }
    void menuReportPrintsItsData()
    {
        QFETCH(QString, design);
        RunMenuReport(design);
        // A missing field can be reported through the prompt or in the prepared report's notes, so
        // both places are searched.
        const QStringList said = t->prompt().texts().filter(QStringLiteral("Alan bulunamadı"));
        QVERIFY2(said.isEmpty(), qPrintable(design + QStringLiteral(": ") + said.join('\n')));
        // When nothing was prepared, the prompt's messages are given as the reason.
        QVERIFY2(!previews.isEmpty(), qPrintable(design + QStringLiteral(": ") + t->prompt().texts().join('\n')));
        for (const PreparedReport& r : previews) {
            const QStringList missing = r.notes.filter(QStringLiteral("Alan bulunamadı"));
            QVERIFY2(missing.isEmpty(), qPrintable(design + QStringLiteral(": ") + missing.join('\n')));
        }
        // The engine's name is part of the file name, so pictures from the runs on both engines
        // can lie side by side in one folder.
        if (const QString folder = qEnvironmentVariable("MORVIAN_DESIGN_PNG"); !folder.isEmpty())
            QVERIFY(renderReportPage(previews.last(), 0).save(QDir(folder).filePath(
                QStringLiteral("%1_%2.png").arg(QFileInfo(design).baseName(), testEngine()))));
    }

    void designPrintsItsData_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QStringList>("printed");   // texts the first page must show
        // The figures are those of addClub as the page should write them: the amount 12000 becomes
        // 12.000,00 and the first day of the contract 01.12.2026.
        QTest::newRow("contract") << "SOZLESME.FR3"
                                  << QStringList{"Ayşe Yılmaz", "1001", "12345678901", "Mehmet Yılmaz", "Can Kaya",
                                                 "Yıllık Fitness", "10001", "01.12.2026", "12.000,00"};
        QTest::newRow("member card") << "UYEKART.FR3"
                                     << QStringList{"Ayşe Yılmaz", "14.05.1990", "0532 123 45 67", "0212 555 66 77",
                                                    "Yıllık Fitness", "01.12.2026"};
        QTest::newRow("measurements") << "UYEolcum.FR3" << QStringList{"Ayşe Yılmaz", "01.11.2026", "62,50"};
        QTest::newRow("member invoice") << "UYEFAT.FR3" << QStringList{"Ayşe Yılmaz", "1.250,50"};
        QTest::newRow("list") << "Standart Liste.FR3"
                              << QStringList{"Ayşe", "Yılmaz", "0532 123 45 67", "0212 555 66 77", "Kaya"};
    }
    void designPrintsItsData()
    {
        QFETCH(QString, design);
        QFETCH(QStringList, printed);
        printDesign(design);
        // A failed check inside printDesign returned only from there; stopping here keeps
        // follow-on errors from hiding the first one.
        if (QTest::currentTestFailed())
            return;
        // Nothing is said but the entry's own confirmation, and that a list
        // wider than the page leaves its last columns out.
        const auto expected = [](const QString& m) {
            return m.contains(QStringLiteral("Lütfen Onaylayınız")) || m.startsWith(QStringLiteral("Sayfaya sığmayan"));
        };
        QStringList said = t->prompt().texts();
        said.removeIf(expected);
        QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));
        QVERIFY(!previews.isEmpty());
        for (const PreparedReport& r : previews) {
            const QStringList missing = r.notes.filter(QStringLiteral("Alan bulunamadı"));
            QVERIFY2(missing.isEmpty(), qPrintable(design + QStringLiteral(": ") + missing.join('\n')));
            // Stricter than for the menu's reports: apart from the allowed sentences, no note at
            // all may be left.
            QStringList notes = r.notes;
            notes.removeIf(expected);
            QVERIFY2(notes.isEmpty(), qPrintable(design + QStringLiteral(": ") + notes.join('\n')));
            QVERIFY(r.pageCount() >= 1);
        }
        const PreparedReport& last = previews.last();
        QStringList texts;
        // Only text items are collected; what else is drawn on the page has no words to compare.
        for (const PagePrimitive& item : last.pages.first().items)
            if (item.kind == PagePrimitive::Text)
                texts << item.text;
        const QString page = texts.join(QLatin1Char('\n'));
        for (const QString& expected : printed)
            QVERIFY2(texts.contains(expected) || page.contains(expected),
                     qPrintable(design + QStringLiteral(" lacks ") + expected + QStringLiteral(":\n") + page));
        // A stored date never shows as the engine keeps it.
        QVERIFY2(!page.contains(QRegularExpression(QStringLiteral("\\d{4}-\\d{2}-\\d{2}"))), qPrintable(page));
        // A phone is never cut: each shows whole in its own text.
        for (const QString& phone : {QStringLiteral("0532 123 45 67"), QStringLiteral("0212 555 66 77")})
            if (printed.contains(phone))
                QVERIFY2(texts.contains(phone), qPrintable(design + QStringLiteral(" joins or cuts ") + phone));
        if (const QString folder = qEnvironmentVariable("MORVIAN_DESIGN_PNG"); !folder.isEmpty())
            QVERIFY(renderReportPage(last, 0).save(QDir(folder).filePath(
                QStringLiteral("%1_%2.png").arg(QFileInfo(design).baseName(), testEngine()))));
    }
};

QTEST_MAIN(TestShippedDesigns)
#include "test_shipped_designs.moc"
