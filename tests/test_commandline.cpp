// The program's command line: the desk's options, the jobs and commands
// without a window (found by name, unknown ones refused with exit status 2),
// their dispatch with the data module, and --help listing them.
#include "app/CommandLine.h"
#include "core/Clock.h"
#include "core/CommandValues.h"
#include "core/DeskJobs.h"
#include "core/DataFolder.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "framework/Desk.h"

#include <QProcess>
#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>

using namespace morvian;

// Two kinds of check share this class. Parsing, dispatch and option values run in this process
// with the dummy commands from initTestCase(); the tests that start MORVIAN_EXE see the real
// program, which knows nothing of those dummies. Qt Test runs the slots in the order they are
// declared, and the parsing rows depend on that.
class CommandLineTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QStringList seen; // what the dummy job was given

    // Builds the list a program would receive, its own name first. The line is cut at every single
    // space, so no value may contain one: "--job deneme" gives three entries, and an empty line
    // just the name.
    static QStringList args(const QString& line)
    {
        QStringList out{QStringLiteral("morvian-spa")};
        if (!line.isEmpty())
            out << line.split(QLatin1Char(' '));
        return out;
    }

private slots:
    // Runs once, before all tests. What is registered here stays registered for the whole process,
    // so the later tests see both commands.
    void initTestCase()
    {
        Secrets::setKeyFile(QString());
        CommandSpec job;
        job.name = QStringLiteral("deneme");
        job.description = QStringLiteral("a job for the test");
        // The value name makes --outcome an option that takes a value, and it is the word the help
        // prints after it, as helpListsTheCommands() expects.
        job.options = {QCommandLineOption({QStringLiteral("outcome")}, QStringLiteral("what the job does"),
                                          QStringLiteral("WHAT"))};
        job.run = [this](CommandContext& c) {
            // Recorded before the outcome is acted on, so the refused and faulting runs can be
            // checked for what they were given too. fsdm() is tested before use, as a command may
            // run without a data module.
            seen = {c.option(QStringLiteral("outcome")), c.arguments().join(QLatin1Char(',')),
                    c.fsdm() && c.fsdm()->DB.isOpen() ? QStringLiteral("open") : QStringLiteral("closed"),
                    c.fsdm() ? c.fsdm()->session.UserCode : QString()};
            const QString outcome = c.option(QStringLiteral("outcome"));
            // The outcomes cover the three ways a job can end: ShowError leads to CommandRefused,
            // an exception to CommandFault, and any other word falls through to CommandDone.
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
        // This makes the word run without a data module: fsdm() is null in its run function, which
        // records "no db".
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
        // A fragment that must occur in the error text. An empty one is contained in any text, so
        // for the good rows the action column is the real check.
        QTest::addColumn<QString>("error");
        using A = CommandLine::Action;
        QTest::newRow("desk") << "" << int(A::Desk) << "" << "" << "";
        QTest::newRow("home") << "--home /srv/kulüp" << int(A::Desk) << "/srv/kulüp" << "" << "";
        QTest::newRow("home=") << "--home=/srv/x" << int(A::Desk) << "/srv/x" << "" << "";
        // -platform is an option of Qt itself. It must be accepted without disturbing the options
        // after it.
        QTest::newRow("qt platform") << "-platform offscreen --home /h" << int(A::Desk) << "/h" << "" << "";
        QTest::newRow("help") << "--help" << int(A::Help) << "" << "" << "";
        QTest::newRow("-h") << "-h" << int(A::Help) << "" << "" << "";
        QTest::newRow("version") << "--version" << int(A::Version) << "" << "" << "";
        QTest::newRow("job") << "--home /h --job deneme --outcome ok" << int(A::Command) << "/h" << "deneme" << "";
        // The job's name is matched without regard to case, yet the command found carries its
        // registered spelling, "deneme".
        QTest::newRow("job any case") << "--job DENEME" << int(A::Command) << "" << "deneme" << "";
        QTest::newRow("command word") << "door 1234 --home /h" << int(A::Command) << "/h" << "door" << "";
        // The list must begin with "deneme", and "door" is no job. Were the desk's real jobs
        // registered by then, others could come first, so backupsInOneSecondGetDistinctNames(),
        // which registers them, has to stay below this test.
        QTest::newRow("unknown job") << "--job nope" << int(A::Error) << "" << ""
                                     << "unknown job \"nope\"; the jobs are: deneme";
        QTest::newRow("unknown command") << "kapı" << int(A::Error) << "" << "" << "unknown command \"kapı\"";
        // Only the option's name is looked for, leaving the wording around it open.
        QTest::newRow("unknown option") << "--renk mavi" << int(A::Error) << "" << "" << "renk";
        QTest::newRow("job without name") << "--job" << int(A::Error) << "" << "" << "job";
        QTest::newRow("empty home") << "--home=" << int(A::Error) << "" << "" << "--home needs a folder";
        // One run does one job, and nothing is dropped without a word.
        QTest::newRow("second job") << "--job deneme --job deneme" << int(A::Error) << "" << ""
                                    << "--job is given 2 times";
        QTest::newRow("command after a job") << "--job deneme door" << int(A::Error) << "" << ""
                                             << "a job takes no further words, not \"door\"";
        QTest::newRow("words after a job") << "--job deneme a b" << int(A::Error) << "" << ""
                                           << "a job takes no further words, not \"a b\"";
    }
    void parsing()
    {
        QFETCH(QString, line);
        QFETCH(int, action);
        QFETCH(QString, home);
        QFETCH(QString, command);
        QFETCH(QString, error);
        const CommandLine cl = ParseCommandLine(args(line));
        // The parser's own error is given as the failure text, so a row that is refused
        // unexpectedly says why.
        QVERIFY2(int(cl.action) == action, qPrintable(cl.error));
        QCOMPARE(cl.home, home);
        // command is null when nothing was found or asked for; such rows expect an empty name.
        QCOMPARE(cl.command ? cl.command->name : QString(), command);
        QVERIFY2(cl.error.contains(error), qPrintable(cl.error));
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("given");
        // The four entries follow what the dummy job records: the outcome, its further words
        // (none), the state of the database, and the session's user code, which for a job is its
        // name in capitals.
        QTest::newRow("done") << "--job deneme --outcome ok" << int(CommandDone)
                              << QStringList{"ok", "", "open", "DENEME"};
        QTest::newRow("refused") << "--job deneme --outcome refuse" << int(CommandRefused)
                                 << QStringList{"refuse", "", "open", "DENEME"};
        QTest::newRow("fault") << "--job deneme --outcome fault" << int(CommandFault)
                               << QStringList{"fault", "", "open", "DENEME"};
        // "x" belongs to --home and is not a word of the command, so only "42" may reach it.
        // dispatch() adds a second --home, which does no harm as this command opens no database.
        QTest::newRow("word without database") << "door --home x 42" << int(CommandDone)
                                               << QStringList{"42", "no db"};
    }
    void dispatch()
    {
        QFETCH(QString, line);
        QFETCH(int, status);
        QFETCH(QStringList, given);
        // Emptied first, so that a command that never ran cannot pass on what the row before left
        // behind.
        seen.clear();
        // All rows share one folder: the first job sets it up and the later ones open what they
        // find. Its path must be free of spaces, since args() cuts at them.
        const CommandLine cl = ParseCommandLine(args(line + " --home " + dir.path()));
        QCOMPARE(int(cl.action), int(CommandLine::Action::Command));
        QCOMPARE(RunCommand(cl), status);
        QCOMPARE(seen, given);
    }

    void helpListsTheCommands()
    {
        const QString help = CommandLineHelp();
        // Only fragments are looked for: the general options, each dummy command with its
        // description, the value name of its option, and the explanation of an exit status.
        for (const char* part : {"--home DIR", "--job NAME", "deneme", "a job for the test", "--outcome WHAT", "door",
                                 "1 when the rules refuse"})
            QVERIFY2(help.contains(QLatin1String(part)), part);
    }

    // The values of --month, --date and --at: the whole text in the form
    // asked for, a month 01-12, a day that exists, a year the desk works with.
    void optionValues_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");   // yyyy-MM-dd[ HH:mm], empty when refused
        // A month is read as its first day, so 2026-10 comes back as 2026-10-01.
        QTest::newRow("month") << "month" << "2026-10" << "2026-10-01";
        QTest::newRow("month january") << "month" << "2027-01" << "2027-01-01";
        QTest::newRow("month 13") << "month" << "2026-13" << "";
        QTest::newRow("month 00") << "month" << "2026-00" << "";
        QTest::newRow("month with day") << "month" << "2026-10-01" << "";
        QTest::newRow("month slash") << "month" << "2026/10" << "";
        // QDate's own parsing may be more lenient than the form wanted here; a month of one digit
        // has to be refused although its meaning would be clear.
        QTest::newRow("month one digit") << "month" << "2026-1" << "";
        QTest::newRow("month year 1") << "month" << "0001-01" << "";
        // 1899-12 and 1900-01 are neighbouring months on either side of the lower limit: the first
        // is refused, the second read. Year 3000 is already beyond the upper one.
        QTest::newRow("month year 1899") << "month" << "1899-12" << "";
        QTest::newRow("month year 1900") << "month" << "1900-01" << "1900-01-01";
        QTest::newRow("month year 3000") << "month" << "3000-01" << "";
        QTest::newRow("month spaces") << "month" << " 2026-10" << "";
        QTest::newRow("month empty") << "month" << "" << "";
        QTest::newRow("date") << "date" << "2026-10-01" << "2026-10-01";
        // 2028 divides by four and has a 29 February, while 2026 has not. The pair shows that the
        // day is checked against the calendar and not just against 31.
        QTest::newRow("date leap day") << "date" << "2028-02-29" << "2028-02-29";
        QTest::newRow("date no leap day") << "date" << "2026-02-29" << "";
        QTest::newRow("date tail") << "date" << "2026-10-01x" << "";
        QTest::newRow("date with time") << "date" << "2026-10-01T10:00" << "";
        QTest::newRow("date month only") << "date" << "2026-10" << "";
        QTest::newRow("date dots") << "date" << "01.10.2026" << "";
        QTest::newRow("date year 1") << "date" << "0001-01-01" << "";
        QTest::newRow("moment") << "moment" << "2026-10-01 09:30" << "2026-10-01 09:30";
        QTest::newRow("moment seconds") << "moment" << "2026-10-01 09:30:00" << "";
        // 24:00 is refused and not carried over to midnight of the next day.
        QTest::newRow("moment hour 24") << "moment" << "2026-10-01 24:00" << "";
        QTest::newRow("moment tail") << "moment" << "2026-10-01 09:30x" << "";
    }
    void optionValues()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, read);
        // A refused value comes back as an invalid date or moment, whose toString() is empty. That
        // is why an empty "read" column stands for a refusal.
        QString got;
        if (kind == QLatin1String("month"))
            got = MonthOption(text).toString(QStringLiteral("yyyy-MM-dd"));
        else if (kind == QLatin1String("date"))
            got = DateOption(text).toString(QStringLiteral("yyyy-MM-dd"));
        else
            got = MomentOption(text).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QCOMPARE(got, read);
    }

    // Two backups in one second (a cron line and a clerk) keep both copies.
    void backupsInOneSecondGetDistinctNames()
    {
        // Adds the program's real jobs to the registry of this process, because "backup" is run
        // here through RunCommand and not as a program of its own.
        RegisterDeskJobs();
        QTemporaryDir home;
        // The clock stands still at 02:30:00, so all three runs fall into the same second. It
        // works only inside this process; a started program would use its own clock.
        setAppClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(2, 30, 0))));
        QStringList lines;
        for (int run = 0; run < 3; ++run) {
            const CommandLine cl = ParseCommandLine(args("--job backup --home " + home.path()));
            QCOMPARE(RunCommand(cl), int(CommandDone));
        }
        // The clock is shared by the whole process, so it is handed back before the later tests.
        setAppClock(nullptr);
        QStringList files = QDir(home.path() + "/Backups").entryList(QDir::Files, QDir::Name);
        // Three runs with two files each make six. The first run's names have no number and the
        // next ones count from 2. Sorted by name, '-' comes before '.', which puts each setup copy
        // ahead of its partner and the unnumbered pair last.
        QCOMPARE(files, (QStringList{"MORVIAN-20261217-023000-2-setup.sqlite", "MORVIAN-20261217-023000-2.sqlite",
                                     "MORVIAN-20261217-023000-3-setup.sqlite", "MORVIAN-20261217-023000-3.sqlite",
                                     "MORVIAN-20261217-023000-setup.sqlite", "MORVIAN-20261217-023000.sqlite"}));
    }

    // The data folder given by --home: a file is refused with that reason;
    // someone's own folder (other things, no Database.ini) is refused
    // unless told it is new, and then its files and folders keep their
    // modes; a name whose bytes are not UTF-8 is used as it is.
    void homeFolderIsChecked()
    {
        QTemporaryDir dir;
        // Starts the program and returns its exit status, or -1 if it could not be started or did
        // not end by itself. Its error output is appended to err, so callers clear err between
        // runs.
        auto run = [](const QList<QByteArray>& args, QByteArray* err) {
            // Arguments as bytes: QProcess would re-encode them.
            QList<QByteArray> all = {QByteArray(MORVIAN_EXE)};
            all << args;
            // The pointers lead into the byte arrays of all, so that list is complete before they
            // are taken and must stay unchanged until the spawn. The closing null pointer marks
            // the end of the arguments for the system.
            std::vector<char*> argv;
            for (QByteArray& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            int pipeFds[2];
            if (::pipe(pipeFds) != 0)
                return -1;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // In the child, descriptor 2 becomes the pipe's writing end, so what it prints as
            // errors arrives here. Its copy of the reading end is of no use to it and is closed.
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
            posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
            pid_t pid = 0;
            const int rc = posix_spawn(&pid, MORVIAN_EXE, &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            ::close(pipeFds[1]);
            if (rc != 0)
                return -1;
            char buf[4096];
            // Reading ends when no writing end is open any more, which is why the parent has
            // closed its own above. It is done before waitpid(), as a child with much to say would
            // otherwise block on a full pipe and never exit.
            for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
                err->append(buf, int(n));
            ::close(pipeFds[0]);
            int status = 0;
            ::waitpid(pid, &status, 0);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        };
        const QByteArray base = QFile::encodeName(dir.path());
        // The mask keeps the permission bits and drops the file type, so results compare directly
        // with values such as 0644. A path that cannot be read gives 0.
        auto modeOf = [](const QByteArray& p) {
            struct stat st {};
            ::stat(p.constData(), &st);
            return st.st_mode & 07777;
        };
        QByteArray err;
        // A file.
        QFile file(dir.path() + "/notlar.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(run({"--home", base + "/notlar.txt", "--job", "passivate"}, &err), 2);
        QVERIFY2(err.contains("is a file, not a folder"), err.constData());
        // A user's folder: a 0644 file and a 0755 folder in a 0755 folder.
        const QByteArray own = base + "/kendi";
        QVERIFY(QDir().mkpath(QFile::decodeName(own + "/Fotograflar")));
        QFile mine(QFile::decodeName(own + "/mektup.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        // The modes are set explicitly after this, because the umask of whoever runs the test
        // decides what mkpath() and open() gave.
        mine.close();
        ::chmod(own.constData(), 0755);
        ::chmod((own + "/Fotograflar").constData(), 0755);
        ::chmod((own + "/mektup.txt").constData(), 0644);
        err.clear();
        QCOMPARE(run({"--home", own, "--job", "passivate"}, &err), 2);
        QVERIFY2(err.contains("holds other things and no Database.ini"), err.constData());
        // The refusal has to come before anything is created, so the folder is left exactly as its
        // owner had it.
        QVERIFY(!QFileInfo::exists(QFile::decodeName(own + "/DB")));
        err.clear();
        QCOMPARE(run({"--home", own, "--new-data-folder", "--job", "passivate"}, &err), 0);
        QVERIFY(QFileInfo::exists(QFile::decodeName(own + "/DB/MORVIAN.sqlite")));
        QCOMPARE(modeOf(own + "/mektup.txt"), mode_t(0644));
        QCOMPARE(modeOf(own + "/Fotograflar"), mode_t(0755));
        // The bits for group and others must all be off on the program's own folder, while the
        // files that were there before keep theirs, as the two lines above check.
        QCOMPARE(modeOf(own + "/DB") & 077, mode_t(0));
        // Now a data folder: taken without being told again, and still
        // leaving the user's files alone.
        err.clear();
        QCOMPARE(run({"--home", own, "--job", "passivate"}, &err), 0);
        QCOMPARE(modeOf(own + "/mektup.txt"), mode_t(0644));
        // A name that is not UTF-8 (Latin-5 "kulüp"), new and then again.
        const QByteArray latin = base + "/kul\xfcp";
        for (int round = 0; round < 2; ++round) {
            err.clear();
            QCOMPARE(run({"--home", latin, "--job", "backup"}, &err), 0);
        }
        QVERIFY(QFileInfo::exists(QFile::decodeName(own)));
        // Checked with stat() on the raw bytes, because a QString may not be able to carry such a
        // name there and back.
        struct stat st {};
        QCOMPARE(::stat((latin + "/DB/MORVIAN.sqlite").constData(), &st), 0);
        QCOMPARE(::stat((latin + "/Backups").constData(), &st), 0);
        // Nothing was made beside it under another name.
        QList<QByteArray> names;
        // Listed with readdir() for the same reason. The order it gives is not defined, hence the
        // sort before comparing.
        if (DIR* d = ::opendir(base.constData())) {
            while (const dirent* e = ::readdir(d))
                if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                    names << QByteArray(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        // Had the program changed the name on its way through text, a folder with the altered name
        // would appear here as a fourth entry.
        QCOMPARE(names, (QList<QByteArray>{"kendi", "kul\xfcp", "notlar.txt"}));
    }

    // Damage is reported, not papered over: an empty or section-less
    // Database.ini beside the embedded database keeps the desk there (the
    // file left as it was found); a 0-byte company database is refused by
    // name; a sealed password whose key file is gone names the key file and
    // no new key is made; a settings file that cannot be written says why.
    void damageIsReported()
    {
        // One home serves all the cases up to the locked folder, each starting from what the one
        // before left, so their order matters.
        QTemporaryDir home;
        // The job itself is beside the point; starting it makes the program read its settings and
        // open its databases. Exit status and error text are what the cases compare.
        auto run = [&](QString* err) {
            QProcess p;
            p.start(MORVIAN_EXE, {"--home", home.path(), "--job", "passivate"});
            p.waitForFinished(30000);
            *err = QString::fromLocal8Bit(p.readAllStandardError());
            return p.exitCode();
        };
        // Truncate replaces the whole content, so writing an empty array leaves a file of 0 bytes.
        // QVERIFY needs a function without a return value, which this lambda is.
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        const QString ini = home.path() + "/Database.ini";
        QString err;
        // The first run sets up the folder with its embedded database, and this must succeed
        // before anything can be damaged.
        QCOMPARE(run(&err), 0);
        // Empty, then text without sections.
        for (const QByteArray& damaged : {QByteArray(), QByteArray("SQL Server 2000=1\n")}) {
            write(ini, damaged);
            QCOMPARE(run(&err), 0);
            // The run still succeeds, but the warning must name both the damaged file and the
            // database used in its place.
            QVERIFY2(err.contains("Ayar dosyası bozulmuş: " + ini) && err.contains("MORVIAN.sqlite"), qPrintable(err));
            QFile f(ini);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), damaged);
        }
        // With the settings file gone, the next refusal can only be due to the company database.
        QFile::remove(ini);
        // A company database of 0 bytes.
        const QString company = home.path() + "/DB/MORVIAN.sqlite";
        // To SQLite a file of 0 bytes is a valid empty database and would simply be filled anew,
        // hiding the loss. The program must refuse it, and the size checked below shows that it
        // wrote nothing into it.
        write(company, QByteArray());
        QCOMPARE(run(&err), 2);
        QVERIFY2(err.contains("Şirket veritabanı boş (0 bayt): " + company) && err.contains("yedeğinden"), qPrintable(err));
        QCOMPARE(QFileInfo(company).size(), qint64(0));
        // A server desk whose sealed password's key is gone.
        Secrets::setKeyFile(home.path() + "/morvian.key");
        const QString sealed = Secrets::seal(QStringLiteral("sunucu-sifresi"));
        Secrets::setKeyFile(QString());
        QVERIFY(QFile::remove(home.path() + "/morvian.key"));
        write(ini, "[Database]\nSQL Server 2000=1\n[SQL Server Params]\nServer Name=127.0.0.1:1\nDatabase Name=merkez\n"
                   "Login Name=morvian\nPswd Encrypted=" + sealed.toLatin1() + "\n");
        QCOMPARE(run(&err), 2);
        QVERIFY2(err.contains("Anahtar dosyası yok: " + home.path() + "/morvian.key"), qPrintable(err));
        // fe_sendauth is how libpq begins its complaint about a missing password. Its absence
        // shows that the user is told of the key file and not of a login tried without a password.
        QVERIFY(!err.contains("fe_sendauth"));
        // A new key could not open the old text and would only hide that the right one is missing.
        QVERIFY(!QFileInfo::exists(home.path() + "/morvian.key"));
        // A folder the desk cannot write to (not testable as root, who can).
        if (::geteuid() == 0)
            return;
        // Mode 0500 set below lets the program enter and read the folder but create nothing in it,
        // so saving the settings is bound to fail.
        QTemporaryDir locked;
        ::chmod(QFile::encodeName(locked.path()).constData(), 0500);
        QProcess p;
        p.start(MORVIAN_EXE, {"--home", locked.path(), "--job", "passivate"});
        p.waitForFinished(30000);
        // The output is kept before the mode is put back to 0700, without which QTemporaryDir
        // could not clear the folder away.
        const QString lockedErr = QString::fromLocal8Bit(p.readAllStandardError());
        ::chmod(QFile::encodeName(locked.path()).constData(), 0700);
        QCOMPARE(p.exitCode(), 2);
        // The message must give the cause, that the settings file could not be written, and not
        // the follow-on complaint about missing connection details.
        QVERIFY2(lockedErr.contains("Ayar dosyası yazılamadı") && !lockedErr.contains("bağlantı bilgisi eksik"),
                 qPrintable(lockedErr));
    }

    void longValuesAreNotEchoed()
    {
        QCOMPARE(QuotedOption(QStringLiteral("1234")), QStringLiteral("1234"));
        const QString quoted = QuotedOption(QString(500, QLatin1Char('9')));
        // 500 digits have to shrink to fewer than 60 characters, the remark about their number
        // included.
        QVERIFY(quoted.size() < 60);
        QVERIFY(quoted.contains(QStringLiteral("500 characters")));
    }

    // The program itself: the exit statuses and texts a script sees.
    void program_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        // out and err are fragments of the two output streams; an empty one leaves that stream
        // unchecked. %H in a line stands for the fresh home folder of the row.
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << "--help" << 0 << "Jobs (--job NAME):" << "";
        // The fragment ends with a space, so a version must follow the name, but which one is left
        // open.
        QTest::newRow("version") << "--version" << 0 << "morvian-spa " << "";
        QTest::newRow("unknown job") << "--job yok" << 2 << "" << "morvian-spa: unknown job \"yok\"";
        QTest::newRow("unknown option") << "--renk" << 2 << "" << "renk";
        // Option values read exactly, refused before any work (or network).
        QTest::newRow("month with a day") << "--home %H --job accruals --month 2026-10-01" << 2 << ""
                                          << "--month wants yyyy-MM";
        QTest::newRow("month with a slash") << "--home %H --job claims --month 2026/10" << 2 << "" << "--month wants";
        QTest::newRow("month of year 1") << "--home %H --job accruals --month 0001-01" << 2 << "" << "--month wants";
        QTest::newRow("date with a tail") << "--home %H --job rates --date 2026-10-01x" << 2 << ""
                                          << "rates: --date wants a whole day";
        QTest::newRow("second job") << "--home %H --job rates --job passivate" << 2 << "" << "--job is given 2 times";
        QTest::newRow("command after a job") << "--home %H --job passivate door" << 2 << ""
                                             << "a job takes no further words";
        // 200 digits against a limit of 50. The message may tell the length but not repeat the
        // card, and the last check of program() looks for 60 sevens in a row to make sure.
        QTest::newRow("long card") << "--home %H door --card " + QString(200, QLatin1Char('7')) << 2 << ""
                                   << "door: --card is longer than a card number (200 characters, at most 50)";
    }
    void program()
    {
        QFETCH(QString, line);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir home;
        // Filled in before the line is cut at its spaces, so the temporary path must not contain
        // any.
        line.replace(QStringLiteral("%H"), home.path());
        QProcess p;
        p.start(MORVIAN_EXE, line.split(QLatin1Char(' ')));
        QVERIFY(p.waitForFinished(30000));
        // Read ahead of the status check, so that a wrong exit status is reported together with
        // what the program said.
        const QString printed = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(p.exitCode() == status, qPrintable(printed));
        QVERIFY(QString::fromLocal8Bit(p.readAllStandardOutput()).contains(out));
        QVERIFY2(printed.contains(err), qPrintable(printed));
        // A long value is never echoed whole.
        QVERIFY(!printed.contains(QString(60, QLatin1Char('7'))));
    }

    // A job's first start makes the error log's folder, where the cron
    // lines of the README append their output.
    void firstStartMakesTheErrorFolder()
    {
        QTemporaryDir dir;
        // The home is a folder that does not exist yet inside the temporary one, so this is a true
        // first start and everything found later was made by the program.
        const QString home = dir.filePath(QStringLiteral("home"));
        QProcess p;
        p.start(MORVIAN_EXE, {QStringLiteral("--home"), home, QStringLiteral("--job"), QStringLiteral("passivate")});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QFileInfo(home + QStringLiteral("/Errors")).isDir());
    }
};

// The guiless form creates only a QCoreApplication. Nothing in this class opens a window, so it
// needs no display or platform plugin.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_commandline.moc"
