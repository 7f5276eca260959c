// The program started without a display: it serves its screen by VNC on
// the loopback address only, behind a password kept in the data folder and
// shown once, or refuses and says how to start instead.
#include "core/TcpListeners.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// Starts the real program as a child process without a display and judges it from outside: by exit
// code, standard error, the files in its home folder, the kernel's listener tables and a short VNC
// handshake. startAndWait() takes the port from the program's own message, and the later checks
// work on that port. The table test needs no process; it feeds made-up kernel tables to
// listenersInTable().
class HeadlessTest : public QObject {
    Q_OBJECT

    static QProcessEnvironment withoutDisplay()
    {
        // A copy of the runner's environment, so PATH and the rest survive; the four removed
        // variables could lead the program to the desktop or Qt platform the tests use.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
            env.remove(QString::fromLatin1(v));
        return env;
    }

    // The security types the VNC server offers before anything is sent.
    static QList<int> securityTypes(quint16 port)
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(5000))
            return {};
        // In RFB the server speaks first, with a 12-byte version line. TCP may deliver it in
        // pieces, so one read might not be enough.
        while (s.bytesAvailable() < 12 && s.waitForReadyRead(5000)) {
        }
        if (!s.read(12).startsWith("RFB "))
            return {};
        // With version 3.8 agreed the server sends a count byte and then that many type bytes;
        // under 3.3 it would name a single type.
        s.write("RFB 003.008\n");
        s.waitForBytesWritten(2000);
        while (s.bytesAvailable() < 1 && s.waitForReadyRead(5000)) {
        }
        const int count = uchar(s.read(1).at(0));
        while (s.bytesAvailable() < count && s.waitForReadyRead(5000)) {
        }
        QList<int> types;
        for (char c : s.read(count))
            types << uchar(c);
        return types;
    }

    // Starts the program and waits for the line that says where its screen is.
    static QString startAndWait(QProcess& p, const QString& home, quint16* port)
    {
        p.setProcessEnvironment(withoutDisplay());
        p.start(MORVIAN_EXE, {QStringLiteral("--home"), home});
        QString err;
        static const QRegularExpression where(QStringLiteral("127\\.0\\.0\\.1:(\\d+)"));
        // At most 300 rounds of 100 ms, cut short by a match or by the program ending. The wait
        // watches standard output by default, so standard error may be picked up when a round runs
        // out.
        for (int i = 0; i < 300 && !where.match(err).hasMatch() && p.state() != QProcess::NotRunning; ++i) {
            p.waitForReadyRead(100);
            err += QString::fromLocal8Bit(p.readAllStandardError());
        }
        *port = quint16(where.match(err).captured(1).toUInt());
        // Without a match captured(1) is empty and the port becomes 0, which the callers take as a
        // failed start.
        return err;
    }

    // terminate() leaves the program time for its own shutdown; kill() follows after 10 seconds. A
    // second call on a finished process returns at once, as happens when the scope guard follows
    // an explicit stop.
    static void stop(QProcess& p)
    {
        p.terminate();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

private slots:
    // The kernel's listener tables: which listeners count as this machine's only.
    void loopbackListeners_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("loopbackOnly");
        const QByteArray head = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
        auto row = [](const char* local, const char* state = "0A") {
            return QByteArray("   0: ") + local + " 00000000:0000 " + state + " 00000000:00000000 00:00000000 00000000     0        0 1 1\n";
        };
        QTest::newRow("127.0.0.1") << head + row("0100007F:170C") << QStringList{"127.0.0.1"} << true;
        QTest::newRow("elsewhere in 127/8") << head + row("0302017F:170C") << QStringList{"127.1.2.3"} << true;
        // An IPv6 address is four such words, each swapped on its own: the last one, 01000000, is
        // 1, which makes ::1.
        QTest::newRow("::1") << head + row("00000000000000000000000001000000:170C") << QStringList{"::1"} << true;
        QTest::newRow("127.0.0.1 and ::1") << head + row("0100007F:170C") + row("00000000000000000000000001000000:170C")
                                           << QStringList{"127.0.0.1", "::1"} << true;
        QTest::newRow("every IPv4 address") << head + row("00000000:170C") << QStringList{"0.0.0.0"} << false;
        QTest::newRow("every IPv6 address") << head + row("0100007F:170C") + row("00000000000000000000000000000000:170C")
                                            << QStringList{"127.0.0.1", "::"} << false;
        QTest::newRow("a private network") << head + row("0101A8C0:170C") << QStringList{"192.168.1.1"} << false;
        // 170D is 5901, so nothing is found, and an empty list does not count as loopback only.
        QTest::newRow("another port") << head + row("0100007F:170D") << QStringList() << false;
        QTest::newRow("connected, not listening") << head + row("0100007F:170C", "01") << QStringList() << false;
        QTest::newRow("nothing") << head << QStringList() << false;
    }
    void loopbackListeners()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, addresses);
        QFETCH(bool, loopbackOnly);
        const QList<QHostAddress> found = morvian::listenersInTable(table, 5900);
        QStringList texts;
        for (const QHostAddress& a : found)
            texts << a.toString();
        QCOMPARE(texts, addresses);
        QCOMPARE(morvian::listensOnlyOnLoopback(found), loopbackOnly);
    }

    void refusesWithoutTheHelperPrograms()
    {
        QTemporaryDir dir, emptyPath;
        QProcess p;
        QProcessEnvironment env = withoutDisplay();
        // An empty folder as PATH hides Xvfb and x11vnc even where they are installed.
        env.insert(QStringLiteral("PATH"), emptyPath.path());
        p.setProcessEnvironment(env);
        p.start(MORVIAN_EXE, {QStringLiteral("--home"), dir.path()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        for (const char* part : {"No display found", "xvfb-run", "ssh -X", "127.0.0.1 only"})
            QVERIFY2(err.contains(QLatin1String(part)), qPrintable(err));
        // Nothing was started or written: no password, no database.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vnc-password"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("DB"))));
    }

    void servesOnLoopbackWithAPassword()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("x11vnc")).isEmpty())
            QSKIP("Xvfb and x11vnc are not installed");
        QTemporaryDir dir;
        const QString passwordFile = dir.filePath(QStringLiteral("vnc-password"));
        QProcess p;
        quint16 port = 0;
        const QString err = startAndWait(p, dir.path(), &port);
        QVERIFY2(port != 0, qPrintable(err));
        // Declared after p, so it runs before p is destroyed, also when a failing check returns
        // early.
        const auto cleanup = qScopeGuard([&p] { stop(p); });

        QFile f(passwordFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString password = QString::fromLatin1(f.readLine()).trimmed();
        QCOMPARE(password.size(), 8);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(passwordFile).constData(), &st), 0);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner alone.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(err.count(password), 1);

        // 127.0.0.1 for the viewer the message names; ::1 beside it is as
        // private; nothing else.
        const QList<QHostAddress> where = morvian::tcpListeners(port);
        QVERIFY(where.contains(QHostAddress(QHostAddress::LocalHost)));
        for (const QHostAddress& a : where)
            QVERIFY2(a.isLoopback(), qPrintable(a.toString()));
        const QList<int> types = securityTypes(port);
        // Type 1 is no authentication, type 2 the VNC password. A handshake that broke off at the
        // version line gives an empty list, which fails here too.
        QVERIFY2(types.contains(2) && !types.contains(1), qPrintable(QString::number(types.size())));
        stop(p);
        QTRY_VERIFY_WITH_TIMEOUT(morvian::tcpListeners(port).isEmpty(), 5000);

        // The next start keeps the password and does not show it again.
        QProcess again;
        quint16 port2 = 0;
        // The same home folder as before, so the stored password is found; the message then names
        // its file instead.
        const QString err2 = startAndWait(again, dir.path(), &port2);
        const auto cleanup2 = qScopeGuard([&again] { stop(again); });
        QVERIFY2(port2 != 0, qPrintable(err2));
        QVERIFY2(!err2.contains(password) && err2.contains(passwordFile), qPrintable(err2));
    }
};

QTEST_GUILESS_MAIN(HeadlessTest)
#include "test_headless.moc"
