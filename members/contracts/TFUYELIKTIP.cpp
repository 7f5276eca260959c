/*
 * Builds the membership type window: a standard list over UYELIKTIP whose record page is
 * rearranged into tabs, with two detail datasets beside the main one. The constructor declares the
 * list, creates tFiyat and tIzin as details of tDBG, and only then builds the tabs, since each
 * panel is constructed on its dataset. PCChange opens the details on entering the record page and
 * closes them on leaving it. The batch overrides post or drop the pending rows of both panels
 * along with the type.
 */
#include "TFUYELIKTIP.h"
#include "framework/DateBoxes.h"

#include "members/card/DetailListPanel.h"
#include "members/card/MemberLookups.h"
#include "members/door/PermissionEditors.h"
#include "SpaMembershipType.h"
#include "core/Dictionary.h"
#include "core/Clock.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvian {

namespace {

// Runs parallel to periodValues: the position of a name is the position of its stored number, so
// both lists must be changed together and in the same order.
const QStringList& periodKinds() { static const QStringList k = {QStringLiteral("Ay"), QStringLiteral("Gün")}; return k; }
// The stored numbers are the period's length in days, a month counting as 30: "Ay" is kept as 30
// and "Gün" as 1.
const QVariantList& periodValues() { static const QVariantList v = {30, 1}; return v; }

} // namespace

TFUYELIKTIP::TFUYELIKTIP(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUYELIKTIP"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Üyelik Tip Tanımları");
    d.table = QStringLiteral("UYELIKTIP");
    // The spa customers' type is the program's own, never listed.
    d.filter = QStringLiteral("UTIPID > ?");
    // The comparison is strict, so the spa type itself and any id below it stay out of the list.
    d.filterParams = {kSpaMembershipTypeId};
    d.order = QStringLiteral("UYELIKTIPI");
    StdColumn kind = column(QStringLiteral("SURETURU"), QStringLiteral("Süre Türü"), {}, 80);
    kind.values = periodKinds();
    kind.valueData = periodValues();
    StdColumn currency = column(QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), {}, 60);
    currency.editor = StdEditor::Combo;
    StdColumn twin = column(QStringLiteral("DOUBLE"), QStringLiteral("Duble Üyelik"), {}, 90);
    twin.editor = StdEditor::Check;
    d.columns = {hiddenColumn(QStringLiteral("UTIPID")),
                 column(QStringLiteral("UYELIKTIPI"), QStringLiteral("Üyelik Tipi"), {}, 200),
                 column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 180),
                 column(QStringLiteral("SURESI"), QStringLiteral("Süresi"), {}, 60),
                 kind,
                 column(QStringLiteral("BEDELI"), QStringLiteral("Bedeli"), QStringLiteral("#,##0"), 80),
                 currency,
                 column(QStringLiteral("GIRISSAYISI"), QStringLiteral("Giriş Sınırı"), {}, 80),
                 column(QStringLiteral("TAKSITSAYISI"), QStringLiteral("Taksit Sayısı"), {}, 90),
                 twin};
    d.size = QSize(980, 620);
    declare(d);
    // Runs after declare and uses the list's own connection; without a connection the step is
    // skipped and the window is still built.
    if (TMorvianDB* db = tDBG->connection())
        EnsureSpaMembershipType(*db);

    // The list shows the period kind by its name, as text.
    listProxy()->cellData = [this](int row, int column, int role) -> QVariant {
        if (listModel()->columns().value(column) != QLatin1String("SURETURU"))
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // Reads the stored number through EditRole, not the display text. The number is looked up
        // in periodValues and the position found picks the name: 30 is at position 0 and gives
        // "Ay", 1 is at position 1 and gives "Gün". A null or any other number, say 7, gives -1
        // and an empty cell.
        const QVariant v = listModel()->data(listModel()->index(row, column), Qt::EditRole);
        const int at = v.isNull() ? -1 : periodValues().indexOf(QVariant(v.toInt()));
        return at >= 0 ? QVariant(TranslateText(periodKinds().at(at))) : QVariant();
    };

    if (auto* lc = findChild<QWidget*>(QStringLiteral("LC")))
        if (auto* currency = lc->findChild<QComboBox*>(QStringLiteral("edDOVIZ")))
            MakeCurrencyBoxEditable(currency, recordBinding());

    // In each link the name on the left is the detail table's column and the parameter is the
    // current type's UTIPID. The permissions table spells its column UTIPIID, so the two links
    // differ.
    tFiyat = detailOf(QStringLiteral("KRUTIP_FIYAT"), QStringLiteral("UTIPID=:UTIPID"),
                      QStringLiteral("BASLAMA_TARIHI, FIYATID"));
    tFiyat->setObjectName(QStringLiteral("tFiyat"));
    tIzin = detailOf(QStringLiteral("KRUYEGIRIS_IZIN"), QStringLiteral("UTIPIID=:UTIPID"),
                     QStringLiteral("TARIH, BSAAT, ID"));
    tIzin->setObjectName(QStringLiteral("tIzin"));
    // A new permission row is started with today's date from the application clock, not directly
    // from the system's.
    tIzin->OnNewRecord = [](TDDSet& ds) { StartPermissionRow(ds, appClock().today()); };
    buildTabs();
}

