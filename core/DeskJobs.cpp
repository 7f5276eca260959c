/*
 * Defines two command-line jobs and registers them with the command table. A job's run function
 * takes the CommandContext and answers with CommandDone, CommandRefused or CommandFault. The move
 * checks its target text, fetches the password separately and leaves the copying to
 * MoveDeskToServer. The backup prints a pg_dump command when the desk is on PostgreSQL, and
 * otherwise copies the company and setup databases as a pair of files that succeed or go together.
 */
#include "DeskJobs.h"

#include "Clock.h"
#include "Commands.h"
#include "DataFolder.h"
#include "DeskMove.h"
#include "SqliteBackup.h"
#include "TFSDM.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace morvian {

namespace {

// The target carries its password by the time it is printed, so the masked form is what reaches
// the output.
QString ServerTextOf(const ConnectionString& cs) { return cs.toMaskedString(); }

// The server's password: from the environment, else asked on the terminal
// without echo. Never from the command line, where other accounts see it.
bool targetPassword(CommandContext& ctx, QString& password)
{
    // A variable that is set but empty counts as an answer: the password comes back empty, and
    // runMoveTo then adds no password entry to the target.
    if (qEnvironmentVariableIsSet("MORVIAN_TARGET_PASSWORD")) {
        password = qEnvironmentVariable("MORVIAN_TARGET_PASSWORD");
        return true;
    }
    // Nobody can answer a prompt when input comes from a pipe or a scheduler, so the job ends with
    // a hint instead of reading a password from there.
    if (!isatty(STDIN_FILENO)) {
        ctx.progress(QStringLiteral("move-to: set MORVIAN_TARGET_PASSWORD, or run on a terminal to be asked"));
        return false;
    }
    // The prompt goes to stderr, out of redirected standard output, and is flushed because it has
    // no line end.
    std::fputs("Password of the server's login: ", stderr);
    std::fflush(stderr);
    termios before {};
    // The settings are changed and put back only if they could be read; otherwise the zeroed
    // structure would be written to the terminal.
    const bool terminal = tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios quiet = before;
        // Only echo is switched off, so line editing still works. TCSAFLUSH also discards keys
        // typed before the change.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    // Zero-filled, so that at end of input, when fgets stores nothing, the conversion below still
    // reads an empty text and the function returns false.
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, stdin) != nullptr;
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    // The Enter that ended the password was not echoed, so the line is ended here.
    std::fputs("\n", stderr);
    password = QString::fromLocal8Bit(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return read;
}

int runMoveTo(CommandContext& ctx)
{
    ConnectionString target = ConnectionString::parse(ctx.option(QStringLiteral("target")));
    if (target.isEmpty()) {
        ctx.progress(QStringLiteral("move-to: --target 'driver=QPSQL;host=...;dbname=...;schema=...;user=...' is needed"));
        return CommandFault;
    }
    if (target.has(QStringLiteral("password"))) {
        ctx.progress(QStringLiteral("move-to: no password on the command line; use MORVIAN_TARGET_PASSWORD or the prompt"));
        return CommandRefused;
    }
    QString password;
    // Asked after the target has passed its checks, so that a wrong call ends before anyone types
    // a password.
    if (!targetPassword(ctx, password))
        return CommandFault;
    if (!password.isEmpty())
        target.set(QStringLiteral("password"), password);
    const DeskMoveResult r =
        MoveDeskToServer(*ctx.fsdm(), target, [&ctx](const QString& line) { ctx.progress(QStringLiteral("move-to: ") + line); });
    auto report = [&ctx](const QString& which, const MoveResult& m) {
        for (const MovedTable& t : m.tables)
            ctx.result(QStringLiteral("%1 %2 %3 of %4 rows").arg(which, t.table).arg(t.targetRows).arg(t.sourceRows));
    };
    if (!r.ok()) {
        ctx.progress(QStringLiteral("move-to: ") + r.error + QStringLiteral(" (nothing was moved)"));
        // A target turned down by a rule and a failure during the work give different results to
        // the caller.
        return r.refused ? CommandRefused : CommandFault;
    }
    report(QStringLiteral("company"), r.company);
    report(QStringLiteral("setup"), r.setup);
    ctx.result(QStringLiteral("Database.ini points at ") + ServerTextOf(target));
    return CommandDone;
}

// Digits and one dash, so it fits a file name and sorts by time. It resolves to one second, which
// is why runBackup needs its numbered names.
QString stamp() { return appClock().now().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

int runBackup(CommandContext& ctx)
{
    TFSDM& f = *ctx.fsdm();
    if (!f.DB.connectionString().isSqlite()) {
        // The server's own tool takes a consistent copy of both schemas.
        const ConnectionString cs = f.DB.connectionString();
        // Host, port and user go into the command only when the connection has them; otherwise
        // pg_dump falls back on its own defaults.
        QString host = cs.value(QStringLiteral("host"));
        QString command = QStringLiteral("pg_dump");
        if (!host.isEmpty())
            command += QStringLiteral(" -h ") + host;
        if (!cs.value(QStringLiteral("port")).isEmpty())
            command += QStringLiteral(" -p ") + cs.value(QStringLiteral("port"));
        if (!cs.value(QStringLiteral("user")).isEmpty())
            command += QStringLiteral(" -U ") + cs.value(QStringLiteral("user"));
        const QString out = ctx.option(QStringLiteral("out")).isEmpty() ? QStringLiteral("morvian-") + stamp() + QStringLiteral(".dump")
                                                                        : ctx.option(QStringLiteral("out"));
        command += QStringLiteral(" -d %1 -n %2 -n %3 -Fc -f %4")
                       .arg(cs.value(QStringLiteral("dbname")), cs.value(QStringLiteral("schema")).toLower(),
                            f.setupSchema.toLower(), out);
        ctx.progress(QStringLiteral("backup: this desk works on a PostgreSQL server; take the copy with the server's tool:"));
        // The command alone goes out as the result and the explanation as progress, so the two can
        // be told apart.
        ctx.result(command);
        return CommandDone;
    }
    QString out = ctx.option(QStringLiteral("out"));
    const QString base = QFileInfo(f.DB.connectionString().value(QStringLiteral("file"))).completeBaseName();
    std::unique_ptr<QFile> claim;
    if (out.isEmpty()) {
        // Two runs in the same second (a cron line and a clerk) take
        // distinct names: the first free one of STAMP, STAMP-2, ... is
        // claimed by a marker created exclusively, so that two processes
        // never pick the same.
        const QString folder = DataFolder::ensureFolder(QStringLiteral("Backups")) + QLatin1Char('/') + base
            + QLatin1Char('-') + stamp();
        // The first try has no number, the second ends in -2. The loop ends with a claim held, or
        // without one when the marker cannot be made.
        for (int n = 1; !claim; ++n) {
            const QString name = n == 1 ? folder : folder + QLatin1Char('-') + QString::number(n);
            out = name + QStringLiteral(".sqlite");
            // Both names of the pair must be free. The -setup.sqlite ending has to match what
            // setupOut works out below.
            if (QFileInfo::exists(out) || QFileInfo::exists(name + QStringLiteral("-setup.sqlite")))
                continue;
            auto marker = std::make_unique<QFile>(name + QStringLiteral(".claim"));
            // NewOnly makes the open fail when the marker exists, so one process wins the name and
            // another moves on to the next number.
            if (marker->open(QIODevice::WriteOnly | QIODevice::NewOnly))
                claim = std::move(marker);
            else if (!QFileInfo::exists(marker->fileName()))
                break;   // the folder cannot be written: the copy says why
        }
    }
    // Removes the marker on each return below, refusals and failures included. It is declared
    // after claim and so destroyed before it, while the file object still exists. With --out given
    // there is no claim and nothing to remove.
    struct Unclaim {
        std::unique_ptr<QFile>& file;
        ~Unclaim()
        {
            if (file)
                file->remove();
        }
    } unclaim{claim};
    // The setup copy stands beside the company copy: x/desk.bak gives x/desk-setup.bak, and x/desk
    // without a suffix gives x/desk-setup.sqlite.
    const QFileInfo info(out);
    const QString setupOut = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-setup.")
        + (info.suffix().isEmpty() ? QStringLiteral("sqlite") : info.suffix());
    struct Copy {
        QString what;
        TMorvianDB* db;
        QString file;
    };
    const QList<Copy> copies = {{QStringLiteral("company"), &f.DB, out}, {QStringLiteral("setup"), &f.DBSetup, setupOut}};
    // Both files are checked before either is written, so a refusal leaves nothing behind.
    for (const Copy& c : copies)
        if (QFileInfo::exists(c.file)) {
            ctx.progress(QStringLiteral("backup: the file exists already: ") + c.file);
            return CommandRefused;
        }
    QStringList written;
    for (const Copy& c : copies) {
        int lastTenth = -1;
        const BackupResult r = BackupSqliteDatabase(*c.db, c.file, [&](int done, int total) {
            // Reports once per tenth: page 250 of 1000 is tenth 2. Starting from -1 lets the first
            // call report, and a total of zero counts as finished, which avoids the division.
            const int tenth = total > 0 ? done * 10 / total : 10;
            if (tenth != lastTenth) {
                lastTenth = tenth;
                ctx.progress(QStringLiteral("backup: %1 %2 of %3 pages").arg(c.what).arg(done).arg(total));
            }
        });
        if (!r.ok()) {
            ctx.progress(QStringLiteral("backup: %1: %2").arg(c.what, r.error));
            // A failed run leaves no half of a pair behind.
            for (const QString& w : written)
                QFile::remove(w);
            return CommandFault;
        }
        written << r.file;
        ctx.result(QStringLiteral("%1 %2").arg(c.what, r.file));
    }
    return CommandDone;
}

} // namespace

void RegisterDeskJobs()
{
    CommandSpec move;
    move.kind = CommandKind::Job;
    move.name = QStringLiteral("move-to");
    move.description = QStringLiteral("copies this desk's SQLite databases into an empty PostgreSQL schema and points Database.ini at it");
    // The value name as third argument makes the option take a value; without it Qt would treat it
    // as a bare switch.
    move.options = {QCommandLineOption(QStringLiteral("target"),
                                       QStringLiteral("the server: 'driver=QPSQL;host=;port=;dbname=;schema=;user=' (password from "
                                                      "MORVIAN_TARGET_PASSWORD or asked)"),
                                       QStringLiteral("CONNECTION"))};
    move.run = runMoveTo;
    RegisterCommand(move);

    CommandSpec backup;
    backup.kind = CommandKind::Job;
    backup.name = QStringLiteral("backup");
    backup.description = QStringLiteral("writes a consistent copy of the SQLite databases (on PostgreSQL: prints the pg_dump command)");
    backup.options = {QCommandLineOption(QStringLiteral("out"), QStringLiteral("the company database's copy (default Backups/NAME-STAMP.sqlite)"),
                                         QStringLiteral("FILE"))};
    backup.run = runBackup;
    RegisterCommand(backup);
}

} // namespace morvian
