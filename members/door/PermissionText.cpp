/*
 * Converts weekday sets and times of day between their stored text and the values the program
 * works with. One numbering, Monday 0 to Sunday 6, ties it together: it is the stored index, the
 * result of WeekdayIndex and the position in both name lists, so none of these can be reordered
 * alone.
 */
#include "PermissionText.h"

#include <algorithm>

namespace morvian {

const QStringList& WeekdayNames()
{
    static const QStringList names = {QStringLiteral("Pazartesi"), QStringLiteral("Salı"), QStringLiteral("Çarşamba"),
                                      QStringLiteral("Perşembe"), QStringLiteral("Cuma"), QStringLiteral("Cumartesi"),
                                      QStringLiteral("Pazar")};
    return names;
}

const QStringList& WeekdayShortNames()
{
    static const QStringList names = {QStringLiteral("Pzt"), QStringLiteral("Sal"), QStringLiteral("Çar"),
                                      QStringLiteral("Per"), QStringLiteral("Cum"), QStringLiteral("C.Tesi"),
                                      QStringLiteral("Paz")};
    return names;
}

QString NoWeekdaysText() { return QStringLiteral("Seçilmedi"); }

// Qt counts Monday as 1 and Sunday as 7. An invalid date has day 0 and gives -1, which no parsed
// list contains.
int WeekdayIndex(const QDate& day) { return day.dayOfWeek() - 1; }

QList<int> ParseWeekdays(const QString& stored)
{
    QList<int> days;
    for (const QString& part : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        // "4; 0;x;4;9" yields 0 and 4: the space is trimmed, x is no number, 9 is out of range and
        // the second 4 goes below.
        const int d = part.trimmed().toInt(&ok);
        if (ok && d >= 0 && d <= 6)
            days << d;
    }
    // std::unique removes only neighbouring equals, so the sort has to come first.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

QString WeekdaysText(QList<int> days)
{
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QStringList parts;
    for (int d : days)
        if (d >= 0 && d <= 6)
            parts << QString::number(d);
    return parts.join(QLatin1Char(';'));
}

QString WeekdaysShown(const QString& stored)
{
    const QList<int> days = ParseWeekdays(stored);
    if (days.isEmpty())
        return NoWeekdaysText();
    QStringList names;
    // ParseWeekdays lets through only 0 to 6, which keeps at(d) within the seven names.
    for (int d : days)
        names << WeekdayShortNames().at(d);
    return names.join(QLatin1Char(';'));
}

std::optional<QTime> ParseHourMinute(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The first format that fits wins: "8:30" is read by H:mm and "08:30:15" by HH:mm:ss.
    // HourMinuteText writes no seconds, so the latter would be stored back as "08:30".
    for (const char* format : {"HH:mm", "H:mm", "HH:mm:ss"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

// An invalid time gives an empty text.
QString HourMinuteText(const QTime& time) { return time.toString(QStringLiteral("HH:mm")); }

} // namespace morvian