// Makes a dataset that follows tDBG: same connection, rows limited by the link, owned by this
// window and so deleted with it. It is returned unopened; PCChange opens it when the record page
// shows.
TDDSet* TFUYELIKTIP::detailOf(const QString& table, const QString& link, const QString& order)
{
    auto* ds = new TDDSet(this, tDBG->connection());
    ds->eTableName = table;
    ds->eOrder = order;
    // The type column takes the current type's key before every post.
    ds->eMasterDetayFilter = link;
    // Field declarations are taken from the schema when the table is declared there; otherwise the
    // dataset goes on without them.
    if (const schema::TableDecl* t = schema::findDeclaredTable(table))
        ds->declareFields(*t);
    ds->setMaster(tDBG);
    return ds;
}

// The record page's editors go on "Genel Bilgiler"; the two lists get a
// tab each.
void TFUYELIKTIP::buildTabs()
{
    ensureRecordPage();
    auto* scroll = TSR->findChild<QScrollArea*>();
    QLayout* page = scroll ? scroll->parentWidget()->layout() : nullptr;
    // Leaving here keeps the record page as it was and both panels null, which is why the other
    // methods test Fiyatlar and Izinler before using them.
    if (!page)
        return;
    PCKayit = new QTabWidget(scroll->parentWidget());
    PCKayit->setObjectName(QStringLiteral("PCKayit"));
    // PCKayit takes the scroll area's place in the layout. replaceWidget hands back the old layout
    // item, which the caller must delete; the scroll area itself survives and moves into the first
    // tab below.
    delete page->replaceWidget(scroll, PCKayit);
    auto* general = new QWidget(PCKayit);
    general->setObjectName(QStringLiteral("TSGenel"));
    auto* gl = new QVBoxLayout(general);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(scroll);
    PCKayit->addTab(general, QStringLiteral("Genel Bilgiler"));
    // The panels are created with PCKayit as their parent, so the tab widget has to exist before
    // either builder is called.
    PCKayit->addTab(buildPriceTab(), QStringLiteral("Fiyatlar"));
    PCKayit->addTab(buildPermissionTab(), QStringLiteral("Giriş Çıkış İzinleri"));
}

