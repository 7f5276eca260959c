#pragma once
// How an entry permission row keeps its weekdays and hours as text: the
// weekdays as the indices of the checked days, Monday 0 to Sunday 6,
// separated by semicolons ("0;2;4"), nothing when no day is checked; the
// hours as "HH:MM".
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace morvian {

// "Pazartesi" .. "Pazar" and their short forms "Pzt" .. "Paz".
const QStringList& WeekdayNames();
const QStringList& WeekdayShortNames();
// What an empty selection reads: "Seçilmedi".
QString NoWeekdaysText();

// The day's index, Monday 0 to Sunday 6.
int WeekdayIndex(const QDate& day);
// The indices a stored text names, in order, each once; anything that is
// not an index from 0 to 6 ("Seçilmedi", a stray space) is left out.
QList<int> ParseWeekdays(const QString& stored);
// The stored text of a set of indices: ascending, each once; empty for none.
QString WeekdaysText(QList<int> days);
// As a list shows it: the short names joined by ";", or "Seçilmedi".
QString WeekdaysShown(const QString& stored);

// "HH:MM" (also "H:MM" and "HH:MM:SS" as older rows may hold it); nothing
// for an empty or unreadable text.
std::optional<QTime> ParseHourMinute(const QString& stored);
QString HourMinuteText(const QTime& time);

} // namespace morvian
