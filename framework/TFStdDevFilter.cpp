// The list query of the standard table window: the filter row, the date
// bar, the group tabs and the branch box become one condition with bound
// values, sorting becomes the dataset's order, and footers are computed by
// the engine over the same conditions.
#include "TFStdDev.h"

#include "ListTotals.h"

#include "BranchPicker.h"
#include "DDSetModel.h"
#include "StdFilterBox.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "core/BranchFilter.h"
#include "core/Formats.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/TypedFilter.h"

#include "core/Clock.h"

#include <QAction>
#include <QGuiApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

bool isEmptyDate(const QDateEdit* d) { return d->date() == d->minimumDate(); }

} // namespace

// ------------------------------------------------------------------ the condition tree

std::optional<FilterFieldInfo> TFStdDev::filterFieldInfo(const QString& name) const
{
    const TField* f = tDBG->field(name);
    if (!f)
        return std::nullopt;
    FilterFieldInfo info;
    info.field = f->name;
    info.kind = f->kind;
    const int col = m_model->columnOfField(f->name);
    info.flag = col >= 0 && m_model->isFlagColumn(col);
    info.displayFormat = f->displayFormat;
    for (const StdColumn& c : m_decl.columns)
        if (c.field.compare(f->name, Qt::CaseInsensitive) == 0 && !c.lookupTable.isEmpty()) {
            info.keyFields = f->name;
            info.lookupTable = c.lookupTable;
            info.lookupKeyFields = c.lookupKey;
            info.lookupResultField = c.lookupResult;
        }
    return info;
}

FilterGroup TFStdDev::GridFilterTree() const
{
    FilterGroup root;
    const QStringList names = m_model->columns();
    const QDate today = appClock().today();
    for (int logical = 0; logical < m_model->columnCount(); ++logical) {
        const QString typed = m_header->filterText(logical);
        const auto info = filterFieldInfo(names.value(logical));
        if (typed.isEmpty() || !info) {
            m_header->setFilterMistake(logical, QString());
            continue;
        }
        const TypedFilter read = ParseTypedFilter(typed, *info, today);
        // What cannot be read is shown on its cell and left out, so that it
        // never empties the list.
        m_header->setFilterMistake(logical, read.ok() ? QString() : translateMessage(read.mistake));
        if (read.condition)
            root.add(*read.condition);
    }
    if (m_filterBox && !m_filterBox->isHidden() && !m_filterBox->isEmpty()) {
        if (root.isEmpty())
            return m_filterBox->tree();
        root.addGroup(m_filterBox->tree());
    }
    return root;
}

