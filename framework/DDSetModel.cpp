#include "DDSetModel.h"

#include "core/Dictionary.h"

#include "DisplayFormat.h"
#include "core/Prompt.h"

#include <QDebug>

namespace morvian {

namespace {

using schema::FieldKind;

bool isEditing(const TDDSet& ds)
{
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

QStringList fieldNames(const TDDSet& ds)
{
    QStringList out;
    for (const TField& f : ds.fields())
        out << f.name;
    return out;
}

} // namespace

DDSetModel::DDSetModel(TDDSet* dataset, QObject* parent)
    : QAbstractTableModel(parent)
    , m_ds(dataset)
{
    Q_ASSERT(dataset);
    connect(dataset, &TDDSet::opened, this, &DDSetModel::onOpened);
    connect(dataset, &TDDSet::closed, this, &DDSetModel::onClosed);
    connect(dataset, &TDDSet::rowsFetched, this, &DDSetModel::onRowsFetched);
    connect(dataset, &TDDSet::rowInserted, this, &DDSetModel::onRowInserted);
    connect(dataset, &TDDSet::rowRemoved, this, &DDSetModel::onRowRemoved);
    connect(dataset, &TDDSet::rowChanged, this, &DDSetModel::onRowChanged);
    connect(dataset, &TDDSet::stateChanged, this, &DDSetModel::onStateChanged);
    connect(dataset, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        m_rowCount = 0;
        endResetModel();
    });
    rebuildColumns();
    m_rowCount = dataset->isActive() ? dataset->recordCount() : 0;
}

DDSetModel::~DDSetModel() = default;

// ---- columns

void DDSetModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    m_columnNames.clear();
    for (const QString& n : fieldNames)
        m_columnNames << n.toUpper();
    rebuildColumns();
    endResetModel();
}

void DDSetModel::setFlagFields(const QStringList& names)
{
    m_flagFields.clear();
    for (const QString& n : names)
        m_flagFields.insert(n.toUpper());
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, m_columns.size() - 1));
}

void DDSetModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_ds)
        return;
    m_fieldSignature = fieldNames(*m_ds);
    if (m_columnNames.isEmpty()) {
        for (int i = 0; i < m_ds->fields().size(); ++i)
            m_columns << i;
        return;
    }
    for (const QString& n : m_columnNames) {
        const int i = m_ds->fieldIndex(n);
        if (i >= 0)
            m_columns << i;
    }
}

int DDSetModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : -1;
}

int DDSetModel::columnOfField(const QString& fieldName) const
{
    if (!m_ds)
        return -1;
    return m_columns.indexOf(m_ds->fieldIndex(fieldName));
}

const TField* DDSetModel::fieldOf(int column) const
{
    const int i = fieldIndex(column);
    return m_ds && i >= 0 && i < m_ds->fields().size() ? &m_ds->fields()[i] : nullptr;
}

bool DDSetModel::isFlagColumn(int column) const
{
    const TField* f = fieldOf(column);
    return f && m_flagFields.contains(f->name.toUpper());
}

// ---- following the dataset

// While the views are being told of a change they call back into the model
// (proxies and testers fetch, views lay out). A dataset change that arrives
// meanwhile is not announced inside the other one: it is caught up with
// once the first announcement is complete.
class DDSetModel::Announcing {
public:
    explicit Announcing(DDSetModel& m) : m_model(m) { ++m_model.m_announcing; }
    ~Announcing()
    {
        if (--m_model.m_announcing == 0)
            m_model.catchUp();
    }

private:
    DDSetModel& m_model;
};

bool DDSetModel::deferWhileAnnouncing(bool needsReset)
{
    if (m_announcing == 0)
        return false;
    m_catchUp = true;
    m_catchUpReset = m_catchUpReset || needsReset;
    return true;
}

void DDSetModel::catchUp()
{
    if (!m_catchUp)
        return;
    const bool full = m_catchUpReset;
    m_catchUp = m_catchUpReset = false;
    if (full)
        reset();
    else
        resync();
}

void DDSetModel::reset()
{
    if (deferWhileAnnouncing(true))
        return;
    Announcing a(*this);
    beginResetModel();
    rebuildColumns();
    m_rowCount = m_ds && m_ds->isActive() ? m_ds->recordCount() : 0;
    m_removingRow = m_insertingRow = -1;
    endResetModel();
}

