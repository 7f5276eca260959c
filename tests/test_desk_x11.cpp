// The program as a new desk first meets it: started on a fresh data folder,
// on a real X server without a window manager (Xvfb), as the headless mode
// and bare kiosk displays run it. Only the login may show, at a size that
// fits its fields; after the first sign-in only the main window, filling the
// screen. Windows are read from the X server itself (xdotool), keys go in
// through it. Skips when Xvfb or xdotool is not installed.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

const QSize kScreen(1280, 800);

struct XWindow {
    QString id;
    QString name;
    QRect geometry;
};

QString describe(const QList<XWindow>& windows)
{
    QStringList out;
    for (const XWindow& w : windows)
        out << QStringLiteral("\"%1\" %2x%3+%4+%5")
                   .arg(w.name)
                   .arg(w.geometry.width())
                   .arg(w.geometry.height())
                   .arg(w.geometry.x())
                   .arg(w.geometry.y());
    return out.isEmpty() ? QStringLiteral("none") : out.join(QStringLiteral(", "));
}

} // namespace

class TestDeskX11 : public QObject {
    Q_OBJECT
    QString m_xvfb, m_xdotool;
    QString m_display;
    QProcess m_server;
    QProcess m_desk;
    QTemporaryDir m_home;

    QString run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(m_xdotool, args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    // Every window of the screen that can be seen, with its name and place.
    QList<XWindow> visibleWindows()
    {
        QList<XWindow> out;
        // Unnamed windows count too: search by class, which every Qt window
        // has; the screen's root window is no window of the program.
        auto search = [this](const char* depth) {
            return run({QStringLiteral("search"), QStringLiteral("--maxdepth"), QLatin1String(depth),
                        QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral(".*")})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        const QStringList roots = search("0");
        for (const QString& id : search("-1")) {
            if (roots.contains(id))
                continue;
            XWindow w;
            w.id = id.trimmed();
            w.name = run({QStringLiteral("getwindowname"), w.id});
            QHash<QString, int> g;
            for (const QString& line : run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), w.id})
                                           .split(QLatin1Char('\n'))) {
                const int eq = line.indexOf(QLatin1Char('='));
                if (eq > 0)
                    g.insert(line.left(eq), line.mid(eq + 1).toInt());
            }
            w.geometry = QRect(g.value(QStringLiteral("X")), g.value(QStringLiteral("Y")), g.value(QStringLiteral("WIDTH")),
                               g.value(QStringLiteral("HEIGHT")));
            out << w;
        }
        // Newest last: the window in front of the others.
        std::sort(out.begin(), out.end(), [](const XWindow& a, const XWindow& b) { return a.id.toULongLong() < b.id.toULongLong(); });
        return out;
    }

    // Waits until a window whose name is one of `names` can be seen.
    std::optional<XWindow> waitFor(const QStringList& names, int ms = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && m_desk.state() == QProcess::Running) {
            for (const XWindow& w : visibleWindows())
                if (names.contains(w.name))
                    return w;
            QThread::msleep(200);
        }
        return std::nullopt;
    }

    // The screen settles: nothing appears or goes for a while.
    QList<XWindow> settled()
    {
        QList<XWindow> last = visibleWindows();
        for (int i = 0; i < 10; ++i) {
            QThread::msleep(300);
            QList<XWindow> now = visibleWindows();
            if (describe(now) == describe(last) && i >= 2)
                return now;
            last = now;
        }
        return last;
    }

    void keys(const XWindow& w, const QStringList& what)
    {
        run({QStringLiteral("windowfocus"), w.id});
        QThread::msleep(150);
        for (const QString& k : what) {
            if (k.startsWith(QLatin1Char('=')))
                run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), k.mid(1)});
            else
                run({QStringLiteral("key"), k});
            QThread::msleep(120);
        }
    }

    void screenshot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("MORVIAN_SHOT_DIR");
        const QString xwd = QStandardPaths::findExecutable(QStringLiteral("xwd"));
        if (dir.isEmpty() || xwd.isEmpty())
            return;
        QProcess p;
        p.start(xwd, {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), m_display,
                      QStringLiteral("-out"), dir + QLatin1Char('/') + name + QStringLiteral(".xwd")});
        p.waitForFinished(10000);
    }

