// A desk as the program runs it, from a fresh data folder: the first sign-in
// as S sets a password, then the main window's menu opens the settings
// window, the audit list, users, groups and branches, each listing its rows.
// One process per engine (the desk owns the application object), driven by
// an event filter the way a clerk would click.
#include "Desk.h"
#include "DeskScript.h"
#include "support/ScriptedPrompt.h"

#include "core/ConnectionString.h"
#include "core/Secrets.h"
#include "core/TDDSet.h"
#include "framework/Desk.h"
#include "app/TFMain.h"
#include "users/TFLogin.h"
#include "users/TFSifreD.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <cstdio>

using namespace morvian;

namespace {

// Failures are collected here instead of ending the run, so one broken step still lets the later
// ones be tried. main prints them after the desk has ended, and a single entry makes the exit code
// 1.
QStringList g_failures;
// One class name for each window that was found. main compares the size with the length of kSteps,
// so checkWindow must run once for each step that succeeds.
QStringList g_opened;
// The desk gets this same object through DeskOptions. runSteps puts answers into it and reads its
// message texts back for a failure report.
std::shared_ptr<test::ScriptedPrompt> g_prompt;
const char* kNewPassword = "Desk-2026!";

void fail(const QString& what) { g_failures << what; }

// The menu entries a desk reaches first, and the window each one opens.
struct Step {
    // Levels of the menu path are separated by slashes. The text is decoded as UTF-8 because the
    // captions hold Turkish letters.
    const char* menu;
    // Compared letter for letter with the meta object's class name, so the namespace has to be
    // part of it.
    const char* windowClass;
    // False where an empty list is acceptable; for those steps it is enough that the window opens.
    bool needsRows;
};
const Step kSteps[] = {
    {"Sistem/Kuruluş İşlemleri/Çalışma Parametreleri", "morvian::TFConfig", true},
    {"Sistem/Log Listesi", "morvian::TFLog", false},
    {"Sistem/Kullanıcı Grupları ve Yetkileri", "morvian::TFUserGrup", true},
    {"Sistem/Kullanıcı Tanımları", "morvian::TFUserSimple", true},
    {"Sistem/Kuruluş İşlemleri/Otel Veritabanı Seç", "morvian::TFSubeTanim", false},
};

// Looks at the top-level windows and then at their visible children, so a window embedded in
// another one is found too. The class must match exactly; a subclass does not count.
QWidget* findWindow(const char* cls)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qstrcmp(top->metaObject()->className(), cls) == 0)
            return top;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisible() && qstrcmp(w->metaObject()->className(), cls) == 0)
                return w;
    }
    return nullptr;
}

void checkWindow(const Step& step, QWidget* w)
{
    // Recorded before the rows are looked at, so an empty list is reported once and does not also
    // upset the count in main.
    g_opened << QString::fromLatin1(step.windowClass);
    if (!step.needsRows)
        return;
    auto* list = w->findChild<TDDSet*>(QStringLiteral("tDBG"));
    if (!list || !list->isActive() || list->recordCount() == 0)
        fail(QStringLiteral("%1 lists no rows").arg(QString::fromLatin1(step.windowClass)));
}

// Runs inside the desk's event loop, opens each entry of kSteps in turn, then checks the stored
// password and ends the loop.
void runSteps(TFMain* main)
{
    for (const Step& step : kSteps) {
        QAction* a = main->menuAction(QString::fromUtf8(step.menu));
        if (!a || !a->isEnabled()) {
            fail(QStringLiteral("menu entry missing or disabled: ") + QString::fromUtf8(step.menu));
            continue;
        }
        g_prompt->textAnswers = QStringList{QString()};   // the system password, not set yet
        bool seen = false;
        // A window that runs modally is checked and closed from inside its run.
        QTimer::singleShot(300, main, [&seen, &step] {
            if (QWidget* m = QApplication::activeModalWidget();
                m && qstrcmp(m->metaObject()->className(), step.windowClass) == 0) {
                seen = true;
                checkWindow(step, m);
                m->close();
            }
        });
        // For a window that runs modally this returns after that window has closed. Otherwise the
        // window is looked for below, once a few rounds of events have let it appear.
        a->trigger();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        if (!seen) {
            QWidget* w = findWindow(step.windowClass);
            if (!w) {
                fail(QStringLiteral("no window after ") + QString::fromUtf8(step.menu) + QStringLiteral(" (messages: ")
                     + g_prompt->texts().join(QStringLiteral(" | ")) + QLatin1Char(')'));
                continue;
            }
            checkWindow(step, w);
            w->close();
            QCoreApplication::processEvents();
        }
    }
    // Read from the table itself, not through the sign-in code. The hash check comes first, so a
    // password stored as plain text fails even though its letters are right.
    const QString stored = FSDM->DB.exec(QStringLiteral("SELECT SIFRESI FROM \"USER\" WHERE KODU = 'S'")).first().toString();
    if (!Secrets::isPasswordHash(stored) || !Secrets::verifyPassword(stored, QString::fromLatin1(kNewPassword)))
        fail(QStringLiteral("S has no hash of the new password"));
    // Ends with 0 even after failures: this code reports how the desk ended, while g_failures is
    // weighed separately in main.
    QCoreApplication::exit(0);
}

