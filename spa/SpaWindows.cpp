/*
 * Hands the spa's window registration on to its resource windows.
 */
#include "SpaWindows.h"

#include "spa/resources/SpaResourceWindows.h"

namespace morvian {

void registerSpaWindows() { registerSpaResourceWindows(); }

} // namespace morvian
