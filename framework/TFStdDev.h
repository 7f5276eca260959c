#pragma once
// The standard table window: a list of one table (page TSG), the record page
// with its editors (TSR) and a detail list (TSD), the standard tool bars with
// their actions enabled by the window's rights, the date bar, group tabs and
// branch box, and the per-window design row in FORMLAR. The list is never
// filtered or sorted in memory: every filter and sort becomes the dataset's
// SQL and the dataset is opened again.
//
// A plain list window is a declaration (StdListDeclaration); a window with
// behaviour of its own derives and overrides the virtual operations.
//
// The window keeps its widgets, builds them and takes their events; the
// work behind them is done by parts it owns, one job each: StdDesignRow (the
// design row), StdActionControl (which actions are enabled), StdColumnLayouts
// (the saved column layouts), StdRecordFlows (what the record actions do)
// and StdListQuery (the list's conditions, order and totals). Its public
// operations keep their names and hand the work to them.
//
// The record and detail pages, the date bar, the window's menu bar and the
// group footer grid are made when first used (the page shown, a record
// opened, RDBD, DBD, SDTP1, StdMenu or recordBinding() reached, a child of
// them looked up by name through findChild), so that a list that is only
// looked at does not pay for what it never shows.
#include "BuiltOnUse.h"
#include "StdActions.h"
#include "StdListDeclaration.h"
#include "StdWindow.h"
#include "StdWindowParts.h"
#include "TFormML.h"
#include "core/FormDesign.h"
#include "core/ListFilter.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollArea;
class QTabBar;
class QTableView;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace morvian {

class DDSetBinding;
class DDSetModel;
class StdActionControl;
class StdColumnLayouts;
class StdDesignRow;
class StdListQuery;
class StdRecordFlows;
class StdFooterBar;
class StdFilterBox;
class StdGridHeader;
class StdGridProxy;

class TFStdDev : public TFormML, public StdPartsHost {
    Q_OBJECT
public:
    explicit TFStdDev(QWidget* parent = nullptr);
    ~TFStdDev() override;

    // Builds the window from a declaration; called by a descendant's
    // constructor (once).
    void declare(const StdListDeclaration& decl);
    // The declaration the window was built from.
    const StdListDeclaration& declaration() const override { return m_decl; }

    // ---- IStdWindow
    TDDSet* gridDataSet() const override { return tGrid; }
    QTabWidget* pageControl() const override { return PC; }

