/*
 * Joins a standard list of KRHIZMET rows with TIPI 1 to a second, read-only dataset of stock
 * movements below it. When the list opens or its current row changes, ShowMovements filters
 * tHareket to that item, reads it and writes the balance into the footer. m_shownItem remembers
 * the item last read, so repeated signals for the same row cost no query. AfterShowList fills the
 * combos and shows or hides the point-of-sale parts.
 */
#include "TFStok.h"

#include "SpaPosStock.h"
#include "SpaProducts.h"
#include "SpaWindowParts.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "members/card/MemberLookups.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableView>

namespace morvian {

using namespace spa;

TFStok::TFStok(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FStok"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Stok Tanımları");
    d.table = QStringLiteral("KRHIZMET");
    d.filter = QStringLiteral("TIPI = ?");
    d.filterParams = {1};
    d.order = QStringLiteral("HIZMETADI");
    // The combo gets its entries in AfterShowList, once there is a connection to read them from.
    StdColumn currency = column(QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), {}, 60);
    currency.editor = StdEditor::Combo;
    StdColumn pos = column(QStringLiteral("POSSTOKID"), QStringLiteral("Pos Stok"), {}, 140);
    pos.editor = StdEditor::Combo;
    d.columns = {hiddenColumn(QStringLiteral("HIZMETID")),
                 column(QStringLiteral("HKODU"), QStringLiteral("Kodu"), {}, 80),
                 column(QStringLiteral("HIZMETADI"), QStringLiteral("Stok Adı"), {}, 220),
                 column(QStringLiteral("HGRUBU"), QStringLiteral("Liste Grubu"), {}, 110),
                 column(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), QStringLiteral("#,##0.00"), 80),
                 currency,
                 column(QStringLiteral("MALIYET"), QStringLiteral("Maliyet"), QStringLiteral("#,##0.00"), 80),
                 column(QStringLiteral("GGKODU"), QStringLiteral("Gelir Grubu"), {}, 80),
                 pos,
                 flagColumn(QStringLiteral("AKTIF"), QStringLiteral("Aktif"))};
    d.size = QSize(980, 640);
    declare(d);
    // The list declaration does not state required fields, so they are marked on the dataset after
    // declare. A name the dataset does not have is skipped.
    for (const char* f : {"HIZMETADI", "DOVIZ"})
        if (TField* field = tDBG->fieldMutable(QLatin1String(f)))
            field->required = true;
    // TIPI 1 keeps a new row inside this window's filter; with 0 it would be listed among the
    // services, which live in the same table.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        ds.setValue(QStringLiteral("TIPI"), 1);
        ds.setValue(QStringLiteral("AKTIF"), 1);
    };
    RefuseDeletesInUse(this, QStringLiteral("KRHIZMET"), QStringLiteral("HIZMETID"));

    tHareket = new TDDSet(this, tDBG->connection());
    tHareket->setObjectName(QStringLiteral("tHareket"));
    tHareket->eTableName = QStringLiteral("VW_KRSTOKHAREKET");
    tHareket->eOrder = QStringLiteral("TARIH, ID");
    // No kind of update is allowed: the rows come from a view and are only looked at here.
    tHareket->eAllowedUpdateKinds = 0;
    // The view's columns, so that its dates read as dates on both engines.
    using namespace schema;
    tHareket->declareFields(TableDecl{QStringLiteral("VW_KRSTOKHAREKET"),
                                      {intF(QStringLiteral("ID")), intF(QStringLiteral("STOKID")),
                                       floatF(QStringLiteral("MIKTAR")), intF(QStringLiteral("TIP")),
                                       dateF(QStringLiteral("TARIH")), textF(QStringLiteral("BELGENO"), 50),
                                       textF(QStringLiteral("ACIKLAMA"), 150), intF(QStringLiteral("STOKISLID"))},
                                      {}});
    // Field names are plain ASCII, but the labels are UTF-8: the dotless i in "Açıklama" does not
    // exist in Latin-1, so reading them like the names would garble them.
    for (const auto& [field, label] : {std::pair{"TARIH", "Tarih"}, std::pair{"TIP", "Tip"},
                                       std::pair{"BELGENO", "Belge No"}, std::pair{"ACIKLAMA", "Açıklama"},
                                       std::pair{"MIKTAR", "Miktar"}})
        if (TField* f = tHareket->fieldMutable(QLatin1String(field)))
            f->label = QString::fromUtf8(label);
    if (TField* f = tHareket->fieldMutable(QStringLiteral("TARIH")))
        f->displayFormat = QStringLiteral("dd.MM.yyyy");
    if (TField* f = tHareket->fieldMutable(QStringLiteral("MIKTAR")))
        f->displayFormat = QStringLiteral("#,##0.##");
    DBGHareket = new QTableView(TSG);
    DBGHareket->setObjectName(QStringLiteral("DBGHareket"));
    m_movements = new DDSetModel(tHareket, DBGHareket);
    // ID, STOKID and STOKISLID are declared but not shown; ID serves the sort order and STOKID the
    // filter.
    m_movements->setColumns({QStringLiteral("TARIH"), QStringLiteral("TIP"), QStringLiteral("BELGENO"),
                             QStringLiteral("ACIKLAMA"), QStringLiteral("MIKTAR")});
    DBGHareket->setModel(m_movements);
    DBGHareket->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGHareket->verticalHeader()->hide();
    DBGHareket->setMaximumHeight(200);
    auto* footer = new QWidget(TSG);
    auto* fl = new QHBoxLayout(footer);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addStretch(1);
    fl->addWidget(new QLabel(QStringLiteral("Bakiye :"), footer));
    LBakiye = new QLabel(footer);
    LBakiye->setObjectName(QStringLiteral("LBakiye"));
    KeepUntranslated(LBakiye);   // a quantity
    LBakiye->setMinimumWidth(80);
    LBakiye->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fl->addWidget(LBakiye);
    // Added at the end of the page's layout, so the movements and then the balance follow what the
    // standard window has already put there.
    if (QLayout* l = TSG->layout()) {
        l->addWidget(DBGHareket);
        l->addWidget(footer);
    }
    connect(tDBG, &TDDSet::currentChanged, this, [this] { ShowMovements(); });
    // After a reopen the same item may be current again although its movements have changed.
    // Resetting the memory to -1, which is no item's number, makes ShowMovements read instead of
    // returning early.
    connect(tDBG, &TDDSet::opened, this, [this] {
        m_shownItem = -1;
        ShowMovements();
    });
}

