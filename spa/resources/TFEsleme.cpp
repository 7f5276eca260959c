/*
 * Runs the window that pairs resources of two kinds. The two combo boxes pick the kinds and
 * thereby m_pairing, on which the right list (not yet paired), the lower list (paired) and the
 * buttons depend. The current row on the left supplies the first resource for both queries and for
 * the changes. Ticks of the suitability flag wait in m_pendingSuitable and are written by
 * postPending, which must run before m_pairing changes. m_filling mutes the grid signals while
 * code fills a list.
 */
#include "TFEsleme.h"

#include "core/Messages.h"
#include "framework/Desk.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvian {

using namespace spa;

namespace {

TMorvianDB& db() { return FSDM->DB; }

QTableWidget* grid(const QString& name, QWidget* parent, bool multi)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // This stops text editing only; a cell flagged as user checkable can still be ticked.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QTableWidgetItem* cell(const QVariant& v)
{
    auto* item = new QTableWidgetItem(v.toString());
    // The original value travels with the cell, so ids are read back from here and not from the
    // displayed text.
    item->setData(Qt::UserRole, v);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Columns whose names end in "ID" are never shown.
void setHeaders(QTableWidget* g, const QStringList& names)
{
    g->setColumnCount(names.size());
    g->setHorizontalHeaderLabels(names);
    // Set both ways, so a column hidden under earlier headers shows again when its new name does
    // not end in "ID".
    for (int c = 0; c < names.size(); ++c)
        g->setColumnHidden(c, names[c].endsWith(QLatin1String("ID")));
}

// Column 0 always holds the id and column 1 the name; firstId and Olustur rely on this. When
// filling DBG1 the caller must set m_filling, as its current cell changes trigger FirstMoved.
void fillResources(QTableWidget* g, const ResourceKind& kind, const QList<PairRow>& rows)
{
    g->clearContents();
    setHeaders(g, {kind.key(), kind.name()});
    g->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        g->setItem(r, 0, cell(rows[r].id));
        g->setItem(r, 1, cell(rows[r].name));
    }
}

QList<int> selectedIds(QTableWidget* g, int column)
{
    QList<int> rows;
    for (const QModelIndex& i : g->selectionModel()->selectedRows())
        rows << i.row();
    // With nothing selected, the current row counts as the choice.
    if (rows.isEmpty() && g->currentRow() >= 0)
        rows << g->currentRow();
    // The selection model gives no useful order, so rows are put in list order: picking row 4 and
    // then row 1 yields the ids of rows 1 and 4.
    std::sort(rows.begin(), rows.end());
    QList<int> ids;
    for (int r : rows)
        if (QTableWidgetItem* item = g->item(r, column))
            ids << item->data(Qt::UserRole).toInt();
    return ids;
}

} // namespace

