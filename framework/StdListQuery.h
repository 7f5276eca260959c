#pragma once
// The list query of a standard table window: the conditions the filter row
// and filter box, the date bar, the group tabs and the branch box put on the
// list (each with bound values), the list read again keeping its current
// row, its order, and the footer and group totals the engine computes over
// the same conditions.
//
// It holds no widgets: it reads the window's filter row, boxes and dates and
// hands back conditions, texts and rows, which the window shows. Filitrele,
// the window's, puts the steps together.
#include "core/ListFilter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace morvian {

class StdFilterBox;
class StdPartsHost;

class StdListQuery {
public:
    explicit StdListQuery(StdPartsHost& window) : m_window(window) {}

    // ---- conditions
    // What the filter row and the filter box read for a column of the list.
    std::optional<FilterFieldInfo> fieldInfo(const QString& name) const;
    // The filter row's cells and the shown filter box as one tree; a cell
    // that cannot be read shows why on itself and is left out.
    FilterGroup gridFilterTree(StdFilterBox* box) const;
    // The tree as a condition with bound values for the list's engine.
    BoundFilter gridCondition(const FilterGroup& tree) const;
    // The date bar's condition; none while the bar is off or hidden, or a
    // date box empty.
    BoundFilter dateCondition(bool barShown) const;
    // The branch box's (or the session's) branches; a list that may show
    // none of them shows nothing, and refusal() says why.
    BoundFilter branchCondition();
    QString refusal() const { return m_refusal; }

    // ---- reading
    // Opens the list again with its conditions, the row the user was on
    // kept where it still exists; a row being edited is not thrown away.
    void reopen(const BoundFilter& user, const BoundFilter& branches);

    // ---- order
    const QList<SortColumn>& sort() const { return m_sort; }
    // A click on a column's header: by it alone, or added with Ctrl; a
    // second click turns it round.
    QList<SortColumn> sortForClick(int logical) const;
    // False when the columns give no order (the previous order stays).
    bool sortBy(const QList<SortColumn>& columns);

    // ---- totals
    // The footer texts by column, computed over every row the conditions
    // give; nothing when there is no list or the engine refused.
    std::optional<QHash<int, QString>> footerTexts();
    QHash<QString, QVariant> footerSums() const { return m_footerSums; }
    // The grouped column (upper case); empty when it is not a column of the list.
    QString setGroupColumn(const QString& field);
    QString groupColumn() const { return m_groupColumn; }
    // Group, count and totals per value of the grouped column, read again;
    // false when the engine refused.
    bool readGroups();
    QList<QVariantList> groupRows() const { return m_groupRows; }
    QStringList groupHeaders() const;
    QList<QStringList> groupTexts() const { return m_groupTexts; }
    // The list is sorted by the grouped column first.
    void sortByGroup();

private:
    struct KeptRow {
        QString keyName;
        QVariant key;
        int row = -1;
    };
    KeptRow rememberRow() const;
    void openOrRepair();
    void keepCurrentRow(const KeptRow& kept);
    QString unlimitedSelect(QVariantList& params) const;

    StdPartsHost& m_window;
    QString m_refusal;
    QList<SortColumn> m_sort;
    QHash<QString, QVariant> m_footerSums;
    QString m_groupColumn;
    QList<QVariantList> m_groupRows;
    QList<QStringList> m_groupTexts;
};

} // namespace morvian
