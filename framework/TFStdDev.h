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
// The record and detail pages, the date bar, the window's menu bar and the
// group footer grid are made when first used (the page shown, a record
// opened, RDBD, DBD, SDTP1, StdMenu or recordBinding() reached, a child of
// them looked up by name through findChild), so that a list that is only
// looked at does not pay for what it never shows.
#include "BuiltOnUse.h"
#include "StdActions.h"
#include "StdListDeclaration.h"
#include "StdWindow.h"
#include "TFormML.h"
#include "core/FormDesign.h"
#include "core/ListFilter.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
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
class StdFooterBar;
class StdFilterBox;
class StdGridHeader;
class StdGridProxy;

class TFStdDev : public TFormML, public IStdWindow {
    Q_OBJECT
public:
    explicit TFStdDev(QWidget* parent = nullptr);
    ~TFStdDev() override;

    // Builds the window from a declaration; called by a descendant's
    // constructor (once).
    void declare(const StdListDeclaration& decl);
    const StdListDeclaration& declaration() const { return m_decl; }

    // ---- IStdWindow
    TDDSet* gridDataSet() const override { return tGrid; }
    QTabWidget* pageControl() const override { return PC; }

    // ---- datasets and views
    TDDSet* tDBG = nullptr;        // the list dataset
    TDDSet* tGrid = nullptr;       // the dataset behind DBG (normally tDBG)
    TDDSet* TDBD = nullptr;        // the detail page's dataset
    TDDSet* tDetay = nullptr;
    TDDSet* tRec() const { return m_tRec; }
    void setTRec(TDDSet* ds);      // a child dataset shown on the record page
    QTabWidget* PC = nullptr;
    QWidget* TSG = nullptr;
    QWidget* TSR = nullptr;        // the pages themselves exist from the start,
    QWidget* TSD = nullptr;        // what they hold is made on first use
    QTableView* DBG = nullptr;
    BuiltOnUse<QTableView> RDBD{[this] { ensureRecordPage(); }};
    BuiltOnUse<QTableView> DBD{[this] { ensureDetailPage(); }};
    DDSetModel* listModel() const { return m_model; }
    StdGridHeader* listHeader() const { return m_header; }
    StdGridProxy* listProxy() const { return m_proxy; }
    StdFooterBar* footerBar() const { return m_footer; }
    DDSetBinding* recordBinding() const;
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
    QLineEdit* BESubeler = nullptr;
    BuiltOnUse<QDateEdit> SDTP1{[this] { ensureDateBar(); }};
    BuiltOnUse<QDateEdit> SDTP2{[this] { ensureDateBar(); }};
    QTabBar* TabG = nullptr;
    QLabel* mnuFormCaption = nullptr;
    // The caption bar's "İş&lemler": the window's own operations; shown once
    // a descendant adds an item.
    QMenu* IslemlerMenu() const { return m_islemler; }
    QLabel* mnuRecInfo = nullptr;
    QLabel* LDurum = nullptr;      // the dataset state (first panel of SBar)

    // ---- actions (by their names in the window)
    QAction* AEkle;          // Ekle: a new record
    QAction* AYenile;        // Yenile: change the current record
    QAction* AGor;           // Göster: the current record, read-only
    QAction* ASil;           // Sil: delete the selected rows
    QAction* ASec;           // Seç: pick the current record (selection mode)
    QAction* ACogalt;        // Çoğalt: a new record copied from the current one
    QAction* ADetay;         // Detay: the detail page
    QAction* AYazdir;        // Yazdır: print (through printHook)
    QAction* AListele;       // Gönder: list output (through listOutputHook)
    QAction* AFilitre;       // Filitrele: read the list again with its filters
    QAction* AKaydet;        // Kaydet: post the record
    QAction* AKapat;         // Kapat: close the window (object name "Kapat")
    QAction* AIlkKayit;      // first record
    QAction* AOnceki;        // previous record
    QAction* ASonraki;       // next record
    QAction* ASonKayit;      // last record
    QAction* AGruplama;      // Gruplama: group the list by the current column
    QAction* AAltBilgi;      // Liste Alt Bilgi: the footer totals
    QAction* AGrupAltBilgi;  // Grup AltBilgi: the group footer grid
    QAction* AGFilitre;      // Ek Filitre: the filter box
    QAction* AHizliMod;      // Hızlı Mod: every row read at once
    QAction* AAraclar;       // Araçlar: the tools menu
    QAction* action(const QString& name) const;

    // ---- window state
    bool Browser = false;                 // saving while moving between records: the window stays
    bool KaydettenSonraKapatma = false;   // the next Kaydet keeps the record open (reset by it)
    StdRights rights() const { return m_rights; }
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
    const FormDesign& design() const { return m_design; }

    // ---- operations for descendants and openers
    void AddCloneIgnore(const QString& name) { FIgnoreList << name.toUpper(); }
    virtual void Filitrele();
    virtual void RecordShow();
    virtual void RecordNoShow();
    virtual void PCChange();
    virtual void ADetayExecute();
    virtual void BtnVazgecClick();
    virtual void UpdateBatch_DigerDetayTablolar() {}
    virtual void CancelBatch_DigerDetayTablolar() {}
    // Row colours of the list, by dataset row; invalid: none.
    virtual QColor RowColor(int /*row*/) const { return {}; }

