#pragma once
// The totals under a list (its footer and its group footers), summed
// exactly: the engine adds whole ten-thousandths, never floating amounts,
// and the total comes back as a fixed-point amount.
#include "core/Money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace morvian {

class TDDSet;
class TMorvianDB;
struct SqlError;

// A dataset's SELECT without its order and row limit, with its binds: a
// total covers every row the conditions give, not only the ones fetched.
QString UnlimitedSelectOf(TDDSet& ds, QVariantList& params);

// A column's (or expression's) value in whole ten-thousandths on both
// engines; null counts as zero.
QString AmountUnitsSql(const QString& quotedColumn);
// The SQL total of a column (its quoted name) in ten-thousandths, as a whole
// number on both engines.
QString TotalUnitsSql(const QString& quotedColumn);
// A total read back from TotalUnitsSql; nothing when the column held no value.
std::optional<Money> TotalFromUnits(const QVariant& units);
// The text a footer cell shows for a total: cents, "0,00" for no value.
QString TotalText(const std::optional<Money>& total);

// One balance over a set of rows: the sum of a debit column minus the sum of
// a credit column (either may be empty), over the rows that meet the
// condition (empty: all of them), whose "?" take the binds.
struct BalanceTerm {
    QString debit;        // quoted column or expression
    QString credit;
    QString condition;
    QVariantList binds;
};
// Every term's balance over the rows of `from` (what follows FROM: a table
// with its WHERE, or a derived table), in one statement: the engine adds
// whole ten-thousandths, and each balance is rounded once, to cents. Nothing
// when the statement fails (error says why); no rows give zeros.
std::optional<QList<Money>> BalanceSums(TMorvianDB& db, const QString& from, const QVariantList& fromBinds,
                                        const QList<BalanceTerm>& terms, SqlError* error = nullptr);

} // namespace morvian
