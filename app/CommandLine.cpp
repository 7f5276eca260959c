/*
 * Turns the argument list into a CommandLine that names one action, and runs the command when that
 * action is Action::Command. The table behind RegisteredCommands() supplies the options, the
 * lookups and the help text, so commands must be registered before parsing. The parser travels
 * inside the CommandLine, because a running command reads its own options from it. RunCommand also
 * sets two process-wide things, the prompt and FSDM, and clears both before it returns a status.
 */
#include "CommandLine.h"

#include "core/DataFolder.h"
#include "core/Messages.h"
#include "core/Prompt.h"
#include "framework/Desk.h"

#include <QCoreApplication>
#include <cstdio>

namespace morvian {

namespace {

// The same objects are added to the parser and used to query it, so each spelling stands in one
// place. The empty second argument is the description: CommandLineHelp writes these options out by
// hand. A value name makes an option take a value; without one it is a plain switch.
const QCommandLineOption kHome({QStringLiteral("home")}, QString(), QStringLiteral("DIR"));
const QCommandLineOption kNewDataFolder({QStringLiteral("new-data-folder")});
const QCommandLineOption kJob({QStringLiteral("job")}, QString(), QStringLiteral("NAME"));
const QCommandLineOption kHelp(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption kVersion(QStringList{QStringLiteral("version")});
// Qt's own options for the desk, passed on to the application object.
const QCommandLineOption kPlatform({QStringLiteral("platform")}, QString(), QStringLiteral("NAME"));
const QCommandLineOption kStyle({QStringLiteral("style")}, QString(), QStringLiteral("NAME"));

// Lists the names of one kind for the error messages; the fallback text keeps the sentence whole
// when nothing of that kind is registered.
QString names(CommandKind kind)
{
    QStringList out;
    for (const CommandSpec& c : RegisteredCommands())
        if (c.kind == kind)
            out << c.name;
    return out.isEmpty() ? QStringLiteral("none yet") : out.join(QStringLiteral(", "));
}

// Works on a copy, so what was parsed before the error, such as home and the parser, is still in
// the result.
CommandLine failed(CommandLine cl, const QString& message)
{
    cl.action = CommandLine::Action::Error;
    cl.error = message;
    return cl;
}

// Messages and questions of a command go to standard error; a question
// cannot be answered there, so it is refused (No / cancelled).
class ConsolePrompt : public Prompt {
public:
    PromptAnswer message(const MessageRequest& r) override
    {
        std::fprintf(stderr, "%s\n", r.text.toLocal8Bit().constData());
        std::fflush(stderr);
        // Cancel is given only where the request offers it, otherwise No. Other kinds of message
        // just need acknowledging and get Ok.
        if (r.kind == MessageKind::Question)
            return r.withCancel ? PromptAnswer::Cancel : PromptAnswer::No;
        return PromptAnswer::Ok;
    }
    // Refuses without touching the caller's text.
    bool askText(const QString&, const QString&, QString&, bool) override { return false; }
    // The wait window's texts are not progress of the command.
    void showWait(const QString&) override {}
    void setWaitText(const QString&) override {}
    void closeWait() override {}
};

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine cl;
    // Shared ownership keeps the parser alive after this function and across copies of the
    // CommandLine.
    cl.parser = std::make_shared<QCommandLineParser>();
    QCommandLineParser& p = *cl.parser;
    // "-platform offscreen" as Qt writes it; "-h" still works.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOptions({kHome, kNewDataFolder, kJob, kHelp, kVersion, kPlatform, kStyle});
    // Jobs may share an option (accruals and claims both take --month); it is added once.
    QStringList added;
    // Options are compared by their first name, and the one registered first is the one the parser
    // gets.
    for (const CommandSpec& c : RegisteredCommands())
        for (const QCommandLineOption& o : c.options)
            if (!added.contains(o.names().constFirst())) {
                added << o.names().constFirst();
                p.addOption(o);
            }
    // parse() reports an error by its result instead of ending the process. The result is looked
    // at only after help and version, so "--help --nonsense" still prints the help.
    const bool parsed = p.parse(arguments);
    cl.home = p.value(kHome);
    cl.newDataFolder = p.isSet(kNewDataFolder);
    if (p.isSet(kHelp)) {
        cl.action = CommandLine::Action::Help;
        return cl;
    }
    if (p.isSet(kVersion)) {
        cl.action = CommandLine::Action::Version;
        return cl;
    }
    if (!parsed)
        return failed(cl, p.errorText() + QStringLiteral(" (morvian-spa --help lists the options)"));
    // isSet tells an empty value from an absent option. Without this check, --home "" would look
    // like no --home at all and select the default folder.
    if (p.isSet(kHome) && cl.home.trimmed().isEmpty())
        return failed(cl, QStringLiteral("--home needs a folder"));

    QStringList words = p.positionalArguments();
    if (p.isSet(kJob)) {
        // One run does one job; a second one, or a command word after it,
        // would otherwise be dropped without a word.
        const QStringList jobs = p.values(kJob);
        // value() gives only the last of several, so "--job a --job b" has to be caught through
        // values(), which holds two entries here.
        if (jobs.size() > 1)
            return failed(cl, QStringLiteral("--job is given %1 times (%2); one run does one job")
                                  .arg(jobs.size())
                                  .arg(jobs.join(QStringLiteral(", "))));
        if (!words.isEmpty())
            return failed(cl, QStringLiteral("a job takes no further words, not \"%1\"").arg(words.join(QLatin1Char(' '))));
        const QString name = p.value(kJob);
        cl.command = FindCommand(CommandKind::Job, name);
        // Both texts go in with one arg() call, so a "%2" typed inside the job name is not taken
        // for a placeholder.
        if (!cl.command)
            return failed(cl, QStringLiteral("unknown job \"%1\"; the jobs are: %2").arg(name, names(CommandKind::Job)));
        // Empty at this point, since further words were refused above; a job gets its input
        // through options.
        cl.arguments = words;
    } else if (!words.isEmpty()) {
        // Taking the word off the list leaves only what follows it: "COMMAND a b" gives the
        // arguments a and b.
        const QString word = words.takeFirst();
        cl.command = FindCommand(CommandKind::Word, word);
        if (!cl.command)
            return failed(cl, QStringLiteral("unknown command \"%1\"; the commands are: %2")
                                  .arg(word, names(CommandKind::Word)));
        cl.arguments = words;
    } else {
        cl.action = CommandLine::Action::Desk;
        return cl;
    }
    // Reached only with a command that was found, which is what RunCommand relies on.
    cl.action = CommandLine::Action::Command;
    return cl;
}

QString CommandLineHelp()
{
    QString h = QStringLiteral(
        "Usage: morvian-spa [--home DIR] [Qt options]          the desk\n"
        "       morvian-spa [--home DIR] --job NAME [options]  a job without a window\n"
        "       morvian-spa [--home DIR] COMMAND [options]     a command without a window\n"
        "\n"
        "Reception desk of fitness clubs and hotel spas.\n"
        "\n"
        "  --home DIR      data folder (settings file Database.ini, DB/, Errors/, Users/,\n"
        "                  MNU/, report folders). Without it: $MORVIAN_HOME, else\n"
        "                  ~/.local/share/morvian-spa. A new folder starts on its\n"
        "                  embedded SQLite database DB/MORVIAN.sqlite. The folder is\n"
        "                  private to the account that runs the program; it sets the\n"
        "                  modes of its own files and folders only. A folder that\n"
        "                  holds other things and no Database.ini is refused, and so\n"
        "                  is a file.\n"
        "  --new-data-folder\n"
        "                  make the data folder in a --home folder that holds other\n"
        "                  things (they are left as they are)\n"
        "  --job NAME      run a job and stop\n"
        "  --version       print the version and stop\n"
        "  -h, --help      print this text and stop\n"
        "\n");
    // Appends one section to h. An option shared by several commands is printed under each of
    // them, unlike in the parser, where it is added once.
    auto list = [&h](CommandKind kind, const QString& title) {
        h += title + QLatin1Char('\n');
        bool any = false;
        for (const CommandSpec& c : RegisteredCommands()) {
            if (c.kind != kind)
                continue;
            any = true;
            // A width of -14 pads on the right to 14 characters so that the descriptions line up:
            // a name of ten gets four spaces. A longer name is not cut and pushes its description
            // along.
            h += QStringLiteral("  %1 %2\n").arg(c.name, -14).arg(c.description);
            for (const QCommandLineOption& o : c.options) {
                // The last name is shown, so an option declared short name first, as kHelp is,
                // appears in its long form.
                QString form = QStringLiteral("--") + o.names().constLast();
                if (!o.valueName().isEmpty())
                    form += QLatin1Char(' ') + o.valueName();
                h += QStringLiteral("      %1 %2\n").arg(form, -14).arg(o.description());
            }
        }
        if (!any)
            h += QStringLiteral("  (none yet)\n");
        h += QLatin1Char('\n');
    };
    list(CommandKind::Job, QStringLiteral("Jobs (--job NAME):"));
    list(CommandKind::Word, QStringLiteral("Commands:"));
    h += QStringLiteral(
        "Jobs and commands print progress on standard error and results on standard\n"
        "output; they end with 0 on success, 1 when the rules refuse, 2 on a fault.\n"
        "\n"
        "Without a display the desk opens its own screen and shares it by VNC on the\n"
        "loopback address only, behind a password kept in vnc-password in the data\n"
        "folder; reach it from another machine through an SSH tunnel. Without Xvfb and\n"
        "x11vnc it refuses to start: run it under xvfb-run, or with ssh -X.\n");
    return h;
}

// Needs a CommandLine with a command set, as it is dereferenced at once. The prompt is installed
// before the data module starts, so questions asked during the connection are already refused on
// standard error.
int RunCommand(const CommandLine& commandLine)
{
    const CommandSpec& spec = *commandLine.command;
    DataFolder::resolve(commandLine.home);
    setPrompt(std::make_shared<ConsolePrompt>());
    std::unique_ptr<TFSDM> fsdm;
    int status = CommandFault;
    // For a command without a database fsdm stays null, and the context is given that null
    // pointer.
    if (spec.usesDatabase) {
        fsdm = std::make_unique<TFSDM>();
        // Published before DataModuleCreate, so that code reached from there through the global
        // finds the module.
        FSDM = fsdm.get();
        // The acting user of the rows and audit entries it writes.
        fsdm->session.UserCode = spec.name.toUpper();
        bool started = false;
        // An exception leaves started false and ends in the same message and status as a plain
        // refusal to start.
        try {
            started = fsdm->DataModuleCreate();
        } catch (const std::exception&) {
        }
        if (!started) {
            std::fprintf(stderr, "morvian-spa: %s: the database could not be opened\n",
                         spec.name.toLocal8Bit().constData());
            FSDM = nullptr;
            fsdm.reset();
            setPrompt(nullptr);
            return CommandFault;
        }
        // This copy of the code is cut to 15 characters, while session.UserCode above keeps the
        // full name.
        fsdm->DB.eUserCode = spec.name.toUpper().left(15);
    }
    try {
        // The context gets a plain pointer; ownership stays with fsdm. It goes out of scope with
        // the try block, before the module is destroyed below.
        CommandContext context(*commandLine.parser, commandLine.arguments, fsdm.get());
        status = spec.run(context);
    } catch (const AbortFlowException&) {
        // The message has gone to standard error through the prompt.
        status = CommandRefused;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvian-spa: %s: %s\n", spec.name.toLocal8Bit().constData(), e.what());
        status = CommandFault;
    }
    // The global is cleared first so that it never points at a destroyed module. The prompt goes
    // last and is still there while the module shuts down.
    FSDM = nullptr;
    fsdm.reset();
    setPrompt(nullptr);
    return status;
}

} // namespace morvian