QWidget* TFUYELIKTIP::buildPriceTab()
{
    Fiyatlar = new DetailListPanel(tFiyat, QStringLiteral("Fiyat Listesi"), PCKayit);
    Fiyatlar->setObjectName(QStringLiteral("TSFiyat"));
    const QString day = QStringLiteral("dd.MM.yyyy");
    Fiyatlar->setColumns({column(QStringLiteral("BASLAMA_TARIHI"), QStringLiteral("Baş.Tarihi"), day, 110),
                          column(QStringLiteral("BITIS_TARIHI"), QStringLiteral("Bitiş Tarihi"), day, 110),
                          column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), QStringLiteral("#,##0.00"), 120),
                          column(QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), {}, 70)});
    Fiyatlar->addEditor(QStringLiteral("BASLAMA_TARIHI"), QStringLiteral("Baş.Tarihi"), new DateBox);
    Fiyatlar->addEditor(QStringLiteral("BITIS_TARIHI"), QStringLiteral("Bitiş Tarihi"), new DateBox);
    auto* amount = new QLineEdit;
    amount->setMaximumWidth(160);
    Fiyatlar->addEditor(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), amount);
    auto* currency = new QComboBox;
    currency->setMaximumWidth(100);
    Fiyatlar->addEditor(QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), currency);
    // Comes after addEditor because it works on the panel's binding as well as the box. The box
    // gets its currency codes later, in AfterShowList.
    MakeCurrencyBoxEditable(currency, Fiyatlar->binding());
    // Works on the date editors already under the editor parent, so it must follow the addEditor
    // calls; one added after it would keep its own width.
    for (auto* date : Fiyatlar->editorParent()->findChildren<QDateEdit*>())
        date->setMaximumWidth(130);
    return Fiyatlar;
}

QWidget* TFUYELIKTIP::buildPermissionTab()
{
    Izinler = new DetailListPanel(tIzin, QStringLiteral("Giriş İzin Listesi"), PCKayit);
    Izinler->setObjectName(QStringLiteral("TSIzin"));
    Izinler->setColumns(PermissionColumns());
    ShowWeekdayNames(Izinler->proxy(), Izinler->model());
    auto* date = new DateBox;
    date->setMaximumWidth(130);
    Izinler->addEditor(QStringLiteral("TARIH"), QStringLiteral("Tarih"), date);
    AddPermissionEditors(Izinler->form(), Izinler->editorParent(), Izinler->binding());
    return Izinler;
}

// Fills the currency boxes once the list is shown. The record page and the price tab each have a
// box named edDOVIZ, so each is searched for under its own parent.
void TFUYELIKTIP::AfterShowList()
{
    TMorvianDB* db = tDBG->connection();
    if (!db)
        return;
    auto* lc = findChild<QWidget*>(QStringLiteral("LC"));
    if (auto* combo = lc ? lc->findChild<QComboBox*>(QStringLiteral("edDOVIZ")) : nullptr) {
        FillCurrencyCodes(combo, *db);
        // Filling a combo box can change its current entry, so the binding is refreshed to show
        // the record's own code again.
        recordBinding()->refresh();
    }
    if (auto* combo = Fiyatlar ? Fiyatlar->editorParent()->findChild<QComboBox*>(QStringLiteral("edDOVIZ")) : nullptr) {
        FillCurrencyCodes(combo, *db);
        Fiyatlar->binding()->refresh();
    }
}

void TFUYELIKTIP::PCChange()
{
    TFStdDev::PCChange();
    const bool onRecord = PC->currentWidget() == TSR;
    // Göster shows the lists without letting them change.
    const bool viewing = recordBinding() && !recordBinding()->autoEdit();
    for (DetailListPanel* panel : {Fiyatlar, Izinler}) {
        if (!panel)
            continue;
        TDDSet* ds = panel->dataset();
        if (onRecord) {
            // Set on each arrival at the record page, even when the dataset is already open, since
            // the mode may have changed. Viewing turns adding, changing and deleting off whatever
            // the rights say.
            panel->setEditable(!viewing && rights().ekle, !viewing && rights().yenile, !viewing && rights().sil);
            if (!ds->isActive())
                ds->open();
        } else if (ds->isActive()) {
            // The pending edit is dropped while the dataset is still open; closing comes second.
            panel->cancelPending();
            ds->close();
        }
    }
}

// Posts what is still being edited in the prices first, then in the permissions, so that a row
// left open in a tab is included when the type is saved.
void TFUYELIKTIP::UpdateBatch_DigerDetayTablolar()
{
    for (DetailListPanel* panel : {Fiyatlar, Izinler})
        if (panel)
            panel->postPending();
}

// The counterpart of the method above: unposted edits in both lists are given up together with the
// type's.
void TFUYELIKTIP::CancelBatch_DigerDetayTablolar()
{
    for (DetailListPanel* panel : {Fiyatlar, Izinler})
        if (panel)
            panel->cancelPending();
}

} // namespace morvian
