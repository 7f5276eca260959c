#pragma once
// Dates and times as they are typed at the desk, or read back from a text
// the program wrote (a log line, a stored value). One reader for every
// place that turns such a text into a date, so that each accepts the same
// forms:
//   day first:  15.03.2024  15.3.2024  15/03/2024  15.03.24   (separators . /)
//   year first: 2024-03-15  (as stored, also with a "T" before the time)
//   a time after the date: 14:30  14:30:15  14:30:15.250
//   a bare time of day: 9:30  09:30:15 (placed on the time-of-day date)
// Two-digit years: 00 to 49 are 2000 to 2049, 50 to 99 are 1950 to 1999.
// Anything else (partial dates, words, impossible days) is not a date.
#include <QDateTime>
#include <QPair>
#include <QString>
#include <optional>

namespace morvian {

struct TypedDateTime {
    QDateTime at;          // a bare time sits on Dialect::timeOfDayDate()
    bool hasDate = false;  // a day was typed
    bool hasTime = false;  // a time of day was typed (also 00:00)
};

std::optional<TypedDateTime> ParseTypedDateTime(const QString& text);
// The typed value as a date-time; invalid when the text is not one.
QDateTime ParseTypedDate(const QString& text);

// The year a two-digit year stands for.
int ExpandTwoDigitYear(int yy);

// The days a date typed whole or in part covers, first and last inclusive:
// "2026" the year, "12.2026" or "2026-12" the month, "15.12" a day of
// today's year, and every whole date above its day. Nullopt when the text
// is no date.
std::optional<QPair<QDate, QDate>> TypedDateSpan(const QString& text, const QDate& today);

} // namespace morvian
