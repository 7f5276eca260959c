// The program entry: the command line, then a job or command without a
// window, or the screen and the desk.
#include "CommandLine.h"
#include "Desk.h"
#include "HeadlessDisplay.h"
#include "members/contracts/ContractSchemaObjects.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "spa/resources/SpaSchemaObjects.h"

#include "core/DataFolder.h"

#include <QCoreApplication>
#include <QApplication>
#include <QFile>
#include <QString>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

using namespace morvian;

namespace {

// The bytes of the --home value as the process got them (null when none).
const char* rawHome(int argc, char** argv)
{
    const char* found = nullptr;
    for (int i = 1; i < argc; ++i) {
        if ((qstrcmp(argv[i], "--home") == 0 || qstrcmp(argv[i], "-home") == 0) && i + 1 < argc)
            found = argv[++i];
        else if (qstrncmp(argv[i], "--home=", 7) == 0)
            found = argv[i] + 7;
    }
    return found;
}

// A folder name whose bytes are not UTF-8 cannot pass through a QString
// unchanged (its bytes would become replacement characters, naming another,
// new folder). The folder is opened by its bytes instead and reached
// through its descriptor, which stays open for the life of the process.
QString homeByItsBytes(const char* raw, const QString& decoded)
{
    if (!raw || QFile::encodeName(decoded) == QByteArray(raw))
        return decoded;
    ::mkdir(raw, 0700);
    const int fd = ::open(raw, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return decoded;
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

} // namespace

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
    CommandLine commandLine = ParseCommandLine(arguments);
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
    commandLine.home = homeByItsBytes(rawHome(argc, argv), commandLine.home);
    // A file, or someone's own folder given by mistake, is refused before
    // anything is written into it or its modes are touched.
    const QString refusal = DataFolder::refusalFor(DataFolder::chosen(commandLine.home), commandLine.newDataFolder);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "morvian-spa: %s\n", refusal.toLocal8Bit().constData());
        return CommandFault;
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
