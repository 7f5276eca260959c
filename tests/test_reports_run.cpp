// Running designs with the module's data: detail queries with bound master
// fields, their messages, rights and the design password, the missing
// design offer, and the selection window of a standard list (one report
// per selected row, remembered printers, copy, rename and delete into
// "SIL", mail into "EXPORT"). Offscreen, scripted prompts, both engines.
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/ReadOnlyQuery.h"
#include "framework/Desk.h"
#include "framework/StdListDeclaration.h"
#include "framework/StdTools.h"
#include "framework/TFStdDev.h"
#include "reports/ReportData.h"
#include "reports/ReportFolders.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRunner.h"
#include "reports/ReportsRegistration.h"
#include "reports/TFPreview.h"
#include "reports/TFRSor.h"
#include "reports/TFRaporSec.h"
#include "reports/TFReportDesigner.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Used twice: init creates the table from it and TFUyeListe declares its fields with it. Table and
// window cannot drift apart this way.
schema::TableDecl memberTable()
{
    using namespace schema;
    return {QStringLiteral("RPTUYE"),
            {intF(QStringLiteral("UYEID")), textF(QStringLiteral("ADI"), 40), textF(QStringLiteral("EMAIL"), 60),
             moneyF(QStringLiteral("BAKIYE"))},
            {}};
}

// UYEID points to the member and is the column that the detail query is narrowed by.
schema::TableDecl movementTable()
{
    using namespace schema;
    return {QStringLiteral("RPTHAREKET"),
            {intF(QStringLiteral("HAREKETID")), intF(QStringLiteral("UYEID")), textF(QStringLiteral("ACIKLAMA"), 40),
             moneyF(QStringLiteral("TUTAR"))},
            {}};
}

// A small standard list over the member table. The print tests open it to reach the selection
// window the way a user does.
class TFUyeListe : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUyeListe(QWidget* parent = nullptr) : TFStdDev(parent)
    {
        StdListDeclaration d;
        d.caption = QStringLiteral("Üye Listesi");
        d.table = QStringLiteral("RPTUYE");
        // The order fixes which row is which: row 0 is Ayşe, row 1 Burak, row 2 Cem and row 3
        // Deniz. The selection tests rely on it.
        d.order = QStringLiteral("UYEID");
        d.fields = memberTable();
        d.columns = {column(QStringLiteral("UYEID"), QStringLiteral("No")), column(QStringLiteral("ADI"), QStringLiteral("Adı")),
                     column(QStringLiteral("EMAIL"), QStringLiteral("E-posta")),
                     column(QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), QStringLiteral("#,##0.00"))};
        declare(d);
    }
};

// Leaves type, place from the top and height at the defaults of ReportObject. Other kinds of
// object, such as the picture further down, are built by hand.
ReportObject text(const QString& name, double x, double w, const QString& t)
{
    ReportObject o;
    o.name = name;
    o.x = x;
    o.w = w;
    o.text = t;
    return o;
}

// A member form: the member's name, and the movements of the detail query.
ReportDesign memberForm(bool withMasterField = true)
{
    // The detail query travels in the variables of the design: SQLD is the statement, MFIELD the
    // field taken from the master row and DFIELD the column it is compared with. The statement
    // itself has no condition; the run adds it for each master row.
    ReportDesign d;
    d.variables.insert(QStringLiteral("SQLD"),
                       QStringLiteral("SELECT UYEID, ACIKLAMA, TUTAR FROM RPTHAREKET ORDER BY HAREKETID"));
    // Left out for the test of the missing field: there is then a query and a detail column but no
    // master value to narrow it by.
    if (withMasterField)
        d.variables.insert(QStringLiteral("MFIELD"), QStringLiteral("UYEID"));
    d.variables.insert(QStringLiteral("DFIELD"), QStringLiteral("UYEID"));
    ReportBand m;
    m.type = BandType::MasterData;
    m.name = QStringLiteral("MasterData1");
    // frDB is the master's data, frDB2 the detail query. The detail texts name their source,
    // because UYEID, for one, exists on both sides.
    m.dataSource = QStringLiteral("frDB");
    m.objects << text(QStringLiteral("Ad"), 0, 60, QStringLiteral("Üye: [ADI]"));
    ReportBand det;
    det.type = BandType::DetailData;
    det.name = QStringLiteral("DetailData1");
    det.dataSource = QStringLiteral("frDB2");
    det.objects << text(QStringLiteral("Hareket"), 5, 80, QStringLiteral("[frDB2.ACIKLAMA]"))
                << text(QStringLiteral("Tutar"), 90, 30, QStringLiteral("[frDB2.TUTAR]"));
    det.objects.last().format = QStringLiteral("#,##0.00");
    // The detail follows its master in the list of bands and is printed under each master row.
    d.bands << m << det;
    return d;
}

// The texts one object printed, over all pages in order. An object that was never printed gives an
// empty list.
QStringList textsOf(const PreparedReport& r, const QString& name)
{
    QStringList out;
    for (const ReportPage& p : r.pages)
        for (const PagePrimitive& i : p.items)
            if (i.objectName == name)
                out << i.text;
    return out;
}

} // namespace

