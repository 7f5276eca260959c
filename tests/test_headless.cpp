// The program started without a display: it serves its screen by VNC on
// the loopback address only, behind a password kept in the data folder and
// shown once, or refuses and says how to start instead.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class HeadlessTest : public QObject {
    Q_OBJECT

    static QProcessEnvironment withoutDisplay()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
            env.remove(QString::fromLatin1(v));
        return env;
    }

    // Addresses listening on `port` from /proc/net/tcp or tcp6, as hex.
    static QStringList listeners(const char* table, quint16 port)
    {
        QFile f(QString::fromLatin1(table));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QString hexPort = QStringLiteral("%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QStringList cols = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
            if (cols.size() > 3 && cols[3] == QLatin1String("0A") && cols[1].endsWith(QLatin1Char(':') + hexPort))
                out << cols[1].section(QLatin1Char(':'), 0, 0);
        }
        return out;
    }

    // The security types the VNC server offers before anything is sent.
    static QList<int> securityTypes(quint16 port)
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(5000))
            return {};
        while (s.bytesAvailable() < 12 && s.waitForReadyRead(5000)) {
        }
        if (!s.read(12).startsWith("RFB "))
            return {};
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
        for (int i = 0; i < 300 && !where.match(err).hasMatch() && p.state() != QProcess::NotRunning; ++i) {
            p.waitForReadyRead(100);
            err += QString::fromLocal8Bit(p.readAllStandardError());
        }
        *port = quint16(where.match(err).captured(1).toUInt());
        return err;
    }

    static void stop(QProcess& p)
    {
        p.terminate();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

private slots:
    void refusesWithoutTheHelperPrograms()
    {
        QTemporaryDir dir, emptyPath;
        QProcess p;
        QProcessEnvironment env = withoutDisplay();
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
        const auto cleanup = qScopeGuard([&p] { stop(p); });

        QFile f(passwordFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString password = QString::fromLatin1(f.readLine()).trimmed();
        QCOMPARE(password.size(), 8);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(passwordFile).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(err.count(password), 1);

        QCOMPARE(listeners("/proc/net/tcp", port), QStringList{QStringLiteral("0100007F")});
        QCOMPARE(listeners("/proc/net/tcp6", port), QStringList());
        const QList<int> types = securityTypes(port);
        QVERIFY2(types.contains(2) && !types.contains(1), qPrintable(QString::number(types.size())));
        stop(p);
        QTRY_COMPARE_WITH_TIMEOUT(listeners("/proc/net/tcp", port), QStringList(), 5000);

        // The next start keeps the password and does not show it again.
        QProcess again;
        quint16 port2 = 0;
        const QString err2 = startAndWait(again, dir.path(), &port2);
        const auto cleanup2 = qScopeGuard([&again] { stop(again); });
        QVERIFY2(port2 != 0, qPrintable(err2));
        QVERIFY2(!err2.contains(password) && err2.contains(passwordFile), qPrintable(err2));
    }
};

QTEST_GUILESS_MAIN(HeadlessTest)
#include "test_headless.moc"
