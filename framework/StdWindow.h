#pragma once
// What the window opener needs from a standard list window (the table
// window and the query window): its list dataset, its page control and the
// handful of fields an opener sets before showing it and reads afterwards.
// The opener talks to this and nothing else, so a standard window can be
// built on QDialog or on a main-window style widget alike.
#include "core/BoundFilter.h"

#include <QString>

class QTabWidget;

namespace morvian {

class TDDSet;

class IStdWindow {
public:
    virtual ~IStdWindow() = default;

    // The dataset behind the list grid (tGrid); every list operation of the
    // opener works on it. Never null once the window is constructed.
    virtual TDDSet* gridDataSet() const = 0;
    // The page control PC (0 list page, 1 record page, 2 detail page); null
    // when the window has none.
    virtual QTabWidget* pageControl() const = 0;
    // A query window (its dataset runs a SELECT of its own) rather than a
    // table window.
    virtual bool isQueryWindow() const { return false; }

    // ---- set by the opener before the window is shown
    BoundFilter FCSRFilitre;   // the filter the opener passed
    BoundFilter OrgEFilter;    // table windows: the same; query windows fill it themselves
    int AP = 0;                // start page: 0 list, 1 record, 2 detail
    bool Modal = false;        // runs modally for another window
    bool SecModu = false;      // selection mode: Seç returns the current record

    // ---- set by the window, read by the opener after it closed
    bool Secildi = false;      // a record was picked (its key is in PickedValue)
    // The modal result of a window that is not a QDialog (a dialog's own
    // result() is used otherwise); 99 after a pick.
    int ModalResult = 0;
};

} // namespace morvian