void DDSetModel::onOpened() { reset(); }

void DDSetModel::onClosed() { reset(); }

void DDSetModel::resync()
{
    if (!m_ds || deferWhileAnnouncing(false))
        return;
    if (m_fieldSignature != fieldNames(*m_ds)) {
        reset();
        return;
    }
    const int n = m_ds->isActive() ? m_ds->recordCount() : 0;
    if (n > m_rowCount) {
        // Rows the dataset added at the end (fetched, or announced late).
        Announcing a(*this);
        beginInsertRows({}, m_rowCount, n - 1);
        m_rowCount = n;
        endInsertRows();
    } else if (n < m_rowCount) {
        // Which rows went is unknown here: start the views over.
        reset();
    }
}

void DDSetModel::onStateChanged()
{
    // A new row can be in the dataset before its own signal comes; a row
    // that went is announced right after the state, so only growth is
    // taken here.
    if (m_ds && m_fieldSignature == fieldNames(*m_ds) && m_ds->isActive() && m_ds->recordCount() > m_rowCount)
        resync();
}

void DDSetModel::onRowsFetched(int, int)
{
    // Counting from what the views know keeps them right even when the
    // dataset announces a chunk that a reset already showed.
    resync();
}

void DDSetModel::onRowInserted(int row)
{
    if (!m_ds || deferWhileAnnouncing(false))
        return;
    if (m_fieldSignature != fieldNames(*m_ds) || m_ds->recordCount() != m_rowCount + 1 || row < 0 || row > m_rowCount) {
        resync();
        return;
    }
    Announcing a(*this);
    m_insertingRow = row;
    m_insertingCount = 1;
    beginInsertRows({}, row, row);
    m_insertingRow = -1;
    m_rowCount = m_ds->recordCount();
    endInsertRows();
}

void DDSetModel::onRowRemoved(int row)
{
    if (!m_ds)
        return;
    // A removal cannot wait: the rows the views know would point at the
    // wrong rows of the dataset. Start them over instead.
    if (deferWhileAnnouncing(true))
        return;
    if (m_fieldSignature != fieldNames(*m_ds) || m_ds->recordCount() != m_rowCount - 1 || row < 0 || row >= m_rowCount) {
        resync();
        return;
    }
    Announcing a(*this);
    m_removingRow = row;
    beginRemoveRows({}, row, row);
    m_removingRow = -1;
    m_rowCount = m_ds->recordCount();
    endRemoveRows();
}

void DDSetModel::onRowChanged(int row)
{
    resync();
    if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, m_columns.size() - 1));
}

int DDSetModel::datasetRow(int modelRow) const
{
    // The signals come after the dataset changed; while the views are told,
    // their rows are the old ones.
    if (m_removingRow >= 0) {
        if (modelRow == m_removingRow)
            return -1;
        return modelRow > m_removingRow ? modelRow - 1 : modelRow;
    }
    if (m_insertingRow >= 0 && modelRow >= m_insertingRow)
        return modelRow + m_insertingCount;
    return modelRow;
}

// ---- reading

int DDSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rowCount; }

int DDSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant DDSetModel::data(const QModelIndex& index, int role) const
{
    if (!m_ds || !index.isValid() || index.row() >= m_rowCount)
        return {};
    const int row = datasetRow(index.row());
    const int fi = fieldIndex(index.column());
    if (row < 0 || row >= m_ds->recordCount() || fi < 0)
        return {};
    const TField& f = m_ds->fields()[fi];
    const bool flag = !m_flagFields.isEmpty() && m_flagFields.contains(f.name.toUpper());
    switch (role) {
    case Qt::DisplayRole:
        if (flag)
            return {};
        return DisplayFormat::text(f, m_ds->value(row, fi));
    case Qt::EditRole: {
        // Editors never receive a secret: one typed anew replaces it.
        if (f.secret)
            return QString();
        const QVariant v = m_ds->value(row, fi);
        if (!v.isValid() || v.isNull())
            return {};
        if (flag)
            return DisplayFormat::toDouble(v) != 0 ? 1 : 0;
        if (f.kind == FieldKind::DateTime)
            return DisplayFormat::toDateTime(v);
        if (f.kind == FieldKind::Float || f.kind == FieldKind::Money)
            return DisplayFormat::toDouble(v);
        return v;
    }
    case Qt::CheckStateRole:
        if (!flag)
            return {};
        return static_cast<int>(DisplayFormat::toDouble(m_ds->value(row, fi)) != 0 ? Qt::Checked : Qt::Unchecked);
    case Qt::TextAlignmentRole:
        if (flag)
            return static_cast<int>(Qt::AlignCenter);
        if (f.isNumeric())
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // A memo shows only its first line in the cell.
        if (f.kind == FieldKind::LongText && !f.secret)
            return m_ds->value(row, fi);
        return {};
    default:
        return {};
    }
}

