// The program entry: the command line, then a job or command without a
// window, or the screen and the desk.
#include "CommandLine.h"
#include "Desk.h"
#include "HeadlessDisplay.h"
#include "members/contracts/ContractSchemaObjects.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "spa/resources/SpaSchemaObjects.h"

#include <QCoreApplication>
#include <QApplication>
#include <QString>
#include <cstdio>
#include <memory>

using namespace morvian;

int main(int argc, char** argv)
{
    // The domain folders' database objects join the core's before any
    // data module maintains a company database (desk and commands alike).
    registerMemberCardSchemaObjects();
    RegisterContractSchemaObjects();
    spa::RegisterSpaSchemaObjects();
    RegisterProgramCommands();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = ParseCommandLine(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(CommandLineHelp().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("morvian-spa %s\n", MORVIAN_VERSION);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "morvian-spa: %s\n", commandLine.error.toLocal8Bit().constData());
        return CommandFault;
    default:
        break;
    }
    // Without TZ the C library re-reads the zone file on every time
    // conversion; the machine's zone is read once at start instead.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (commandLine.action == CommandLine::Action::Command) {
        // A command that draws pages (reports) gets fonts and painting, and
        // the widgets' application that charts draw through.
        std::unique_ptr<QCoreApplication> app;
        if (commandLine.command && commandLine.command->drawsPages) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationName(QStringLiteral("Morvian SPA"));
        QCoreApplication::setApplicationVersion(QStringLiteral(MORVIAN_VERSION));
        return RunCommand(commandLine);
    }

    if (!hasDisplay(argc, argv)) {
        const HeadlessScreen screen = startHeadlessDisplay(commandLine.home);
        std::fprintf(stderr, "%s\n", screen.message.toLocal8Bit().constData());
        if (!screen.started)
            return CommandFault;
    }
    DeskOptions options;
    options.home = commandLine.home;
    const int rc = RunDesk(argc, argv, options);
    stopHeadlessDisplay();
    return rc;
}
