#pragma once
// Which standard actions of a list window are enabled, from its effective
// rights, its list dataset and the page in front. Kept as a plain function
// so that the rules can be checked case by case without a window.
#include <QString>

namespace morvian {

struct StdRights {
    bool ekle = true, yenile = true, sil = true, sec = true, cogalt = true, yazdir = true, listele = true,
         detay = true;
};

struct StdActionInput {
    StdRights rights;
    int page = 0;                    // 0 list, 1 record, 2 detail
    bool recordDetailShown = false;  // the record page shows its detail grid
    bool hasRecord = false;          // the list has a current record
    bool browsing = true;            // the list dataset is neither editing nor inserting
    bool canInsert = true, canModify = true, canDelete = true;   // the dataset's allowed change kinds
    bool readOnly = false;
    bool batchUpdates = false;
    bool atStart = true, atEnd = true;
};

struct StdActionStates {
    bool ekle = false, yenile = false, gor = true, sil = false, sec = false, cogalt = false, detay = false,
         yazdir = false, listele = false, kaydet = false, ilk = false, onceki = false, sonraki = false,
         son = false;
};

StdActionStates ComputeActionStates(const StdActionInput& in);

} // namespace morvian
