// The list of the standard table window read with its conditions and
// order (worked out by StdListQuery), and what shows them: the filter box,
// the branch warning, the sort indicator, the footer and the group grid.
#include "TFStdDev.h"

#include "BranchPicker.h"
#include "DDSetModel.h"
#include "StdFilterBox.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "StdListQuery.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace morvian {

// ------------------------------------------------------------------ the condition tree

FilterGroup TFStdDev::GridFilterTree() const
{
    return m_query->gridFilterTree(m_filterBox);
}

void TFStdDev::ApplyGridFilter()
{
    FGridFilter = m_query->gridCondition(GridFilterTree());
    Filitrele();
}

void TFStdDev::AFilitreExecute()
{
    if (currentPage() == 2) {
        if (TDBD->isActive())
            TDBD->CloseOpen();
        return;
    }
    // The filter row as it reads now, whether or not its cell was left.
    ApplyGridFilter();
}

QString TFStdDev::branchRefusal() const
{
    return m_query->refusal();
}

// ------------------------------------------------------------------ the list query

void TFStdDev::postListIfEditing()
{
    if (AP != 0 || !tGrid->isActive())
        return;
    if ((tGrid->state() == DataSetState::Edit || tGrid->state() == DataSetState::Insert) && tGrid->isModified()) {
        try {
            tGrid->post();
        } catch (const AbortFlowException&) {
            AbortFlowFmt(QStringLiteral("Kayıt yapılamadı : %s"), {tGrid->lastError().message});
        }
    }
}

void TFStdDev::Filitrele()
{
    prompt().setBusy(true);
    struct Idle {
        ~Idle() { prompt().setBusy(false); }
    } idle;
    // A changed row of the list is saved before the list is read again.
    postListIfEditing();
    // The user's conditions: the filter row and box, the date bar, the group tab.
    TarihFilitresi = m_query->dateCondition(!PStdT->isHidden());
    const BoundFilter user = FGridFilter.andAlso(TarihFilitresi).andAlso(TabFilitresi);
    // A list the user has not filtered is limited to the design row's count.
    tGrid->eTop = user.isEmpty() ? FormMaxKayitSayisi : QString();
    const BoundFilter branches = m_query->branchCondition();
    showBranchRefusal();
    m_query->reopen(user, branches);
    // The grid lays out its new rows now rather than on its next turn, which
    // comes after a first paint and paints it all again.
    if (DBG->isVisible()) {
        DBG->doItemsLayout();
        m_header->doItemsLayout();
    }
    // What shows the list follows it: the record number, totals, groups, actions.
    RecordNoShow();
    if (m_footer->isVisible())
        RefreshFooters();
    if (!groupColumn().isEmpty())
        SetGroupColumn(groupColumn());
    UpdateActions();
}

void TFStdDev::showBranchRefusal()
{
    const QString refusal = m_query->refusal();
    m_branchWarning->setText(refusal);
    m_branchWarning->setToolTip(refusal);
    m_branchWarning->setVisible(!refusal.isEmpty());
    if (!refusal.isEmpty())
        ShowStatusText(refusal);
}

StdFilterBox* TFStdDev::filterBox()
{
    if (m_filterBox)
        return m_filterBox;
    m_filterBox = new StdFilterBox(TSG);
    m_filterBox->setObjectName(QStringLiteral("StdFilterBox"));
    QList<QPair<QString, QString>> fields;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const QString name = m_model->columns().value(i);
        if (tDBG->field(name))
            fields.append({name, m_model->headerData(i, Qt::Horizontal).toString()});
    }
    m_filterBox->setFields(fields);
    m_filterBox->fieldInfo = [this](const QString& name) { return m_query->fieldInfo(name); };
    m_filterBox->hide();
    connect(m_filterBox, &StdFilterBox::applyRequested, this, [this] { IgnoreAbort([this] { ApplyGridFilter(); }); });
    // Between the grid and its footer, whatever a descendant put above the grid.
    auto* page = static_cast<QVBoxLayout*>(TSG->layout());
    page->insertWidget(page->indexOf(DBG) + 1, m_filterBox);
    if (m_translated)
        TranslateForm(m_filterBox);
    return m_filterBox;
}

// ------------------------------------------------------------------ sorting

