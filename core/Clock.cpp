/*
 * Holds the process-wide clock and converts dates to day numbers.
 */
#include "Clock.h"

namespace morvian {

static std::shared_ptr<Clock>& currentClock()
{
    static std::shared_ptr<Clock> c = std::make_shared<SystemClock>();
    return c;
}

Clock& appClock() { return *currentClock(); }

void setAppClock(std::shared_ptr<Clock> c)
{
    // Null brings the system clock back. References taken earlier from appClock() may dangle after
    // this.
    currentClock() = c ? std::move(c) : std::make_shared<SystemClock>();
}

qint64 dayNumber(const QDate& d)
{
    // 1 January 1900 gives 2; earlier dates than day zero give negative numbers.
    return QDate(1899, 12, 30).daysTo(d);
}

} // namespace morvian
