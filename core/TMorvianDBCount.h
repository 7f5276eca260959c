#pragma once
// The count of statements sent to the engines (every connection of the
// process), kept by the connection's files.
#include <QtGlobal>

namespace morvian {

void countStatement();

} // namespace morvian
