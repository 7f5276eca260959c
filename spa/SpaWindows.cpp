#include "SpaWindows.h"

#include "spa/resources/SpaResourceWindows.h"

namespace morvian {

void RegisterSpaWindows() { RegisterSpaResourceWindows(); }

} // namespace morvian