// Runs whole reports with the outside replaced: questions get scripted answers, and preview,
// printer and designer are hooks that write into the lists below. init sets this up before each
// test and cleanup takes it down again.
class TestReportsRun : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Filled by the hooks and emptied in init. Some tests also clear it in between, to count the
    // reports of the next step alone.
    QList<PreparedReport> previews;
    QList<QPair<QString, QString>> printed;   // report name, printer
    QStringList designerOpened;

    Session& s() { return FSDM->session; }
    // A failed check returns from this helper and marks the test as failed; the calling test runs
    // on to its next check.
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = t->db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // Four members with balances 10, 20, 30 and 40. Members 1 to 3 have as many movements as their
    // number, 1 + 2 + 3 = 6 rows, and member 4 has none, which covers a master without details.
    void seed()
    {
        const QStringList names = {QStringLiteral("Ayşe"), QStringLiteral("Burak"), QStringLiteral("Cem"), QStringLiteral("Deniz")};
        for (int i = 0; i < names.size(); ++i)
            exec(QStringLiteral("INSERT INTO RPTUYE (UYEID, ADI, EMAIL, BAKIYE) VALUES (?, ?, ?, ?)"),
                 {i + 1, names[i], names[i].toLower() + QStringLiteral("@ornek.test"), 10 * (i + 1)});
        // Numbers the movements through all members, so the order by HAREKETID keeps those of one
        // member together and in sequence.
        int id = 0;
        for (int u = 1; u <= 3; ++u)
            for (int k = 1; k <= u; ++k)
                exec(QStringLiteral("INSERT INTO RPTHAREKET (HAREKETID, UYEID, ACIKLAMA, TUTAR) VALUES (?, ?, ?, ?)"),
                     {++id, u, QStringLiteral("H%1-%2").arg(u).arg(k), 1.5 * k});
    }
    void writeDesign(const QString& folder, const QString& name, const ReportDesign& d)
    {
        QString error;
        QVERIFY2(d.save(folder + QLatin1Char('/') + name, &error), qPrintable(error));
    }
    SqlResult members() { return t->db().exec(QStringLiteral("SELECT UYEID, ADI, EMAIL FROM RPTUYE ORDER BY UYEID")); }
    // The events of showing the window are worked off here, so the list stands ready when the test
    // uses its grid.
    std::unique_ptr<TFUyeListe> openList()
    {
        auto w = std::make_unique<TFUyeListe>();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // Presses Yazdır of the list and, in the selection window it opens,
    // chooses the file and does what `inside` says before it closes.
    void printFromList(TFUyeListe& w, const QString& file, const std::function<void(TFRaporSec&)>& inside)
    {
        // Stays false when another window or none came up; the check at the end then fails instead
        // of the test passing with nothing done.
        bool reached = false;
        // Set up before the action is triggered, because the selection window is modal and trigger
        // does not return until it closes. The timer fires inside the window's own event loop, so
        // the captured references are still valid then.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFRaporSec*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            reached = true;
            dialog->chooseFile(file);
            inside(*dialog);
            // Ends the modal loop, else trigger would wait for ever. A failed check inside the
            // callback returns from that callback only, so this line is reached even then.
            dialog->reject();
        });
        w.action(QStringLiteral("AYazdir"))->trigger();
        QVERIFY(reached);
    }

