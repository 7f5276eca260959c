#pragma once
// The design row of a standard table window: its row in FORMLAR, read once
// with the window's declared defaults, the window's design fields filled
// from it, the list's required fields and detail table set by it, and the
// row written back by the window's tools (required fields, size, removal).
//
// It is not the window: how big the window is, where it sits, the date bar
// and the group tabs are the window's widgets, which the window sets from
// what this part has read.
#include "core/FormDesign.h"

#include <QDate>
#include <QPair>
#include <QStringList>

namespace morvian {

class TDDSet;
class StdPartsHost;
class TMorvianDB;

class StdDesignRow {
public:
    explicit StdDesignRow(StdPartsHost& window) : m_window(window) {}

    // Reads the window's row (inserting the default row the first time);
    // false, and the row left as it was, without a company database.
    bool read();
    const FormDesign& design() const { return m_design; }

    // Fills the window's design fields (KayitSayfasiAktif, DETAYTABLO,
    // DETAYKEY, MASTERKEY, TasarimAktif, the page titles, the row limit, the
    // date and tab columns and ZorunluAlan) from the row.
    void fillWindowFields() const;
    // The row's required fields become required in the list dataset; a row
    // read from FORMLAR replaces the declared ones, the defaults add to them.
    void markRequired(TDDSet& list) const;
    // The detail dataset reads the row's detail table under the list.
    void wireDetail(TDDSet& detail, TDDSet& master) const;
    // The group tabs' captions, "&0 HEPSI" first.
    QStringList tabCaptions(TMorvianDB& db) const;
    // The date bar's dates for the row's default period (none: both empty).
    QPair<QDate, QDate> defaultPeriod(const QDate& today, const QDate& empty) const;

    // Writing the row back (nothing without a company database).
    void saveRequired(const QStringList& fields) const;
    void saveSize(int windowState, int width, int height) const;
    void remove() const;

private:
    FormDesignDefaults defaults() const;

    StdPartsHost& m_window;
    FormDesign m_design;
};

} // namespace morvian