    void AEkleExecute();
    void AYenileExecute();
    void AGorExecute();
    void AKaydetExecute();
    void ASilExecute();
    void ACogaltExecute();
    void ASecExecute();
    void KapatExecute();
    // Printing and list output: the report windows fill these hooks; until
    // then the desk is told they are not installed.
    void AYazdirExecute();
    void AListeleExecute();
    static std::function<void(TFStdDev*)>& printHook();
    static std::function<void(TFStdDev*)>& listOutputHook();
    // Shift+Ctrl+F12: the desktop's calculator (tests put their own here).
    static std::function<void()>& calculatorHook();
    // Shift+Ctrl+F11: the phone book window "Rehber".
    void OpenPhoneBook();
    // The colour of the caption and standard bars when the setting "Genel"/
    // "Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor" is on: one of
    // fifteen, drawn once per program run.
    static QColor RunColour();
    static const QList<QColor>& RunColours();
    // Keys the window takes before a combo box of its own: Delete clears the
    // field, Up and Down open the list. True when the key was used.
    bool ComboKey(QComboBox* combo, QKeyEvent* key);
    void Navigate(int how);       // 0 first, 1 previous, 2 next, 3 last
    // Fills the first date box with the period's first day and the second
    // with its last, then filters.
    void SetDatePeriod(DatePeriod p);
    void TabChanged(int index);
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
    QString branchRefusal() const { return m_branchRefusal; }
    // Sort by several columns: "A, B DESC"; empty removes nothing (the previous order stays).
    void SortBy(const QList<SortColumn>& columns);
    // The footer texts computed by SQL over the list's conditions.
    void RefreshFooters();
    QHash<QString, QVariant> FooterSums() const { return m_footerSums; }
    // Group footers: per value of the grouped column, count and sums.
    QList<QVariantList> GroupFooterRows() const { return m_groupRows; }
    void SetGroupColumn(const QString& field);
    QString groupColumn() const { return m_groupColumn; }
    // Rows of the list selected in the grid (dataset rows), the focused one
    // when none is selected.
    QList<int> SelectedRows() const;
    // The untranslated caption: rights, design row and settings key on it.
    QString sourceCaption() const;
    // Re-applies the rights (after they changed).
    void ApplyRights();
    void UpdateActions();
    QString ListTitle() const;
    // Column layouts: Tnm/<user>/<window>2.tnm (or Tnm/ when shared).
    QString ColumnLayoutFile() const;
    void SaveColumnLayout();
    void RestoreColumnLayout();
    // Zorunlu Alanları Seç (rights level 5 or more).
    void ChooseRequiredFields();
    // The selected rows' visible cells, tab separated.
    QString SelectedRowsText(bool withHeaders) const;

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
    void buildTabs();
    void showList();
    void setPageTitle();
    void checkRequired();
    void postListIfEditing(bool forFilter);
    void applyDefaultPeriod();
    BoundFilter branchCondition();
    void showBranchRefusal();
    std::optional<FilterFieldInfo> filterFieldInfo(const QString& name) const;
    void keepCurrentRow(const QString& keyName, const QVariant& key, int formerRow);
    QString postErrorText(TDDSet& ds, const SqlError& e);
    void deleteRows(const QList<int>& rows);
    void afterSave();
    bool hasRecordPage() const;
    int currentPage() const;
    QWidget* firstEditor() const;
    void fillStateLabel();
    void showColumnMenu(const QPoint& pos);
    void sortRequested(int logical);
    void guardedGroup(const QString& field);

    StdListDeclaration m_decl;
    bool m_declared = false;
    FormDesign m_design;
    StdRights m_rights;
    int m_baseUpdateKinds = ukModify | ukInsert | ukDelete;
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
    QByteArray m_detailLayout;       // DBD's saved column layout, until DBD is made
    QWidget* LC = nullptr;
    QWidget* PStdT = nullptr;
    QToolBar* m_navBar = nullptr;
    QHash<QString, QVariant> m_footerSums;
    QList<QVariantList> m_groupRows;
    QString m_groupColumn;
    QTableView* m_groupView = nullptr;
    QList<SortColumn> m_sort;
    bool m_shownOnce = false;
    bool m_closing = false;
    bool m_loading = false;
    QString m_branchRefusal;
    QMenu* m_islemler = nullptr;
    QToolButton* m_islemlerButton = nullptr;
    bool m_growing = false;
    QLabel* m_branchWarning = nullptr;
    StdFilterBox* m_filterBox = nullptr;
};

// Brings the table of a dataset up to date with its declaration (missing
// columns added); used when a list fails to open.
void AddMissingColumnsFor(TDDSet* ds);
// Delete, Up and Down in a standard window's combo boxes reach the window
// first (installed once, for the whole program).
void RouteStdComboKeys();

} // namespace morvian
