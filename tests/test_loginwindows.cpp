// The login windows, the password change dialog and the database choice,
// driven offscreen with scripted prompts on both engines: the first start
// through the window with its forced password change, refusals that keep the
// window open, the language preselection, leaving the program, the company
// choice, choosing and creating a company database. Pictures of every window
// go to /tmp/morvian-shots.
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "framework/Desk.h"
#include "support/TestDatabase.h"
#include "users/Session.h"
#include "users/TFDYSec.h"
#include "users/TFLogin.h"
#include "users/TFSifreD.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// The trailing slash matters, because shoot() appends the bare file name to this string.
const QString kShots = QStringLiteral("/tmp/morvian-shots/");

// Goes into the picture names, for example login-tr.png, so that a run under one locale does not
// overwrite the pictures of the other.
QString localeTag() { return IsTurkishLocale() ? QStringLiteral("tr") : QStringLiteral("en"); }

// Picks the expected text by the locale at run time, for messages that exist in two languages.
// Texts compared with a plain literal instead are expected in that one wording whatever the
// locale.
QString tx(const char* turkish, const char* english)
{
    return IsTurkishLocale() ? QString::fromUtf8(turkish) : QString::fromUtf8(english);
}

// Id128 prints a UUID as 32 hex digits without braces or dashes, so the first ten can stand in a
// schema or file name as they are. With the prefix lwfirma_ this gives an 18 character name, well
// inside the 50 that a company name may have.
QString uniqueTag() { return QUuid::createUuid().toString(QUuid::Id128).left(10); }

// Works over a connection of its own, so it can run after the test's TestDatabase is gone. The
// schema name is pasted into the statement because an identifier cannot be bound as a parameter.
// It stands there unquoted, so it has to be a plain name. CASCADE removes the tables along with
// the schema, and the result is not checked.
void dropSchema(const ConnectionString& server, const QString& schema)
{
    TMorvianDB admin(QStringLiteral("lwadmin"));
    admin.setConnectionString(server);
    admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema.toLower()));
}

// Runs `act` on the password change dialog once the window under test has
// opened it modally.
void whenPasswordDialogShows(QWidget* owner, std::function<void(TFSifreD*)> act)
{
    // Arm this before the call that opens the dialog: that call blocks in the dialog's own event
    // loop, and the timer fires from inside it. The timer lives on the heap because it outlasts
    // this function. The dialog is found only if it is a child of `owner`.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, owner, act] {
        TFSifreD* d = owner->findChild<TFSifreD*>();
        if (!d || !d->isVisible())
            return;
        // Stop before running act, which may itself spin an event loop; a further tick would then
        // run act a second time. The timer is released with deleteLater because its own signal is
        // still being handled, and deleting it here would destroy the running lambda.
        timer->stop();
        timer->deleteLater();
        act(d);
    });
    timer->start();
}

// Runs `act` on the first visible window of type T once it shows (a window
// run with exec() by the code under test).
template <class T>
void whenWindowShows(std::function<void(T*)> act)
{
    // Searches the top-level windows, so no owner is needed. qobject_cast also accepts subclasses:
    // asking for TFLogin finds a TFLogin2 as well, which signInAtStart uses to see which of the
    // two was opened.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(found);
                // One window is served per call. Leaving at once also avoids looking at further
                // widgets of a list taken before act ran, since act may have closed some of them.
                return;
            }
    });
    timer->start();
}

// Enters the same password twice and posts. The old password field stays as the dialog opened it,
// which suits the first start, where the old password is empty.
void setNewPassword(TFSifreD* d, const QString& password)
{
    d->EYSifre->setText(password);
    d->EYSifre2->setText(password);
    d->BtnPostClick();
}

