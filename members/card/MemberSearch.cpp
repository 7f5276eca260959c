/*
 * Turns what a clerk typed into SQL conditions with bound values, and finds a card by its number.
 * Both name filters first bring the text into the form of the stored keys with MemberSearchKey;
 * one then builds a range up to PrefixSuccessor, the other a LIKE pattern.
 */
#include "MemberSearch.h"
#include "MemberSearchColumns.h"

#include "core/Dialect.h"
#include "core/TMorvianDB.h"
#include "core/TurkishText.h"

namespace morvian {

QString MemberSearchKey(const QString& typed) { return turkishUpper(typed.simplified()); }

// Raises the last code point by one: "YIL" gives "YIM". A last U+10FFFF cannot be raised, so it is
// dropped and the one before it is raised instead.
QString PrefixSuccessor(const QString& prefix)
{
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast();
        if (last >= 0x10FFFF)
            continue;
        ++last;
        // Surrogates are no characters of their own; the next one follows them.
        if (last >= 0xD800 && last <= 0xDFFF)
            last = 0xE000;
        points.append(last);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
    }
    return QString();
}

namespace {

// column >= from AND column < to, in code-point order.
QString range(const Dialect& d, const QString& column, bool bounded)
{
    const QString c = d.codePointOrder(column);
    return bounded ? QStringLiteral("(%1 >= ? AND %1 < ?)").arg(c) : QStringLiteral("(%1 >= ?)").arg(c);
}

} // namespace

// Typing "yıl" gives the range from "YIL" to below "YIM" on both columns. Without a successor the
// upper bound is left out.
BoundFilter MemberNameFilter(const Dialect& d, const QString& typed)
{
    const QString from = MemberSearchKey(typed);
    if (from.isEmpty())
        return {};
    const QString to = PrefixSuccessor(from);
    const bool bounded = !to.isEmpty();
    QVariantList one{from};
    // The values must match the question marks in number and order: two for each bounded range,
    // one for each open one, and the list is doubled because both columns use the same bounds.
    if (bounded)
        one << to;
    // "first last" also covers the first name alone: a prefix without a
    // blank that starts "first last" starts the first name.
    return {QStringLiteral("(%1 OR %2)")
                .arg(range(d, MemberSearchColumns::fullName(), bounded), range(d, MemberSearchColumns::surname(), bounded)),
            one + one};
}

BoundFilter MemberNameContainsFilter(const QString& typed)
{
    QString key = MemberSearchKey(typed);
    if (key.isEmpty())
        return {};
    // The backslash goes first, or it would double the ones added for "%" and "_". Typing "a_b"
    // ends as the pattern "%A\_B%".
    key.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return {QStringLiteral("(%1 LIKE ? ESCAPE ?)").arg(MemberSearchColumns::fullName()),
            {QLatin1Char('%') + key + QLatin1Char('%'), QStringLiteral("\\")}};
}

QVariant MemberIdOfCardNumber(TMorvianDB& db, const QString& number)
{
    if (number.isEmpty())
        return {};
    const SqlResult r = db.exec(QStringLiteral("SELECT UYEID FROM UYEKART WHERE KARTNO = ?"), {number});
    return r.ok() ? r.first() : QVariant();
}

} // namespace morvian