private slots:
    void initTestCase()
    {
        m_xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        if (m_xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        QVERIFY(QFile::exists(QStringLiteral(MORVIAN_SPA_BIN)));
        int n = 140;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        m_display = QStringLiteral(":%1").arg(n);
        m_server.start(m_xvfb, {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(m_server.waitForStarted());
        for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
            QThread::msleep(100);
        QVERIFY2(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)), "Xvfb did not start");
    }
    void cleanupTestCase()
    {
        for (QProcess* p : {&m_desk, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    void firstStartShowsTheLoginAlone()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("MORVIAN_HOME"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("HOME"), m_home.path());
        m_desk.setProcessEnvironment(env);
        m_desk.setProcessChannelMode(QProcess::ForwardedChannels);
        m_desk.start(QStringLiteral(MORVIAN_SPA_BIN), {QStringLiteral("--home"), m_home.path() + QStringLiteral("/desk")});
        QVERIFY(m_desk.waitForStarted());

        const QStringList loginNames{QStringLiteral("Morvian Login"), QStringLiteral("Login")};
        QVERIFY2(waitFor(loginNames), qPrintable(QStringLiteral("no login window; seen: ") + describe(visibleWindows())));
        const QList<XWindow> shown = settled();
        screenshot(QStringLiteral("x11-login"));
        QVERIFY2(shown.size() == 1 && loginNames.contains(shown.first().name),
                 qPrintable(QStringLiteral("windows shown: ") + describe(shown)));
        const QRect login = shown.first().geometry;
        QVERIFY2(login.width() >= 300 && login.height() >= 150 && login.width() <= 900 && login.height() <= 600,
                 qPrintable(QStringLiteral("login ") + describe(shown)));
        QVERIFY2(QRect(QPoint(0, 0), kScreen).contains(login), qPrintable(describe(shown)));
    }

    void firstSignInLeavesTheMainWindowAlone()
    {
        if (m_desk.state() != QProcess::Running)
            QSKIP("the program is not running");
        const QString password = QStringLiteral("Desk-2026!");
        bool typedCode = false, typedPassword = false;
        QElapsedTimer clock;
        clock.start();
        // A clerk answers whatever is in front: the user code S (no password
        // yet), the notes of the first start, and the new password.
        while (clock.elapsed() < 90000 && m_desk.state() == QProcess::Running) {
            const QList<XWindow> shown = settled();
            for (const XWindow& w : shown)
                QVERIFY2(w.name != QStringLiteral("Lütfen Bekleyiniz...") && w.name != QStringLiteral("Please Wait..."),
                         qPrintable(QStringLiteral("the wait window is left over: ") + describe(shown)));
            if (shown.size() == 1 && shown.first().name == QStringLiteral("Morvian SPA"))
                break;
            const XWindow& front = shown.last();
            if (front.name.endsWith(QStringLiteral(" Message"))) {
                keys(front, {QStringLiteral("Return")});
            } else if ((front.name == QStringLiteral("Şifre Değiştirme") || front.name == QStringLiteral("Change Password"))
                       && !typedPassword) {
                // (A first start on a machine that is not Turkish signs in in English.)
                typedPassword = true;
                keys(front, {QLatin1Char('=') + password, QStringLiteral("Tab"), QLatin1Char('=') + password,
                             QStringLiteral("Return"), QStringLiteral("Return")});
            } else if (front.name.contains(QStringLiteral("Login")) && !typedCode) {
                typedCode = true;
                keys(front, {QStringLiteral("=S"), QStringLiteral("Return"), QStringLiteral("Return")});
            } else {
                QThread::msleep(300);
            }
        }
        const QList<XWindow> shown = settled();
        screenshot(QStringLiteral("x11-main"));
        QVERIFY2(typedCode && typedPassword, qPrintable(describe(shown)));
        QVERIFY2(shown.size() == 1 && shown.first().name == QStringLiteral("Morvian SPA"),
                 qPrintable(QStringLiteral("windows shown: ") + describe(shown)));
        // Maximised: without a window manager, the window itself fills the screen.
        QCOMPARE(shown.first().geometry, QRect(QPoint(0, 0), kScreen));
    }
};

QTEST_GUILESS_MAIN(TestDeskX11)
#include "test_desk_x11.moc"