// The events are processed between show and grab so that the layout is settled before the picture
// is taken. A failed QVERIFY2 marks the test as failed but returns only from this helper, so the
// caller goes on.
void shoot(QWidget& w, const QString& name)
{
    w.show();
    QCoreApplication::processEvents();
    QVERIFY2(w.grab().save(kShots + name), qPrintable(name));
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every case
// starts with a new TestDatabase and no users, companies or settings carry over through it. The
// private helpers reach the database, the session and the scripted prompt through `t`.
class LoginWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Valid only while `t` is set, so not after a test has reset it. The connection follows the
    // choice made in the windows: after a company login or a database choice, db() answers for the
    // newly opened database.
    TMorvianDB& db() { return t->db(); }
    ScriptedPrompt& prompt() { return t->prompt(); }
    void addUser(const QString& code, const QString& password, const QString& language = {}, bool isGroup = false)
    {
        // Writes the row directly, with the code doubling as the name and the password stored just
        // as given. The tests sign in with that same text. A group row differs only in YGRUBU
        // being 1.
        const SqlResult r = db().exec("INSERT INTO \"USER\" (KODU, ADI, SIFRESI, DIL, YETKISI, YGRUBU, SUBEID) "
                                      "VALUES (?, ?, ?, ?, 3, ?, 1)",
                                      {code, code, password, language, isGroup ? 1 : 0});
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    // Types the entries and presses "&Ok" with the focus in the password.
    void signInWith(TFLogin& login, const QString& code, const QString& password)
    {
        login.EUserKodu->setText(code);
        login.ESifre->setText(password);
        // The focus decides what BtnOkClick does: with the code field focused it only moves on to
        // the password, so without this line no sign-in would be attempted.
        login.ESifre->setFocus();
        login.BtnOkClick();
    }
    // With no message recorded this returns a default request, so a comparison fails in the normal
    // way instead of calling last() on an empty list.
    MessageRequest lastMessage() const { return t->prompt().messages.isEmpty() ? MessageRequest() : t->prompt().messages.last(); }

private slots:
    // Saving a picture does not create missing folders, so the folder is made once before the
    // first test.
    void initTestCase() { QDir().mkpath(kShots); }
    void init()
    {
        t = std::make_unique<TestDatabase>();
        // When this fails, Qt Test skips the test function, so the tests may take a started
        // database for granted.
        QVERIFY(t->started());
    }
    void cleanup()
    {
        // Objects released with deleteLater, such as the helper timers, are normally deleted by a
        // running event loop. They are flushed here while the database still exists, and only then
        // is it torn down. For tests that have already reset `t`, the second reset does nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.reset();
    }

    void firstStartThroughTheWindow()
    {
        // Runs through two attempts on one window: the first abandons the forced change, the
        // second completes it. A second window then shows that the new password was really stored.
        TFLogin login;
        login.show();
        QCOMPARE(login.windowTitle(), QStringLiteral("Morvian Login"));
        QVERIFY(login.ESifre->echoMode() == QLineEdit::Password);

        // Leaving the forced change is staying at the login.
        whenPasswordDialogShows(&login, [](TFSifreD* d) {
            QCOMPARE(d->EUser->text(), QStringLiteral("S"));
            d->BtnVazgecClick();
        });
        // Blocks until the callback above has closed the password dialog, so the checks below see
        // the finished outcome.
        signInWith(login, "S", "");
        QVERIFY(!login.signedIn());
        QVERIFY(login.isVisible());
        // The entries were accepted before the change was demanded, yet abandoning the change must
        // leave nobody signed in: level 0 and an empty user code.
        QCOMPARE(t->fsdm().session.UserLevel, 0);
        QVERIFY(t->fsdm().session.UserCode.isEmpty());
        QVERIFY(prompt().texts().contains(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız.")));
        // The access row reads P while a login is pending and turns to A once it completes.
        // Opening another login window below puts it back to P.
        QCOMPARE(db().exec("SELECT STATU FROM ERISIM").first().toString(), QStringLiteral("P"));

        // Now S sets the password: the login completes.
        prompt().messages.clear();
        whenPasswordDialogShows(&login, [](TFSifreD* d) {
            QVERIFY(d->EUser->isReadOnly());
            QVERIFY(d->EYSifre->echoMode() == QLineEdit::Password);
            setNewPassword(d, "Yeni.123");
        });
        signInWith(login, "S", "");
        QVERIFY(login.signedIn());
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(!login.isVisible());
        const QStringList texts = prompt().texts();
        QVERIFY(texts.contains(QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?")));
        QCOMPARE(texts.last(), QStringLiteral("Şifreniz başarı ile değiştirildi."));
        const SqlResult u = db().exec("SELECT SIFRESI, SIFREDEGISMELI FROM \"USER\" WHERE KODU = 'S'");
        // The row must now hold a hash instead of the typed text, and the flag that forces the
        // change must be cleared, or the next login would ask again.
        QVERIFY(Secrets::isPasswordHash(u.value(0, 0).toString()));
        QCOMPARE(u.value(0, 1).toInt(), 0);
        QCOMPARE(t->fsdm().session.UserLevel, 7);
        QCOMPARE(db().exec("SELECT STATU FROM ERISIM").first().toString(), QStringLiteral("A"));

        // The next login proposes S and takes the new password without a change.
        TFLogin again;
        again.show();
        QCOMPARE(again.EUserKodu->text(), QStringLiteral("S"));
        QCOMPARE(db().exec("SELECT STATU FROM ERISIM").first().toString(), QStringLiteral("P"));
        // The empty initial password has to stop working once it was replaced.
        signInWith(again, "S", "");
        QVERIFY(!again.signedIn());
        prompt().messages.clear();
        signInWith(again, "S", "Yeni.123");
        QVERIFY(again.signedIn());
        QVERIFY(!prompt().texts().contains(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız.")));
        QVERIFY(!again.findChild<TFSifreD*>());
    }

    void wrongPasswordKeepsTheWindowOpen()
    {
        addUser("AYSE", "gizli");
        TFLogin login;
        login.show();
        signInWith(login, "AYSE", "yanlis");
        QVERIFY(!login.signedIn());
        QVERIFY(login.isVisible());
        // The window's focusWidget() names the child that has or would get the focus, so the check
        // does not depend on the window being active.
        QCOMPARE(login.focusWidget(), login.ESifre);
        QCOMPARE(lastMessage().kind, MessageKind::Error);
        QCOMPARE(lastMessage().originalText, tx("Kullanıcı Şifresi Hatalı !", "Wrong User Password !"));
        QCOMPARE(t->fsdm().session.UserLevel, 0);
        // Right after it the right one goes through.
        signInWith(login, "AYSE", "gizli");
        QVERIFY(login.signedIn());
        QCOMPARE(t->fsdm().session.UserCode, QStringLiteral("AYSE"));
    }

    void emptyCodeAndEnterFromTheCode()
    {
        addUser("AYSE", "gizli");
        TFLogin login;
        login.show();
        login.EUserKodu->clear();
        // Keeps BtnOkClick out of its code field step, so that the empty code itself is what gets
        // reported.
        login.ESifre->setFocus();
        login.BtnOkClick();
        QCOMPARE(lastMessage().originalText, QStringLiteral("Kullanıcı Kodunu Giriniz"));
        QCOMPARE(login.focusWidget(), login.EUserKodu);
        // "&Ok" (and Enter) in the code field moves on to the password.
        const int shown = prompt().messages.size();
        login.EUserKodu->setText("AYSE");
        QTest::keyClick(login.EUserKodu, Qt::Key_Return);
        QCOMPARE(login.focusWidget(), login.ESifre);
        QCOMPARE(prompt().messages.size(), shown);
        QVERIFY(!login.signedIn());
        // ...and Enter in the password signs in.
        login.ESifre->setText("gizli");
        QTest::keyClick(login.ESifre, Qt::Key_Return);
        QVERIFY(login.signedIn());
    }

    void groupRowRefused()
    {
        // The row's password is empty and so is the one typed below, so the password is no reason
        // for the refusal; only the group flag is left. The message is the one for a wrong code,
        // and the focus goes back to the code field.
        addUser("KASA", "", {}, true);
        TFLogin login;
        login.show();
        signInWith(login, "KASA", "");
        QVERIFY(!login.signedIn());
        QVERIFY(login.isVisible());
        QCOMPARE(login.focusWidget(), login.EUserKodu);
        QCOMPARE(lastMessage().originalText, tx("Kullanıcı Kodu Hatalı !", "Wrong User Code !"));
        QCOMPARE(t->fsdm().session.UserLevel, 0);
    }

    void languagePreselectedOnLeavingTheCode()
    {
        addUser("AYSE", "x", "EN");
        // The language column may hold a longer word: TURKISH has to select the entry whose data
        // is TR, just as EN selects EN.
        addUser("CAN", "y", "TURKISH");
        TFLogin login;
        login.show();
        QVERIFY(login.DBLLang->isVisible());
        QVERIFY(login.DBLLang->findData("TR") >= 0);
        QVERIFY(login.DBLLang->findData("EN") >= 0);
        // Focus events reach a field only in an active window. Without the activation and the
        // wait, moving the focus would not trigger the handler for leaving the code field.
        login.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&login));

        login.EUserKodu->setFocus();
        login.EUserKodu->setText("AYSE");
        login.ESifre->setFocus(); // leaving the code field
        QCOMPARE(login.chosenLanguage(), QStringLiteral("EN"));
        QCOMPARE(t->fsdm().session.SessionLanguage, QStringLiteral("en"));
        QVERIFY(t->fsdm().session.IsForeignLanguage);

        login.EUserKodu->setFocus();
        login.EUserKodu->setText("CAN");
        // Leaves the field by keyboard this time; the result has to be the same as with setFocus.
        QTest::keyClick(login.EUserKodu, Qt::Key_Tab);
        QCOMPARE(login.chosenLanguage(), QStringLiteral("TR"));
        QCOMPARE(t->fsdm().session.SessionLanguage, QStringLiteral("tr"));
        QVERIFY(!t->fsdm().session.IsForeignLanguage);

        // An unknown code leaves the choice alone.
        login.EUserKodu->setFocus();
        login.EUserKodu->setText("KIMSE");
        login.ESifre->setFocus();
        QCOMPARE(login.chosenLanguage(), QStringLiteral("TR"));

        // The chosen language is the session's.
        login.EUserKodu->setText("AYSE");
        // The focus is already in the password field, so changing the code by program causes no
        // leave event. The handler is called directly to select AYSE's language before signing in.
        login.EUserKoduExit();
        signInWith(login, "AYSE", "x");
        QVERIFY(login.signedIn());
        QCOMPARE(t->fsdm().session.SessionLanguage, QStringLiteral("en"));
    }

    void cancelAsksBeforeLeaving()
    {
        TFLogin login;
        login.show();
        prompt().answers = {PromptAnswer::No};
        login.BtnCancelClick();
        QCOMPARE(lastMessage().originalText, QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"));
        QVERIFY(login.isVisible());
        // Closing the window is cancelling it.
        prompt().answers = {PromptAnswer::No};
        login.close();
        QVERIFY(login.isVisible());
        // Two messages for two attempts: the button and the window's close each ask exactly once.
        QCOMPARE(prompt().messages.size(), 2);
        prompt().answers = {PromptAnswer::Yes};
        login.BtnCancelClick();
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QVERIFY(!login.signedIn());
        QCOMPARE(t->fsdm().session.UserLevel, 0);
    }

    void companyChoiceReconnects()
    {
        // On PostgreSQL the company becomes a schema that remains on the server after the
        // TestDatabase is gone, so its name must not collide with that of another run, and it is
        // dropped at the end.
        const QString company = QStringLiteral("lwfirma_") + uniqueTag();
        QVERIFY(CreateCompanyDatabase(company));
        // Creating the company also registers it in the setup database. The stored connection
        // string is read back to compare it with the one the login ends up using.
        const QString cs = t->fsdm().DBSetup.exec("SELECT SIRKETCS FROM SIRKETLER WHERE SIRKETADI = ?", {company}).first().toString();
        QVERIFY(!cs.isEmpty());
        {
            // Each login window lives in its own block, so it is destroyed before `t` is reset
            // further down.
            TFLogin2 login;
            login.show();
            QCOMPARE(login.windowTitle(), QStringLiteral("Login"));
            QVERIFY(login.DBLSIRKET->isVisible());
            const int at = login.DBLSIRKET->findText(company);
            QVERIFY(at >= 0);
            login.DBLSIRKET->setCurrentIndex(at);
            // The chosen company is new: its first start happens there.
            whenPasswordDialogShows(&login, [](TFSifreD* d) { setNewPassword(d, "Firma.1"); });
            signInWith(login, "S", "");
            QVERIFY(login.signedIn());
            // Choosing a company sets both the connection string from the list and the name to
            // show. The checks after this look at the open connection, to see that it really moved
            // to that database.
            QCOMPARE(t->fsdm().explicitConnectionString, cs);
            QCOMPARE(t->fsdm().chosenDatabaseName, company);
            const ConnectionString now = db().connectionString();
            if (isPostgresRun())
                QCOMPARE(now.value("schema"), company);
            else
                QVERIFY(now.value("file").endsWith(company + ".sqlite"));
            // The new company has its own user table with exactly one S.
            QCOMPARE(db().exec("SELECT COUNT(*) FROM \"USER\" WHERE KODU = 'S'").first().toInt(), 1);
            QVERIFY(SessionStatusText(*FSDM).contains(company));
        }
        // The company list window is not installed: "&Tanımla" says so after
        // the system password.
        {
            TFLogin2 login;
            login.show();
            prompt().messages.clear();
            prompt().textAnswers = {QString()};
            login.BtnTanimlaClick();
            QCOMPARE(prompt().messages.size(), 1);
            QCOMPARE(lastMessage().kind, MessageKind::Info);
        }
        // The server details are copied first because `t` is about to go. The reset comes before
        // the drop so that the test's own connection to the schema is closed by then.
        const ConnectionString server = t->server();
        t.reset();
        if (isPostgresRun())
            dropSchema(server, company);
    }

    void signInAtStart()
    {
        addUser("AYSE", "x");
        QWidget mainWindow;
        // Without companies the plain login runs.
        QString shown;
        whenWindowShows<TFLogin>([&shown, this](TFLogin* login) {
            // The pointer type is TFLogin in either case; the class name from the meta object
            // tells which window was really opened.
            shown = QString::fromLatin1(login->metaObject()->className());
            signInWith(*login, "AYSE", "x");
        });
        QVERIFY(TFLogin::SignInAtStart(&mainWindow));
        QCOMPARE(shown, QStringLiteral("morvian::TFLogin"));
        QCOMPARE(t->fsdm().session.UserCode, QStringLiteral("AYSE"));

        // With companies listed, the login with the company choice; leaving
        // it is leaving the program.
        t->fsdm().DBSetup.exec("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS) VALUES (?, ?)",
                               {QStringLiteral("MERKEZ"), t->connectionString()});
        whenWindowShows<TFLogin>([&shown](TFLogin* login) {
            shown = QString::fromLatin1(login->metaObject()->className());
            // No answer is scripted for the question, and the prompt's default lets the program be
            // left.
            login->BtnCancelClick();
        });
        QVERIFY(!TFLogin::SignInAtStart(&mainWindow));
        QCOMPARE(shown, QStringLiteral("morvian::TFLogin2"));
        QCOMPARE(lastMessage().originalText, QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"));
        // AYSE was signed in by the first part, so level 0 shows that leaving this login also ends
        // the earlier session.
        QCOMPARE(t->fsdm().session.UserLevel, 0);

        // The workstation may switch the company choice off.
        WriteMachineConfig("LOGIN", "LOGINDE SIRKET SECIMI AKTIF", "0");
        whenWindowShows<TFLogin>([&shown, this](TFLogin* login) {
            shown = QString::fromLatin1(login->metaObject()->className());
            signInWith(*login, "AYSE", "x");
        });
        // MERKEZ is still listed, so the plain login can only come from the workstation setting.
        QVERIFY(TFLogin::SignInAtStart(&mainWindow));
        QCOMPARE(shown, QStringLiteral("morvian::TFLogin"));
    }

    void choiceWhileConnecting()
    {
        TFSDM& f = t->fsdm();
        // On SQLite the connection string is not asked for a schema in the end: `own` is used only
        // in the PostgreSQL branches.
        const QString own = ConnectionString::parse(t->connectionString()).value("schema").toLower();
        // A file of zero bytes is enough, since SQLite opens it as an empty database.
        QFile file(DataFolder::ensureFolder("DB") + "/KULUP.sqlite");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A server installation without its server name.
        f.DB.close();
        f.explicitConnectionString.clear();
        WriteDatabaseIni("Database", "SQL Server 2000", "1");
        WriteDatabaseIni("SQL Server Params", "Server Name", "");
        // The callback holds a reference to `f` and runs inside DB.open(), so open() blocks until
        // the window has been answered. It is taken off again at the end of the test, so that no
        // later open can bring up a window that nobody answers.
        f.openDatabaseChoice = [&f] { TFDYSec::chooseWhileConnecting(f); };

        // Leaving the choice leaves the connection without a target.
        whenWindowShows<TFDYSec>([](TFDYSec* d) { d->BtnCancel->click(); });
        QVERIFY(!f.DB.open());

        const ConnectionString server = t->server();
        // `own` and `server` are captured by value because the lambda runs later, from the timer.
        // The server page comes first here because the settings mark this as a server
        // installation.
        whenWindowShows<TFDYSec>([own, server](TFDYSec* d) {
            QVERIFY(d->serverPageShown());
            if (isPostgresRun()) {
                d->EServer->setText(server.value("host") + ":" + server.value("port"));
                d->EUser->setText(server.value("user"));
                d->EPassword->setText(server.password());
                d->EInstall->setText(server.value("dbname"));
                // The list has to be fetched before a row can be selected. Grid rows and
                // listedDatabases() share the same order, so the index found in one selects the
                // row in the other.
                d->BtnShowDBsClick();
                d->DBGrid->selectRow(d->listedDatabases().indexOf(own));
            } else {
                // The visible page decides what BtnSelectClick takes, so switching to the file
                // page allows a file to be chosen even in a server installation.
                d->PageControl1->setCurrentWidget(d->TSFile);
                d->FileList->setCurrentRow(d->listedFiles().indexOf("KULUP.sqlite"));
            }
            d->BtnSelectClick();
        });
        QVERIFY2(f.DB.open(), qPrintable(f.DB.lastError().message));
        if (isPostgresRun())
            QCOMPARE(f.DB.connectionString().value("schema"), own);
        else
            QVERIFY(f.DB.connectionString().value("file").endsWith("KULUP.sqlite"));
        f.openDatabaseChoice = nullptr;
    }

    void dysecChoosesASqliteFile()
    {
        QFile file(DataFolder::ensureFolder("DB") + "/KULUP.sqlite");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        WriteDatabaseIni("Database", "SQL Server 2000", "0");
        const QString before = ReadDatabaseIniStr(t->fsdm().session.ModuleName, "Veri Tabanı Dosyası");

        TFDYSec dlg;
        dlg.show();
        QVERIFY(!dlg.serverPageShown());
        QVERIFY(dlg.listedFiles().contains("KULUP.sqlite"));
        // The setup database lies outside the choice, whatever the case of its file name.
        QVERIFY(!dlg.listedFiles().contains("MORVIANSETUP.sqlite", Qt::CaseInsensitive));
        if (!isPostgresRun())
            QVERIFY(dlg.listedFiles().contains("TEST.sqlite"));

        // Nothing chosen
        dlg.FileList->clearSelection();
        // Clearing the selection alone keeps a current row in a QListWidget; setting it to -1
        // removes that as well, so that really nothing is chosen.
        dlg.FileList->setCurrentRow(-1);
        dlg.BtnSelectClick();
        QCOMPARE(lastMessage().originalText, tx("Önce Databaseleri Seçiniz", "Select a database first"));
        QVERIFY(dlg.isVisible());

        dlg.FileList->setCurrentRow(dlg.listedFiles().indexOf("KULUP.sqlite"));
        // "No" to the question changes nothing.
        prompt().answers = {PromptAnswer::No};
        dlg.BtnSelectClick();
        QVERIFY(lastMessage().systemBox);
        QVERIFY(lastMessage().originalText.contains("KULUP.sqlite"));
        QCOMPARE(ReadDatabaseIniStr(t->fsdm().session.ModuleName, "Veri Tabanı Dosyası"), before);
        QVERIFY(dlg.isVisible());

        // A leftover name is planted so that the check below can show that choosing a file clears
        // it. The scripted No is used up by now, and the prompt's default answer accepts.
        t->fsdm().chosenDatabaseName = "ESKI";
        dlg.BtnSelectClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(ReadDatabaseIniStr("Database", "SQL Server 2000"), QStringLiteral("0"));
        // The path is stored relative to the data folder, not as an absolute one.
        QCOMPARE(ReadDatabaseIniStr(t->fsdm().session.ModuleName, "Veri Tabanı Dosyası"), QStringLiteral("DB/KULUP.sqlite"));
        QVERIFY(t->fsdm().explicitConnectionString.isEmpty());
        QVERIFY(t->fsdm().chosenDatabaseName.isEmpty());
        QVERIFY(db().isOpen());
        QVERIFY(db().connectionString().value("file").endsWith("KULUP.sqlite"));
        // The file was created with zero bytes, so the table shows that opening it also set up the
        // database structure.
        QVERIFY(db().tableExists("CONFIG"));
    }

    void dysecCreatesACompany()
    {
        const QString name = QStringLiteral("lwyeni_") + uniqueTag();
        TFDYSec dlg;
        dlg.show();
        if (isPostgresRun()) {
            const ConnectionString server = t->server();
            dlg.PageControl1->setCurrentWidget(dlg.TSServer);
            dlg.EServer->setText(server.value("host") + ":" + server.value("port"));
            dlg.EUser->setText(server.value("user"));
            dlg.EPassword->setText(server.password());
            dlg.EInstall->setText(server.value("dbname"));
            // Connects with the entries above and fills the list that the next two checks read.
            dlg.BtnShowDBsClick();
            // The company schema of this test is listed, its setup schema is not.
            const QString own = ConnectionString::parse(t->connectionString()).value("schema").toLower();
            QVERIFY(dlg.listedDatabases().contains(own));
            QVERIFY(!dlg.listedDatabases().contains(t->fsdm().setupSchema.toLower()));
        } else {
            QVERIFY(!dlg.serverPageShown());
        }
        dlg.ENewName->setText(name);
        dlg.BtnCreateClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(db().isOpen());
        QVERIFY(db().tableExists("CONFIG"));
        // The new database is reached through the saved settings, not through an explicit
        // connection string, so that the next start finds it too.
        QVERIFY(t->fsdm().explicitConnectionString.isEmpty());
        if (isPostgresRun()) {
            const ConnectionString server = t->server();
            QCOMPARE(ReadDatabaseIniStr("Database", "SQL Server 2000"), QStringLiteral("1"));
            QCOMPARE(ReadDatabaseIniStr("SQL Server Params", "Database Name"), name);
            QCOMPARE(ReadDatabaseIniStr("SQL Server Params", "Login Name"), server.value("user"));
            QCOMPARE(ReadDatabaseIniStr("SQL Server Params", "Kurulum Veritabanı"), server.value("dbname"));
            const QString sealed = ReadDatabaseIniStr("SQL Server Params", "Pswd Encrypted");
            // The saved password is either absent or sealed; the typed text itself must not appear
            // in the settings.
            QVERIFY(sealed.isEmpty() || Secrets::isSealed(sealed));
            QCOMPARE(db().connectionString().value("schema"), name);
        } else {
            QVERIFY(QFile::exists(DataFolder::path("DB/" + name + ".sqlite")));
            QCOMPARE(ReadDatabaseIniStr("Database", "SQL Server 2000"), QStringLiteral("0"));
            QCOMPARE(ReadDatabaseIniStr(t->fsdm().session.ModuleName, "Veri Tabanı Dosyası"), "DB/" + name + ".sqlite");
            QVERIFY(db().connectionString().value("file").endsWith(name + ".sqlite"));
        }
        // Creating through the window also registers the company, and just once.
        QCOMPARE(t->fsdm().DBSetup.exec("SELECT COUNT(*) FROM SIRKETLER WHERE SIRKETADI = ?", {name}).first().toInt(), 1);
        const ConnectionString server = t->server();
        t.reset();
        if (isPostgresRun())
            dropSchema(server, name);
    }

    void dysecRefusesBadNames_data()
    {
        // An empty message stands for the general text about permitted characters, filled in by
        // the test. The name *own* is a placeholder: Qt Test builds the table before init() has
        // made a database, so the real name is not known yet.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Please Enter New Database Name";
        QTest::newRow("blank and Turkish letters") << "kötü ad" << "";
        QTest::newRow("statement") << "x;DROP SCHEMA public" << "";
        QTest::newRow("leading digit") << "1firma" << "";
        QTest::newRow("listed") << "*own*" << "Please Enter A Different Database Name";
    }
    void dysecRefusesBadNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // On SQLite the listed name is the file name without its extension, so TEST stands for
        // TEST.sqlite.
        const QString own = isPostgresRun() ? ConnectionString::parse(t->connectionString()).value("schema") : "TEST";
        if (name == "*own*")
            name = own;
        if (message.isEmpty())
            message = tx("Şirket adında yalnızca harf, rakam ve alt çizgi kullanılabilir (en çok 50 karakter).",
                         "A company name may hold only letters, digits and underscores (at most 50 characters).");
        // The server and the file setting are joined into one string, so a change to either shows
        // in a single comparison. Together with the file count this proves that a refused name
        // leaves nothing behind.
        const QString iniBefore = ReadDatabaseIniStr("SQL Server Params", "Database Name")
            + ReadDatabaseIniStr(t->fsdm().session.ModuleName, "Veri Tabanı Dosyası");
        const int files = QDir(DataFolder::path("DB")).entryList(QDir::Files).size();
        TFDYSec dlg;
        dlg.show();
        // The connection fields are filled with working values, so the name is the only thing left
        // to refuse.
        if (isPostgresRun()) {
            const ConnectionString server = t->server();
            dlg.PageControl1->setCurrentWidget(dlg.TSServer);
            dlg.EServer->setText(server.value("host") + ":" + server.value("port"));
            dlg.EUser->setText(server.value("user"));
            dlg.EPassword->setText(server.password());
            dlg.EInstall->setText(server.value("dbname"));
        }
        dlg.ENewName->setText(name);
        prompt().messages.clear();
        dlg.BtnCreateClick();
        QVERIFY(dlg.isVisible());
        // 0 is the result of a dialog that has not been accepted; the window is still open at this
        // point.
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(lastMessage().originalText, message);
        QCOMPARE(lastMessage().kind, MessageKind::Error);
        QCOMPARE(dlg.focusWidget(), dlg.ENewName);
        QCOMPARE(ReadDatabaseIniStr("SQL Server Params", "Database Name")
                     + ReadDatabaseIniStr(t->fsdm().session.ModuleName, "Veri Tabanı Dosyası"),
                 iniBefore);
        QCOMPARE(QDir(DataFolder::path("DB")).entryList(QDir::Files).size(), files);
        QVERIFY(db().tableExists("CONFIG"));
    }

    void dysecServerPageNeedsServerAndUser()
    {
        TFDYSec dlg;
        dlg.show();
        dlg.PageControl1->setCurrentWidget(dlg.TSServer);
        // Each step repairs the gap reported before it, so the messages come in the order of the
        // checks: server, then user, then the database. Listing and selecting have their own
        // wording for the same gaps.
        dlg.EServer->clear();
        dlg.BtnShowDBsClick();
        QCOMPARE(lastMessage().originalText,
                 tx("Lütfen SQL Server Adını veya IP Adresini Giriniz", "Please Enter Server Name or IP Address"));
        // The address only has to be non-empty; the missing user stops the listing with its own
        // message.
        dlg.EServer->setText("127.0.0.1");
        dlg.EUser->clear();
        dlg.BtnShowDBsClick();
        QCOMPARE(lastMessage().originalText,
                 tx("Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.", "Please Enter SQL User Name and Password"));
        dlg.EServer->clear();
        dlg.BtnSelectClick();
        QCOMPARE(lastMessage().originalText, tx("Önce Server Adını Yazınız", "Enter the server name first"));
        dlg.EServer->setText("127.0.0.1");
        dlg.BtnSelectClick();
        QCOMPARE(lastMessage().originalText, tx("Önce User Adını Yazınız", "Enter the user name first"));
        dlg.EUser->setText("morvian");
        // Without rows there is nothing to select, which leaves the missing database as the only
        // complaint.
        dlg.DBGrid->setRowCount(0);
        dlg.BtnSelectClick();
        QCOMPARE(lastMessage().originalText, tx("Önce Databaseleri Seçiniz", "List and select a database first"));
        QVERIFY(dlg.isVisible());
    }

    void passwordDialogRefusals()
    {
        addUser("AYSE", "gizli");
        TFSifreD d;
        d.Modal = true;
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Şifre Değiştirme"));
        QCOMPARE(d.BtnPost->text(), QStringLiteral("&Değiştir"));
        d.EUser->setText("AYSE");
        // The old password is right here, so only the differing new ones can be refused. The next
        // attempt turns this round: the new ones match and the old one is wrong.
        d.EESifre->setText("gizli");
        d.EYSifre->setText("bir");
        d.EYSifre2->setText("iki");
        d.BtnPostClick();
        QCOMPARE(lastMessage().originalText,
                 QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."));
        QCOMPARE(d.focusWidget(), d.EYSifre2);
        d.EESifre->setText("yanlis");
        d.EYSifre2->setText("bir");
        d.BtnPostClick();
        QCOMPARE(lastMessage().originalText, QStringLiteral("Eski şifreniz hatalı!"));
        QCOMPARE(d.focusWidget(), d.EESifre);
        QVERIFY(d.isVisible());
        QVERIFY(!d.changed());
        d.EESifre->setText("gizli");
        d.BtnPostClick();
        QVERIFY(d.changed());
        QVERIFY(!d.isVisible());
        QCOMPARE(lastMessage().originalText, QStringLiteral("Şifreniz başarı ile değiştirildi."));
        // Signs in without a window, which proves that the new password reached the database and
        // not just the dialog.
        QVERIFY(SignIn(*FSDM, {"AYSE", "bir", {}}).ok);
    }

    void pictures()
    {
        addUser("AYSE", "x", "EN");
        // The last user is remembered under a key that starts with the Windows user name. The
        // login reads it when it opens, so this row makes the window propose AYSE and preselect
        // her language without any typing.
        WriteConfig("Login", t->fsdm().session.WindowsUserName + " Son Kullanici", "AYSE");
        const QString tag = localeTag();
        {
            TFLogin login;
            shoot(login, "login-" + tag + ".png");
            QCOMPARE(login.EUserKodu->text(), QStringLiteral("AYSE"));
            QCOMPARE(login.chosenLanguage(), QStringLiteral("EN"));
        }
        {
            // Both entries lead to the test's own database; they are needed only to fill the
            // company list.
            for (const char* name : {"MERKEZ KULUP", "SAHIL SPA"})
                t->fsdm().DBSetup.exec("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS) VALUES (?, ?)",
                                       {QString::fromLatin1(name), t->connectionString()});
            TFLogin2 login;
            login.show();
            login.DBLSIRKET->setCurrentIndex(login.DBLSIRKET->findText("SAHIL SPA"));
            shoot(login, "login2-" + tag + ".png");
        }
        {
            TFSifreD d;
            d.Modal = true;
            d.EUser->setText("AYSE");
            d.EESifre->setText("x");
            shoot(d, "sifred-" + tag + ".png");
        }
        {
            QFile file(DataFolder::ensureFolder("DB") + "/SAHIL_SPA.sqlite");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            TFDYSec dlg;
            dlg.show();
            dlg.PageControl1->setCurrentWidget(dlg.TSFile);
            shoot(dlg, "dysec-file-" + tag + ".png");
            dlg.PageControl1->setCurrentWidget(dlg.TSServer);
            // Sample values for the picture only. No connection is made: the grid is filled by
            // hand, so the picture looks the same on both engines.
            dlg.EServer->setText("192.168.1.20:5432");
            dlg.EUser->setText("morvian");
            dlg.EPassword->setText("gizli");
            dlg.EInstall->setText("morvian");
            dlg.DBGrid->setRowCount(0);
            for (const char* schema : {"merkez_kulup", "sahil_spa", "otel_spa"}) {
                const int at = dlg.DBGrid->rowCount();
                dlg.DBGrid->insertRow(at);
                // The table takes ownership of the item, so it is not deleted here.
                dlg.DBGrid->setItem(at, 0, new QTableWidgetItem(QString::fromLatin1(schema)));
            }
            // Rows count from 0, so this highlights sahil_spa.
            dlg.DBGrid->selectRow(1);
            shoot(dlg, "dysec-server-" + tag + ".png");
        }
    }
};

// Generates a main() with a QApplication, which the widgets need. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(LoginWindowsTest)
#include "test_loginwindows.moc"
