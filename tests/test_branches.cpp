// Branches and their connections: the delete guard, sealed connection
// strings and e-invoice passwords that never reach the change log, the
// connection dialog's test on a real database and a bad address, the
// session's branch row after a save, the address check and the logo, and
// the company list. Offscreen, scripted prompts, both engines.
#include "framework/Desk.h"
#include "core/Secrets.h"
#include "framework/DDSetBinding.h"
#include "support/TestDatabase.h"
#include "users/BranchService.h"
#include "users/TFConnectionDialog.h"
#include "users/TFSIRKETLER.h"
#include "users/TFSubeTanim.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTcpServer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// FSDM is looked up on each call, so the session reached is that of the database the running test
// has set up. Call it only after init() has made one.
Session& s() { return FSDM->session; }

// Tables of the accounting and invoicing modules, as far as the guard reads them.
schema::TableDecl moduleTable(const QString& name)
{
    // The tests below insert only SUBEID into such a table. A column the delete guard comes to
    // read must be added here too, or the guard will meet a table without it.
    return {name, {schema::idKey(QStringLiteral("ID")), schema::intF(QStringLiteral("SUBEID"))}, {}};
}

// One distinctive text serves as every typed password, so a plain contains() on a stored value, a
// screen text or the whole log shows whether it leaked.
const QString kPassword = QStringLiteral("Gizli-Parola-77");

} // namespace