void TFStok::ShowMovements()
{
    TMorvianDB* db = tDBG->connection();
    // Without a current row the item is 0, and so it is for a new row whose HIZMETID is still
    // empty.
    const int item = tDBG->recNo() >= 0 ? tDBG->value(QStringLiteral("HIZMETID")).toInt() : 0;
    // With item 7 shown, another signal for 7 ends here, while a move to 9 goes on. Item 0 differs
    // from the initial -1, so an empty list still passes once and clears what was shown before.
    if (!db || item == m_shownItem)
        return;
    m_shownItem = item;
    tHareket->eFilter = QStringLiteral("STOKID = ?");
    tHareket->eFilterParams = {item};
    // The filter and its parameter must be in place before the reopen, which runs the query with
    // them.
    tHareket->CloseOpen();
    tHareket->fetchAll();
    // The balance is asked from the database for the item instead of being added up from the rows
    // of the grid. Without an item the footer is blank, not zero.
    LBakiye->setText(item > 0 ? stockBalance(*db, item).toString(2) : QString());
}

void TFStok::AfterShowList()
{
    TMorvianDB* db = tDBG->connection();
    if (!db)
        return;
    if (auto* currency = findChild<QComboBox*>(QStringLiteral("edDOVIZ")))
        FillCurrencyCodes(currency, *db);
    const bool throughPos = PaymentsThroughPos(*db);
    // The position is looked up by name, so reordering the declared columns does not hide the
    // wrong one; -1 means the list has no such column.
    const int posColumn = listModel()->columns().indexOf(QStringLiteral("POSSTOKID"));
    if (posColumn >= 0)
        DBG->setColumnHidden(posColumn, !throughPos);
    if (auto* pos = findChild<QComboBox*>(QStringLiteral("edPOSSTOKID"))) {
        // Set in both directions at each show, so the editor returns when payments go through the
        // point of sale again. Its label is switched with it, or a caption would stand beside
        // nothing.
        pos->setVisible(throughPos);
        if (auto* label = findChild<QLabel*>(QStringLiteral("lblPOSSTOKID")))
            label->setVisible(throughPos);
        if (throughPos)
            FillPosStockPicker(pos, *db);
    }
    // Only after the combos are filled can the editors find the current row's values among the
    // entries.
    recordBinding()->refresh();
}

} // namespace morvian
