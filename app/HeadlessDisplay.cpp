/*
 * Starts a private X server and a VNC server on it, and points DISPLAY and XAUTHORITY there for an
 * application object built afterwards. The password, the port and the cookie file have to be ready
 * before the helpers start, and the result counts as started only after the VNC server's listening
 * addresses were checked. A failure once the X server was launched stops what is running before it
 * returns the reason. The process ids and the cookie path are shared with the signal handler and
 * stopHeadlessDisplay.
 */
#include "HeadlessDisplay.h"

#include "core/DataFolder.h"
#include "core/TcpListeners.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#include <fcntl.h>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvian {

// Zero means not running. Each kill is guarded by a test for a positive id, since kill with 0
// would signal the whole process group.
static pid_t g_xvfb = 0;
static pid_t g_vnc = 0;

// Reads the raw arguments, so it works before any application object exists. A variable that is
// set but empty counts as absent.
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

// Returns the child's id, or 0 when fork fails. A failed exec is not visible here: the child ends
// with 127, and the caller notices that no socket or port appears.
static pid_t spawn(const QString& program, const QStringList& args, int deathSignal)
{
    // argv points into these byte arrays, so the list must be complete before the pointers are
    // taken and must live until the exec. Everything is allocated before the fork for the same
    // reason as the rule below.
    QList<QByteArray> store;
    store << program.toLocal8Bit();
    for (const QString& a : args)
        store << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& b : store)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return 0;
    if (pid == 0) {
        // The helpers end with the program however it ends (a kill, a
        // crash), so that no screen is left served without it. Only
        // async-signal-safe calls between fork and exec.
        prctl(PR_SET_PDEATHSIG, deathSignal);
        // If the parent ended before prctl took effect, no death signal would come; the changed
        // parent id shows it.
        if (getppid() != parent)
            _exit(127);
        // The helpers' chatter would bury the line that says how to connect.
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execve(argv[0], argv.data(), environ);
        // _exit keeps the child from running the parent's exit handlers and flushing its copied
        // output buffers.
        _exit(127);
    }
    return pid;
}

// Tries 100 ports by listening on each, so 5900 covers 5900 to 5999. The probe closes when it goes
// out of scope, which leaves the port for the helper. Returns 0 when none is free.
static quint16 freePort(quint16 from)
{
    for (quint16 p = from; p < from + 100; ++p) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, p))
            return p;
    }
    return 0;
}

static QString g_xauth;
// A plain copy of g_xauth for the signal handler, which cannot use a QString. An empty first
// character means there is no file to remove.
static char g_xauthPath[4096];

static void onTerminate(int sig)
{
    // Only async-signal-safe calls here: the helpers go with the program.
    // x11vnc is killed outright: told to end, it can hang in its clean-up
    // once its screen is gone, and keep its port.
    if (g_vnc > 0)
        kill(g_vnc, SIGKILL);
    if (g_xvfb > 0)
        kill(g_xvfb, SIGTERM);
    if (g_xauthPath[0])
        unlink(g_xauthPath);
    // Follows the shell's convention for an end by signal: SIGTERM, 15, gives 143.
    _exit(128 + sig);
}

// The VNC password: made once, kept in the data folder (0600) and shown once
// when it is made. VNC reads only the first eight characters.
static QString vncPassword(const QString& file, bool* made)
{
    *made = false;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        const QString kept = QString::fromLatin1(f.readLine()).trimmed();
        f.close();
        // A shorter first line counts as no password and is replaced by a new one; a line of
        // twelve characters is used by its first eight.
        if (kept.size() >= 8) {
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return kept.left(8);
        }
    }
    // Leaves out l, o, I, O, 0 and 1, which are easily confused when the password is typed from
    // the screen.
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString pw;
    // sizeof counts the closing zero, hence the minus one: 56 characters give indexes 0 to 55.
    for (int i = 0; i < 8; ++i)
        pw += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    // The text goes to a temporary file that replaces the old one only at commit, so a failed
    // write leaves the old file in place. The mode is narrowed before the password is written. An
    // empty result tells the caller that it failed.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(pw.toLatin1() + "\n");
    if (!out.commit())
        return QString();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    *made = true;
    return pw;
}

// An X authority file with one random cookie for any address of display
// `number`: only this program and its VNC server can open the private
// screen, not every account on the machine.
static bool writeXauthority(const QString& file, int number)
{
    QByteArray cookie(16, Qt::Uninitialized);
    for (char& c : cookie)
        c = char(QRandomGenerator::system()->bounded(256));
    // Writes a length in two bytes, high byte first, and then the data. The 18 characters of the
    // protocol name below get the length bytes 00 12 in hex.
    auto field = [](QByteArray& out, const QByteArray& data) {
        out += char((data.size() >> 8) & 0xFF);
        out += char(data.size() & 0xFF);
        out += data;
    };
    QByteArray entry;
    entry += char(0xFF); // FamilyWild
    entry += char(0xFF);
    // The address is empty because the wildcard family matches any.
    field(entry, QByteArray());
    field(entry, QByteArray::number(number));
    field(entry, QByteArrayLiteral("MIT-MAGIC-COOKIE-1"));
    field(entry, cookie);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(entry);
    return out.commit();
}

