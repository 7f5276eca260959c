#pragma once
// The branch condition of the signed-in user, set again by every opening of
// a window: a bound filter for the lists, and its text form in the session
// for the report texts, which show SQL rather than run it.
#include "core/BoundFilter.h"

namespace morvian {

// " (SUBEID=? OR SUBEID IS NULL OR SUBEID=0) " with the user's branch, or
// " 1=1 " without one.
const BoundFilter& BranchFilter();
// Reads the session's branch and sets both forms.
void SetBranchCondition();

} // namespace morvian