    // ---- datasets and views
    TDDSet* tDBG = nullptr;        // the list dataset
    TDDSet* tGrid = nullptr;       // the dataset behind DBG (normally tDBG)
    TDDSet* TDBD = nullptr;        // the detail page's dataset
    TDDSet* tDetay = nullptr;      // the detail dataset a descendant reads (normally TDBD)
    TDDSet* tRec() const override { return m_tRec; }   // the record page's child dataset, if any
    void setTRec(TDDSet* ds);      // a child dataset shown on the record page
    QTabWidget* PC = nullptr;      // the pages: list, record, detail
    QWidget* TSG = nullptr;        // the list page
    QWidget* TSR = nullptr;        // the pages themselves exist from the start,
    QWidget* TSD = nullptr;        // what they hold is made on first use
    QTableView* DBG = nullptr;     // the list grid
    BuiltOnUse<QTableView> RDBD{[this] { ensureRecordPage(); }};   // the record page's child list
    BuiltOnUse<QTableView> DBD{[this] { ensureDetailPage(); }};    // the detail page's grid
    DDSetModel* listModel() const override { return m_model; }      // DBG's model over tDBG
    StdGridHeader* listHeader() const override { return m_header; } // DBG's header with its filter row
    StdGridProxy* listProxy() const override { return m_proxy; }    // DBG's colours and lookups
    StdFooterBar* footerBar() const override { return m_footer; }   // the footer totals under DBG
    DDSetBinding* recordBinding() const override;   // the record page's editors bound to tDBG (makes the page)
    // Makes what the record page (editors, RDBD, buttons, binding) or the
    // detail page (its bar, DBD) holds, when not made yet.
    void ensureRecordPage();
    void ensureDetailPage();
    // The date bar's buttons and boxes.
    void ensureDateBar();
    // As QObject::findChild; a child not found makes what is not made yet
    // and is looked for again, so that an editor or page control reached by
    // its name is there as it always was.
    template <typename T>
    T findChild(const QString& name = QString(), Qt::FindChildOptions options = Qt::FindChildrenRecursively) const
    {
        if (T found = QObject::findChild<T>(name, options))
            return found;
        if (!const_cast<TFStdDev*>(this)->ensurePages())
            return nullptr;
        return QObject::findChild<T>(name, options);
    }
    // The window's own menu; descendants add items.
    BuiltOnUse<QMenuBar> StdMenu{[this] { makeMenuBar(); }};
    QLineEdit* BESubeler = nullptr;   // the branch box's codes
    BuiltOnUse<QDateEdit> SDTP1{[this] { ensureDateBar(); }};   // the date bar's first day
    BuiltOnUse<QDateEdit> SDTP2{[this] { ensureDateBar(); }};   // the date bar's last day
    QTabBar* TabG = nullptr;          // the group tabs under the list
    QLabel* mnuFormCaption = nullptr; // the page's title in the caption bar
    // The caption bar's "İş&lemler": the window's own operations; shown once
    // a descendant adds an item.
    QMenu* IslemlerMenu() const { return m_islemler; }
    QLabel* mnuRecInfo = nullptr;  // "current / read so far"
    QLabel* LDurum = nullptr;      // the dataset state (first panel of SBar)

    // ---- actions (by their names in the window)
    QAction* AEkle = nullptr;          // Ekle: a new record
    QAction* AYenile = nullptr;        // Yenile: change the current record
    QAction* AGor = nullptr;           // Göster: the current record, read-only
    QAction* ASil = nullptr;           // Sil: delete the selected rows
    QAction* ASec = nullptr;           // Seç: pick the current record (selection mode)
    QAction* ACogalt = nullptr;        // Çoğalt: a new record copied from the current one
    QAction* ADetay = nullptr;         // Detay: the detail page
    QAction* AYazdir = nullptr;        // Yazdır: print (through printHook)
    QAction* AListele = nullptr;       // Gönder: list output (through listOutputHook)
    QAction* AFilitre = nullptr;       // Filitrele: read the list again with its filters
    QAction* AKaydet = nullptr;        // Kaydet: post the record
    QAction* AKapat = nullptr;         // Kapat: close the window (object name "Kapat")
    QAction* AIlkKayit = nullptr;      // first record
    QAction* AOnceki = nullptr;        // previous record
    QAction* ASonraki = nullptr;       // next record
    QAction* ASonKayit = nullptr;      // last record
    QAction* AGruplama = nullptr;      // Gruplama: group the list by the current column
    QAction* AAltBilgi = nullptr;      // Liste Alt Bilgi: the footer totals
    QAction* AGrupAltBilgi = nullptr;  // Grup AltBilgi: the group footer grid
    QAction* AGFilitre = nullptr;      // Ek Filitre: the filter box
    QAction* AHizliMod = nullptr;      // Hızlı Mod: every row read at once
    QAction* AAraclar = nullptr;       // Araçlar: the tools menu
    QAction* action(const QString& name) const;

