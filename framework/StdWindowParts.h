#pragma once
// What the parts of the standard table window (its design row, action
// control, column layouts, record flows and list query) may ask of the
// window: its datasets, pages, grids and actions, the design fields the
// design row fills, and the window's operations they hand work back to.
//
// The parts work through this and nothing else, so that they never need
// the window's own header; the window implements it over its public members
// of the same meaning (named beside each accessor).
#include "BuiltOnUse.h"
#include "StdListDeclaration.h"
#include "StdWindow.h"
#include "core/FormDesign.h"
#include "core/ListFilter.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QDateEdit;
class QDialog;
class QLineEdit;
class QMenuBar;
class QTableView;
class QWidget;

namespace morvian {

class DDSetBinding;
class DDSetModel;
class StdFooterBar;
class StdGridHeader;
class StdGridProxy;
class TDDSet;

class StdPartsHost : public IStdWindow {
public:
    // ---- the window itself (its name, visibility, closing and result)
    virtual QDialog& form() = 0;
    virtual const StdListDeclaration& declaration() const = 0;
    virtual const FormDesign& design() const = 0;
    virtual QString sourceCaption() const = 0;

    // ---- datasets, pages and grids
    virtual TDDSet* listDataSet() const = 0;      // tDBG (the list dataset; gridDataSet() is tGrid)
    virtual TDDSet* tRec() const = 0;             // the record page's child dataset, if any
    virtual QWidget* listPage() const = 0;        // TSG
    virtual QWidget* recordPage() const = 0;      // TSR
    virtual QTableView* listGrid() const = 0;     // DBG
    virtual BuiltOnUse<QTableView>& recordChildGrid() = 0;   // RDBD
    virtual BuiltOnUse<QTableView>& detailGrid() = 0;        // DBD
    virtual BuiltOnUse<QMenuBar>& windowMenu() = 0;          // StdMenu
    virtual BuiltOnUse<QDateEdit>& firstDayBox() = 0;        // SDTP1
    virtual BuiltOnUse<QDateEdit>& lastDayBox() = 0;         // SDTP2
    virtual QLineEdit* branchBox() const = 0;     // BESubeler
    virtual DDSetModel* listModel() const = 0;
    virtual StdGridHeader* listHeader() const = 0;
    virtual StdGridProxy* listProxy() const = 0;
    virtual StdFooterBar* footerBar() const = 0;
    virtual DDSetBinding* recordBinding() const = 0;

    // ---- the standard actions
    virtual QAction* newRecordAction() const = 0;        // AEkle
    virtual QAction* changeAction() const = 0;           // AYenile
    virtual QAction* deleteAction() const = 0;           // ASil
    virtual QAction* pickAction() const = 0;             // ASec
    virtual QAction* copyAction() const = 0;             // ACogalt
    virtual QAction* detailAction() const = 0;           // ADetay
    virtual QAction* printAction() const = 0;            // AYazdir
    virtual QAction* listOutputAction() const = 0;       // AListele
    virtual QAction* saveAction() const = 0;             // AKaydet
    virtual QAction* firstRecordAction() const = 0;      // AIlkKayit
    virtual QAction* previousRecordAction() const = 0;   // AOnceki
    virtual QAction* nextRecordAction() const = 0;       // ASonraki
    virtual QAction* lastRecordAction() const = 0;       // ASonKayit
    virtual QAction* fastModeAction() const = 0;         // AHizliMod

    // ---- design fields and window state
    virtual bool& recordPageActive() = 0;       // KayitSayfasiAktif
    virtual bool& designActive() = 0;           // TasarimAktif
    virtual QString& detailTable() = 0;         // DETAYTABLO
    virtual QString& detailKey() = 0;           // DETAYKEY
    virtual QString& masterKey() = 0;           // MASTERKEY
    virtual QString& listPageTitle() = 0;       // CTSG
    virtual QString& recordPageTitle() = 0;     // CTSR
    virtual QString& detailPageTitle() = 0;     // CTSD
    virtual QString& rowLimit() = 0;            // FormMaxKayitSayisi
    virtual bool& dateFilterActive() = 0;       // TarihFiltresiAktif
    virtual QString& dateFilterColumn() = 0;    // TarihFilitrelemeAlani
    virtual QString& tabFilterColumn() = 0;     // FilitrelemeAlani
    virtual QString& requiredFields() = 0;      // ZorunluAlan
    virtual const QString& defaultRecordCaption() const = 0;   // StdKayitFormCaption
    virtual const QString& defaultDetailCaption() const = 0;   // StdDetayFormCaption
    virtual const QStringList& copyIgnoreList() const = 0;     // FIgnoreList
    virtual bool& savesWhileMoving() = 0;       // Browser
    virtual bool& keepsRecordAfterSave() = 0;   // KaydettenSonraKapatma

    // ---- the window's operations
    virtual int currentPage() const = 0;
    virtual bool hasRecordPage() const = 0;
    virtual QList<int> SelectedRows() const = 0;
    virtual void Filitrele() = 0;
    virtual void SortBy(const QList<SortColumn>& columns) = 0;
    virtual void RefreshFooters() = 0;
    virtual void RecordShow() = 0;
    virtual void RecordNoShow() = 0;
    virtual void PCChange() = 0;
    virtual void HandOverFocusedEditor() = 0;
    virtual void UpdateBatch_DigerDetayTablolar() = 0;
};

// Brings the table of a dataset up to date with its declaration (missing
// columns added); used when a list fails to open.
void AddMissingColumnsFor(TDDSet* ds);

} // namespace morvian
