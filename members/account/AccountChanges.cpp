/*
 * Keeps the single sender through which account changes reach the connected windows.
 */
#include "AccountChanges.h"

namespace morvian {

AccountChanges& AccountChanges::instance()
{
    static AccountChanges changes;
    return changes;
}

void AccountChanges::announce(int uyeId) { emit instance().changed(uyeId); }

} // namespace morvian