    // ---- window state
    bool Browser = false;                 // saving while moving between records: the window stays
    bool KaydettenSonraKapatma = false;   // the next Kaydet keeps the record open (reset by it)
    // The rights read for the window's caption.
    StdRights rights() const;
    bool TasarimAktif = true;             // the design row may be edited (its TASARIMAKTIF)
    bool KayitSayfasiAktif = false;       // the design row turns the record page on
    QString DETAYTABLO;                   // the detail page's table (design row)
    QString DETAYKEY;                     // its column that holds the master's key
    QString MASTERKEY;                    // the list's key column the detail follows
    QString FormMaxKayitSayisi;           // the row limit of the list (design row)
    QString CTSG;                         // the list page's title
    QString CTSR;                         // the record page's title
    QString CTSD;                         // the field whose value titles the record page
    QString StdKayitFormCaption;          // default record page title for the design row
    QString StdDetayFormCaption;          // default detail page title for the design row
    bool TarihFiltresiAktif = false;      // the date bar filters the list
    QString TarihFilitrelemeAlani;        // the column the date bar filters
    BoundFilter TarihFilitresi;           // the date bar's condition
    QString FilitrelemeAlani;             // the column the group tabs (TabG) filter
    BoundFilter TabFilitresi;             // the group tab's condition
    BoundFilter FGridFilter;              // the filter row's and filter box's condition
    QString ZorunluAlan;                  // the required fields (design row)
    QStringList FIgnoreList;              // fields Çoğalt leaves out (upper case)
    // The design row as read (the declared defaults without one).
    const FormDesign& design() const override;

    // ---- operations for descendants and openers
    // Çoğalt leaves this field out.
    void AddCloneIgnore(const QString& name) { FIgnoreList << name.toUpper(); }
    // Reads the list again with its conditions, keeping the current row.
    void Filitrele() override;
    // Shows the current record: the record page, or its row in the list.
    void RecordShow() override;
    // The record number and, off the list, the page title follow the record.
    void RecordNoShow() override;
    // A page came to the front: its switches, datasets, title and actions.
    void PCChange() override;
    // Detay: the detail page.
    virtual void ADetayExecute();
    // Vazgeç: the record's changes dropped (after asking), back to the list.
    virtual void BtnVazgecClick();
    // Kaydet and Vazgeç of a descendant's further detail tables.
    void UpdateBatch_DigerDetayTablolar() override {}
    virtual void CancelBatch_DigerDetayTablolar() {}
    // Row colours of the list, by dataset row; invalid: none.
    virtual QColor RowColor(int /*row*/) const { return {}; }

