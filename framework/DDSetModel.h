#pragma once
// The grid model over a table dataset. Qt's own SQL models know none of the
// dataset's rules, so the grid goes through the dataset for everything:
// rows arrive in the dataset's chunks as the view scrolls, edits are the
// dataset's edits (posted when the dataset leaves the row or on submit), and
// sorting is the dataset's ORDER BY and a new query, never a sort in memory.
// The model only mirrors the dataset's signals to the view; how a value looks
// is DisplayFormat's business.
#include "core/TDDSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>

namespace morvian {

class DDSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // When an edit made in the grid is posted. Leaving the row always posts
    // (the dataset does that); with OnFieldChange every accepted cell edit
    // of a browsed row is posted at once.
    enum EditStrategy { OnRowChange, OnFieldChange };

    explicit DDSetModel(TDDSet* dataset, QObject* parent = nullptr);
    ~DDSetModel() override;

    TDDSet* dataset() const { return m_ds; }

    // The fields shown, in order, by name; empty shows every field.
    void setColumns(const QStringList& fieldNames);
    QStringList columns() const { return m_columnNames; }
    // Small-integer 0/1 fields shown as a check box.
    void setFlagFields(const QStringList& fieldNames);
    bool isFlagColumn(int column) const;
    void setEditStrategy(EditStrategy s) { m_strategy = s; }
    EditStrategy editStrategy() const { return m_strategy; }
    // The grid is read-only however the fields are declared.
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

    // The dataset's field behind a column, -1 when there is none.
    int fieldIndex(int column) const;
    int columnOfField(const QString& fieldName) const;
    const TField* fieldOf(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Column headers show the field's caption in the session language; this
    // role gives the untranslated caption (empty for a column without one).
    static constexpr int SourceHeaderRole = Qt::UserRole + 90;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // column -1 goes back to the order the dataset was given.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Posts the row being edited; false (after the dataset's message) when a
    // rule refuses. Views call it when an editor is closed with Enter.
    bool submit() override;
    // Cancels the row being edited.
    void revert() override;
    // While held, submit() posts nothing: a view follows the dataset to the
    // row it is editing (a new row, say), and its row change must not post
    // that row.
    void holdSubmit(bool on) { m_holdSubmit = on; }
    // True while the model tells its views of rows the dataset added or
    // removed: a view's current row moving then is not the user's move.
    bool changingRows() const { return m_announcing > 0; }

    // The column sorted by the last sort(), -1 for none.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

private:
    bool m_holdSubmit = false;
    void onOpened();
    void onClosed();
    void onStateChanged();
    void onRowsFetched(int first, int last);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    void resync();
    void reset();
    class Announcing;
    bool deferWhileAnnouncing(bool needsReset);
    void catchUp();
    void rebuildColumns();
    bool canModifyRow(int row) const;
    int datasetRow(int modelRow) const;
    QString orderTextFor(int column, Qt::SortOrder order) const;
    bool requery(const QString& order, bool restoreGiven);

    QPointer<TDDSet> m_ds;
    QStringList m_columnNames;
    QList<int> m_columns;          // field indexes of the columns
    QStringList m_fieldSignature;  // the fields the columns were made for
    QSet<QString> m_flagFields;
    int m_rowCount = 0;            // rows the views have been told about
    // While rows are being announced the dataset already holds the change;
    // these map the views' (old) rows onto it until the change is complete.
    int m_announcing = 0;
    bool m_catchUp = false;
    bool m_catchUpReset = false;
    int m_removingRow = -1;
    int m_insertingRow = -1;
    int m_insertingCount = 0;
    EditStrategy m_strategy = OnRowChange;
    bool m_readOnly = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_givenOrder;
    bool m_givenOrderKnown = false;
    // A caller's own SQL text is sorted by wrapping it; these keep the text
    // as given and the wrapped text last set.
    QString m_givenSql;
    QVariantList m_givenSqlParams;
    QString m_wrappedSql;
};

} // namespace morvian
