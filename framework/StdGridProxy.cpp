/*
 * Decides what a cell shows by asking in a fixed order: the window's cellData, the row colour, the
 * mask, the lookup, and last the source model's value with its line breaks folded. The first valid
 * answer ends the search, so a masked cell never reaches the lookup. Lookup tables are read whole
 * in setLookup and answered from memory, so a later change in the table shows only after another
 * call.
 */
#include "StdGridProxy.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"

namespace morvian {

StdGridProxy::StdGridProxy(QObject* parent) : QIdentityProxyModel(parent) {}

bool StdGridProxy::setLookup(int column, TMorvianDB& db, const QString& table, const QString& key,
                             const QString& result)
{
    // Names cannot be bound as parameters and go into the SQL text, so they are checked first.
    if (!Dialect::isPlainIdentifier(table) || !Dialect::isPlainIdentifier(key)
        || !Dialect::isPlainIdentifier(result))
        return false;
    const Dialect& d = db.dialect();
    const SqlResult r = db.exec(QStringLiteral("SELECT %1, %2 FROM %3").arg(d.id(key), d.id(result), d.id(table)));
    if (!r.ok())
        return false;
    QHash<QString, QString> map;
    for (const QVariantList& row : r.rows)
        map.insert(row.value(0).toString(), row.value(1).toString());
    // Reached only after a successful read, so a failure leaves the column's earlier map in place.
    // Of duplicate keys the last row read wins.
    m_lookups.insert(column, map);
    return true;
}

QVariant StdGridProxy::data(const QModelIndex& index, int role) const
{
    if (cellData) {
        const QVariant own = cellData(mapToSource(index).row(), index.column(), role);
        if (own.isValid())
            return own;
    }
    if (role == Qt::BackgroundRole && rowColor) {
        const QColor c = rowColor(mapToSource(index).row());
        if (c.isValid())
            return c;
    }
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && masked
        && masked(mapToSource(index).row(), index.column())) {
        const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
        // The mask has a fixed length and so does not tell how long the value is; an empty cell
        // stays empty.
        return v.isNull() || v.toString().isEmpty() ? QVariant() : QVariant(QStringLiteral("********"));
    }
    // A looked-up text reads as text, whatever kind its key is.
    if (role == Qt::TextAlignmentRole && m_lookups.contains(index.column()))
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::DisplayRole) {
        auto it = m_lookups.constFind(index.column());
        if (it != m_lookups.constEnd()) {
            const QVariant key = QIdentityProxyModel::data(index, Qt::EditRole);
            // A key missing from the map shows as itself; a null key shows nothing.
            return key.isNull() ? QVariant() : QVariant(it->value(key.toString(), key.toString()));
        }
    }
    const QVariant v = QIdentityProxyModel::data(index, role);
    // A text of several lines (the audit list's contents, a line a field,
    // or a note) shows its lines side by side in the one-line cell, and
    // whole as the cell's hint.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QVariant shown = role == Qt::DisplayRole ? v : QIdentityProxyModel::data(index, Qt::DisplayRole);
        if (shown.typeId() == QMetaType::QString) {
            QString text = shown.toString();
            if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
                // The pair goes first, or one line break would count as two: "a\r\nb" becomes "a
                // ·  b".
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                text = text.trimmed();
                if (role == Qt::ToolTipRole)
                    return text;
                return text.replace(QLatin1Char('\n'), QStringLiteral("  ·  "));
            }
        }
    }
    return v;
}

} // namespace morvian
