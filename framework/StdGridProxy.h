#pragma once
// What the list grid shows on top of the dataset model: lookup columns as
// their looked-up text (the key stays the edited value) and the row colours
// a window gives its rows.
#include <QColor>
#include <QHash>
#include <QIdentityProxyModel>
#include <functional>

namespace morvian {

class TMorvianDB;

class StdGridProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit StdGridProxy(QObject* parent = nullptr);

    // Loads key -> text of a lookup table for a source column; false when
    // a name is not a plain identifier or the query fails.
    bool setLookup(int column, TMorvianDB& db, const QString& table, const QString& key, const QString& result);
    bool isLookupColumn(int column) const { return m_lookups.contains(column); }
    // Background of a row of the source model (an invalid colour: none).
    std::function<QColor(int sourceRow)> rowColor;
    // A window's own text or look of a cell (an invalid value: the usual).
    std::function<QVariant(int sourceRow, int column, int role)> cellData;
    // A cell that holds a secret shows a mask instead of its value.
    std::function<bool(int sourceRow, int column)> masked;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QHash<int, QHash<QString, QString>> m_lookups;
};

} // namespace morvian
