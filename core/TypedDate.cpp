/*
 * Reads typed text strictly into dates and times, giving nullopt for what does not fit.
 * ParseTypedDateTime cuts the text into a date half and a time half, and the two parsers check
 * digit counts through number() before Qt judges whether the day or time exists. TypedDateSpan
 * tries a whole date first and falls back to patterns for years, months and days without a year.
 */
#include "TypedDate.h"
#include "Dialect.h"

#include <QRegularExpression>
#include <QStringList>

namespace morvian {

namespace {

// A run of one to maxDigits ASCII digits as a number; -1 otherwise.
int number(QStringView s, int minDigits, int maxDigits)
{
    // The length limit also keeps the sum below from overflowing. Since 0 is a valid result,
    // callers must test for a negative value, and a minDigits of at least 1 is what refuses empty
    // text.
    if (s.size() < minDigits || s.size() > maxDigits)
        return -1;
    int n = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// H:mm, H:mm:ss, H:mm:ss.fff (a fraction of one to six digits; milliseconds kept).
std::optional<QTime> parseTime(QStringView s)
{
    const QList<QStringView> parts = s.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const int h = number(parts[0], 1, 2);
    const int m = number(parts[1], 2, 2);
    int sec = 0, ms = 0;
    if (parts.size() == 3) {
        QStringView secText = parts[2];
        const qsizetype dot = secText.indexOf(u'.');
        if (dot >= 0) {
            const QStringView fraction = secText.mid(dot + 1);
            // The whole fraction is checked although only three digits are kept, so "15.1234x" is
            // refused rather than cut to 123 ms.
            if (number(fraction, 1, 6) < 0)
                return std::nullopt;
            ms = number(fraction.left(3), 1, 3);
            // Short fractions are scaled to milliseconds: ".5" reads as 5 and becomes 500, ".25"
            // becomes 250.
            for (qsizetype i = fraction.left(3).size(); i < 3; ++i)
                ms *= 10;
            secText = secText.left(dot);
        }
        sec = number(secText, 2, 2);
    }
    if (h < 0 || m < 0 || sec < 0)
        return std::nullopt;
    const QTime t(h, m, sec, ms);
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// Day first with "." or "/" (one kind in a date), or year first with "-".
std::optional<QDate> parseDate(QStringView s)
{
    int y = -1, m = -1, d = -1;
    // One "-" commits the text to year first, so "15-03-2024" fails on its two-digit first part.
    if (s.contains(u'-')) {
        const QList<QStringView> parts = s.split(u'-');
        if (parts.size() != 3)
            return std::nullopt;
        y = number(parts[0], 4, 4);
        m = number(parts[1], 1, 2);
        d = number(parts[2], 1, 2);
    } else {
        // Splitting on a single separator refuses mixed ones: "15/03.2024" yields two parts, not
        // three.
        const QChar sep = s.contains(u'/') ? QChar(u'/') : QChar(u'.');
        const QList<QStringView> parts = s.split(sep);
        if (parts.size() != 3)
            return std::nullopt;
        d = number(parts[0], 1, 2);
        m = number(parts[1], 1, 2);
        const QStringView yearText = parts[2];
        if (yearText.size() == 2) {
            y = number(yearText, 2, 2);
            // The -1 of a failed read must not be expanded, as it would come out as 1999 and pass
            // the check below.
            if (y >= 0)
                y = ExpandTwoDigitYear(y);
        } else {
            y = number(yearText, 4, 4);
        }
    }
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

int ExpandTwoDigitYear(int yy)
{
    return yy < 50 ? 2000 + yy : 1900 + yy;
}

std::optional<TypedDateTime> ParseTypedDateTime(const QString& text)
{
    // Inner runs of blanks shrink to one, so the first blank is the only cut needed; a further
    // word ends up in the time half and fails there.
    const QString s = text.simplified();
    if (s.isEmpty())
        return std::nullopt;
    // The date and the time are parted by a blank, or by the "T" of the
    // stored ISO form.
    qsizetype split = s.indexOf(u' ');
    // In "2024-03-15T14:30" the date fills positions 0 to 9, which puts the "T" at 10 and the
    // first "-" at 4.
    if (split < 0 && s.size() > 10 && s[10] == u'T' && s.indexOf(u'-') == 4)
        split = 10;
    if (split < 0) {
        if (s.contains(u':')) {
            const auto t = parseTime(s);
            if (!t)
                return std::nullopt;
            return TypedDateTime{QDateTime(Dialect::timeOfDayDate(), *t), false, true};
        }
        const auto d = parseDate(s);
        if (!d)
            return std::nullopt;
        return TypedDateTime{Dialect::wallClock(*d), true, false};
    }
    const auto d = parseDate(QStringView(s).left(split));
    const auto t = parseTime(QStringView(s).mid(split + 1));
    if (!d || !t)
        return std::nullopt;
    return TypedDateTime{Dialect::wallClock(*d, *t), true, true};
}

QDateTime ParseTypedDate(const QString& text)
{
    const auto v = ParseTypedDateTime(text);
    // A bare time also gives a valid result, on the time-of-day date; callers who must tell the
    // difference need ParseTypedDateTime and its flags.
    return v ? v->at : QDateTime();
}

std::optional<QPair<QDate, QDate>> TypedDateSpan(const QString& typed, const QDate& today)
{
    const QString text = typed.trimmed();
    // A date with a time is not a span: it is passed over here, matches none of the patterns below
    // and ends as nullopt.
    if (const auto whole = ParseTypedDateTime(text); whole && whole->hasDate && !whole->hasTime) {
        const QDate d = whole->at.date();
        return QPair<QDate, QDate>(d, d);
    }
    static const QRegularExpression year(QStringLiteral("^(\\d{4})$"));
    static const QRegularExpression monthYear(QStringLiteral("^(\\d{1,2})[./-](\\d{4})$"));
    static const QRegularExpression yearMonth(QStringLiteral("^(\\d{4})-(\\d{1,2})$"));
    static const QRegularExpression dayMonth(QStringLiteral("^(\\d{1,2})[./](\\d{1,2})$"));
    auto month = [](int y, int m) -> std::optional<QPair<QDate, QDate>> {
        const QDate first(y, m, 1);
        if (!first.isValid())
            return std::nullopt;
        // Stepping back from the first of the next month finds the last day whatever the length:
        // February 2024 ends on the 29th.
        return QPair<QDate, QDate>(first, first.addMonths(1).addDays(-1));
    };
    if (auto m = year.match(text); m.hasMatch()) {
        const int y = m.captured(1).toInt();
        return QPair<QDate, QDate>(QDate(y, 1, 1), QDate(y, 12, 31));
    }
    if (auto m = monthYear.match(text); m.hasMatch())
        return month(m.captured(2).toInt(), m.captured(1).toInt());
    if (auto m = yearMonth.match(text); m.hasMatch())
        return month(m.captured(1).toInt(), m.captured(2).toInt());
    // The year comes from today, so "29.02" is a date only while today lies in a leap year.
    if (auto m = dayMonth.match(text); m.hasMatch() && today.isValid()) {
        const QDate d(today.year(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return QPair<QDate, QDate>(d, d);
    }
    return std::nullopt;
}

} // namespace morvian
