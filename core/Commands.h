#pragma once
// Work without a window: scheduled jobs ("--job NAME") and commands given
// as a word ("door --card N") that machines and timers start. Each runs the
// same services as the window that does the same work, on the same data
// folder and connection; progress goes to standard error, results to
// standard output, one line per thing done. Code that brings a command
// registers it here once at start (see app/Commands.cpp).
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QCommandLineParser;

namespace morvian {

class TFSDM;

// Exit statuses of a command.
enum CommandStatus : int {
    CommandDone = 0,    // success
    CommandRefused = 1, // the rules refused (the message says why)
    CommandFault = 2,   // a fault: unknown command, bad option, no database
};

enum class CommandKind { Job, Word };

class CommandContext {
public:
    CommandContext(const QCommandLineParser& parser, QStringList arguments, TFSDM* fsdm)
        : m_parser(parser), m_arguments(std::move(arguments)), m_fsdm(fsdm)
    {
    }
    // The value of one of the command's own options.
    QString option(const QString& name) const;
    bool isSet(const QString& name) const;
    // Words after the command word (for a job: every free word).
    const QStringList& arguments() const { return m_arguments; }
    // The started data module; null for a command that needs no database.
    TFSDM* fsdm() const { return m_fsdm; }
    // One line of progress (standard error) or of result (standard output).
    void progress(const QString& line) const;
    void result(const QString& line) const;

private:
    const QCommandLineParser& m_parser;
    QStringList m_arguments;
    TFSDM* m_fsdm;
};

struct CommandSpec {
    CommandKind kind = CommandKind::Job;
    QString name;        // the job name or the command word (ASCII, lower case)
    QString description; // one line for --help
    QList<QCommandLineOption> options;
    // The data module is started (data folder, Database.ini, connection)
    // before run; the acting user is the command's name.
    bool usesDatabase = true;
    // Draws pages (fonts, painting): runs under a GUI application on the
    // offscreen platform instead of a console one.
    bool drawsPages = false;
    std::function<int(CommandContext&)> run;
};

// A second registration of the same kind and name replaces the first.
void RegisterCommand(const CommandSpec& spec);
const CommandSpec* FindCommand(CommandKind kind, const QString& name);
QList<CommandSpec> RegisteredCommands();
void UnregisterCommand(CommandKind kind, const QString& name);

} // namespace morvian