void TFStdDev::sortRequested(int logical)
{
    const QList<SortColumn> next = m_query->sortForClick(logical);
    if (next.isEmpty())
        return;
    SortBy(next);
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(logical, next.last().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TFStdDev::SortBy(const QList<SortColumn>& columns)
{
    m_query->sortBy(columns);
}

// ------------------------------------------------------------------ filter bar

void TFStdDev::SetDatePeriod(DatePeriod p)
{
    const auto range = PeriodRange(p, appClock().today());
    SDTP1->setDate(range.first);
    SDTP2->setDate(range.second);
    refilterPage();
}

void TFStdDev::TabChanged(int index)
{
    if (index < 0 || FilitrelemeAlani.isEmpty())
        return;
    TabFilitresi = TabCondition(TabG->tabText(index), FilitrelemeAlani);
    Filitrele();
}

void TFStdDev::PickBranchBox()
{
    const QString codes = PickBranches(BESubeler->text());
    BESubeler->setText(codes);
    refilterPage();
}

void TFStdDev::refilterPage()
{
    // The detail page reads its own list again; elsewhere the list is.
    if (currentPage() == 2 && TDBD->isActive())
        TDBD->CloseOpen();
    else
        Filitrele();
}

// ------------------------------------------------------------------ footers and groups

void TFStdDev::RefreshFooters()
{
    if (const auto texts = m_query->footerTexts())
        m_footer->setTexts(*texts);
}

QHash<QString, QVariant> TFStdDev::FooterSums() const
{
    return m_query->footerSums();
}

QList<QVariantList> TFStdDev::GroupFooterRows() const
{
    return m_query->groupRows();
}

QString TFStdDev::groupColumn() const
{
    return m_query->groupColumn();
}

void TFStdDev::SetGroupColumn(const QString& field)
{
    if (m_query->setGroupColumn(field).isEmpty()) {
        ungroup();
        return;
    }
    if (!m_query->readGroups())
        return;
    fillGroupView();
    // The list follows the groups.
    m_query->sortByGroup();
}

void TFStdDev::ungroup()
{
    if (m_groupView)
        m_groupView->hide();
    // The columns the declaration hides stay hidden.
    for (int i = 0; i < m_header->count(); ++i)
        if (i < m_decl.columns.size() ? m_decl.columns[i].visible : true)
            m_header->setSectionHidden(i, false);
}

void TFStdDev::fillGroupView()
{
    QTableView* view = groupView();
    auto* model = qobject_cast<QStandardItemModel*>(view->model());
    if (!model) {
        model = new QStandardItemModel(view);
        view->setModel(model);
    }
    model->clear();
    model->setHorizontalHeaderLabels(m_query->groupHeaders());
    // The group's value to the left, its count and totals to the right.
    for (const QStringList& row : m_query->groupTexts()) {
        QList<QStandardItem*> items;
        for (int i = 0; i < row.size(); ++i) {
            auto* item = new QStandardItem(row[i]);
            if (i >= 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        model->appendRow(items);
    }
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setVisible(AGrupAltBilgi->isChecked() || AGruplama->isChecked());
}

void TFStdDev::showColumnMenu(const QPoint& pos)
{
    QMenu menu(this);
    const QStringList names = m_model->columns();
    for (int i = 0; i < m_model->columnCount(); ++i) {
        QAction* a = menu.addAction(m_model->headerData(i, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!m_header->isSectionHidden(i));
        connect(a, &QAction::toggled, this, [this, i](bool on) { m_header->setSectionHidden(i, !on); });
    }
    menu.addSeparator();
    const int logical = m_header->logicalIndexAt(pos);
    if (logical >= 0) {
        menu.addAction(translateMessage(QStringLiteral("Bu Kolona Göre Grupla")), this,
                       [this, names, logical] { guardedGroup(names.value(logical)); });
    }
    menu.exec(m_header->mapToGlobal(pos));
}

void TFStdDev::guardedGroup(const QString& field)
{
    try {
        AGruplama->blockSignals(true);
        AGruplama->setChecked(true);
        AGruplama->blockSignals(false);
        SetGroupColumn(field);
    } catch (const AbortFlowException&) {
    }
}

} // namespace morvian
