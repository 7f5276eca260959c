/*
 * Normalises branch code lists and turns them into conditions with bound values. Every function
 * here passes its codes through SplitBranchCodes first, so untidy input and duplicates never reach
 * a condition. The two filters treat an empty list differently: BranchIdFilter gives a condition
 * that is true for each row, BranchCodeFilter an empty filter.
 */
#include "BranchFilter.h"
#include "SqlText.h"

#include "Dialect.h"
#include "TMorvianDB.h"

#include <QSet>

namespace morvian {

QStringList SplitBranchCodes(const QString& codes)
{
    QStringList out;
    for (const QString& part : codes.split(QLatin1Char(','))) {
        const QString code = part.trimmed();
        // The comparison is case-sensitive and the first occurrence keeps its place: "B,a,B,A"
        // gives B, a, A.
        if (!code.isEmpty() && !out.contains(code))
            out << code;
    }
    return out;
}

QString JoinBranchCodes(const QStringList& codes)
{
    // Joining and splitting again also separates an element that itself holds a comma.
    const QStringList clean = SplitBranchCodes(codes.join(QLatin1Char(',')));
    if (clean.isEmpty())
        return QString();
    return QLatin1Char(',') + clean.join(QLatin1Char(',')) + QLatin1Char(',');
}

QStringList CheckedBranchCodes(TMorvianDB& db, const QString& codes, const QString& allowedCodes)
{
    const QStringList wanted = SplitBranchCodes(codes);
    if (wanted.isEmpty())
        return {};
    const SqlResult r = db.exec(QStringLiteral("SELECT SUBEKODU FROM SUBELER"));
    QSet<QString> known;
    for (const QVariantList& row : r.rows)
        known.insert(row.value(0).toString().trimmed());
    // The result follows the order of the wanted codes, not that of SUBELER. If the query yields
    // no rows, every code is dropped.
    const QStringList allowed = SplitBranchCodes(allowedCodes);
    QStringList out;
    for (const QString& code : wanted)
        if (known.contains(code) && (allowed.isEmpty() || allowed.contains(code)))
            out << code;
    return out;
}

BoundFilter BranchIdFilter(const QStringList& codes)
{
    const QStringList clean = SplitBranchCodes(codes.join(QLatin1Char(',')));
    if (clean.isEmpty())
        return BoundFilter(QStringLiteral("1=1"));
    QVariantList params;
    for (const QString& c : clean)
        params << c;
    // One placeholder per code, so the count matches the bound values.
    return {QStringLiteral("(SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (%1)))")
                .arg(placeholders(clean.size())),
            params};
}

BoundFilter BranchCodeFilter(const QStringList& codes, const QString& column)
{
    const QStringList clean = SplitBranchCodes(codes.join(QLatin1Char(',')));
    if (clean.isEmpty())
        return {};
    // The column is the program's own; a name that is not one shows nothing
    // rather than everything.
    if (!Dialect::isPlainIdentifier(column))
        return BoundFilter(QStringLiteral("1=0"));
    const QString c = Dialect::of(Engine::Sqlite).id(column.toUpper());
    QStringList tests;
    QVariantList params;
    // The commas inside the pattern make the match exact: "%,A,%" finds ",A,B," but not ",AB,".
    // This relies on the column being stored comma-enclosed.
    for (const QString& code : clean) {
        tests << QStringLiteral("%1 LIKE ?").arg(c);
        params << QStringLiteral("%,") + code + QStringLiteral(",%");
    }
    // A null or empty column means every branch, so such rows pass whichever codes were asked for.
    // Codes A and B thus give four tests but three values, as IS NULL binds none.
    tests << QStringLiteral("%1 IS NULL").arg(c) << QStringLiteral("%1 = ?").arg(c);
    params << QStringLiteral(""); // empty, not null: a null would never match
    // The outer brackets hold the ORs together when the caller adds an AND.
    return {QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')'), params};
}

} // namespace morvian
