#pragma once
// What the list filter builder needs to know of a dataset field.
#include "ListFilter.h"
#include "TDDSet.h"

namespace morvian {

inline FilterFieldInfo FilterInfoOf(const TField& f)
{
    FilterFieldInfo info;
    info.field = f.name;
    info.kind = f.kind;
    info.displayFormat = f.displayFormat;
    return info;
}

} // namespace morvian