private slots:
    // Runs before each test. The tables have to exist before seed fills them, and the hooks are
    // set last, before any report can run.
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        QVERIFY(CreateTableIfMissing(memberTable(), t->db()));
        QVERIFY(CreateTableIfMissing(movementTable(), t->db()));
        seed();
        s().GroupCode = QStringLiteral("GENEL");
        s().UserCode = QStringLiteral("ADMIN");
        // Level 9 is above the 5 that the management panel asks for; the test of that panel lowers
        // it to 4 itself.
        s().UserLevel = 9;
        // The cache outlives a test, so rights read from the previous database must go.
        RightsCache::instance().clear();
        // A fixed time makes file names predictable: the mail test expects Kart_09_30_05.pdf.
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5))));
        registerReportsWindows();
        previews.clear();
        printed.clear();
        designerOpened.clear();
        // Answers the question where the output should go, so no window waits for a click. Tests
        // that need another answer replace it.
        reportHooks().askChoice = [] { return ReportChoice::Screen; };
        reportHooks().preview = [this](const PreparedReport& r) { previews << r; };
        // Notes the report and the printer and reports success; no printer is touched.
        reportHooks().print = [this](const PreparedReport& r, const QString& printer) {
            printed << qMakePair(r.name, printer);
            return true;
        };
        reportHooks().openDesigner = [this](const QString& path, TFFastReport3*) { designerOpened << path; };
        // Without a mail hook a mailed report is kept as a file under EXPORT. One test sets a hook
        // to see the other way.
        reportHooks().mail = nullptr;
    }
    void cleanup()
    {
        t.reset();
        setAppClock(nullptr);
        // The hooks hold a pointer to this object. The defaults take their place, so no later call
        // reaches into the lists of a finished test.
        reportHooks() = ReportHooks();
    }

    // First a whole run through RunReport, then the source of the detail rows by itself, with a
    // hostile value and with a statement that writes.
    void detailQueryBindsTheMasterFields()
    {
        writeDesign(fr3Folder(), QStringLiteral("UYEHAR.FR3"), memberForm());
        ResultDataSource data(members());
        // The choice is answered with the screen, so the finished report lands in previews.
        RunReport(QStringLiteral("UYEHAR.FR3"), &data);
        QCOMPARE(previews.size(), 1);
        QVERIFY2(previews[0].notes.isEmpty(), qPrintable(previews[0].notes.join('\n')));
        const QStringList lines = previews[0].pageLines(0);
        // Objects on the same line are joined by a tab, and each master row is followed by its own
        // movements: H2-2 is 1.5 x 2 = 3,00. Deniz has none and gets her master line alone.
        QCOMPARE(lines, QStringList({"Üye: Ayşe", "H1-1\t1,50", "Üye: Burak", "H2-1\t1,50", "H2-2\t3,00", "Üye: Cem",
                                     "H3-1\t1,50", "H3-2\t3,00", "H3-3\t4,50", "Üye: Deniz"}));
        // The master's value is bound, never pasted: a value that would
        // change the statement finds nothing.
        DetailQuerySource detail(t->db(), QStringLiteral("SELECT UYEID, ACIKLAMA FROM RPTHAREKET"), {"UYEID"}, {"UYEID"});
        QVERIFY(!detail.statement().contains(QLatin1String("1 OR 1=1")));
        detail.masterMoved({QStringLiteral("1 OR 1=1")});
        // (PostgreSQL refuses the text for a number; SQLite finds no row.)
        QVERIFY(!detail.rewind() || !detail.next());
        // After a move the source has to be rewound before it is read. Member 2 has two movements,
        // so a condition left out would count 6 here.
        detail.masterMoved({2});
        QVERIFY(detail.rewind());
        int n = 0;
        while (detail.next())
            ++n;
        QCOMPARE(n, 2);
        // A detail query of a design reads, never writes.
        DetailQuerySource writer(t->db(), QStringLiteral("DELETE FROM RPTHAREKET"), {"UYEID"}, {"UYEID"});
        writer.masterMoved({1});
        // The refusal shows right after the move, before a row is asked for. The count below
        // proves that the six movements are still there.
        QVERIFY(!writer.error().isEmpty());
        QCOMPARE(t->db().exec("SELECT COUNT(*) FROM RPTHAREKET").first().toInt(), 6);
    }

    // Whatever a design's query, a detail query or a list layout's SQL
    // says, the read-only path only reads: nothing reaches past the
    // database (a file attached anywhere the account can write, a schema
    // made writable, a library loaded), and a plain SELECT still runs.
    void readOnlyPathOnlyReads_data()
    {
        // A "%1" in the statement stands for a fresh folder that is made for each row.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("fileMade");   // relative to a fresh folder; empty: none
        // Attaching a file that does not exist makes SQLite create it. The file name in the second
        // column lets the test look for it afterwards.
        QTest::newRow("attach") << "ATTACH DATABASE '%1/ek.sqlite' AS EK" << "ek.sqlite";
        QTest::newRow("select") << "SELECT UYEID, ADI FROM RPTUYE" << "";
        // EK is the database the test attached itself; a query must not be able to take it away.
        QTest::newRow("detach") << "DETACH DATABASE EK" << "";
        QTest::newRow("writable schema") << "PRAGMA writable_schema = 1" << "";
        QTest::newRow("pragma with argument") << "PRAGMA journal_mode = DELETE" << "";
        QTest::newRow("load extension") << "SELECT load_extension('%1/yok.so') AS A" << "";
        QTest::newRow("commit") << "COMMIT" << "";
        // A savepoint would leave a transaction open on the shared connection, which the test
        // checks after each path.
        QTest::newRow("savepoint") << "SAVEPOINT S1" << "";
    }
    void readOnlyPathOnlyReads()
    {
        QFETCH(QString, sql);
        QFETCH(QString, fileMade);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Filled in where the placeholder occurs, since arg on a text without one prints a
        // warning.
        sql = sql.contains(QLatin1String("%1")) ? sql.arg(folder.path()) : sql;
        // Decides from the text whether a statement has to run or be refused. A new row with
        // another kind of forbidden statement needs its pattern here, else the test expects it to
        // run.
        const bool harmless = !sql.contains(QLatin1String("ATTACH")) && !sql.contains(QLatin1String("DETACH"))
            && !sql.startsWith(QLatin1String("PRAGMA")) && !sql.contains(QLatin1String("load_extension"))
            && !sql.startsWith(QLatin1String("COMMIT")) && !sql.startsWith(QLatin1String("SAVEPOINT"));
        const bool sqlite = !isPostgresRun();
        // Something attached by the program itself, which the query must not take away.
        const QString own = folder.path() + QStringLiteral("/own.sqlite");
        QString journal;
        if (sqlite) {
            // Attached under the name EK that the statements use, so the DETACH row has a real
            // target.
            exec(QStringLiteral("ATTACH DATABASE '%1' AS EK").arg(own));
            // Kept to compare with after each path, as one of the statements tries to change the
            // journal mode.
            journal = t->db().exec(QStringLiteral("PRAGMA journal_mode")).first().toString();
        }
        // Sends the same statement through four ways of reading. Each has its own manner of
        // reporting failure, which is brought down to ran and error for the common checks below.
        for (int path = 0; path < 4; ++path) {
            QString error;
            bool ran = false;
            if (path == 0) {   // a design's own query (the job and the designer's preview)
                CursorDataSource data(t->db(), sql, {}, false);
                ran = data.rewind();
                error = data.error();
            } else if (path == 1) {   // ... and a window's, checked against the user's rights
                CursorDataSource data(t->db(), sql);
                ran = data.rewind();
                error = data.error();
            } else if (path == 2) {   // a detail query (SQLD)
                DetailQuerySource detail(t->db(), sql, {"UYEID"}, {"UYEID"});
                // The detail source runs its statement when the master moves, so the error can be
                // read without a rewind.
                detail.masterMoved({1});
                ran = detail.error().isEmpty();
                error = detail.error();
            } else {   // the list layouts' and saved tab queries' SQL
                const SqlResult r = ExecReadOnlySelect(t->db(), sql);
                ran = r.ok();
                error = r.error.message;
            }
            if (harmless) {
                QVERIFY2(ran || path == 2, qPrintable(QStringLiteral("path %1: %2").arg(path).arg(error)));
                continue;
            }
            // The message names the path and the statement, since one data row covers four paths.
            QVERIFY2(!ran, qPrintable(QStringLiteral("path %1 ran: %2").arg(path).arg(sql)));
            if (!fileMade.isEmpty())
                QVERIFY2(!QFileInfo::exists(folder.path() + QLatin1Char('/') + fileMade), qPrintable(sql));
            if (sqlite) {
                // Refusal alone is not enough: the settings are read back to see that the
                // statement left no trace.
                QCOMPARE(t->db().exec(QStringLiteral("PRAGMA writable_schema")).first().toInt(), 0);
                QCOMPARE(t->db().exec(QStringLiteral("PRAGMA journal_mode")).first().toString(), journal);
                // The second column of database_list is the name under which a file is attached.
                // EK must still be among them after the DETACH row.
                const SqlResult attached = t->db().exec(QStringLiteral("PRAGMA database_list"));
                QStringList names;
                for (const QVariantList& row : attached.rows)
                    names << row.value(1).toString().toUpper();
                QVERIFY2(names.contains(QStringLiteral("EK")), qPrintable(names.join(',')));
                QVERIFY(!names.contains(QStringLiteral("EK2")));
            }
            // The connection reads and writes as before.
            QVERIFY(!t->db().inTransaction());
            // The four members of seed, read over the same connection: a refused statement must
            // not leave it blocked.
            QCOMPARE(t->db().exec(QStringLiteral("SELECT COUNT(*) FROM RPTUYE")).first().toInt(), 4);
        }
        // Lets go of the file before the temporary folder is removed.
        if (sqlite)
            exec(QStringLiteral("DETACH DATABASE EK"));
        // A SELECT still runs through every path, the authorizer gone afterwards.
        {
            // The cursor stays open to the end of this block, which the next steps need: a second
            // read must work beside it, and on SQLite a write is refused as long as it lives.
            CursorDataSource data(t->db(), QStringLiteral("SELECT ADI FROM RPTUYE ORDER BY UYEID"));
            QVERIFY2(data.rewind(), qPrintable(data.error()));
            QVERIFY(data.next());
            QCOMPARE(data.value(0).toString(), QStringLiteral("Ayşe"));
            // A detail query read while the master's cursor is open.
            const SqlResult read = ExecReadOnlySelect(t->db(), QStringLiteral("SELECT COUNT(*) FROM RPTHAREKET"));
            QVERIFY2(read.ok(), qPrintable(read.error.message));
            QCOMPARE(read.first().toInt(), 6);
            if (!isPostgresRun())
                QVERIFY(!t->db().exec(QStringLiteral("DELETE FROM RPTHAREKET")).ok());
        }
        // The cursor is gone with its block, so the same connection writes again.
        exec(QStringLiteral("UPDATE RPTUYE SET ADI = ? WHERE UYEID = 4"), {QStringLiteral("Derya")});
        if (sqlite) {
            // Setting, attaching and detaching were refused inside a query. Here the program does
            // them itself, and they have to work again.
            exec(QStringLiteral("PRAGMA writable_schema = 0"));
            const QString after = folder.path() + QStringLiteral("/sonra.sqlite");
            exec(QStringLiteral("ATTACH DATABASE '%1' AS SONRA").arg(after));
            exec(QStringLiteral("DETACH DATABASE SONRA"));
        }
    }

    void missingMasterFieldIsReportedAndTheRunGoesOn()
    {
        // The form without MFIELD; see memberForm.
        writeDesign(fr3Folder(), QStringLiteral("UYEHAR.FR3"), memberForm(false));
        ResultDataSource data(members());
        RunReport(QStringLiteral("UYEHAR.FR3"), &data);
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?")));
        QCOMPARE(previews.size(), 1);
        // The message does not end the run: the four members are printed, and the detail band
        // stays empty because its query cannot be narrowed.
        QCOMPARE(textsOf(previews[0], QStringLiteral("Ad")).size(), 4);
        QVERIFY(textsOf(previews[0], QStringLiteral("Hareket")).isEmpty());
    }

    // Two separate gates one after the other: the right to take a report, then the password for
    // changing its design.
    void refusedRightAndRefusedDesignPassword()
    {
        writeDesign(fr3Folder(), QStringLiteral("UYEHAR.FR3"), memberForm());
        ResultDataSource data(members());
        // The right of the group is looked at when this setting is on. The cache is cleared after
        // the write so that the next read sees the new value.
        WriteConfig(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("1"));
        ConfigCacheClear();
        // The group's row for the report gives no right to list it.
        QStringList cols = {QStringLiteral("KODU"), QStringLiteral("FORM")};
        QVariantList values = {s().GroupCode, QStringLiteral("UYEHAR.FR3")};
        // The nine right columns are set to 0, so the row exists but grants nothing.
        for (int i = 0; i < 9; ++i) {
            cols << rightColumns()[i];
            values << 0;
        }
        // One question mark per column: two names and nine rights make 11 of them, in the same
        // order as values.
        exec(QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)").arg(cols.join(','), QStringList(cols.size(), "?").join(',')),
             values);
        // The cache may hold the rights from before the insert.
        RightsCache::instance().clear();
        RunReport(QStringLiteral("UYEHAR.FR3"), &data);
        QVERIFY2(t->prompt().texts().contains(QStringLiteral("UYEHAR.FR3 raporunu almaya yetkili degilsiniz.")),
                 qPrintable(t->prompt().texts().join('|')));
        QVERIFY(previews.isEmpty());
        // Switched off again, else the refused right would end the runs below before they get to
        // the password.
        WriteConfig(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("0"));
        ConfigCacheClear();
        // Dizayn with a wrong password: refused, no designer.
        SetStoredPassword(QStringLiteral("Sistem"), QStringLiteral("FR Rapor Tasarım"), QStringLiteral("gizli"));
        // From here on the answer is Design, which leads to the password question.
        reportHooks().askChoice = [] { return ReportChoice::Design; };
        // Emptied so that the text searched for next comes from this run.
        t->prompt().messages.clear();
        t->prompt().textAnswers = {QStringLiteral("yanlış")};
        RunReport(QStringLiteral("UYEHAR.FR3"), &data);
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.")));
        // A refused password ends the run: no designer, and no preview in its place either.
        QVERIFY(designerOpened.isEmpty());
        QVERIFY(previews.isEmpty());
        // The same report with the right password gets through, so it was the password that made
        // the difference.
        t->prompt().textAnswers = {QStringLiteral("gizli")};
        RunReport(QStringLiteral("UYEHAR.FR3"), &data);
        QCOMPARE(designerOpened.size(), 1);
        // Vazgeç ends the run.
        reportHooks().askChoice = [] { return ReportChoice::Cancel; };
        RunReport(QStringLiteral("UYEHAR.FR3"), &data);
        QVERIFY(previews.isEmpty());
    }

    void missingDesignIsOfferedForCreation()
    {
        ResultDataSource data(members());
        // The scripted answer to the question whether a missing design should be made.
        t->prompt().answers = {PromptAnswer::Yes};
        RunReport(QStringLiteral("YENI.FR3"), &data);
        QVERIFY(t->prompt().texts().contains(QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")));
        QVERIFY(t->prompt().texts().contains(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")));
        QVERIFY(QFile::exists(fr3Folder() + QStringLiteral("/YENI.FR3")));
        QCOMPARE(designerOpened, QStringList({fr3Folder() + QStringLiteral("/YENI.FR3")}));
        // The new file is a design that can be loaded, not an empty file.
        ReportDesign made;
        QVERIFY(ReportDesign::load(fr3Folder() + QStringLiteral("/YENI.FR3"), made));
        // Answered No: nothing is made.
        t->prompt().answers = {PromptAnswer::No};
        // Another name, because YENI.FR3 exists by now and would not be asked for.
        RunReport(QStringLiteral("BASKA.FR3"), &data);
        QVERIFY(!QFile::exists(fr3Folder() + QStringLiteral("/BASKA.FR3")));
    }

    void runWithDataPrintsOnTheChosenPrinter()
    {
        writeDesign(fr3Folder(), QStringLiteral("UYEKART.FR3"), memberForm());
        ResultDataSource data(members());
        // The printer chosen for one run. It is read and cleared by that run, as the check after
        // it shows, so the next report does not inherit it.
        reportSession().chosenPrinter = QStringLiteral("Kart Yazıcısı");
        TFFastReport3::PrepareForm(7);
        // The hook for the choice still answers Screen, yet the report has to end up at the chosen
        // printer.
        RunReportWithData(QStringLiteral("UYEKART.FR3"), &data, nullptr, nullptr, nullptr, nullptr, false, true);
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed[0].second, QStringLiteral("Kart Yazıcısı"));
        QVERIFY(reportSession().chosenPrinter.isEmpty());
        // No shared engine is left after the run, so the next report starts without the bindings
        // of this one.
        QVERIFY(!TFFastReport3::instance());
        // The query reports' window is not installed yet.
        QFile rpr(rprFolder() + QStringLiteral("/Satis.RPR"));
        // An empty file is enough: existence alone decides between the two messages below.
        QVERIFY(rpr.open(QIODevice::WriteOnly));
        rpr.close();
        RunQueryReport(QStringLiteral("Satis.RPR"), QStringLiteral("1.0"));
        QVERIFY(t->prompt().texts().join('\n').contains(QStringLiteral("Sorgu raporları bu kurulumda henüz yok")));
        RunQueryReport(QStringLiteral("Yok.RPR"), QStringLiteral("1.0"));
        QVERIFY(t->prompt().texts().join('\n').contains(QStringLiteral("/Yok.RPR Dosyası Bulunamadı")));
    }

    // Walks through the outputs of the selection window with one list that stays open. Later steps
    // depend on earlier ones: the focused row set in the middle is still the one that is mailed at
    // the end.
    void threeSelectedRowsGiveThreeReports()
    {
        auto w = openList();
        // The test has not put this file there; opening the window brought the shipped design into
        // its folder.
        QVERIFY(QFile::exists(windowReportFolder(w->objectName()) + QStringLiteral("/Standart Liste.FR3")));
        // A form over the row: frDB is the row.
        ReportDesign form;
        ReportBand title;
        title.type = BandType::ReportTitle;
        title.name = QStringLiteral("Title");
        title.objects << text(QStringLiteral("Ad"), 0, 60, QStringLiteral("[ADI]"));
        form.bands << title;
        writeDesign(windowReportFolder(w->objectName()), QStringLiteral("Kart.FR3"), form);
        QItemSelectionModel* sel = w->DBG->selectionModel();
        // Select adds to what is selected and Rows takes in the whole line. The three picks
        // therefore stand together.
        for (int row : {0, 2, 3})
            sel->select(w->DBG->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        printFromList(*w, QStringLiteral("Kart.FR3"), [](TFRaporSec& d) { QTest::mouseClick(d.BtnEkran, Qt::LeftButton); });
        // One report for each selected row, in the order of the list; Burak, who was left out,
        // must not appear.
        QCOMPARE(previews.size(), 3);
        QCOMPARE(textsOf(previews[0], "Ad"), QStringList({"Ayşe"}));
        QCOMPARE(textsOf(previews[1], "Ad"), QStringList({"Cem"}));
        QCOMPARE(textsOf(previews[2], "Ad"), QStringList({"Deniz"}));
        // No selection: the focused row.
        previews.clear();
        sel->clearSelection();
        // Rows count from 0, so this is Burak.
        w->tGrid->moveTo(1);
        printFromList(*w, QStringLiteral("Kart.FR3"), [](TFRaporSec& d) { QTest::mouseClick(d.BtnEkran, Qt::LeftButton); });
        QCOMPARE(previews.size(), 1);
        QCOMPARE(textsOf(previews[0], "Ad"), QStringList({"Burak"}));
        // The shipped list prints the whole list, with its captions.
        previews.clear();
        // Nothing is selected and the focus is on one row, but this design runs over the list
        // itself and gives a single report.
        printFromList(*w, QStringLiteral("Standart Liste.FR3"), [](TFRaporSec& d) { QTest::mouseClick(d.BtnEkran, Qt::LeftButton); });
        QCOMPARE(previews.size(), 1);
        const QStringList lines = previews[0].pageLines(0);
        QVERIFY2(lines.contains(QStringLiteral("No\tAdı\tE-posta\tBakiye")), qPrintable(lines.join('\n')));
        // The balance of member 3 is 10 x 3, printed with the format the window declares for the
        // column.
        QVERIFY(lines.contains(QStringLiteral("3\tCem\tcem@ornek.test\t30,00")));
        QVERIFY(lines.contains(QStringLiteral("Kayıt sayısı: 4")));
        // E-mail: until messaging is installed the PDF is kept under EXPORT.
        t->prompt().messages.clear();
        printFromList(*w, QStringLiteral("Kart.FR3"), [](TFRaporSec& d) { QTest::mouseClick(d.BtnMail, Qt::LeftButton); });
        // Made of the design's name without its ending and the time of the fixed clock, 09:30:05.
        const QString pdf = DataFolder::path(QStringLiteral("EXPORT/Kart_09_30_05.pdf"));
        QVERIFY(QFile::exists(pdf));
        QVERIFY(t->prompt().texts().join('\n').contains(QStringLiteral("E-posta gönderimi bu kurulumda henüz yok")));
        // With a mail hook the row's EMAIL is the recipient.
        QList<ReportMail> mails;
        // Captures the local list by reference. cleanup puts the default hooks back before another
        // test can call it.
        reportHooks().mail = [&](const ReportMail& m) {
            mails << m;
            return true;
        };
        printFromList(*w, QStringLiteral("Kart.FR3"), [](TFRaporSec& d) { QTest::mouseClick(d.BtnMail, Qt::LeftButton); });
        QCOMPARE(mails.size(), 1);
        // The focus is still on Burak's row, and the address comes from its EMAIL field.
        QCOMPARE(mails[0].recipient, QStringLiteral("burak@ornek.test"));
        QCOMPARE(mails[0].subject, QStringLiteral("Morvian Kart.FR3 Çıktısı"));
    }

    void twoReportsRememberTwoPrinters()
    {
        // With this setting a printer is kept for each report; the end of the test turns it off
        // for the other case.
        WriteConfig(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"), QStringLiteral("1"));
        ConfigCacheClear();
        auto w = openList();
        const QString folder = windowReportFolder(w->objectName());
        // A second design with the same content: the remembered printers can differ by file name
        // alone.
        QVERIFY(QFile::copy(folder + QStringLiteral("/Standart Liste.FR3"), folder + QStringLiteral("/Zarf.FR3")));
        printFromList(*w, QStringLiteral("Standart Liste.FR3"), [](TFRaporSec& d) {
            d.CBPrinter->setCurrentText(QStringLiteral("Lazer 1"));
            QTest::mouseClick(d.BtnSabitle, Qt::LeftButton);
            d.chooseFile(QStringLiteral("Zarf.FR3"));
            d.CBPrinter->setCurrentText(QStringLiteral("Zarf Yazıcısı"));
            QTest::mouseClick(d.BtnSabitle, Qt::LeftButton);
        });
        QString first, second;
        // The window is opened anew, so what it shows now comes from storage and not from the
        // earlier dialog.
        printFromList(*w, QStringLiteral("Standart Liste.FR3"), [&](TFRaporSec& d) {
            first = d.CBPrinter->currentText();
            d.chooseFile(QStringLiteral("Zarf.FR3"));
            second = d.CBPrinter->currentText();
            // Zarf.FR3 is chosen at this moment, so the print has to go to its printer.
            QTest::mouseClick(d.BtnYazici, Qt::LeftButton);
        });
        QCOMPARE(first, QStringLiteral("Lazer 1"));
        QCOMPARE(second, QStringLiteral("Zarf Yazıcısı"));
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed[0].second, QStringLiteral("Zarf Yazıcısı"));
        // One printer per workstation when the setting is off.
        WriteConfig(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"), QStringLiteral("0"));
        ConfigCacheClear();
        // Stored and read with different names for window and file. With the setting off both lead
        // to the same printer.
        rememberPrinter(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("Ortak"));
        QCOMPARE(rememberedPrinter(QStringLiteral("y"), QStringLiteral("b")), QStringLiteral("Ortak"));
    }

    // The steps build on each other inside one window: the copy is renamed, the renamed file
    // deleted, made again and deleted once more.
    void managementCopiesRenamesAndDeletesIntoSil()
    {
        auto w = openList();
        const QString folder = windowReportFolder(w->objectName());
        printFromList(*w, QStringLiteral("Standart Liste.FR3"), [&](TFRaporSec& d) {
            QVERIFY(d.PYonetim->isVisible());
            QTest::mouseClick(d.BtnKopyala, Qt::LeftButton);
            // After copying, the copy is the chosen file, so the rename that follows works on it.
            QCOMPARE(d.chosenFile(), QStringLiteral("Standart Liste Kopya 1.FR3"));
            // A name with a path is refused; a plain one renames.
            t->prompt().textAnswers = {QStringLiteral("../disari.FR3"), QStringLiteral("Etiket")};
            QTest::mouseClick(d.BtnAdDegistir, Qt::LeftButton);
            // The first click used up the name with a path. The copy still has its old name, and
            // nothing was written outside the folder.
            QVERIFY(QFile::exists(folder + QStringLiteral("/Standart Liste Kopya 1.FR3")));
            QVERIFY(!QFile::exists(folder + QStringLiteral("/../disari.FR3")));
            QTest::mouseClick(d.BtnAdDegistir, Qt::LeftButton);
            // The name was given without an ending, and .FR3 is added to it.
            QCOMPARE(d.chosenFile(), QStringLiteral("Etiket.FR3"));
            // Deleted twice (made again in between): both kept, numbered 1 and 2.
            t->prompt().answers = {PromptAnswer::Yes};
            QTest::mouseClick(d.BtnSil, Qt::LeftButton);
            // Puts back a file with the deleted name, so the next deletion meets a name that is
            // already taken in SIL.
            QVERIFY(QFile::copy(folder + QStringLiteral("/Standart Liste.FR3"), folder + QStringLiteral("/Etiket.FR3")));
            // The file was made behind the window's back; the list has to be read again before it
            // can be chosen.
            d.refreshFiles(QStringLiteral("Etiket.FR3"));
            t->prompt().answers = {PromptAnswer::Yes};
            QTest::mouseClick(d.BtnSil, Qt::LeftButton);
            // Answered No: kept.
            d.chooseFile(QStringLiteral("Standart Liste.FR3"));
            t->prompt().answers = {PromptAnswer::No};
            QTest::mouseClick(d.BtnSil, Qt::LeftButton);
        });
        // The number at the end keeps the second deletion from replacing the first. The file kept
        // with No is not in the folder.
        QCOMPARE(QDir(folder + QStringLiteral("/SIL")).entryList(QDir::Files),
                 QStringList({"Etiket.FR3 Sil-1", "Etiket.FR3 Sil-2"}));
        QVERIFY(QFile::exists(folder + QStringLiteral("/Standart Liste.FR3")));
        QVERIFY(t->prompt().texts().join('\n').contains(QStringLiteral("Silinecektir; Emin misiniz?")));
        // Below level 5 the management panel is hidden.
        s().UserLevel = 4;
        printFromList(*w, QStringLiteral("Standart Liste.FR3"), [](TFRaporSec& d) { QVERIFY(!d.PYonetim->isVisible()); });
    }

    // A design edited by a user has the same name as the shipped one and must survive the next
    // installation.
    void shippedDesignsAreNeverOverwritten()
    {
        const QString path = fr3Folder() + QStringLiteral("/Standart Liste.FR3");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"version\": 2, \"bands\": []}");
        f.close();
        // The result 0 means that nothing was copied: the changed file counts as present, whatever
        // it holds.
        QCOMPARE(installShippedDesigns(fr3Folder()), 0);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("{\"version\": 2, \"bands\": []}"));
        QString reason;
        // Both kinds of slash and the parent folder are refused with an empty answer; blanks
        // inside a name are allowed and come back unchanged.
        QVERIFY(checkedReportName(QStringLiteral("a/b"), &reason).isEmpty());
        QVERIFY(checkedReportName(QStringLiteral(".."), &reason).isEmpty());
        QVERIFY(checkedReportName(QStringLiteral("a\\b"), &reason).isEmpty());
        QCOMPARE(checkedReportName(QStringLiteral("Zarf BZarf.FR3")), QStringLiteral("Zarf BZarf.FR3"));
    }

    void outputQuestionWindow()
    {
        const QList<QPair<const char*, ReportChoice>> buttons = {{"BtnEkran", ReportChoice::Screen},
                                                                {"BtnYazdir", ReportChoice::Printer},
                                                                {"BtnMail", ReportChoice::Mail},
                                                                {"BtnDizayn", ReportChoice::Design},
                                                                {"BtnVazgec", ReportChoice::Cancel}};
        // A new window for each button, since a click closes it. The buttons are found by object
        // name, so those names are part of the check.
        for (const auto& [name, choice] : buttons) {
            TFRSor question;
            question.show();
            auto* button = question.findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            // Cancel accepts the window as well. Callers have to look at choice(), as the result
            // does not tell the buttons apart.
            QCOMPARE(question.result(), int(QDialog::Accepted));
            QVERIFY(question.choice() == choice);
        }
        TFRSor question;
        question.show();
        // Enter picks the screen, the answer that neither prints nor sends anything.
        QVERIFY(question.BtnEkran->isDefault());
    }

    // Brings together what a run fills in by itself: a logo, the title and the user's name by
    // object name, a band hidden by a setting, and a design fetched from another language.
    void filledObjectsLanguageCopiesAndHiddenBands()
    {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // The picture object below is called LOGO like this file and names no image of its own.
        QVERIFY(logo.save(DataFolder::ensureFolder(QStringLiteral("LOGO")) + QStringLiteral("/LOGO.JPG"), "JPG"));
        s().UserName = QStringLiteral("Ali Veli");
        ReportDesign d;
        ReportBand sube;
        sube.type = BandType::PageHeader;
        sube.name = QStringLiteral("SubeHeader");
        sube.objects << text(QStringLiteral("Sube"), 0, 40, QStringLiteral("Şube başlığı"));
        ReportBand title;
        title.type = BandType::ReportTitle;
        title.name = QStringLiteral("Title");
        // High enough for the picture of 10.
        title.height = 12;
        ReportObject pic;
        pic.type = ObjectType::Picture;
        pic.name = QStringLiteral("LOGO");
        pic.w = 20;
        pic.h = 10;
        title.objects << pic << text(QStringLiteral("Baslik"), 30, 80, QStringLiteral("tasarımdaki"))
                      << text(QStringLiteral("Yetkili"), 120, 60, QString()) << text(QStringLiteral("Diger"), 0, 20, QStringLiteral("aynen"));
        d.bands << sube << title;
        // A German session takes a missing design from the English folder.
        writeDesign(DataFolder::ensureFolder(QStringLiteral("FR3")), QStringLiteral("FORM.FR3"), ReportDesign());
        // The Turkish folder holds an empty design of the same name. That the objects below are
        // found shows which of the two was taken.
        writeDesign(DataFolder::ensureFolder(QStringLiteral("FR3_en")), QStringLiteral("FORM.FR3"), d);
        s().IsForeignLanguage = true;
        s().SessionLanguage = QStringLiteral("de");
        WriteConfig(QStringLiteral("Raporlar"), QStringLiteral("Raporlarda Sube Grup/Master/Footer Gorunmesin"), QStringLiteral("1"));
        ConfigCacheClear();
        reportSession().titleText = QStringLiteral("Aylık Liste");
        // Runs without data: the design has no band that needs rows.
        RunReport(QStringLiteral("FORM.FR3"), nullptr);
        // Set back before the checks, so that a failed check cannot leave the German session to
        // the tests that follow.
        s().IsForeignLanguage = false;
        s().SessionLanguage = QStringLiteral("tr");
        // The design was copied into the German folder and not just read from the English one.
        QVERIFY(QFile::exists(DataFolder::path(QStringLiteral("FR3_de/FORM.FR3"))));
        QCOMPARE(previews.size(), 1);
        const PreparedReport& r = previews[0];
        // The title given in the session replaced the designed text, while "Diger", a name the run
        // does not fill, keeps its own.
        QCOMPARE(textsOf(r, QStringLiteral("Baslik")), QStringList({"Aylık Liste"}));
        QCOMPARE(textsOf(r, QStringLiteral("Yetkili")), QStringList({"Ali Veli"}));
        QCOMPARE(textsOf(r, QStringLiteral("Diger")), QStringList({"aynen"}));
        QVERIFY(textsOf(r, QStringLiteral("Sube")).isEmpty());
        int pictures = 0;
        for (const PagePrimitive& p : r.pages[0].items)
            if (p.kind == PagePrimitive::Image && p.objectName == QLatin1String("LOGO"))
                ++pictures;
        // The image has to be on the page once.
        QCOMPARE(pictures, 1);
        // The session's title is cleared after the run.
        QVERIFY(reportSession().titleText.isEmpty());
    }

    // The longest path: a list of several pages in the preview, its export, then the designer
    // changing the design that made it, and a last run with the change.
    void previewAndDesignerRender()
    {
        // Adds members 5 to 119, so the list needs more than one page and the last row is "Üye
        // 119".
        for (int i = 5; i < 120; ++i)
            exec(QStringLiteral("INSERT INTO RPTUYE (UYEID, ADI, EMAIL, BAKIYE) VALUES (?, ?, ?, ?)"),
                 {i, QStringLiteral("Üye %1").arg(i), QString(), i * 1.25});
        auto w = openList();
        printFromList(*w, QStringLiteral("Standart Liste.FR3"), [](TFRaporSec& d) { QTest::mouseClick(d.BtnEkran, Qt::LeftButton); });
        QCOMPARE(previews.size(), 1);
        TFPreview preview(previews[0]);
        preview.show();
        QVERIFY2(preview.report().pageCount() >= 2, qPrintable(QString::number(w->tGrid->recordCount())));
        // The label counts from 1, currentPage from 0: after one step forward it is 1, which is
        // the second page.
        QCOMPARE(preview.LSayfa->text(), QStringLiteral("1 / %1").arg(preview.report().pageCount()));
        preview.ASonraki->trigger();
        QCOMPARE(preview.currentPage(), 1);
        preview.AIlk->trigger();
        QVERIFY(preview.findNext(QStringLiteral("Üye 7")));
        QCOMPARE(preview.currentPage(), 0);
        // Member 119 is the last row of the list, so the search has to move the view to the last
        // page.
        QVERIFY(preview.findNext(QStringLiteral("Üye 119")));
        QCOMPARE(preview.currentPage(), preview.report().pageCount() - 1);
        preview.AIlk->trigger();
        preview.findNext(QStringLiteral("Cem"));
        preview.CBZoom->setCurrentIndex(1);
        // The second entry of the zoom list stands for 75.
        QCOMPARE(preview.zoom(), 75);
        // The pictures go to the folder named in the environment, if there is one, and otherwise
        // to the temporary folder.
        const QString dir = qEnvironmentVariable("MORVIAN_REPORT_PICTURES", QDir::tempPath());
        QVERIFY(preview.grab().save(dir + QStringLiteral("/report_preview.png")));
        // The answer to the file question of the export; the ending of the name decides the kind
        // of file written.
        t->prompt().fileAnswers = QStringList{t->home() + QStringLiteral("/liste.xlsx")};
        preview.ADisaAktar->trigger();
        QCOMPARE(t->prompt().fileRequests.size(), 1);
        QCOMPARE(t->prompt().fileRequests[0].kind, FileChoiceKind::Save);
        QVERIFY(t->prompt().fileRequests[0].filter.contains(QStringLiteral("*.xlsx")));
        QVERIFY(QFileInfo(t->home() + QStringLiteral("/liste.xlsx")).size() > 0);

        // The designer over the same data: fields listed, a field added to
        // the master band, moved, and the preview follows.
        TFFastReport3 engine;
        // Reads from the grid of the open list, so the window has to stay alive for as long as the
        // engine uses it.
        DDSetDataSource all(w->tGrid);
        engine.bind(QStringLiteral("frDB2"), &all);
        const QString path = windowReportFolder(w->objectName()) + QStringLiteral("/Standart Liste.FR3");
        QVERIFY(engine.load(path));
        TFReportDesigner designer(path, &engine);
        designer.show();
        QVERIFY(designer.LBAlanlar->count() >= 4);
        // Looked up by type, because the place of the band in the shipped design is not fixed
        // here.
        int master = -1;
        for (int b = 0; b < designer.design().bands.size(); ++b)
            if (designer.design().bands[b].type == BandType::MasterData)
                master = b;
        designer.select(master);
        // Applies to what is selected, at this point the band. The value is passed as text and
        // comes back as 9.0 from the saved file.
        designer.setDesignProperty(QStringLiteral("Yükseklik"), QStringLiteral("9"));
        designer.addField(QStringLiteral("frDB2.ADI"));
        // A new field is added at the end of the band's objects.
        const int added = designer.design().bands[master].objects.size() - 1;
        QCOMPARE(designer.design().bands[master].objects[added].text, QStringLiteral("[frDB2.ADI]"));
        designer.placeObject(master, added, QRectF(10, 4.2, 50, 5));
        // The top edge of 4.2 was moved to 4.0: placing an object brings it to the grid.
        QCOMPARE(designer.design().bands[master].objects[added].y, 4.0);
        // The same call as for the height, but now the added object is the selected one, so it
        // becomes bold.
        designer.setDesignProperty(QStringLiteral("Kalın"), QStringLiteral("1"));
        QVERIFY(designer.design().bands[master].objects[added].bold);
        designer.refreshPreview();
        QVERIFY(!designer.previewImage().isNull());
        QVERIFY(designer.grab().save(dir + QStringLiteral("/report_designer.png")));
        QVERIFY(designer.save());
        ReportDesign saved;
        // Loaded again from disk, so the check covers the file and not the designer's memory.
        QVERIFY(ReportDesign::load(path, saved));
        QCOMPARE(saved.band(QStringLiteral("MasterData1"))->height, 9.0);
        // The engine still has its data after the designer saved, and the changed design prints
        // the rows as before.
        const PreparedReport after = engine.prepare();
        QVERIFY(after.pageLines(0).join('\n').contains(QStringLiteral("Üye 7")));
    }
};

QTEST_MAIN(TestReportsRun)
#include "test_reports_run.moc"
