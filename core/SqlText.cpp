/*
 * Judges SQL texts by matching patterns, without parsing them, and builds lists of bound-value
 * marks.
 */
#include "SqlText.h"

#include <QRegularExpression>

namespace morvian {

bool IsSelectText(const QString& text)
{
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    return select.match(text).hasMatch();
}

bool IsReadOnlySelect(const QString& text)
{
    if (!IsSelectText(text))
        return false;
    QString bare = text;
    // Literals go first, so 'DELETE' as a value does not match below; 'it''s' is removed as two
    // literals side by side. A quote left over means an unclosed literal, and the text is refused.
    bare.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    if (bare.contains(QLatin1Char('\'')) || bare.contains(QLatin1Char(';')) || bare.contains(QLatin1String("--"))
        || bare.contains(QLatin1String("/*")))
        return false;
    static const QRegularExpression writes(
        QStringLiteral("\\b(INTO|INSERT|UPDATE|DELETE|MERGE|DROP|ALTER|CREATE|TRUNCATE|GRANT|REVOKE|COPY|LOCK|"
                       "VACUUM|ATTACH|DETACH|PRAGMA|NEXTVAL|SETVAL|LO_[A-Z_]*|PG_[A-Z_]*|DBLINK[A-Z_]*)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return !writes.match(bare).hasMatch();
}

QString placeholders(qsizetype n)
{
    if (n <= 0)
        return QString();
    // n marks and n - 1 commas: for 3 that is 5 characters, with marks at 0, 2 and 4.
    QString out(n * 2 - 1, QLatin1Char(','));
    for (qsizetype i = 0; i < n; ++i)
        out[i * 2] = QLatin1Char('?');
    return out;
}

} // namespace morvian
