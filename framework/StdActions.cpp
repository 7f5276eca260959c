/*
 * Works out the action states from one input struct and keeps nothing between calls, so equal
 * inputs give equal states. Each right can only switch its action off; moving between records and
 * saving depend on no right.
 */
#include "StdActions.h"

namespace morvian {

StdActionStates ComputeActionStates(const StdActionInput& in)
{
    StdActionStates s;
    const bool detailGridInFront = in.page == 1 && in.recordDetailShown;
    const bool insertable = in.canInsert && !in.readOnly;
    const bool modifiable = in.canModify && !in.readOnly;
    const bool deletable = in.canDelete && !in.readOnly;
    s.ekle = in.rights.ekle && insertable && (in.page == 0 || detailGridInFront);
    s.yenile = in.rights.yenile && in.hasRecord && modifiable && in.browsing;
    s.gor = true;
    // With the detail grid in front, modifiable decides, so the action can be on even when
    // canDelete is false.
    s.sil = in.rights.sil && ((in.hasRecord && deletable && in.browsing) || (modifiable && detailGridInFront));
    s.sec = in.rights.sec && in.hasRecord && in.browsing;
    s.cogalt = in.rights.cogalt && ((in.hasRecord && insertable && in.browsing) || (modifiable && detailGridInFront));
    s.detay = in.rights.detay && in.page != 2;
    s.yazdir = in.rights.yazdir;
    s.listele = in.rights.listele;
    // On during an edit or insert, and on the record page also while browsing if updates are
    // batched.
    s.kaydet = !in.browsing || (in.batchUpdates && in.page == 1);
    s.ilk = s.onceki = in.hasRecord && !in.atStart;
    s.sonraki = s.son = in.hasRecord && !in.atEnd;
    return s;
}

} // namespace morvian
