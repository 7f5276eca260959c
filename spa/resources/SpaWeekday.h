#pragma once
// The spa's day-off columns (TGUNU) keep a day of the week numbered from
// Sunday (1) to Saturday (7), 0 meaning "no day off"; Qt numbers from
// Monday (1) to Sunday (7). Every conversion goes through here.
#include <QDate>

namespace morvian::spa {

// The stored day number of a date (1 = Sunday ... 7 = Saturday).
int storedWeekday(const QDate& date);
// Qt's day of the week (1 = Monday) of a stored day number; 0 for 0 or a
// number out of range.
int qtWeekday(int storedDay);
// Whether a resource with this day off (TGUNU) is off on the date.
bool isDayOff(int storedDayOff, const QDate& date);

} // namespace morvian::spa
