#pragma once
// One desk from the first window to the last: the application object, the
// data modules and their connection, the main window with the sign-in, and
// the event loop. The entry point and the start-up measurement both run it.
#include <QString>
#include <memory>

namespace morvian {

struct DeskOptions {
    // The data folder; empty: the environment's or the per-user default.
    QString home;
    // A connection string used instead of the data folder's Database.ini
    // (the start-up measurement points it at its own database).
    QString connectionString;
    // The schema of the setup tables on PostgreSQL; empty: the usual one.
    QString setupSchema;
    // Questions and messages; null: the desk's dialogs.
    std::shared_ptr<class Prompt> prompt;
};

// Returns the process's exit status.
int RunDesk(int& argc, char** argv, const DeskOptions& options);

} // namespace morvian