    void AEkleExecute();       // Ekle: a new record in the list (or the record page's child list)
    void AYenileExecute();     // Yenile: edit the current record
    void AGorExecute();        // Göster: the current record, read-only
    void AKaydetExecute();     // Kaydet: post the record, then what the window does after a save
    void ASilExecute();        // Sil: delete the selected rows after asking
    void ACogaltExecute();     // Çoğalt: a new record copied from the current one
    void ASecExecute();        // Seç: hand the current record's key to the opener
    void KapatExecute();       // Kapat: leave the page, or close the window on the list
    // Kapat under the keep-in-memory setting: pending edits asked about (as
    // closing does), typed passwords forgotten, the tab removed, then hidden.
    void HideToKeep();
    // Saves or cancels what is being edited, asking as closing does; false
    // when the clerk chose to stay.
    bool SettlePendingEdits();
    // Clears every masked line edit of the window.
    void ForgetTypedSecrets();
    // An open cell or field editor hands its value over (the focus leaves
    // it and comes back).
    void HandOverFocusedEditor() override;
    // Printing and list output: the report windows fill these hooks; until
    // then the desk is told they are not installed.
    void AYazdirExecute();     // Yazdır: the print hook
    void AListeleExecute();    // Gönder: the list output hook
    static std::function<void(TFStdDev*)>& printHook();        // set by the report windows
    static std::function<void(TFStdDev*)>& listOutputHook();   // set by the list output
    // Shift+Ctrl+F12: the desktop's calculator (tests put their own here).
    static std::function<void()>& calculatorHook();
    // Shift+Ctrl+F11: the phone book window "Rehber".
    void OpenPhoneBook();
    // The colour of the caption and standard bars when the setting "Genel"/
    // "Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor" is on: one of
    // fifteen, drawn once per program run.
    static QColor RunColour();
    static const QList<QColor>& RunColours();   // the fifteen to draw from
    // Keys the window takes before a combo box of its own: Delete clears the
    // field, Up and Down open the list. True when the key was used.
    bool ComboKey(QComboBox* combo, QKeyEvent* key);
    void Navigate(int how);       // 0 first, 1 previous, 2 next, 3 last
    // Fills the first date box with the period's first day and the second
    // with its last, then filters.
    void SetDatePeriod(DatePeriod p);
    // A group tab chosen: the list shows its group.
    void TabChanged(int index);
    // The branch box's "...": branches picked, then the list read again.
    void PickBranchBox();
    // The filter typed into the filter row, as a condition tree.
    FilterGroup GridFilterTree() const;
    // Re-reads the filter row and the filter box and filters again.
    void ApplyGridFilter();
    // Filitrele: the list page reads its filters again and re-queries; the
    // detail page reopens the detail list.
    void AFilitreExecute();
    // The filter box (Ek Filitre): conditions joined by AND, OR and NOT.
    StdFilterBox* filterBox();
    // Why the branch box shows nothing (empty when it does not refuse).
    QString branchRefusal() const;
    // Sort by several columns: "A, B DESC"; empty removes nothing (the previous order stays).
    void SortBy(const QList<SortColumn>& columns) override;
    // The footer texts computed by SQL over the list's conditions.
    void RefreshFooters() override;
    // The footer's figures: COUNT and each totalled column by name.
    QHash<QString, QVariant> FooterSums() const;
    // Group footers: per value of the grouped column, count and sums.
    QList<QVariantList> GroupFooterRows() const;
    // Groups the list by a column (empty: no groups) and sorts it by it.
    void SetGroupColumn(const QString& field);
    // The grouped column, upper case; empty when not grouped.
    QString groupColumn() const;
    // Rows of the list selected in the grid (dataset rows), the focused one
    // when none is selected.
    QList<int> SelectedRows() const override;
    // The untranslated caption: rights, design row and settings key on it.
    QString sourceCaption() const override;
    // Re-applies the rights (after they changed).
    void ApplyRights();
    // Enables the actions for the page in front and the list's record.
    void UpdateActions();
    // The page in front: 0 the list, 1 the record page, 2 the detail page.
    int currentPage() const override;
    // The window edits its records on the record page (rather than in the list).
    bool hasRecordPage() const override;
    // The list page's title (CTSG).
    QString ListTitle() const;
    // Column layouts: Tnm/<user>/<window>2.tnm (or Tnm/ when shared).
    QString ColumnLayoutFile() const;
    // Saves the list's and the detail grid's column layouts there.
    void SaveColumnLayout();
    // Restores them (the detail grid's when it is made).
    void RestoreColumnLayout();
    // Zorunlu Alanları Seç (rights level 5 or more).
    void ChooseRequiredFields();
    // The selected rows' visible cells, tab separated.
    QString SelectedRowsText(bool withHeaders) const;

