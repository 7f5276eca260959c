/*
 * Converts between two weekday numberings, with 0 for no day.
 */
#include "SpaWeekday.h"

namespace morvian::spa {

int storedWeekday(const QDate& date)
{
    // Qt: Monday 1 ... Sunday 7; stored: Sunday 1 ... Saturday 7.
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

int qtWeekday(int storedDay)
{
    if (storedDay < 1 || storedDay > 7)
        return 0;
    return storedDay == 1 ? 7 : storedDay - 1;
}

bool isDayOff(int storedDayOff, const QDate& date)
{
    // An invalid date becomes 0, which the range check keeps from matching day off 0.
    return storedDayOff >= 1 && storedDayOff <= 7 && storedWeekday(date) == storedDayOff;
}

} // namespace morvian::spa
