// The program entry: data folder, formats, the data modules, the main window.
#include "HeadlessDisplay.h"
#include "MorvianApplication.h"
#include "core/DataFolder.h"
#include "core/Formats.h"
#include "core/Messages.h"
#include "core/TFDM.h"
#include "core/TFSDM.h"
#include "framework/DialogPrompt.h"
#include "framework/Skins.h"
#include "members/IdleLogin.h"
#include "members/TFMain.h"
#include "users/TFSIRKETLER.h"
#include "users/TFDYSec.h"
#include "users/TFLogin.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>

using namespace morvian;

static const char* kHelp =
    "Usage: morvian-spa [--home DIR] [Qt options]\n"
    "\n"
    "Reception desk of fitness clubs and hotel spas.\n"
    "\n"
    "  --home DIR   data folder (settings file Database.ini, DB/, Errors/, Users/,\n"
    "               MNU/, report folders). Without it: $MORVIAN_HOME, else\n"
    "               ~/.local/share/morvian-spa. A new folder starts on its\n"
    "               embedded SQLite database DB/MORVIAN.sqlite.\n"
    "  --version    print the version and stop\n"
    "  -h, --help   print this text and stop\n"
    "\n"
    "Without a display the program opens its own screen and shares it by VNC on\n"
    "the loopback address; it prints where.\n";

int main(int argc, char** argv)
{
    QString home;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("morvian-spa %s\n", MORVIAN_VERSION);
            return 0;
        }
        if (!std::strcmp(argv[i], "--home")) {
            if (i + 1 >= argc) {
                std::fputs("morvian-spa: --home needs a folder\n", stderr);
                return 2;
            }
            home = QString::fromLocal8Bit(argv[++i]);
        } else if (!std::strncmp(argv[i], "--home=", 7)) {
            home = QString::fromLocal8Bit(argv[i] + 7);
        }
    }
    // Without TZ the C library re-reads the zone file on every time
    // conversion; the machine's zone is read once at start instead.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (!hasDisplay(argc, argv)) {
        const QString how = startHeadlessDisplay();
        std::fprintf(stderr, "%s\n", how.toLocal8Bit().constData());
    }

    int rc = 0;
    {
        MorvianApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Morvian SPA"));
        QApplication::setApplicationVersion(QStringLiteral(MORVIAN_VERSION));
        applyProcessFormats();
        DataFolder::resolve(home);
        setPrompt(std::make_shared<DialogPrompt>());

        TFSDM fsdm;
        fsdm.applyLook = [](const QString& skin, bool native) { applySkin(skin, native); };
        // A server installation whose connection lacks a part asks for the
        // database while the data module connects.
        fsdm.openDatabaseChoice = [&fsdm] { TFDYSec::chooseWhileConnecting(fsdm); };
        bool started = false;
        try {
            started = fsdm.DataModuleCreate();
        } catch (const AbortFlowException&) {
        }
        if (!started) {
            stopHeadlessDisplay();
            return 1;
        }
        setCurrencyString(fsdm.session.CurrencyString);

        QTranslator qtTexts;
        if (fsdm.session.TurkishTextsLoaded
            && qtTexts.load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&qtTexts);

        TFDM fdm;
        TFMain mainWindow;
        mainWindow.show();
        // The desk signs in before any work; leaving the login ends the
        // program here.
        mainWindow.idleLogin()->signIn = [&mainWindow] { return TFLogin::SignInAtStart(&mainWindow); };
        mainWindow.idleLogin()->quit = [] { QApplication::quit(); };
        InstallCompanyListWindow();
        if (TFLogin::SignInAtStart(&mainWindow)) {
            mainWindow.StartUp();
            mainWindow.idleLogin()->configure();
            rc = app.exec();
        }
    }
    stopHeadlessDisplay();
    return rc;
}