void TFStdDev::ApplyGridFilter()
{
    const FilterGroup tree = GridFilterTree();
    GridFilterContext ctx;
    TMorvianDB* db = tDBG->connection();
    ctx.dialect = db ? &db->dialect() : &Dialect::of(Engine::Sqlite);
    ctx.containsSearch = ReadConfigStr(QStringLiteral("Rezervasyon"),
                                       QStringLiteral("Misafir adi filtresinde otomatik iceren aramasi kullan"),
                                       QStringLiteral("1"))
        == QLatin1String("1");
    ctx.fieldInfo = [this](const QString& name) { return filterFieldInfo(name); };
    FGridFilter = tree.isEmpty() ? BoundFilter() : BuildGridFilter(tree, ctx);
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

// ------------------------------------------------------------------ the list query

void TFStdDev::postListIfEditing(bool)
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

BoundFilter TFStdDev::branchCondition()
{
    m_branchRefusal.clear();
    TMorvianDB* db = tDBG->connection();
    if (!db)
        return {};
    QString codes;
    if (m_decl.branchBox)
        codes = BESubeler->text().trimmed();
    if (codes.isEmpty())
        codes = session().DefaultBranchList;
    if (SplitBranchCodes(codes).isEmpty())
        return {};
    const QStringList checked = CheckedBranchCodes(*db, codes, session().BranchCodes);
    auto has = [this](const char* name) { return tDBG->field(QLatin1String(name)) != nullptr; };
    const bool byCodes = has("KSKODU") || has("SKODU");
    const bool byId = has("SUBEID") && tDBG->eSubeZorunlu;
    // Branches were asked for and none of them may be shown: the list
    // shows nothing rather than every branch, and says why.
    if (checked.isEmpty() && (byCodes || byId)) {
        m_branchRefusal = translateMessage(QStringLiteral("Seçilen şubelerin hiçbiri bulunamadı veya size açık değil: %1"))
                              .arg(SplitBranchCodes(codes).join(QStringLiteral(", ")));
        return BoundFilter(QStringLiteral("1=0"));
    }
    BoundFilter out;
    if (has("KSKODU"))
        out = out.andAlso(BranchCodeFilter(checked, QStringLiteral("KSKODU")));
    if (has("SKODU"))
        out = out.andAlso(BranchCodeFilter(checked, QStringLiteral("SKODU")));
    if (byId)
        out = out.andAlso(BranchIdFilter(checked));
    return out;
}

void TFStdDev::Filitrele()
{
    prompt().setBusy(true);
    struct Idle {
        ~Idle() { prompt().setBusy(false); }
    } idle;
    // 2.
    postListIfEditing(true);
    // 3. the date condition
    TarihFilitresi = {};
    if (TarihFiltresiAktif && !PStdT->isHidden() && !isEmptyDate(SDTP1) && !isEmptyDate(SDTP2))
        TarihFilitresi = DateRangeCondition(TarihFilitrelemeAlani, SDTP1->date(), SDTP2->date());
    // 4. the user condition
    const BoundFilter user = FGridFilter.andAlso(TarihFilitresi).andAlso(TabFilitresi);
    // 5. an unfiltered list is limited
    tGrid->eTop = user.isEmpty() ? FormMaxKayitSayisi : QString();
    // 6.
    const BoundFilter sube = branchCondition();
    showBranchRefusal();
    // 7. Always read again, so that rows another desk wrote meanwhile show;
    // the row the user was on stays current where it still exists. A row
    // being edited (a window opened on its record page) is not thrown away.
    tGrid->eFilterUser = user.condition;
    tGrid->eFilterUserParams = user.params;
    tGrid->eFilterSube = sube.condition;
    tGrid->eFilterSubeParams = sube.params;
    QVariant keepKey;
    int keepRow = -1;
    QString keyName;
    const bool browsing = tGrid->state() == DataSetState::Browse || tGrid->state() == DataSetState::Inactive;
    if (browsing && tGrid->isActive() && tGrid->recNo() >= 0 && !tGrid->fields().isEmpty()) {
        keyName = tGrid->fields().first().name;
        keepKey = tGrid->value(keyName);
        keepRow = tGrid->recNo();
    }
    if (browsing)
        tGrid->close();
    if (!tGrid->isActive() && !tGrid->open()) {
        const SqlError e = tGrid->lastError();
        if (e.kind == SqlErrorClass::LostConnection && tGrid->connection()) {
            tGrid->connection()->close();
            if (tGrid->open())
                goto opened;
        }
        if (AskYesNoCancel(translateMessage(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
                           + QLatin1Char('\n') + translateMessage(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ")
                           + e.message + QLatin1Char(' ') + tGrid->eTableName)) {
            AddMissingColumnsFor(tGrid);
            tGrid->open();
        }
    }
opened:
    if (AHizliMod->isChecked() && tGrid->isActive())
        tGrid->fetchAll();
    if (tGrid->isActive() && keepRow >= 0 && !keepKey.isNull())
        keepCurrentRow(keyName, keepKey, keepRow);
    // The grid lays out its new rows now rather than on its next turn, which
    // comes after a first paint and paints it all again.
    if (DBG->isVisible()) {
        DBG->doItemsLayout();
        m_header->doItemsLayout();
    }
    // 8.
    RecordNoShow();
    if (m_footer->isVisible())
        RefreshFooters();
    if (!m_groupColumn.isEmpty())
        SetGroupColumn(m_groupColumn);
    UpdateActions();
}

void TFStdDev::keepCurrentRow(const QString& keyName, const QVariant& key, int formerRow)
{
    // Rows are read a page at a time. The rows already read are searched
    // first; another page is read only while the row is not found and the
    // rows read end near where it was (rows added above it push it down).
    // A row gone meanwhile, or filtered out, costs no page the list does not
    // show.
    const int fi = tGrid->fieldIndex(keyName);
    if (fi < 0)
        return;
    const int reach = formerRow + 64;
    const QString want = valueAsText(key);
    int row = 0;
    for (;;) {
        for (; row < tGrid->recordCount(); ++row)
            if (valueAsText(tGrid->value(row, fi)) == want) {
                if (row != tGrid->recNo())
                    tGrid->moveTo(row);
                return;
            }
        if (tGrid->recordCount() > reach || !tGrid->canFetchMore() || tGrid->fetchMore() <= 0)
            return;
    }
}

void TFStdDev::showBranchRefusal()
{
    m_branchWarning->setText(m_branchRefusal);
    m_branchWarning->setToolTip(m_branchRefusal);
    m_branchWarning->setVisible(!m_branchRefusal.isEmpty());
    if (!m_branchRefusal.isEmpty())
        ShowStatusText(m_branchRefusal);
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
    m_filterBox->fieldInfo = [this](const QString& name) { return filterFieldInfo(name); };
    m_filterBox->hide();
    connect(m_filterBox, &StdFilterBox::applyRequested, this, [this] { IgnoreAbort([this] { ApplyGridFilter(); }); });
    // Between the grid and its footer.
    static_cast<QVBoxLayout*>(TSG->layout())->insertWidget(1, m_filterBox);
    if (m_translated)
        TranslateForm(m_filterBox);
    return m_filterBox;
}

// ------------------------------------------------------------------ sorting

void TFStdDev::sortRequested(int logical)
{
    const QString field = m_model->columns().value(logical);
    if (field.isEmpty())
        return;
    const bool adding = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    QList<SortColumn> next = adding ? m_sort : QList<SortColumn>();
    bool found = false;
    for (SortColumn& s : next)
        if (s.field == field) {
            s.descending = !s.descending;
            found = true;
        }
    if (!found) {
        const bool wasOnly = m_sort.size() == 1 && m_sort.first().field == field;
        next.append({field, wasOnly && !m_sort.first().descending, !m_proxy->isLookupColumn(logical)});
    }
    SortBy(next);
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(logical, next.last().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TFStdDev::SortBy(const QList<SortColumn>& columns)
{
    const QString text = BuildSortText(columns);
    if (text.isEmpty())
        return;   // the previous order stays
    m_sort = columns;
    if (!tGrid->isActive())
        Filitrele();
    tGrid->close();
    tGrid->eOrder = text;
    Filitrele();
}

// ------------------------------------------------------------------ filter bar

void TFStdDev::SetDatePeriod(DatePeriod p)
{
    const auto range = PeriodRange(p, appClock().today());
    SDTP1->setDate(range.first);
    SDTP2->setDate(range.second);
    if (currentPage() == 2 && TDBD->isActive())
        TDBD->CloseOpen();
    else
        Filitrele();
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
    if (currentPage() == 2 && TDBD->isActive())
        TDBD->CloseOpen();
    else
        Filitrele();
}

// ------------------------------------------------------------------ footers and groups

namespace {

struct SumColumn {
    int logical;
    QString field;
};

QList<SumColumn> sumColumns(const DDSetModel* model, const TDDSet* ds)
{
    QList<SumColumn> out;
    const QStringList names = model->columns();
    for (int i = 0; i < names.size(); ++i) {
        const TField* f = ds->field(names[i]);
        if (f && (f->kind == schema::FieldKind::Money || f->kind == schema::FieldKind::Float) && f->isData
            && Dialect::isPlainIdentifier(f->name))
            out.append({i, f->name});
    }
    return out;
}

} // namespace

// The list's SELECT without its order and row limit: the totals cover every
// row the conditions give, not only the ones fetched.
static QString unlimitedSelect(TDDSet* ds, QVariantList& params)
{
    const QString top = ds->eTop, order = ds->eOrder;
    ds->eTop.clear();
    ds->eOrder.clear();
    const QString sql = ds->sqlFromProperties() ? ds->buildSelect(&params) : ds->sqlText();
    if (!ds->sqlFromProperties())
        params = ds->sqlParams();
    ds->eTop = top;
    ds->eOrder = order;
    return sql;
}

void TFStdDev::RefreshFooters()
{
    m_footerSums.clear();
    TMorvianDB* db = tGrid->connection();
    if (!db || (tGrid->eTableName.isEmpty() && tGrid->sqlText().isEmpty()))
        return;
    const QList<SumColumn> sums = sumColumns(m_model, tGrid);
    QStringList parts{QStringLiteral("COUNT(*)")};
    for (const SumColumn& s : sums)
        parts << TotalUnitsSql(db->dialect().id(s.field));
    QVariantList params;
    const QString inner = unlimitedSelect(tGrid, params);
    const SqlResult r = db->exec(QStringLiteral("SELECT %1 FROM (%2) F").arg(parts.join(QStringLiteral(", ")), inner),
                                 params);
    if (!r.ok() || r.isEmpty())
        return;
    QHash<int, QString> texts;
    m_footerSums.insert(QStringLiteral("COUNT"), r.value(0, 0));
    texts.insert(0, QString::number(r.value(0, 0).toLongLong()));
    for (int i = 0; i < sums.size(); ++i) {
        const std::optional<Money> total = TotalFromUnits(r.value(0, i + 1));
        m_footerSums.insert(sums[i].field, total ? total->toDbValue() : QVariant());
        texts.insert(sums[i].logical, TotalText(total));
    }
    m_footer->setTexts(texts);
}

void TFStdDev::SetGroupColumn(const QString& field)
{
    m_groupRows.clear();
    m_groupColumn = field.toUpper();
    if (m_groupColumn.isEmpty() || !tGrid->field(m_groupColumn) || !Dialect::isPlainIdentifier(m_groupColumn)) {
        m_groupColumn.clear();
        if (m_groupView)
            m_groupView->hide();
        for (int i = 0; i < m_header->count(); ++i)
            if (i < m_decl.columns.size() ? m_decl.columns[i].visible : true)
                m_header->setSectionHidden(i, false);
        return;
    }
    TMorvianDB* db = tGrid->connection();
    const QList<SumColumn> sums = sumColumns(m_model, tGrid);
    const QString g = db->dialect().id(m_groupColumn);
    QStringList parts{g, QStringLiteral("COUNT(*)")};
    for (const SumColumn& s : sums)
        parts << TotalUnitsSql(db->dialect().id(s.field));
    QVariantList params;
    const QString inner = unlimitedSelect(tGrid, params);
    const SqlResult r = db->exec(
        QStringLiteral("SELECT %1 FROM (%2) F GROUP BY %3 ORDER BY %3").arg(parts.join(QStringLiteral(", ")), inner, g),
        params);
    if (!r.ok())
        return;
    // Group, count, then the totals as amounts.
    m_groupRows = r.rows;
    QList<QStringList> texts;
    for (QVariantList& row : m_groupRows) {
        QStringList rowTexts{row.value(0).toString(), row.value(1).toString()};
        for (int i = 2; i < row.size(); ++i) {
            const std::optional<Money> total = TotalFromUnits(row[i]);
            row[i] = total ? total->toDbValue() : QVariant();
            rowTexts << TotalText(total);
        }
        texts << rowTexts;
    }
    QTableView* view = groupView();
    auto* model = qobject_cast<QStandardItemModel*>(view->model());
    if (!model) {
        model = new QStandardItemModel(view);
        view->setModel(model);
    }
    model->clear();
    QStringList headers{tGrid->field(m_groupColumn)->label.isEmpty() ? m_groupColumn : tGrid->field(m_groupColumn)->label,
                        translateMessage(QStringLiteral("Adet"))};
    for (const SumColumn& s : sums)
        headers << (tGrid->field(s.field)->label.isEmpty() ? s.field : tGrid->field(s.field)->label);
    model->setHorizontalHeaderLabels(headers);
    for (const QStringList& row : texts) {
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
    // The list follows the groups.
    const QString order = tGrid->eOrder.section(QLatin1Char(','), 0, 0).trimmed();
    if (order.compare(m_groupColumn, Qt::CaseInsensitive) != 0) {
        QList<SortColumn> next{{m_groupColumn, false, true}};
        for (const SortColumn& s : m_sort)
            if (s.field != m_groupColumn)
                next << s;
        const QString groupColumn = m_groupColumn;
        SortBy(next);
        m_groupColumn = groupColumn;
    }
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
