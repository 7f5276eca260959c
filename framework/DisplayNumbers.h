#pragma once
// What the display formats' number part shares with the rest of them.
#include <QString>

namespace morvian::display {

// The shortest exact text of a number, with the process's decimal mark ("1234,5").
QString generalNumber(double value);

} // namespace morvian::display