// Each test, and each data row of a test, runs against its own TestDatabase: init() builds it and
// cleanup() drops it. Rows are put in by plain SQL, the form or dialog is driven through its
// public methods and actions, and the outcome is mostly read back by SQL rather than from the
// screen. Prompts are answered from the script held by t->prompt(), which also records what was
// shown.
class TestBranches : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // The row goes in by SQL, past the form, so a connection string given as hotel is stored
    // exactly as passed, unsealed. Without that argument an invalid QVariant is bound and the
    // column is NULL. A refused insert is only printed as a warning; the lookup still runs.
    int addBranch(const QString& code, const QString& name, const QVariant& hotel = {})
    {
        const SqlResult r = t->db().exec(
            QStringLiteral("INSERT INTO SUBELER (SUBEKODU, SUBEADI, TEL, SIRKETKODU, HOTELCONNSTR) VALUES (?, ?, ?, ?, ?)"),
            {code, name, QStringLiteral("0242 111 22 33"), QStringLiteral("MRV"), hotel});
        if (!r.ok())
            qWarning() << r.error.message;
        // The id is found again by the branch code, which works alike on both engines but needs
        // codes that differ within one test.
        return t->db().exec(QStringLiteral("SELECT SUBEID FROM SUBELER WHERE SUBEKODU = ?"), {code}).first().toInt();
    }
    int count(const QString& sql, const QVariantList& binds = {})
    {
        // Takes the first column of the first row, so the statement has to be a single-value one
        // such as SELECT COUNT(*).
        return t->db().exec(sql, binds).first().toInt();
    }
    // Every text the change log holds.
    QString logText()
    {
        QString all;
        // SELECT * takes in every column, including ones added later, and the bar after each value
        // keeps two neighbours from joining into a text neither of them holds.
        for (const QVariantList& row : t->db().exec(QStringLiteral("SELECT * FROM LOG")).rows)
            for (const QVariant& v : row)
                all += v.toString() + QLatin1Char('|');
        return all;
    }
    // The caller owns the window, and letting the pointer go closes it. Events are processed once
    // after show(), so work queued by opening is done before a test touches the grid.
    std::unique_ptr<TFSubeTanim> open()
    {
        auto w = std::make_unique<TFSubeTanim>();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // Searches the rows by index without moving the current record, and moves only on a match. An
    // unknown code leaves the position alone and gives false, hence the QVERIFY around the calls.
    bool moveToCode(TFSubeTanim& w, const QString& code)
    {
        for (int i = 0; i < w.tDBG->recordCount(); ++i)
            if (w.tDBG->value(i, w.tDBG->fieldIndex(QStringLiteral("SUBEKODU"))).toString() == code)
                return w.tDBG->moveTo(i);
        return false;
    }

private slots:
    void init()
    {
        // The database comes before the session lines below, because s() goes through FSDM.
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        QVERIFY(t->db().tableExists(QStringLiteral("SUBELER")));
        s().GroupCode = QStringLiteral("GENEL");
        s().UserLevel = 9;
        // The rights cache is one instance for the whole process. Rights read in an earlier test
        // would otherwise still count after the group and level are set here.
        RightsCache::instance().clear();
        // The change log is on for a signed-in user.
        t->db().eUserID = 1;
        t->db().eUserCode = QStringLiteral("S (masa-1)");
        TFConnectionDialog::editHook() = nullptr;
    }
    void cleanup()
    {
        // The hook is static and outlives the test, while the lambdas put into it capture local
        // strings by reference. Left in place, it would point at a finished test's variables.
        TFConnectionDialog::editHook() = nullptr;
        // Dropping the database here means it is gone before the next init() builds a new one.
        // Assigning over it there would have both alive for a moment.
        t.reset();
    }

    void deleteGuard_data()
    {
        QTest::addColumn<QStringList>("tables");   // module tables that exist
        QTest::addColumn<QString>("namedIn");      // the table naming the branch
        QTest::addColumn<bool>("deleted");
        // An empty namedIn matches no table name, so in the first two rows no module row points at
        // the branch to be deleted and the delete has to succeed.
        QTest::newRow("no module tables") << QStringList() << QString() << true;
        QTest::newRow("tables name other branches") << QStringList{"QMUH_HESAPISL", "FATURA"} << QString() << true;
        QTest::newRow("accounting entry") << QStringList{"QMUH_HESAPISL", "FATURA"} << "QMUH_HESAPISL" << false;
        // Only FATURA exists here. The guard must get past the absent accounting table and still
        // find the invoice.
        QTest::newRow("invoice, no accounting table") << QStringList{"FATURA"} << "FATURA" << false;
    }
    void deleteGuard()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, namedIn);
        QFETCH(bool, deleted);
        const int other = addBranch(QStringLiteral("B"), QStringLiteral("Diğer Otel"));
        const int id = addBranch(QStringLiteral("A"), QStringLiteral("Merkez Otel"));
        for (const QString& table : tables) {
            QVERIFY(CreateTableIfMissing(moduleTable(table), t->db()));
            // Each table gets exactly one row. In the "accounting entry" case QMUH_HESAPISL
            // receives id and FATURA receives other, so a guard that looked only at FATURA would
            // let the delete through.
            QVERIFY(t->db().exec(QStringLiteral("INSERT INTO %1 (SUBEID) VALUES (?)").arg(table),
                                 {table == namedIn ? id : other}).ok());
        }
        auto w = open();
        QVERIFY(moveToCode(*w, QStringLiteral("A")));
        // Cleared so that the texts checked below come from the delete alone and not from opening
        // the window.
        t->prompt().messages.clear();
        w->ASil->trigger();
        // Counted in the table, not in the grid, so a row that only vanished from the screen would
        // not pass as deleted.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SUBELER WHERE SUBEID = ?"), {id}), deleted ? 0 : 1);
        QCOMPARE(t->prompt().texts().contains(QStringLiteral("Bu Şube Kodu Kullanılmış Silinemez.")), !deleted);
        // The neighbouring branch has to survive in all four cases, which also catches a delete
        // that hits more than the current row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SUBELER WHERE SUBEID = ?"), {other}), 1);
    }

    void secretsAreSealedAndNeverLogged()
    {
        addBranch(QStringLiteral("A"), QStringLiteral("Merkez Otel"));
        const QString typed = QStringLiteral("driver=QPSQL;host=otel.local;port=5432;dbname=fo;user=onburo;password=")
            + kPassword;
        // The hook stands in for the dialog and returns the string as a user would have entered
        // it, password in clear. The sealing checked further down therefore has to happen on the
        // way into the row.
        TFConnectionDialog::editHook() = [&](QWidget*, const QString&) { return std::optional<QString>(typed); };
        {
            // The window lives only in this block, so the SQL checks after it see what was stored
            // and nothing still held by an open form.
            auto w = open();
            QVERIFY(moveToCode(*w, QStringLiteral("A")));
            w->AYenileExecute();
            w->DefineConnection(QStringLiteral("HOTELCONNSTR"));
            // The e-invoice password is typed into its masked box.
            auto* pw = w->findChild<QLineEdit*>(QStringLiteral("edEFATURA_PAROLA"));
            QVERIFY(pw);
            QCOMPARE(pw->echoMode(), QLineEdit::Password);
            pw->setText(kPassword);
            // QLineEdit::setText does not emit textEdited, only real typing does. The signal is
            // sent by hand so that code listening for edits takes the text as typed.
            emit pw->textEdited(kPassword);
            w->AKaydetExecute();
            // On screen the string shows without its password.
            const QString shown = w->findChild<QLineEdit*>(QStringLiteral("edHOTELCONNSTR"))->text();
            QVERIFY(shown.contains(QStringLiteral("host=otel.local")));
            QVERIFY(!shown.contains(kPassword));
            QVERIFY(!shown.contains(QStringLiteral("enc1:")));
        }
        const SqlResult row = t->db().exec(
            QStringLiteral("SELECT HOTELCONNSTR, EFATURA_PAROLA FROM SUBELER WHERE SUBEKODU = 'A'"));
        const QString stored = row.value(0, 0).toString();
        const QString storedPw = row.value(0, 1).toString();
        QVERIFY2(!stored.contains(kPassword), qPrintable(stored));
        // Only the password part has to be sealed; the string still parses, and its host can be
        // read. value() gives the part as it stands in the string, whereas password() further down
        // gives it in clear.
        QVERIFY(Secrets::isSealed(ConnectionString::parse(stored).value(QStringLiteral("password"))));
        QVERIFY(Secrets::isSealed(storedPw));
        // Round trip: what is read back connects with the typed password.
        const ConnectionString back = OpenStoredConnectionString(stored);
        QCOMPARE(back.password(), kPassword);
        QCOMPARE(back.value(QStringLiteral("host")), QStringLiteral("otel.local"));
        // If the value cannot be unsealed, value_or() yields an empty text, which differs from
        // kPassword, so the comparison fails instead of an empty optional being read.
        QCOMPARE(Secrets::unseal(storedPw).value_or(QString()), kPassword);
        // Edited and deleted: the log has both, and neither secret.
        {
            auto w = open();
            QVERIFY(moveToCode(*w, QStringLiteral("A")));
            // Answers the question that comes with the delete. The branch has no module rows here,
            // so the guard has nothing to object to.
            t->prompt().answers = {PromptAnswer::Yes};
            w->ASil->trigger();
        }
        // ISLEM is 'SIL' for a deletion. The next line takes any other value as the save, so both
        // kinds must be present before the log's contents are judged.
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ISLEM = 'SIL'")) > 0);
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ISLEM <> 'SIL'")) > 0);
        const QString log = logText();
        // The branch name must be found first. It proves that the log really holds the row's
        // values, without which the three absence checks below would pass on an empty log.
        QVERIFY(log.contains(QStringLiteral("Merkez Otel")));
        QVERIFY2(!log.contains(kPassword), qPrintable(log));
        // The host is no secret in itself, but its absence shows that the connection string stays
        // out of the log as a whole, not just its password.
        QVERIFY2(!log.contains(QStringLiteral("otel.local")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("enc1:")), qPrintable(log));
    }

    void plainStringsOfOlderInstallationsAreReadAndSealedOnSave()
    {
        // Two strings for two outcomes: the SQLite one carries no password and must come through a
        // save unchanged, while the PostgreSQL one must be sealed.
        const QString plain = QStringLiteral("driver=QSQLITE;file=DB/otel.sqlite");
        const QString withPassword = QStringLiteral("driver=QPSQL;host=h;dbname=d;user=u;password=") + kPassword;
        addBranch(QStringLiteral("A"), QStringLiteral("Merkez Otel"), withPassword);
        QVERIFY(t->db().exec(QStringLiteral("UPDATE SUBELER SET PERSONELCONNSTR = ? WHERE SUBEKODU = 'A'"), {plain}).ok());
        // Opening a string whose password was never sealed has to give that password as it is, or
        // existing rows would stop connecting.
        QCOMPARE(OpenStoredConnectionString(withPassword).password(), kPassword);
        {
            auto w = open();
            QVERIFY(moveToCode(*w, QStringLiteral("A")));
            // Only the contact name is edited. Neither connection field is touched, so sealing
            // must come with any save of the row and not just with a change to the string.
            w->tDBG->setValue(QStringLiteral("YETKILI"), QStringLiteral("Ayşe Yılmaz"));
            w->AKaydetExecute();
        }
        const SqlResult row
            = t->db().exec(QStringLiteral("SELECT HOTELCONNSTR, PERSONELCONNSTR FROM SUBELER WHERE SUBEKODU = 'A'"));
        QVERIFY(!row.value(0, 0).toString().contains(kPassword));
        QCOMPARE(OpenStoredConnectionString(row.value(0, 0).toString()).password(), kPassword);
        // Nothing secret in it: kept exactly as written.
        QCOMPARE(row.value(0, 1).toString(), plain);
    }

    void connectionDialogTest_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("target");   // file, or host:port
        QTest::addColumn<bool>("ok");
        QTest::newRow("sqlite file") << "QSQLITE" << "real" << true;
        QTest::newRow("sqlite missing file") << "QSQLITE" << "missing" << false;
        QTest::newRow("postgres refused") << "QPSQL" << "127.0.0.1:1" << false;
        // The .invalid top-level domain is reserved and never resolves, so this row fails at the
        // name lookup on any network.
        QTest::newRow("postgres unknown host") << "QPSQL" << "no-such-host.invalid:5432" << false;
        QTest::newRow("postgres test server") << "QPSQL" << "pg" << true;
    }
    void connectionDialogTest()
    {
        QFETCH(QString, engine);
        QFETCH(QString, target);
        QFETCH(bool, ok);
        TFConnectionDialog dialog;
        // The engine is chosen by the item's data and not by its visible label, so the labels may
        // change without breaking this.
        dialog.CBEngine->setCurrentIndex(dialog.CBEngine->findData(engine));
        QTemporaryDir dir;
        if (engine == QLatin1String("QSQLITE")) {
            const QString file = dir.filePath(QStringLiteral("otel.sqlite"));
            if (target == QLatin1String("real")) {
                // Both SQLite rows use the same path; only for "real" is a database made there
                // first. Creating a table makes SQLite write an actual database, and the
                // connection is closed before the dialog opens the file.
                TMorvianDB make(QStringLiteral("MakeHotelFile"));
                make.setConnectionString(QStringLiteral("driver=QSQLITE;file=") + file);
                QVERIFY(make.open());
                QVERIFY(make.exec(QStringLiteral("CREATE TABLE T (A INTEGER)")).ok());
                make.close();
            }
            dialog.EDatabase->setText(file);
        } else if (target == QLatin1String("pg")) {
            const ConnectionString pg = ConnectionString::parse(qEnvironmentVariable("MORVIAN_TEST_PG"));
            // An unset variable parses to a string that is not PostgreSQL, so the row is skipped
            // and not failed on a machine without a test server.
            if (!pg.isPostgres())
                QSKIP("MORVIAN_TEST_PG not set");
            dialog.setConnectionString(pg.toString());
        } else {
            dialog.EHost->setText(target.section(':', 0, 0));
            dialog.EPort->setText(target.section(':', 1));
            dialog.EDatabase->setText(QStringLiteral("fo"));
            dialog.EUser->setText(QStringLiteral("onburo"));
        }
        t->prompt().messages.clear();
        // The button's handler is called directly: its return value tells whether the connection
        // worked, and it must also have shown exactly one message.
        QCOMPARE(dialog.BtnTestClick(), ok);
        QCOMPARE(t->prompt().messages.size(), 1);
        // Compared with ok and not simply verified: a failed test must not open with the success
        // words either, whatever reason it then gives.
        QCOMPARE(t->prompt().messages.first().originalText.startsWith(QStringLiteral("Bağlantı Başarılı")), ok);
        // SQLite by default creates a missing file when it opens one. A mistyped path would then
        // pass the test and leave an empty database behind, so the file must still be absent.
        if (engine == QLatin1String("QSQLITE") && !ok)
            QVERIFY2(!QFileInfo::exists(dialog.EDatabase->text()), "a test never creates a database file");
    }

    void connectionDialogSealsAndKeepsThePassword()
    {
        TFConnectionDialog dialog;
        dialog.setConnectionString(QStringLiteral("driver=QPSQL;host=h;port=5433;dbname=d;schema=s1;user=u;password=")
                                   + kPassword);
        // A stored password is never put into its box. An empty box therefore means "unchanged",
        // which the next check relies on.
        QVERIFY(dialog.EPassword->text().isEmpty());
        QCOMPARE(dialog.EPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.EPort->text(), QStringLiteral("5433"));
        QCOMPARE(dialog.ESchema->text(), QStringLiteral("s1"));
        // Not retyped: the old password stays.
        QString out = dialog.connectionString();
        QVERIFY(!out.contains(kPassword));
        QCOMPARE(ConnectionString::parse(out).password(), kPassword);
        // Typed anew: the new one, sealed.
        dialog.EPassword->setText(QStringLiteral("yeni"));
        out = dialog.connectionString();
        QVERIFY(!out.contains(QStringLiteral("yeni")));
        QCOMPARE(ConnectionString::parse(out).password(), QStringLiteral("yeni"));
        // SQLite keeps only its file.
        dialog.CBEngine->setCurrentIndex(0);
        dialog.EDatabase->setText(QStringLiteral("DB/otel.sqlite"));
        QCOMPARE(dialog.connectionString(), QStringLiteral("driver=QSQLITE;file=DB/otel.sqlite"));
    }

    void sessionBranchIsReadAgainAfterSave()
    {
        const int id = addBranch(QStringLiteral("A"), QStringLiteral("Merkez Otel"),
                                 QStringLiteral("driver=QSQLITE;file=DB/eski.sqlite"));
        addBranch(QStringLiteral("B"), QStringLiteral("Diğer Otel"));
        // The session is given its branch by hand, since no one signs in here, and the reload then
        // fills the cached branch from the table.
        s().BranchId = QString::number(id);
        ReloadSessionBranch(*FSDM);
        QCOMPARE(SessionBranch().name, QStringLiteral("Merkez Otel"));
        auto w = open();
        QVERIFY(moveToCode(*w, QStringLiteral("A")));
        w->AYenileExecute();
        w->tDBG->setValue(QStringLiteral("SUBEADI"), QStringLiteral("Merkez Şube"));
        w->tDBG->setValue(QStringLiteral("HOTELCONNSTR"), QStringLiteral("driver=QSQLITE;file=DB/yeni.sqlite"));
        w->AKaydetExecute();
        // No reload is called between the save and these checks: saving the session's own row has
        // to refresh the cached branch by itself, connection string included.
        QCOMPARE(SessionBranch().id, id);
        QCOMPARE(SessionBranch().name, QStringLiteral("Merkez Şube"));
        QCOMPARE(SessionBranch().hotel.value(QStringLiteral("file")), QStringLiteral("DB/yeni.sqlite"));
        // Another branch's save leaves the session on its own branch.
        QVERIFY(moveToCode(*w, QStringLiteral("B")));
        w->tDBG->setValue(QStringLiteral("SUBEADI"), QStringLiteral("Yan Otel"));
        // Posted straight on the dataset and not through AKaydetExecute, so the rule is checked
        // for that way of saving as well.
        w->tDBG->post();
        QCOMPARE(SessionBranch().name, QStringLiteral("Merkez Şube"));
    }

    void branchAccessTest_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("answers") << true;
        QTest::newRow("no answer") << false;
    }
    void branchAccessTest()
    {
        QFETCH(bool, listening);
        QTcpServer server;
        // Without a port argument the system picks a free one. For the "no answer" row the server
        // is closed again, which leaves an address where a connection is refused.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 port = server.serverPort();
        if (!listening)
            server.close();
        addBranch(QStringLiteral("A"), QStringLiteral("Merkez Otel"));
        QVERIFY(t->db().exec(QStringLiteral("UPDATE SUBELER SET SUBEIPNO = ?"), {QStringLiteral("127.0.0.1:%1").arg(port)}).ok());
        auto w = open();
        QVERIFY(moveToCode(*w, QStringLiteral("A")));
        w->AGorExecute();
        t->prompt().messages.clear();
        QCOMPARE(w->TestBranchAccess(), listening);
        QCOMPARE(t->prompt().texts(),
                 QStringList{QStringLiteral("Merkez Otel")
                             + (listening ? QStringLiteral(" Adlı Subeye Bağlandı") : QStringLiteral(" Adlı Subeye Bağlanılamadı"))});
        // The address box turns greenish or reddish with the outcome. Comparing the two channels
        // leaves the exact shades free to change.
        const QColor base = w->findChild<QLineEdit*>(QStringLiteral("edSUBEIPNO"))->palette().color(QPalette::Base);
        QVERIFY(listening ? base.green() > base.red() : base.red() > base.green());
        // Nothing is stored by the test.
        QCOMPARE(w->tDBG->state(), DataSetState::Browse);
    }

    void logoFromFileAndClipboard()
    {
        addBranch(QStringLiteral("A"), QStringLiteral("Merkez Otel"));
        addBranch(QStringLiteral("B"), QStringLiteral("Diğer Otel"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.jpg"));
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(file, "JPG"));
        // The scripted answer takes the place of the file chooser; the request it answered is
        // recorded and checked below.
        t->prompt().fileAnswers = QStringList{file};
        auto w = open();
        QVERIFY(moveToCode(*w, QStringLiteral("A")));
        w->AYenileExecute();
        w->LogoFromFile();
        QCOMPARE(t->prompt().fileRequests.size(), 1);
        QCOMPARE(t->prompt().fileRequests[0].kind, FileChoiceKind::Open);
        QVERIFY(t->prompt().fileRequests[0].filter.contains(QStringLiteral("*.jpg")));
        QCOMPARE(w->tDBG->state(), DataSetState::Edit);
        // Read before AKaydetExecute, with the row still in Edit: the logo is already in the table
        // at this point and does not wait for the save.
        const QByteArray stored
            = t->db().exec(QStringLiteral("SELECT LOGO FROM SUBELER WHERE SUBEKODU = 'A'")).first().toByteArray();
        QVERIFY(!QImage::fromData(stored).isNull());
        QVERIFY(!w->ImgLogo->pixmap().isNull());
        // Through the clipboard to another branch's row.
        w->LogoCopy();
        w->AKaydetExecute();
        QVERIFY(moveToCode(*w, QStringLiteral("B")));
        // Branch B started without a logo, so an image found in its row afterwards can only have
        // come through the clipboard.
        w->LogoPaste();
        w->AKaydetExecute();
        QVERIFY(!QImage::fromData(t->db().exec(QStringLiteral("SELECT LOGO FROM SUBELER WHERE SUBEKODU = 'B'"))
                                      .first()
                                      .toByteArray())
                     .isNull());
        QVERIFY(moveToCode(*w, QStringLiteral("A")));
        w->LogoClear();
        w->AKaydetExecute();
        // Clearing has to store NULL, not some empty picture, so that the row again looks like one
        // that never had a logo.
        QVERIFY(t->db().exec(QStringLiteral("SELECT LOGO FROM SUBELER WHERE SUBEKODU = 'A'")).first().isNull());
    }

    void companyListDefinesItsConnection()
    {
        QVERIFY(t->fsdm().DBSetup.open());
        // SIRKETLER is reached through DBSetup and not through t->db(). It is emptied so that the
        // first trigger meets a list without any company.
        QVERIFY(t->fsdm().DBSetup.exec(QStringLiteral("DELETE FROM SIRKETLER")).ok());
        const QString typed = QStringLiteral("driver=QPSQL;host=h;dbname=d;user=u;password=") + kPassword;
        TFConnectionDialog::editHook() = [&](QWidget*, const QString&) { return std::optional<QString>(typed); };
        TFSIRKETLER w;
        w.show();
        QCoreApplication::processEvents();
        QAction* define = w.findChild<QAction*>(QStringLiteral("mnuBaglantiTanimla"));
        QVERIFY(define);
        t->prompt().messages.clear();
        define->trigger();
        QCOMPARE(t->prompt().texts(), QStringList{QStringLiteral("Önce Şirket Kaydı Oluşturunuz")});
        QVERIFY(t->fsdm().DBSetup.exec(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI) VALUES ('Morvian Otel')")).ok());
        // The row was inserted behind the grid's back, so the list has to be read again before
        // there is a record to move to.
        w.tDBG->RefreshWithoutBlink();
        QVERIFY(w.tDBG->moveTo(0));
        t->prompt().messages.clear();
        t->prompt().answers = {PromptAnswer::Yes};
        define->trigger();
        // The question must carry the company's name, and the scripted Yes is what lets the string
        // be stored.
        QCOMPARE(t->prompt().messages.first().text,
                 QStringLiteral("Morvian Otel Adlı Şirketin Bağlantı Bilgisi Kaydedilsin mi ?"));
        const QString stored = t->fsdm().DBSetup.exec(QStringLiteral("SELECT SIRKETCS FROM SIRKETLER")).first().toString();
        QVERIFY(!stored.contains(kPassword));
        QCOMPARE(ConnectionString::parse(stored).password(), kPassword);
    }

    // Makes pictures for a person to look at and judges nothing about them. It runs only when
    // MORVIAN_SHOT_DIR names a folder, which must already exist, as it is not created here.
    void renderPictures()
    {
        const QString dir = qEnvironmentVariable("MORVIAN_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("MORVIAN_SHOT_DIR not set");
        QVERIFY(t->db().exec(QStringLiteral("INSERT INTO SUBEFIRMALAR (ADI) VALUES ('Morvian Turizm A.Ş.')")).ok());
        addBranch(QStringLiteral("MRK"), QStringLiteral("Morvian Merkez Otel"),
                  QStringLiteral("driver=QPSQL;host=10.0.0.5;port=5432;dbname=onburo;user=spa;password=") + kPassword);
        addBranch(QStringLiteral("KMR"), QStringLiteral("Morvian Kemer Resort"));
        addBranch(QStringLiteral("BDR"), QStringLiteral("Morvian Bodrum Spa"));
        // FIRMAID = 1 relies on the company inserted above being the first row of a fresh table.
        // The e-invoice password is sealed by hand, because this update goes past the form that
        // would do it.
        QVERIFY(t->db().exec(QStringLiteral("UPDATE SUBELER SET ADRES1 = ?, IL = ?, ILCE = ?, FIRMAID = 1, "
                                            "SUBEVD = ?, SUBEVDNO = ?, YETKILI = ?, SUBEIPNO = ?, EFATURA_KULLANICI = ?, "
                                            "EFATURA_PAROLA = ? WHERE SUBEKODU = 'MRK'"),
                             {QStringLiteral("Lara Cad. No 12"), QStringLiteral("Antalya"), QStringLiteral("Muratpaşa"),
                              QStringLiteral("Antalya Kurumlar"), QStringLiteral("1234567890"),
                              QStringLiteral("Ayşe Yılmaz"), QStringLiteral("10.0.0.5"), QStringLiteral("morvian"),
                              Secrets::seal(kPassword)})
                        .ok());
        QImage logo(200, 70, QImage::Format_RGB32);
        logo.fill(QColor(20, 60, 120));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        QVERIFY(t->db().exec(QStringLiteral("UPDATE SUBELER SET LOGO = ? WHERE SUBEKODU = 'MRK'"), {bytes}).ok());
        auto w = open();
        w->grab().save(dir + QStringLiteral("/subeler-list.png"));
        QVERIFY(moveToCode(*w, QStringLiteral("MRK")));
        w->AGorExecute();
        // One picture per tab, numbered from 0. Events are processed after each switch so that the
        // new page is laid out and painted before it is grabbed.
        for (int i = 0; i < w->PCKayit->count(); ++i) {
            w->PCKayit->setCurrentIndex(i);
            QCoreApplication::processEvents();
            w->grab().save(dir + QStringLiteral("/subeler-record-%1.png").arg(i));
        }
        TFConnectionDialog dialog;
        dialog.setConnectionString(w->tDBG->value(QStringLiteral("HOTELCONNSTR")).toString());
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(dir + QStringLiteral("/connection-dialog.png"));
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestBranches)
#include "test_branches.moc"
