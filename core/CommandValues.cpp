/*
 * Reads option texts in two steps: a pattern fixes the exact shape, then QDate and QTime decide
 * whether the value exists. A failure at either step gives an invalid value, so callers test
 * isValid().
 */
#include "CommandValues.h"

#include <QRegularExpression>

namespace morvian {

namespace {

bool yearInRange(const QDate& d) { return d.isValid() && d.year() >= kFirstOptionYear && d.year() <= kLastOptionYear; }

bool matchesWhole(const QString& text, const char* pattern)
{
    // Anchoring makes the pattern cover the whole text, so "2026-05x" fails instead of being read
    // as May.
    const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    return re.match(text).hasMatch();
}

} // namespace

QDate MonthOption(const QString& text)
{
    if (!matchesWhole(text, "[0-9]{4}-(0[1-9]|1[0-2])"))
        return {};
    const QDate d(text.left(4).toInt(), text.mid(5, 2).toInt(), 1);
    return yearInRange(d) ? d : QDate();
}

QDate DateOption(const QString& text)
{
    if (!matchesWhole(text, "[0-9]{4}-[0-9]{2}-[0-9]{2}"))
        return {};
    // The pattern lets 2026-02-30 through; QDate makes it invalid and yearInRange then refuses it.
    const QDate d(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    return yearInRange(d) ? d : QDate();
}

QDateTime MomentOption(const QString& text)
{
    if (!matchesWhole(text, "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}"))
        return {};
    // Going through DateOption applies the same year limits here.
    const QDate day = DateOption(text.left(10));
    const QTime time(text.mid(11, 2).toInt(), text.mid(14, 2).toInt());
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time);
}

QString QuotedOption(const QString& text, int shown)
{
    if (text.size() <= shown)
        return text;
    // With shown at 24, a text of 30 characters gives its first 24 followed by "... (30
    // characters)".
    return text.left(shown) + QStringLiteral("... (%1 characters)").arg(text.size());
}

} // namespace morvian