    // ---- StdPartsHost: the members above as the window's parts reach them
    QDialog& form() override;
    TDDSet* listDataSet() const override;
    QWidget* listPage() const override;
    QWidget* recordPage() const override;
    QTableView* listGrid() const override;
    BuiltOnUse<QTableView>& recordChildGrid() override;
    BuiltOnUse<QTableView>& detailGrid() override;
    BuiltOnUse<QMenuBar>& windowMenu() override;
    BuiltOnUse<QDateEdit>& firstDayBox() override;
    BuiltOnUse<QDateEdit>& lastDayBox() override;
    QLineEdit* branchBox() const override;
    QAction* newRecordAction() const override;
    QAction* changeAction() const override;
    QAction* deleteAction() const override;
    QAction* pickAction() const override;
    QAction* copyAction() const override;
    QAction* detailAction() const override;
    QAction* printAction() const override;
    QAction* listOutputAction() const override;
    QAction* saveAction() const override;
    QAction* firstRecordAction() const override;
    QAction* previousRecordAction() const override;
    QAction* nextRecordAction() const override;
    QAction* lastRecordAction() const override;
    QAction* fastModeAction() const override;
    bool& recordPageActive() override;
    bool& designActive() override;
    QString& detailTable() override;
    QString& detailKey() override;
    QString& masterKey() override;
    QString& listPageTitle() override;
    QString& recordPageTitle() override;
    QString& detailPageTitle() override;
    QString& rowLimit() override;
    bool& dateFilterActive() override;
    QString& dateFilterColumn() override;
    QString& tabFilterColumn() override;
    QString& requiredFields() override;
    const QString& defaultRecordCaption() const override;
    const QString& defaultDetailCaption() const override;
    const QStringList& copyIgnoreList() const override;
    bool& savesWhileMoving() override;
    bool& keepsRecordAfterSave() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Extra work of a descendant when the window is shown, after the list opened.
    virtual void AfterShowList() {}
    // Before a row of the list is posted, after the base's checks.
    virtual void BeforeListPost(TDDSet&) {}

private:
    void buildUi();
    void buildToolBars(QLayout* top);
    QToolBar* buildNavBar();
    void connectListSwitches();
    QWidget* buildCaptionBar();
    void applyBarColour();
    void placeUnderToolBar();
    void growToMainWindow();
    void buildActions();
    void buildToolsMenu();
    void buildListPage();
    void buildRecordPage();
    void buildDetailPage();
    void addDeclaredEditors();
    bool declaresEditors() const;
    bool ensurePages();
    void makeMenuBar();
    QTableView* groupView();
    void pageShown(QWidget* page);
    void buildFromDeclaration();
    void wireDataset();
    void readDesign();
    void applyDesignToUi();
    void applyDesignedSize();
    void applyDesignedLabels();
    void applyDesignedDetail();
    void buildTabs();
    void showList();
    void noteCaption();
    void setPageTitle();
    void postListIfEditing();
    void refilterPage();
    void applyDefaultPeriod();
    void showBranchRefusal();
    void ungroup();
    void fillGroupView();
    QWidget* firstEditor() const;
    void fillStateLabel();
    void showColumnMenu(const QPoint& pos);
    void sortRequested(int logical);
    void guardedGroup(const QString& field);

    StdListDeclaration m_decl;
    bool m_declared = false;
    std::unique_ptr<StdDesignRow> m_designRow;
    std::unique_ptr<StdActionControl> m_actions;
    std::unique_ptr<StdColumnLayouts> m_layouts;
    std::unique_ptr<StdRecordFlows> m_flows;
    std::unique_ptr<StdListQuery> m_query;
    QPointer<TDDSet> m_tRec;
    DDSetModel* m_model = nullptr;
    StdGridProxy* m_proxy = nullptr;
    StdGridHeader* m_header = nullptr;
    StdFooterBar* m_footer = nullptr;
    DDSetBinding* m_binding = nullptr;
    QFormLayout* m_recordForm = nullptr;
    bool m_recordMade = false;
    bool m_translated = false;       // shown once: a page made later is translated on its own
    bool m_detailMade = false;
    bool m_dateBarMade = false;
    std::optional<QPair<QDate, QDate>> m_periodDates;
    int m_detailTriggers = -1;       // the design row's edit triggers of DBD, -1: unset
    QWidget* LC = nullptr;
    QWidget* PStdT = nullptr;
    QToolBar* m_navBar = nullptr;
    QTableView* m_groupView = nullptr;
    bool m_shownOnce = false;
    bool m_closing = false;
    bool m_loading = false;
    QMenu* m_islemler = nullptr;
    QToolButton* m_islemlerButton = nullptr;
    bool m_growing = false;
    QLabel* m_branchWarning = nullptr;
    StdFilterBox* m_filterBox = nullptr;
};

// Delete, Up and Down in a standard window's combo boxes reach the window
// first (installed once, for the whole program).
void RouteStdComboKeys();

} // namespace morvian
