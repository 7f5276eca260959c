// The program's command line: the desk's options, the jobs and commands
// without a window (found by name, unknown ones refused with exit status 2),
// their dispatch with the data module, and --help listing them.
#include "app/CommandLine.h"
#include "core/DataFolder.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "framework/Desk.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace morvian;

class CommandLineTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QStringList seen; // what the dummy job was given

    static QStringList args(const QString& line)
    {
        QStringList out{QStringLiteral("morvian-spa")};
        if (!line.isEmpty())
            out << line.split(QLatin1Char(' '));
        return out;
    }

private slots:
    void initTestCase()
    {
        Secrets::setKeyFile(QString());
        CommandSpec job;
        job.name = QStringLiteral("deneme");
        job.description = QStringLiteral("a job for the test");
        job.options = {QCommandLineOption({QStringLiteral("outcome")}, QStringLiteral("what the job does"),
                                          QStringLiteral("WHAT"))};
        job.run = [this](CommandContext& c) {
            seen = {c.option(QStringLiteral("outcome")), c.arguments().join(QLatin1Char(',')),
                    c.fsdm() && c.fsdm()->DB.isOpen() ? QStringLiteral("open") : QStringLiteral("closed"),
                    c.fsdm() ? c.fsdm()->session.UserCode : QString()};
            const QString outcome = c.option(QStringLiteral("outcome"));
            if (outcome == QLatin1String("refuse"))
                ShowError(QStringLiteral("Kural izin vermiyor"));
            if (outcome == QLatin1String("fault"))
                throw std::runtime_error("disk dolu");
            c.progress(QStringLiteral("deneme: bitti"));
            return int(CommandDone);
        };
        RegisterCommand(job);
        CommandSpec word;
        word.kind = CommandKind::Word;
        word.name = QStringLiteral("door");
        word.description = QStringLiteral("a card at the door");
        word.usesDatabase = false;
        word.run = [this](CommandContext& c) {
            seen = {c.arguments().join(QLatin1Char(',')), c.fsdm() ? QStringLiteral("db") : QStringLiteral("no db")};
            return int(CommandDone);
        };
        RegisterCommand(word);
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("error");
        using A = CommandLine::Action;
        QTest::newRow("desk") << "" << int(A::Desk) << "" << "" << "";
        QTest::newRow("home") << "--home /srv/kulüp" << int(A::Desk) << "/srv/kulüp" << "" << "";
        QTest::newRow("home=") << "--home=/srv/x" << int(A::Desk) << "/srv/x" << "" << "";
        QTest::newRow("qt platform") << "-platform offscreen --home /h" << int(A::Desk) << "/h" << "" << "";
        QTest::newRow("help") << "--help" << int(A::Help) << "" << "" << "";
        QTest::newRow("-h") << "-h" << int(A::Help) << "" << "" << "";
        QTest::newRow("version") << "--version" << int(A::Version) << "" << "" << "";
        QTest::newRow("job") << "--home /h --job deneme --outcome ok" << int(A::Command) << "/h" << "deneme" << "";
        QTest::newRow("job any case") << "--job DENEME" << int(A::Command) << "" << "deneme" << "";
        QTest::newRow("command word") << "door 1234 --home /h" << int(A::Command) << "/h" << "door" << "";
        QTest::newRow("unknown job") << "--job nope" << int(A::Error) << "" << ""
                                     << "unknown job \"nope\"; the jobs are: deneme";
        QTest::newRow("unknown command") << "kapı" << int(A::Error) << "" << "" << "unknown command \"kapı\"";
        QTest::newRow("unknown option") << "--renk mavi" << int(A::Error) << "" << "" << "renk";
        QTest::newRow("job without name") << "--job" << int(A::Error) << "" << "" << "job";
        QTest::newRow("empty home") << "--home=" << int(A::Error) << "" << "" << "--home needs a folder";
    }
    void parsing()
    {
        QFETCH(QString, line);
        QFETCH(int, action);
        QFETCH(QString, home);
        QFETCH(QString, command);
        QFETCH(QString, error);
        const CommandLine cl = ParseCommandLine(args(line));
        QVERIFY2(int(cl.action) == action, qPrintable(cl.error));
        QCOMPARE(cl.home, home);
        QCOMPARE(cl.command ? cl.command->name : QString(), command);
        QVERIFY2(cl.error.contains(error), qPrintable(cl.error));
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("given");
        QTest::newRow("done") << "--job deneme --outcome ok a b" << int(CommandDone)
                              << QStringList{"ok", "a,b", "open", "DENEME"};
        QTest::newRow("refused") << "--job deneme --outcome refuse" << int(CommandRefused)
                                 << QStringList{"refuse", "", "open", "DENEME"};
        QTest::newRow("fault") << "--job deneme --outcome fault" << int(CommandFault)
                               << QStringList{"fault", "", "open", "DENEME"};
        QTest::newRow("word without database") << "door --home x 42" << int(CommandDone)
                                               << QStringList{"42", "no db"};
    }
    void dispatch()
    {
        QFETCH(QString, line);
        QFETCH(int, status);
        QFETCH(QStringList, given);
        seen.clear();
        const CommandLine cl = ParseCommandLine(args(line + " --home " + dir.path()));
        QCOMPARE(int(cl.action), int(CommandLine::Action::Command));
        QCOMPARE(RunCommand(cl), status);
        QCOMPARE(seen, given);
    }

    void helpListsTheCommands()
    {
        const QString help = CommandLineHelp();
        for (const char* part : {"--home DIR", "--job NAME", "deneme", "a job for the test", "--outcome WHAT", "door",
                                 "1 when the rules refuse"})
            QVERIFY2(help.contains(QLatin1String(part)), part);
    }

    // The program itself: the exit statuses and texts a script sees.
    void program_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << "--help" << 0 << "Jobs (--job NAME):" << "";
        QTest::newRow("version") << "--version" << 0 << "morvian-spa " << "";
        QTest::newRow("unknown job") << "--job yok" << 2 << "" << "morvian-spa: unknown job \"yok\"";
        QTest::newRow("unknown option") << "--renk" << 2 << "" << "renk";
    }
    void program()
    {
        QFETCH(QString, line);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess p;
        p.start(MORVIAN_EXE, line.split(QLatin1Char(' ')));
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), status);
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardOutput()).contains(out));
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardError()).contains(err));
    }

    // A job's first start makes the error log's folder, where the cron
    // lines of the README append their output.
    void firstStartMakesTheErrorFolder()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        QProcess p;
        p.start(MORVIAN_EXE, {QStringLiteral("--home"), home, QStringLiteral("--job"), QStringLiteral("passivate")});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QFileInfo(home + QStringLiteral("/Errors")).isDir());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_commandline.moc"