TFEsleme::TFEsleme(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FEsleme"));
    setWindowTitle(QStringLiteral("Eşleme Tanımları"));
    resize(900, 620);
    auto* top = new QVBoxLayout(this);

    auto* lists = new QGridLayout;
    CB1 = new QComboBox(this);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->addItems(firstKinds());
    // Adding items selects the first one; -1 undoes that, so no kind counts as chosen until the
    // user picks one. The handlers test for an index of at least 0.
    CB1->setCurrentIndex(-1);
    CB2 = new QComboBox(this);
    CB2->setObjectName(QStringLiteral("CB2"));
    CB2->addItems(secondKinds());
    CB2->setCurrentIndex(-1);
    for (QComboBox* cb : {CB1, CB2})
        KeepUntranslated(cb);   // the kinds name tables
    auto* l1 = new QLabel(QStringLiteral("1. Tablo"), this);
    auto* l2 = new QLabel(QStringLiteral("2. Tablo"), this);
    lists->addWidget(l1, 0, 0);
    lists->addWidget(CB1, 0, 1);
    lists->addWidget(l2, 0, 3);
    lists->addWidget(CB2, 0, 4);
    DBG1 = grid(QStringLiteral("DBG1"), this, false);
    DBG2 = grid(QStringLiteral("DBG2"), this, true);
    auto* left = new QVBoxLayout;
    EAra = new QLineEdit(this);
    EAra->setObjectName(QStringLiteral("EAra"));
    EAra->setPlaceholderText(QStringLiteral("Ara"));
    left->addWidget(EAra);
    left->addWidget(DBG1);
    lists->addLayout(left, 1, 0, 1, 2);
    auto* middle = new QVBoxLayout;
    BtnOlustur = new QPushButton(QStringLiteral("Oluştur"), this);
    BtnOlustur->setObjectName(QStringLiteral("BtnOlustur"));
    BtnGeriAl = new QPushButton(QStringLiteral("Geri Al"), this);
    BtnGeriAl->setObjectName(QStringLiteral("BtnGeriAl"));
    middle->addStretch(1);
    middle->addWidget(BtnOlustur);
    middle->addWidget(BtnGeriAl);
    middle->addStretch(1);
    lists->addLayout(middle, 1, 2);
    lists->addWidget(DBG2, 1, 3, 1, 2);
    top->addLayout(lists, 3);

    DBG3 = grid(QStringLiteral("DBG3"), this, true);
    top->addWidget(DBG3, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BtnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    BtnTamam->setObjectName(QStringLiteral("BtnTamam"));
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    // Otherwise Enter in the search box could press one of these buttons.
    for (QPushButton* b : {BtnOlustur, BtnGeriAl, BtnTamam, BtnKapat})
        b->setAutoDefault(false);
    bottom->addWidget(BtnTamam);
    bottom->addWidget(BtnKapat);
    top->addLayout(bottom);

    BtnOlustur->setEnabled(false);
    BtnGeriAl->setEnabled(false);

    // activated fires only on the user's own choice, not when code sets the index, and also when
    // the same entry is picked again, which reloads the lists.
    connect(CB1, &QComboBox::activated, this, [this] { IgnoreAbort([this] { FirstKindChosen(); }); });
    // Each change of the search text reloads the left list and, through it, the other two; before
    // a first kind is chosen there is nothing to search.
    connect(EAra, &QLineEdit::textChanged, this, [this] {
        if (CB1->currentIndex() >= 0)
            IgnoreAbort([this] { FirstKindChosen(); });
    });
    connect(CB2, &QComboBox::activated, this, [this] { IgnoreAbort([this] { SecondKindChosen(); }); });
    connect(DBG1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // Moving between columns of the same row changes nothing, so only a change of row
        // refreshes the other lists.
        if (!m_filling && row != previous)
            IgnoreAbort([this] { FirstMoved(); });
    });
    connect(BtnOlustur, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { Olustur(); }); });
    connect(BtnGeriAl, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { GeriAl(); }); });
    connect(DBG2, &QTableWidget::cellDoubleClicked, this, [this] {
        if (BtnOlustur->isEnabled())
            IgnoreAbort([this] { Olustur(); });
    });
    connect(DBG3, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        // A double click on the flag toggles it; elsewhere it takes the pairing back.
        if (DBG3->horizontalHeaderItem(column) && DBG3->horizontalHeaderItem(column)->text() == QLatin1String("UYGUN"))
            return;
        if (BtnGeriAl->isEnabled())
            IgnoreAbort([this] { GeriAl(); });
    });
    connect(DBG3, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Filling the grid raises this signal too; without the m_filling test, loading would queue
        // every flag as if the user had ticked it.
        if (m_filling || !(item->flags() & Qt::ItemIsUserCheckable))
            return;
        // Keyed by RECID, so ticking and unticking one row leaves a single entry with the last
        // state.
        m_pendingSuitable.insert(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
    connect(BtnTamam, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { accept(); }); });
    connect(BtnKapat, &QPushButton::clicked, this, &TFEsleme::reject);
}