HeadlessScreen startHeadlessDisplay(const QString& home)
{
    HeadlessScreen screen;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString x11vnc = QStandardPaths::findExecutable(QStringLiteral("x11vnc"));
    // Each failing check fills the one placeholder with its own reason.
    const QString refusal = QStringLiteral(
        "No display found, and the screen cannot be served safely: %1. Start the program under xvfb-run "
        "(xvfb-run -a morvian-spa ...), or from another machine with ssh -X; or install xvfb and x11vnc, and "
        "the program shares its screen by VNC on 127.0.0.1 only, behind a password (reach it through an SSH "
        "tunnel).");
    if (xvfb.isEmpty() || x11vnc.isEmpty()) {
        screen.message = refusal.arg(xvfb.isEmpty() ? QStringLiteral("Xvfb is not installed")
                                                    : QStringLiteral("x11vnc is not installed"));
        return screen;
    }
    // Must come before the first DataFolder::path, which the password and cookie files depend on.
    DataFolder::resolve(home);
    screen.passwordFile = DataFolder::path(QStringLiteral("vnc-password"));
    bool made = false;
    const QString password = vncPassword(screen.passwordFile, &made);
    if (password.isEmpty()) {
        screen.message = refusal.arg(QStringLiteral("the password file %1 cannot be written").arg(screen.passwordFile));
        return screen;
    }
    screen.port = freePort(5900);
    if (!screen.port) {
        screen.message = refusal.arg(QStringLiteral("no free port from 5900 on"));
        return screen;
    }
    // Installed before any helper runs, so a signal during the waits below also takes down what
    // has been started.
    std::signal(SIGTERM, onTerminate);
    std::signal(SIGINT, onTerminate);
    std::signal(SIGHUP, onTerminate);
    // A number is taken only if it has neither a socket nor a lock file: with a lock left for 90
    // and nothing for 91, the display is :91.
    int n = 90;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        ++n;
    const QString display = QStringLiteral(":%1").arg(n);
    g_xauth = DataFolder::path(QStringLiteral(".Xauthority-%1").arg(n));
    if (!writeXauthority(g_xauth, n)) {
        screen.message = refusal.arg(QStringLiteral("the X authority file %1 cannot be written").arg(g_xauth));
        return screen;
    }
    qputenv("XAUTHORITY", QFile::encodeName(g_xauth));
    qstrncpy(g_xauthPath, QFile::encodeName(g_xauth).constData(), sizeof g_xauthPath);
    g_xvfb = spawn(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-auth"), g_xauth},
                   SIGTERM);
    // Waits up to 5 seconds, 50 times 100 ms, for the server's socket, which shows that it is up.
    for (int i = 0; i < 50 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
        QThread::msleep(100);
    // Covers a failed fork, a failed exec and a server that gave up, as none of them leaves a
    // socket.
    if (!g_xvfb || !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
        stopHeadlessDisplay();
        screen.message = refusal.arg(QStringLiteral("Xvfb did not start"));
        return screen;
    }
    qputenv("DISPLAY", display.toLatin1());
    g_vnc = spawn(x11vnc, {QStringLiteral("-display"), display, QStringLiteral("-auth"), g_xauth,
                           QStringLiteral("-localhost"), QStringLiteral("-noipv6"), QStringLiteral("-rfbport"),
                           QString::number(screen.port), QStringLiteral("-passwdfile"), screen.passwordFile,
                           QStringLiteral("-forever"), QStringLiteral("-shared"), QStringLiteral("-quiet")},
                  SIGKILL);
    // Up when it listens anywhere; kept only when every address it listens
    // on is a loopback one (127.0.0.0/8 or ::1, as a standard hosts file
    // makes "localhost" both).
    QList<QHostAddress> listeners;
    // Waits up to 10 seconds. A helper that has already ended is collected by waitpid, and its id
    // is zeroed so that stopHeadlessDisplay does not signal a number the system may have reused.
    for (int i = 0; i < 100 && g_vnc > 0 && listeners.isEmpty(); ++i) {
        if (waitpid(g_vnc, nullptr, WNOHANG) == g_vnc) {
            g_vnc = 0;
            break;
        }
        listeners = tcpListeners(screen.port);
        if (listeners.isEmpty())
            QThread::msleep(100);
    }
    if (listeners.isEmpty()) {
        stopHeadlessDisplay();
        screen.message = refusal.arg(QStringLiteral("x11vnc did not start"));
        return screen;
    }
    // Its other sockets follow the first within moments.
    QThread::msleep(200);
    listeners = tcpListeners(screen.port);
    if (!listensOnlyOnLoopback(listeners)) {
        QStringList where;
        for (const QHostAddress& a : listeners)
            where << a.toString();
        stopHeadlessDisplay();
        screen.message = refusal.arg(QStringLiteral("x11vnc listens on %1, not only on the loopback address")
                                         .arg(where.join(QStringLiteral(", "))));
        return screen;
    }
    screen.started = true;
    screen.message = QStringLiteral("No display found: Morvian SPA runs on its own screen %1, shared by VNC on "
                                    "127.0.0.1:%2 only (from another machine: ssh -L %2:127.0.0.1:%2 this-host, "
                                    "then point a VNC viewer at localhost:%2). ")
                         .arg(display)
                         .arg(screen.port);
    screen.message += made ? QStringLiteral("VNC password: %1 (shown only now; kept in %2).").arg(password, screen.passwordFile)
                           : QStringLiteral("The VNC password is in %1.").arg(screen.passwordFile);
    return screen;
}

// Also fits a partial start or a second call, since ids that are zero and an empty path are passed
// over. The VNC server goes first because it is a client of the X server.
void stopHeadlessDisplay()
{
    for (pid_t* p : {&g_vnc, &g_xvfb}) {
        if (*p > 0) {
            kill(*p, p == &g_vnc ? SIGKILL : SIGTERM);
            // Waits for the end, so that no zombie remains and the cookie file is removed only
            // after both are gone.
            waitpid(*p, nullptr, 0);
            *p = 0;
        }
    }
    if (!g_xauth.isEmpty()) {
        QFile::remove(g_xauth);
        g_xauth.clear();
        g_xauthPath[0] = 0;
    }
}

} // namespace morvian
