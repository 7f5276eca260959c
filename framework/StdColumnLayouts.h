#pragma once
// The saved column layouts of a standard table window: the file they live
// in (Tnm/<user>/<window>2.tnm, or Tnm/ when the layouts are shared), the
// list grid's (DBG) and the detail grid's (DBD) header states saved there and
// restored from it, and DBD's state kept until DBD is made.
//
// It does not decide which columns a list has (the declaration does) nor
// hold the header's filter row.
#include <QByteArray>
#include <QString>

class QTableView;

namespace morvian {

class StdPartsHost;

class StdColumnLayouts {
public:
    explicit StdColumnLayouts(StdPartsHost& window) : m_window(window) {}

    QString file() const;
    // Saves both grids' layouts (asking the system password when the
    // settings want it).
    void save();
    // Restores what was saved; a missing or unreadable file changes nothing.
    void restore();
    void remove() const;
    // A detail grid being made takes the layout restored before it existed.
    void applyPendingDetail(QTableView* grid) const;

private:
    StdPartsHost& m_window;
    QByteArray m_detailLayout;
};

} // namespace morvian
