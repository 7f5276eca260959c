#pragma once
// The program's command line: the desk's options, and the jobs and commands
// that run without a window (core/Commands.h). Parsed before any
// application object exists, since the screen is chosen from it.
#include "core/Commands.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <memory>

namespace morvian {

struct CommandLine {
    enum class Action { Desk, Help, Version, Command, Error };
    Action action = Action::Desk;
    QString home;                          // --home DIR, empty when not given
    bool newDataFolder = false;            // --new-data-folder: the folder is to become one
    const CommandSpec* command = nullptr;  // Action::Command
    QStringList arguments;                 // words after the command word
    QString error;                         // Action::Error: the message
    std::shared_ptr<QCommandLineParser> parser;
};

// `arguments` as the process got them, the program name first.
CommandLine ParseCommandLine(const QStringList& arguments);
// The --help text: options, then the jobs and commands registered so far.
QString CommandLineHelp();
// Runs a parsed command in the application object that exists (a
// QCoreApplication is enough): the data folder, the data module when the
// command needs one, then the command. Returns its exit status.
int RunCommand(const CommandLine& commandLine);

// The commands the program brings (app/Commands.cpp).
void RegisterProgramCommands();

} // namespace morvian