QVariant DDSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const TField* f = fieldOf(section);
        if (!f)
            return {};
        if (role == Qt::DisplayRole)
            return f->label.isEmpty() ? f->name : TranslateText(f->label);
        if (role == SourceHeaderRole)
            return f->label;
        if (role == Qt::ToolTipRole)
            return f->name;
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DDSetModel::canModifyRow(int row) const
{
    if (!m_ds || !m_ds->isActive())
        return false;
    if (m_ds->eTransaction() && m_ds->eTransaction()->ReadOnly)
        return false;
    // The row being inserted is the insert's, whatever modify allows.
    if (m_ds->state() == DataSetState::Insert && m_ds->recNo() == row)
        return m_ds->eAllowedUpdateKinds & ukInsert;
    return m_ds->eAllowedUpdateKinds & ukModify;
}

Qt::ItemFlags DDSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const TField* f = fieldOf(index.column());
    if (!f || m_readOnly)
        return fl;
    if (f->readOnly || f->generated || f->identity || !f->isData || f->kind == FieldKind::Blob)
        return fl;
    if (!canModifyRow(datasetRow(index.row())))
        return fl;
    return fl | (isFlagColumn(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

// ---- writing

bool DDSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_ds || !index.isValid() || index.row() >= m_rowCount)
        return false;
    const Qt::ItemFlags fl = flags(index);
    const TField* f = fieldOf(index.column());
    if (!f || !(fl & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const QString name = f->name;
    const bool secret = f->secret;

    QVariant v;
    if (role == Qt::CheckStateRole && (fl & Qt::ItemIsUserCheckable)) {
        v = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role == Qt::EditRole) {
        bool ok = false;
        v = DisplayFormat::toFieldValue(*f, value, &ok);
        if (!ok)
            return false;
        // A secret is written only when something new was typed.
        if (secret && (v.isNull() || v.toString().isEmpty()))
            return false;
    } else {
        return false;
    }

    const int row = index.row();
    try {
        // Leaving an edited row posts it; a refusal ends here.
        if (m_ds->recNo() != row && !m_ds->moveTo(row))
            return false;
        const TField* field = m_ds->field(name);
        if (!field)
            return false;
        const QVariant before = m_ds->value(name);
        if (!secret && DisplayFormat::sameValue(*field, before, v))
            return true; // nothing changes: the row does not go into edit
        const DataSetState stateBefore = m_ds->state();
        m_ds->setValue(name, v);
        if (row < m_rowCount)
            emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(m_columns.size() - 1));
        if (m_strategy == OnFieldChange && stateBefore != DataSetState::Insert) {
            try {
                m_ds->post();
            } catch (const AbortFlowException&) {
                // Only this edit goes back; an edit the record page had
                // started on the row stays for the user to finish.
                if (stateBefore == DataSetState::Browse)
                    m_ds->cancel();
                else
                    m_ds->setValue(name, before);
                resync();
                if (row < m_rowCount)
                    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(m_columns.size() - 1));
                return false;
            }
        }
    } catch (const AbortFlowException&) {
        // The dataset has shown its message (or abandoned silently).
        resync();
        return false;
    } catch (const std::exception& e) {
        qWarning() << "DDSetModel::setData:" << e.what();
        resync();
        return false;
    }
    return true;
}

bool DDSetModel::submit()
{
    // Rows coming and going move the views' current row; that is the
    // dataset's own doing (a cancel removing its new row, say), not the
    // user leaving a row.
    if (m_holdSubmit || m_announcing)
        return true;
    if (!m_ds || !m_ds->isActive() || !isEditing(*m_ds))
        return true;
    try {
        m_ds->post();
    } catch (const AbortFlowException&) {
        resync();
        return false;
    }
    return true;
}

