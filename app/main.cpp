// The program entry: options, the screen, then the desk.
#include "Desk.h"
#include "HeadlessDisplay.h"

#include <QString>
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

    DeskOptions options;
    options.home = home;
    const int rc = RunDesk(argc, argv, options);
    stopHeadlessDisplay();
    return rc;
}