int TFEsleme::firstId() const
{
    const int row = DBG1->currentRow();
    QTableWidgetItem* item = row >= 0 ? DBG1->item(row, 0) : nullptr;
    // 0 stands for no current row, for instance when the search finds nothing.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TFEsleme::FirstKindChosen()
{
    // The waiting ticks belong to the old pairing, so they are written before the lists and
    // m_pairing are replaced.
    postPending();
    fillFirst();
    SecondKindChosen();
}

void TFEsleme::fillFirst()
{
    const ResourceKind kind{CB1->currentText()};
    SqlError e;
    const QList<PairRow> rows = resourcesOf(db(), kind, EAra->text(), &e);
    if (e.isError())
        ShowError(e.message);
    // Selecting the first row would otherwise call FirstMoved while m_pairing still belongs to the
    // previous choice; FirstKindChosen refreshes the other lists afterwards.
    m_filling = true;
    fillResources(DBG1, kind, rows);
    // The name column is made current because the key column is hidden when its name ends in "ID".
    if (!rows.isEmpty())
        DBG1->setCurrentCell(0, 1);
    m_filling = false;
}

void TFEsleme::SecondKindChosen()
{
    // Must come before the reset: without a pairing postPending discards the ticks.
    postPending();
    m_pairing.reset();
    if (CB2->currentIndex() >= 0 && CB1->currentIndex() >= 0) {
        m_pairing = findPairing(CB1->currentText(), CB2->currentText());
        // Both kinds are chosen but cannot be paired: the lists are emptied and the buttons
        // disabled before the message appears.
        if (!m_pairing) {
            DBG2->setRowCount(0);
            DBG3->setRowCount(0);
            BtnOlustur->setEnabled(false);
            BtnGeriAl->setEnabled(false);
            ShowMsg(noSuchPairingMessage());
            return;
        }
    }
    // With only one kind chosen m_pairing is empty, so the buttons go off and both refreshes clear
    // their lists.
    BtnOlustur->setEnabled(bool(m_pairing));
    BtnGeriAl->setEnabled(bool(m_pairing));
    refreshRight();
    refreshLower();
}

void TFEsleme::FirstMoved()
{
    if (CB2->currentIndex() < 0) {
        ShowMsg(QStringLiteral("Lütfen 2. Tabloyu Seçiniz."));
        CB2->setFocus();
        return;
    }
    // The lower list is about to be rebuilt for another resource, so its ticks are written first.
    postPending();
    refreshRight();
    refreshLower();
}

void TFEsleme::refreshRight()
{
    if (!m_pairing) {
        DBG2->setRowCount(0);
        return;
    }
    SqlError e;
    const QList<PairRow> rows = unpairedWith(db(), *m_pairing, firstId(), &e);
    if (e.isError())
        ShowError(e.message);
    fillResources(DBG2, m_pairing->second, rows);
}

void TFEsleme::refreshLower()
{
    m_filling = true;
    DBG3->clearContents();
    if (!m_pairing) {
        DBG3->setRowCount(0);
        m_filling = false;
        return;
    }
    SqlError e;
    const QList<PairedRow> rows = pairedWith(db(), *m_pairing, firstId(), &e);
    // The column order matters elsewhere: GeriAl reads the second resource's id from column 2, and
    // the double click handler recognises the flag column by its heading "UYGUN".
    setHeaders(DBG3, {m_pairing->first.kind, m_pairing->second.kind, m_pairing->second.key(), QStringLiteral("RECID"),
                      QStringLiteral("UYGUN")});
    DBG3->setColumnHidden(3, true);   // the row's own number
    DBG3->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        DBG3->setItem(r, 0, cell(rows[r].firstName));
        DBG3->setItem(r, 1, cell(rows[r].secondName));
        DBG3->setItem(r, 2, cell(rows[r].secondId));
        DBG3->setItem(r, 3, cell(rows[r].recId));
        // Only the flag is edited.
        auto* flag = new QTableWidgetItem;
        // The flag cell carries the RECID, which becomes the key in m_pendingSuitable when it is
        // ticked.
        flag->setData(Qt::UserRole, rows[r].recId);
        flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        flag->setCheckState(rows[r].suitable ? Qt::Checked : Qt::Unchecked);
        DBG3->setItem(r, 4, flag);
    }
    // Cleared before an error is shown, so the grid's signals work again by then.
    m_filling = false;
    if (e.isError())
        ShowError(e.message);
}

// Refreshes first, so the lists already show the database's state when the message appears. A
// unique violation means the pairing already exists, and it gets its own text in place of the
// database's.
void TFEsleme::showChangeError(const PairingChange& change)
{
    refreshRight();
    refreshLower();
    if (change.error.kind == SqlErrorClass::Unique)
        ShowError(QStringLiteral("Bu eşleme zaten yapılmış; liste yenilendi."));
    ShowError(change.error.message);
}

void TFEsleme::Olustur()
{
    if (!m_pairing)
        return;
    const QList<int> ids = selectedIds(DBG2, 0);
    if (ids.isEmpty())
        return;
    const PairingChange change = pair(db(), *m_pairing, firstId(), ids);
    if (!change.ok())
        showChangeError(change);
    // Goes from the last row up because removing a row shifts those below it. To remove rows 1 and
    // 2, row 2 goes first and row 1 keeps its place; going down, old row 2 would move to 1 and be
    // skipped.
    for (int r = DBG2->rowCount() - 1; r >= 0; --r)
        if (ids.contains(DBG2->item(r, 0)->data(Qt::UserRole).toInt()))
            DBG2->removeRow(r);
    refreshLower();
}

void TFEsleme::GeriAl()
{
    if (!m_pairing)
        return;
    const QList<int> ids = selectedIds(DBG3, 2);
    if (ids.isEmpty())
        return;
    // Ticks are stored by RECID, so they are written while the rows about to be unpaired still
    // exist.
    postPending();
    const PairingChange change = unpair(db(), *m_pairing, firstId(), ids);
    if (!change.ok())
        showChangeError(change);
    refreshRight();
    refreshLower();
}

void TFEsleme::postPending()
{
    if (!m_pairing || m_pendingSuitable.isEmpty()) {
        m_pendingSuitable.clear();
        return;
    }
    // The hash is emptied before the first write, so a tick whose write fails is not sent again by
    // the next call.
    const QHash<int, bool> pending = std::exchange(m_pendingSuitable, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const PairingChange change = setSuitable(db(), *m_pairing, it.key(), it.value());
        if (!change.ok())
            ShowError(change.error.message);
    }
}

void TFEsleme::accept()
{
    // Ticks are written before the window closes, since they exist only in memory until then.
    postPending();
    TFormML::accept();
}

} // namespace morvian