void DDSetModel::revert()
{
    if (!m_ds || !m_ds->isActive() || !isEditing(*m_ds))
        return;
    try {
        m_ds->cancel();
    } catch (const AbortFlowException&) {
    }
    resync();
    const int row = m_ds->recNo();
    if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, m_columns.size() - 1));
}

// ---- fetching

bool DDSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_announcing == 0 && m_ds && m_ds->isActive() && m_ds->canFetchMore();
}

void DDSetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        m_ds->fetchMore(m_ds->fetchChunk);
    } catch (const AbortFlowException&) {
    }
    resync();
}

// ---- sorting

QString DDSetModel::orderTextFor(int column, Qt::SortOrder order) const
{
    const TField* f = fieldOf(column);
    // Window-calculated fields are not in the table; a secret's order would
    // tell something about it; binary columns have none.
    if (!f || !f->isData || f->secret || f->kind == FieldKind::Blob)
        return {};
    TMorvianDB* db = m_ds->connection();
    auto id = [db](const QString& n) { return db ? db->dialect().id(n) : n; };
    QString text = id(f->name);
    if (order == Qt::DescendingOrder)
        text += QStringLiteral(" DESC");
    // Equal values would otherwise come back in any order, and the chunks
    // fetched later could repeat or skip rows of an earlier page.
    const TField& first = m_ds->fields().first();
    if (first.name != f->name && first.isData && !first.secret && first.kind != FieldKind::Blob
        && first.kind != FieldKind::LongText)
        text += QStringLiteral(", ") + id(first.name);
    return text;
}

void DDSetModel::sort(int column, Qt::SortOrder order)
{
    if (!m_ds)
        return;
    if (!m_givenOrderKnown) {
        m_givenOrder = m_ds->eOrder;
        m_givenOrderKnown = true;
    }
    if (column < 0) {
        if (requery(m_givenOrder, true)) {
            m_sortColumn = -1;
            m_sortOrder = Qt::AscendingOrder;
        }
        return;
    }
    const QString text = orderTextFor(column, order);
    if (text.isEmpty())
        return;
    if (requery(text, false)) {
        m_sortColumn = column;
        m_sortOrder = order;
    }
}

bool DDSetModel::requery(const QString& order, bool restoreGiven)
{
    // A new query would drop an edit in progress: post it first, and keep
    // the old order when the post is refused.
    try {
        if (m_ds->isActive() && isEditing(*m_ds))
            m_ds->post();
    } catch (const AbortFlowException&) {
        resync();
        return false;
    }

    QVariantList builtParams;
    const QString built = m_ds->buildSelect(&builtParams);
    const QString current = m_ds->sqlText();
    const bool wrapped = !m_wrappedSql.isEmpty() && current == m_wrappedSql;
    // The dataset rebuilds a text of its properties at every open; one that
    // differs from what the properties give was set by the caller. (A
    // master-detail condition follows the master's row, so such a text may
    // differ from an earlier build and still be the properties'.)
    const bool callersText = !current.isEmpty() && current != built && !wrapped
        && (m_ds->eTableName.trimmed().isEmpty() || m_ds->eMasterDetayFilter.trimmed().isEmpty());
    try {
        if (wrapped || callersText) {
            // A text set by the caller does not read eOrder: the server sorts
            // it as a subquery instead.
            if (callersText) {
                m_givenSql = current;
                m_givenSqlParams = m_ds->sqlParams();
            }
            const QString sql = restoreGiven || order.isEmpty()
                ? m_givenSql
                : QStringLiteral("SELECT * FROM (%1) SORTED ORDER BY %2").arg(m_givenSql, order);
            const bool wasActive = m_ds->isActive();
            m_ds->close();
            m_ds->setSqlText(sql, m_givenSqlParams);
            m_wrappedSql = restoreGiven ? QString() : sql;
            return wasActive ? m_ds->open() : true;
        }
        m_ds->eOrder = order;
        if (!m_ds->isActive())
            return true; // the next open reads it
        return m_ds->CloseOpen();
    } catch (const AbortFlowException&) {
        reset();
        return false;
    }
}

} // namespace morvian
