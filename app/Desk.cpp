#include "Desk.h"
#include "MorvianApplication.h"

#include "core/DataFolder.h"
#include "core/Formats.h"
#include "core/Messages.h"
#include "app/TFDM.h"
#include "framework/Desk.h"
#include "framework/DialogPrompt.h"
#include "framework/Skins.h"
#include "app/IdleLogin.h"
#include "users/TFDYSec.h"
#include "app/TFMain.h"
#include "members/door/TFGirisCikis.h"
#include "users/UsersWindows.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace morvian {

int RunDesk(int& argc, char** argv, const DeskOptions& options)
{
    MorvianApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvian SPA"));
    QApplication::setApplicationVersion(QStringLiteral(MORVIAN_VERSION));
    applyProcessFormats();
    DataFolder::resolve(options.home);
    setPrompt(options.prompt ? options.prompt : std::make_shared<DialogPrompt>());

    TFSDM fsdm;

    CurrentDesk currentDesk(fsdm);
    fsdm.explicitConnectionString = options.connectionString;
    if (!options.setupSchema.isEmpty())
        fsdm.setupSchema = options.setupSchema;
    fsdm.applyLook = [](const QString& skin, bool native) { applySkin(skin, native); };
    // A server installation whose connection lacks a part asks for the
    // database while the data module connects.
    fsdm.openDatabaseChoice = [&fsdm] { ChooseDatabaseWhileConnecting(fsdm); };
    bool started = false;
    try {
        started = fsdm.DataModuleCreate();
    } catch (const AbortFlowException&) {
    }
    if (!started)
        return 1;
    setCurrencyString(fsdm.session.CurrencyString);

    QTranslator qtTexts;
    if (fsdm.session.TurkishTextsLoaded
        && qtTexts.load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TFDM fdm;
    // The card box opens the door's window on the desk's connection.
    TFMain::checkInWindow() = [&fsdm](const QString& text, int uyeId) { TFGirisCikis::ShowForm(fsdm.DB, text, uyeId); };
    TFMain mainWindow;
    // The desk signs in before any work, on the login alone; leaving it ends
    // the program here. The main window shows once someone signed in.
    mainWindow.idleLogin()->signIn = [&mainWindow] { return SignInAtStart(&mainWindow); };
    mainWindow.idleLogin()->quit = [] { QApplication::quit(); };
    // A company chosen or made in the database window signs in anew there.
    TFDYSec::signInAgainHook() = [&mainWindow] { mainWindow.idleLogin()->signInAgain(); };
    InstallCompanyListWindow();
    if (!SignInAtStart(&mainWindow)) {
        TFDYSec::signInAgainHook() = nullptr;
        return 0;
    }
    mainWindow.StartUp();
    mainWindow.show();
    mainWindow.idleLogin()->configure();
    const int rc = app.exec();
    TFDYSec::signInAgainHook() = nullptr;
    return rc;
}

} // namespace morvian
