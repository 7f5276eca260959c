/*
 * Keeps the process-wide list of jobs and command words, and gives a running command its options
 * and output. Registration, lookup and removal all find entries through indexOf, so they agree on
 * what counts as the same command.
 */
#include "Commands.h"

#include <QCommandLineParser>
#include <cstdio>

namespace morvian {

static QList<CommandSpec>& registry()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static QList<CommandSpec> list;
    return list;
}

static qsizetype indexOf(CommandKind kind, const QString& name)
{
    const QList<CommandSpec>& list = registry();
    // Names match without regard to case, but a job and a word may share one.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].kind == kind && list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RegisterCommand(const CommandSpec& spec)
{
    const qsizetype i = indexOf(spec.kind, spec.name);
    if (i >= 0)
        registry()[i] = spec;
    else
        registry().append(spec);
}

const CommandSpec* FindCommand(CommandKind kind, const QString& name)
{
    const qsizetype i = indexOf(kind, name);
    // Points into the list itself: a later registration or removal can move or replace the entry,
    // so use the pointer at once.
    return i >= 0 ? &registry()[i] : nullptr;
}

QList<CommandSpec> RegisteredCommands() { return registry(); }

void UnregisterCommand(CommandKind kind, const QString& name)
{
    const qsizetype i = indexOf(kind, name);
    if (i >= 0)
        registry().removeAt(i);
}

QString CommandContext::option(const QString& name) const { return m_parser.value(name); }
bool CommandContext::isSet(const QString& name) const { return m_parser.isSet(name); }

static void line(FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
    // Flushed per line, so a program reading through a pipe sees each line as it is written.
    std::fflush(to);
}

void CommandContext::progress(const QString& text) const { line(stderr, text); }
void CommandContext::result(const QString& text) const { line(stdout, text); }

} // namespace morvian
