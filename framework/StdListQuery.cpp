#include "StdListQuery.h"

#include "BranchPicker.h"
#include "DDSetModel.h"
#include "ListTotals.h"
#include "StdFilterBox.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "StdWindowParts.h"
#include "core/BranchFilter.h"
#include "core/Clock.h"
#include "core/ConnectionFault.h"
#include "core/Formats.h"
#include "core/Messages.h"
#include "core/TypedFilter.h"
#include "framework/Desk.h"

#include <QAction>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

bool isEmptyDate(const QDateEdit* d) { return d->date() == d->minimumDate(); }

struct SumColumn {
    int logical;
    QString field;
};

// The list's money and number columns, which the footers and groups total.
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

QString fieldLabel(const TDDSet* ds, const QString& name)
{
    const TField* f = ds->field(name);
    return f && !f->label.isEmpty() ? f->label : name;
}

} // namespace

// ------------------------------------------------------------------ conditions

std::optional<FilterFieldInfo> StdListQuery::fieldInfo(const QString& name) const
{
    const TField* f = m_window.listDataSet()->field(name);
    if (!f)
        return std::nullopt;
    FilterFieldInfo info;
    info.field = f->name;
    info.kind = f->kind;
    const DDSetModel* model = m_window.listModel();
    const int col = model->columnOfField(f->name);
    info.flag = col >= 0 && model->isFlagColumn(col);
    info.displayFormat = f->displayFormat;
    // A column shown through a lookup filters by the looked-up text.
    for (const StdColumn& c : m_window.declaration().columns)
        if (c.field.compare(f->name, Qt::CaseInsensitive) == 0 && !c.lookupTable.isEmpty()) {
            info.keyFields = f->name;
            info.lookupTable = c.lookupTable;
            info.lookupKeyFields = c.lookupKey;
            info.lookupResultField = c.lookupResult;
        }
    return info;
}

FilterGroup StdListQuery::gridFilterTree(StdFilterBox* box) const
{
    FilterGroup root;
    const DDSetModel* model = m_window.listModel();
    StdGridHeader* header = m_window.listHeader();
    const QStringList names = model->columns();
    const QDate today = appClock().today();
    for (int logical = 0; logical < model->columnCount(); ++logical) {
        const QString typed = header->filterText(logical);
        const auto info = fieldInfo(names.value(logical));
        if (typed.isEmpty() || !info) {
            header->setFilterMistake(logical, QString());
            continue;
        }
        const TypedFilter read = ParseTypedFilter(typed, *info, today);
        // What cannot be read is shown on its cell and left out, so that it
        // never empties the list.
        header->setFilterMistake(logical, read.ok() ? QString() : translateMessage(read.mistake));
        if (read.condition)
            root.add(*read.condition);
    }
    if (box && !box->isHidden() && !box->isEmpty()) {
        if (root.isEmpty())
            return box->tree();
        root.addGroup(box->tree());
    }
    return root;
}

BoundFilter StdListQuery::gridCondition(const FilterGroup& tree) const
{
    if (tree.isEmpty())
        return {};
    GridFilterContext ctx;
    TMorvianDB* db = m_window.listDataSet()->connection();
    ctx.dialect = db ? &db->dialect() : &Dialect::of(Engine::Sqlite);
    ctx.containsSearch = ReadConfigStr(QStringLiteral("Rezervasyon"),
                                       QStringLiteral("Misafir adi filtresinde otomatik iceren aramasi kullan"),
                                       QStringLiteral("1"))
        == QLatin1String("1");
    ctx.fieldInfo = [this](const QString& name) { return fieldInfo(name); };
    return BuildGridFilter(tree, ctx);
}

BoundFilter StdListQuery::dateCondition(bool barShown) const
{
    StdPartsHost& w = m_window;
    if (!w.dateFilterActive() || !barShown || isEmptyDate(w.firstDayBox()) || isEmptyDate(w.lastDayBox()))
        return {};
    return DateRangeCondition(w.dateFilterColumn(), w.firstDayBox()->date(), w.lastDayBox()->date());
}