void scriptTheDesk()
{
    DeskScript script;
    script.login = [](TFLogin* login) {
        // Nothing on this path may wait for a person: a window left open
        // names itself instead of the run waiting for the test's time limit.
        QTimer::singleShot(120000, qApp, [] {
            QWidget* m = QApplication::activeModalWidget();
            std::fprintf(stderr, "FAIL: stuck at %s\n", m ? m->metaObject()->className() : "-");
            // Leaves at once, without unwinding the modal loop that is stuck or running
            // destructors.
            std::_Exit(1);
        });
        login->EUserKodu->setText(QStringLiteral("S"));
        login->ESifre->clear();   // S starts without a password
        login->ESifre->setFocus();
        login->BtnOk->click();
    };
    // Static because the callbacks run after this function has returned: newPassword sets it, and
    // signedIn reads it later.
    static bool asked = false;
    script.newPassword = [](TFSifreD* change) {
        asked = true;
        change->EYSifre->setText(QString::fromLatin1(kNewPassword));
        change->EYSifre2->setText(QString::fromLatin1(kNewPassword));
        change->BtnPostClick();
    };
    script.signedIn = [](TFMain* main) {
        if (!asked)
            fail(QStringLiteral("the first sign-in did not ask for a new password"));
        if (!main) {
            fail(QStringLiteral("no main window"));
            // Without a main window there is nothing to click, so the event loop is ended here;
            // the recorded failure still turns the result to FAIL.
            QCoreApplication::exit(0);
            return;
        }
        runSteps(main);
    };
    InstallDeskScript(std::move(script));
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the desk is run, so the folder exists for the whole run and is removed when
    // main returns.
    QTemporaryDir home;
    DeskOptions options;
    options.home = home.path();
    g_prompt = std::make_shared<test::ScriptedPrompt>();
    options.prompt = g_prompt;
    const bool pg = qEnvironmentVariable("MORVIAN_TEST_ENGINE") == QLatin1String("pg");
    QString schema;
    if (pg) {
        const QString base = qEnvironmentVariable("MORVIAN_TEST_PG");
        if (base.isEmpty()) {
            std::fputs("MORVIAN_TEST_PG is not set for a PostgreSQL test run\n", stderr);
            return 1;
        }
        // Two letters and 12 hex digits make a 14-character name such as d_0123456789ab. It needs
        // no quoting in the DROP statements below, and runs sharing a server keep apart.
        schema = QStringLiteral("d_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        ConnectionString c = ConnectionString::parse(base);
        c.set(QStringLiteral("schema"), schema);
        options.connectionString = c.toString();
        options.setupSchema = schema + QStringLiteral("_setup");
    }
    // The script has to be in place before RunDesk, which returns only when the desk has ended.
    scriptTheDesk();
    const int rc = RunDesk(argc, argv, options);
    g_prompt.reset();
    if (pg) {
        // A connection of its own, built from the base string without the schema setting, drops
        // both schemas after the desk is done. If it cannot open, the test result stays as it was.
        TMorvianDB admin(QStringLiteral("cleanup"));
        admin.setConnectionString(ConnectionString::parse(qEnvironmentVariable("MORVIAN_TEST_PG")));
        if (admin.open()) {
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
            admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1_setup CASCADE").arg(schema));
        }
    }
    // A step without its window shows up twice: in its own message and here, where four names
    // instead of five are listed.
    if (g_opened.size() != int(std::size(kSteps)))
        fail(QStringLiteral("windows opened: ") + g_opened.join(QLatin1Char(',')));
    for (const QString& f : g_failures)
        std::fprintf(stderr, "FAIL: %s\n", f.toLocal8Bit().constData());
    std::fprintf(stderr, "%s: %lld windows opened, exit %d\n", g_failures.isEmpty() && rc == 0 ? "PASS" : "FAIL",
                 static_cast<long long>(g_opened.size()), rc);
    return g_failures.isEmpty() && rc == 0 ? 0 : 1;
}
