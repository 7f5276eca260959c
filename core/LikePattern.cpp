/*
 * Builds LIKE patterns for literal text; "!" is escaped too, since it is the escape character:
 * "5%_a!" becomes "%5!%!_a!!%".
 */
#include "LikePattern.h"

namespace morvian {

QString containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString likeEscapeClause() { return QStringLiteral(" ESCAPE '!'"); }

} // namespace morvian
