#include "HeadlessDisplay.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvian {

static pid_t g_xvfb = 0;
static pid_t g_vnc = 0;

bool hasDisplay(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

static pid_t spawn(const QString& program, const QStringList& args)
{
    QList<QByteArray> store;
    store << program.toLocal8Bit();
    for (const QString& a : args)
        store << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& b : store)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    // The helpers' chatter would bury the line that says how to connect.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, store[0].constData(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    return rc == 0 ? pid : 0;
}

static quint16 freePort(quint16 from)
{
    for (quint16 p = from; p < from + 100; ++p) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, p))
            return p;
    }
    return 0;
}

static void onTerminate(int sig)
{
    // Only async-signal-safe calls here: the helpers go with the program.
    if (g_vnc > 0)
        kill(g_vnc, SIGTERM);
    if (g_xvfb > 0)
        kill(g_xvfb, SIGTERM);
    _exit(128 + sig);
}

QString startHeadlessDisplay()
{
    std::signal(SIGTERM, onTerminate);
    std::signal(SIGINT, onTerminate);
    std::signal(SIGHUP, onTerminate);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString x11vnc = QStandardPaths::findExecutable(QStringLiteral("x11vnc"));
    const quint16 port = freePort(5900);
    if (!xvfb.isEmpty() && !x11vnc.isEmpty() && port) {
        int n = 90;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        const QString display = QStringLiteral(":%1").arg(n);
        g_xvfb = spawn(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        for (int i = 0; i < 50 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
            QThread::msleep(100);
        if (g_xvfb && QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
            qputenv("DISPLAY", display.toLatin1());
            g_vnc = spawn(x11vnc, {QStringLiteral("-display"), display, QStringLiteral("-localhost"),
                                   QStringLiteral("-rfbport"), QString::number(port), QStringLiteral("-forever"),
                                   QStringLiteral("-shared"), QStringLiteral("-quiet"), QStringLiteral("-nopw")});
            return QStringLiteral("No display found: Morvian SPA runs on its own screen %1, shared by VNC on "
                                  "127.0.0.1:%2 (loopback only; from another machine: ssh -L %2:127.0.0.1:%2 this-host, "
                                  "then point a VNC viewer at localhost:%2).")
                .arg(display)
                .arg(port);
        }
        stopHeadlessDisplay();
    }
    // Qt's VNC server listens on every interface: say so.
    const quint16 qtPort = port ? port : 5900;
    qputenv("QT_QPA_PLATFORM", QStringLiteral("vnc:size=1280x800:port=%1").arg(qtPort).toLatin1());
    return QStringLiteral("No display found: Morvian SPA serves its screen with Qt's VNC server on port %1. "
                          "Qt's VNC server is reachable from the network and has no password; install xvfb and "
                          "x11vnc to keep it on the loopback address.")
        .arg(qtPort);
}

void stopHeadlessDisplay()
{
    for (pid_t* p : {&g_vnc, &g_xvfb}) {
        if (*p > 0) {
            kill(*p, SIGTERM);
            waitpid(*p, nullptr, 0);
            *p = 0;
        }
    }
}

} // namespace morvian