BoundFilter StdListQuery::branchCondition()
{
    m_refusal.clear();
    const TDDSet* list = m_window.listDataSet();
    TMorvianDB* db = list->connection();
    if (!db)
        return {};
    QString codes;
    if (m_window.declaration().branchBox)
        codes = m_window.branchBox()->text().trimmed();
    if (codes.isEmpty())
        codes = session().DefaultBranchList;
    if (SplitBranchCodes(codes).isEmpty())
        return {};
    const QStringList checked = CheckedBranchCodes(*db, codes, session().BranchCodes);
    auto has = [list](const char* name) { return list->field(QLatin1String(name)) != nullptr; };
    const bool byCodes = has("KSKODU") || has("SKODU");
    const bool byId = has("SUBEID") && list->eSubeZorunlu;
    // Branches were asked for and none of them may be shown: the list
    // shows nothing rather than every branch, and says why.
    if (checked.isEmpty() && (byCodes || byId)) {
        m_refusal = translateMessage(QStringLiteral("Seçilen şubelerin hiçbiri bulunamadı veya size açık değil: %1"))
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

// ------------------------------------------------------------------ reading

void StdListQuery::reopen(const BoundFilter& user, const BoundFilter& branches)
{
    TDDSet* grid = m_window.gridDataSet();
    grid->eFilterUser = user.condition;
    grid->eFilterUserParams = user.params;
    grid->eFilterSube = branches.condition;
    grid->eFilterSubeParams = branches.params;
    // Always read again, so that rows another desk wrote meanwhile show. A
    // row being edited (a window opened on its record page) stays open.
    const bool browsing = grid->state() == DataSetState::Browse || grid->state() == DataSetState::Inactive;
    const KeptRow kept = browsing ? rememberRow() : KeptRow();
    if (browsing)
        grid->close();
    if (!grid->isActive())
        openOrRepair();
    if (m_window.fastModeAction()->isChecked() && grid->isActive())
        grid->fetchAll();
    if (grid->isActive() && kept.row >= 0 && !kept.key.isNull())
        keepCurrentRow(kept);
}

StdListQuery::KeptRow StdListQuery::rememberRow() const
{
    const TDDSet* grid = m_window.gridDataSet();
    KeptRow kept;
    if (grid->isActive() && grid->recNo() >= 0 && !grid->fields().isEmpty()) {
        kept.keyName = grid->fields().first().name;
        kept.key = grid->value(kept.keyName);
        kept.row = grid->recNo();
    }
    return kept;
}

void StdListQuery::openOrRepair()
{
    TDDSet* grid = m_window.gridDataSet();
    if (grid->open())
        return;
    SqlError e = grid->lastError();
    // A connection the server dropped is made again once.
    if (e.kind == SqlErrorClass::LostConnection && grid->connection()) {
        grid->connection()->close();
        if (grid->open())
            return;
        e = grid->lastError();
    }
    // A database out of reach is no fault of the table: the clerk is told
    // so, the engine's words go to the error log, and the list stays closed
    // until the next try.
    if (const QString fault = ConnectionFaultMessage(e); !fault.isEmpty()) {
        LogConnectionFault(e, grid->eTableName, session().UserCode);
        ShowError(translateMessage(fault));
        return;
    }
    if (e.kind != SqlErrorClass::Other) {
        ShowError(e.message);
        return;
    }
    // A table older than the program may lack columns: offer to add them.
    if (AskYesNoCancel(translateMessage(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
                       + QLatin1Char('\n') + translateMessage(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ")
                       + e.message + QLatin1Char(' ') + grid->eTableName)) {
        AddMissingColumnsFor(grid);
        grid->open();
    }
}

void StdListQuery::keepCurrentRow(const KeptRow& kept)
{
    // Rows are read a page at a time. The rows already read are searched
    // first; another page is read only while the row is not found and the
    // rows read end near where it was (rows added above it push it down).
    // A row gone meanwhile, or filtered out, costs no page the list does not
    // show.
    TDDSet* grid = m_window.gridDataSet();
    const int fi = grid->fieldIndex(kept.keyName);
    if (fi < 0)
        return;
    const int reach = kept.row + 64;
    const QString want = valueAsText(kept.key);
    int row = 0;
    for (;;) {
        for (; row < grid->recordCount(); ++row)
            if (valueAsText(grid->value(row, fi)) == want) {
                if (row != grid->recNo())
                    grid->moveTo(row);
                return;
            }
        if (grid->recordCount() > reach || !grid->canFetchMore() || grid->fetchMore() <= 0)
            return;
    }
}

// ------------------------------------------------------------------ order

QList<SortColumn> StdListQuery::sortForClick(int logical) const
{
    const QString field = m_window.listModel()->columns().value(logical);
    if (field.isEmpty())
        return {};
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
        next.append({field, wasOnly && !m_sort.first().descending, !m_window.listProxy()->isLookupColumn(logical)});
    }
    return next;
}

namespace {

// The ORDER BY of a click on the headers: a text column of the table sorts
// the numbers it holds as numbers (member and card numbers are texts), on
// both engines alike.
QString listSortText(const TDDSet& grid, const QList<SortColumn>& columns)
{
    const TMorvianDB* db = grid.connection();
    QStringList parts;
    for (const SortColumn& c : columns) {
        const QString plain = BuildSortText({c});
        if (plain.isEmpty())
            continue;
        const TField* f = grid.field(c.field);
        if (!db || !f || f->kind != schema::FieldKind::Text) {
            parts << plain;
            continue;
        }
        const QString column = db->dialect().id(c.field.toUpper());
        for (const QString& key : db->dialect().numbersFirstOrder(column))
            parts << key + (c.descending ? QStringLiteral(" DESC") : QString());
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

bool StdListQuery::sortBy(const QList<SortColumn>& columns)
{
    TDDSet* grid = m_window.gridDataSet();
    const QString text = listSortText(*grid, columns);
    if (text.isEmpty())
        return false;
    m_sort = columns;
    if (!grid->isActive())
        m_window.Filitrele();
    grid->close();
    grid->eOrder = text;
    m_window.Filitrele();
    return true;
}

// ------------------------------------------------------------------ totals

// The list's SELECT without its order and row limit: the totals cover every
// row the conditions give, not only the ones fetched.
QString StdListQuery::unlimitedSelect(QVariantList& params) const
{
    return UnlimitedSelectOf(*m_window.gridDataSet(), params);
}

std::optional<QHash<int, QString>> StdListQuery::footerTexts()
{
    m_footerSums.clear();
    TDDSet* grid = m_window.gridDataSet();
    TMorvianDB* db = grid->connection();
    if (!db || (grid->eTableName.isEmpty() && grid->sqlText().isEmpty()))
        return std::nullopt;
    const QList<SumColumn> sums = sumColumns(m_window.listModel(), grid);
    QStringList parts{QStringLiteral("COUNT(*)")};
    for (const SumColumn& s : sums)
        parts << TotalUnitsSql(db->dialect().id(s.field));
    QVariantList params;
    const QString inner = unlimitedSelect(params);
    const SqlResult r = db->exec(QStringLiteral("SELECT %1 FROM (%2) F").arg(parts.join(QStringLiteral(", ")), inner),
                                 params);
    if (!r.ok() || r.isEmpty())
        return std::nullopt;
    // The count under the first column, each total under its own.
    QHash<int, QString> texts;
    m_footerSums.insert(QStringLiteral("COUNT"), r.value(0, 0));
    texts.insert(0, QString::number(r.value(0, 0).toLongLong()));
    for (int i = 0; i < sums.size(); ++i) {
        const std::optional<Money> total = TotalFromUnits(r.value(0, i + 1));
        m_footerSums.insert(sums[i].field, total ? total->toDbValue() : QVariant());
        texts.insert(sums[i].logical, TotalText(total));
    }
    return texts;
}

QString StdListQuery::setGroupColumn(const QString& field)
{
    m_groupRows.clear();
    m_groupTexts.clear();
    m_groupColumn = field.toUpper();
    if (m_groupColumn.isEmpty() || !m_window.gridDataSet()->field(m_groupColumn)
        || !Dialect::isPlainIdentifier(m_groupColumn))
        m_groupColumn.clear();
    return m_groupColumn;
}

bool StdListQuery::readGroups()
{
    TDDSet* grid = m_window.gridDataSet();
    TMorvianDB* db = grid->connection();
    const QList<SumColumn> sums = sumColumns(m_window.listModel(), grid);
    const QString g = db->dialect().id(m_groupColumn);
    QStringList parts{g, QStringLiteral("COUNT(*)")};
    for (const SumColumn& s : sums)
        parts << TotalUnitsSql(db->dialect().id(s.field));
    QVariantList params;
    const QString inner = unlimitedSelect(params);
    const SqlResult r = db->exec(
        QStringLiteral("SELECT %1 FROM (%2) F GROUP BY %3 ORDER BY %3").arg(parts.join(QStringLiteral(", ")), inner, g),
        params);
    if (!r.ok())
        return false;
    // Group, count, then the totals as amounts.
    m_groupRows = r.rows;
    for (QVariantList& row : m_groupRows) {
        QStringList rowTexts{row.value(0).toString(), row.value(1).toString()};
        for (int i = 2; i < row.size(); ++i) {
            const std::optional<Money> total = TotalFromUnits(row[i]);
            row[i] = total ? total->toDbValue() : QVariant();
            rowTexts << TotalText(total);
        }
        m_groupTexts << rowTexts;
    }
    return true;
}

QStringList StdListQuery::groupHeaders() const
{
    const TDDSet* grid = m_window.gridDataSet();
    QStringList headers{fieldLabel(grid, m_groupColumn), translateMessage(QStringLiteral("Adet"))};
    for (const SumColumn& s : sumColumns(m_window.listModel(), grid))
        headers << fieldLabel(grid, s.field);
    return headers;
}

void StdListQuery::sortByGroup()
{
    const QString order = m_window.gridDataSet()->eOrder.section(QLatin1Char(','), 0, 0).trimmed();
    if (order.compare(m_groupColumn, Qt::CaseInsensitive) == 0)
        return;
    QList<SortColumn> next{{m_groupColumn, false, true}};
    for (const SortColumn& s : m_sort)
        if (s.field != m_groupColumn)
            next << s;
    // Sorting reads the list again, which groups it again: the column stays.
    const QString groupColumn = m_groupColumn;
    m_window.SortBy(next);
    m_groupColumn = groupColumn;
}

} // namespace morvian
