#pragma once
// A database that cannot be reached (a server down or a connection dropped,
// a database file gone or locked away) is told to the clerk in words they
// can act on, never in the driver's: what happened, that what they typed is
// still there, and to try again. The engine's own words go to the error log.
#include "SqlError.h"

#include <QString>

namespace morvian {

// The message (in Turkish, the source language; callers translate it) for a
// fault of reaching the database; empty for every other fault.
QString ConnectionFaultMessage(const SqlError& e);

// Writes the fault, the engine's words and its native code, to the error log.
void LogConnectionFault(const SqlError& e, const QString& where, const QString& userCode);

} // namespace morvian
