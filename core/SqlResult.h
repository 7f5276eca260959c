#pragma once
// The result of one statement: a value the caller owns.
#include "SqlError.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace morvian {

struct SqlResult {
    QStringList columns;          // upper-cased: PostgreSQL reports lower-case names
    QList<QVariantList> rows;
    int rowsAffected = -1;
    SqlError error;

    bool ok() const { return !error.isError(); }
    bool isEmpty() const { return rows.isEmpty(); }
    int columnIndex(const QString& name) const { return columns.indexOf(name.toUpper()); }
    QVariant value(int row, int col) const
    {
        return row >= 0 && row < rows.size() && col >= 0 && col < rows[row].size() ? rows[row][col] : QVariant();
    }
    QVariant value(int row, const QString& name) const { return value(row, columnIndex(name)); }
    QVariant first() const { return value(0, 0); }
};

} // namespace morvian
