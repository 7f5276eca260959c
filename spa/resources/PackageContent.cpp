/*
 * Converts between the stored comma list of item numbers, its compared form and the dialog's
 * lines. Matching and writing both take a line's number from lineNumber, so a line that was
 * written out is found again when the list is next opened.
 */
#include "PackageContent.h"

namespace morvian::spa {

QList<int> packageItems(const QString& stored)
{
    QList<int> items;
    QString compact = stored;
    compact.remove(QLatin1Char(' '));
    for (const QString& piece : compact.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.toInt(&ok);
        // Zero and negative numbers are dropped too, while duplicates stay: "12 ,x,0,12 ," gives
        // 12, 12.
        if (ok && n > 0)
            items << n;
    }
    return items;
}

QString normalisedList(const QString& stored)
{
    QString s = stored;
    s.remove(QLatin1Char(' '));
    if (s.isEmpty())
        return s;
    if (!s.startsWith(QLatin1Char(',')))
        s.prepend(QLatin1Char(','));
    if (!s.endsWith(QLatin1Char(',')))
        s.append(QLatin1Char(','));
    return s;
}

QString lineNumber(const QString& line)
{
    const int space = line.indexOf(QLatin1Char(' '));
    QString n = space < 0 ? line : line.left(space);
    n.remove(QLatin1Char(' '));
    return n;
}

bool startsTicked(const QString& normalised, const QString& line)
{
    const QString n = lineNumber(line);
    // The commas on both sides keep 1 from matching inside 12: ",1," does not occur in ",12,15,".
    return !n.isEmpty() && normalised.contains(QLatin1Char(',') + n + QLatin1Char(','));
}

QString listOfTicked(const QStringList& tickedLines, int maxLength)
{
    QString out;
    for (const QString& line : tickedLines) {
        const QString n = lineNumber(line);
        if (!n.isEmpty())
            out += n + QStringLiteral(" ,");
    }
    if (out.isEmpty())
        out = QStringLiteral(",");
    // Separators count too: a two-digit number takes four characters, so 62 of them fit into 250.
    if (out.size() > maxLength)
        return QString();
    return out;
}

} // namespace morvian::spa
