/*
 * Counts a contract's unfrozen days in a month by walking them one by one, and spreads a total
 * over the contract's months from those counts, the last month taking the remainder.
 */
#include "BillableDays.h"

namespace morvian {

int BillableDays(const DaySpan& contract, const QList<DaySpan>& freezes, int year, int month)
{
    const QDate first(year, month, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    const QDate from = std::max(contract.from, first);
    const QDate to = std::min(contract.to, last);
    int days = 0;
    // A day under two freezes drops out once; when the span misses the month, from lies after to
    // and the count stays 0.
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        bool frozen = false;
        for (const DaySpan& f : freezes)
            frozen = frozen || (d >= f.from && d <= f.to);
        days += frozen ? 0 : 1;
    }
    return days;
}

QList<MonthAccrual> AccrualPlan(const QDate& start, const QDate& plannedEnd, const QDate& actualEnd,
                                const QList<DaySpan>& freezes, Money total)
{
    QList<MonthAccrual> out;
    const qint64 contractDays = start.daysTo(plannedEnd) + 1;
    if (!start.isValid() || !actualEnd.isValid() || contractDays <= 0)
        return out;
    Money others;
    for (QDate m(start.year(), start.month(), 1); m <= actualEnd; m = m.addMonths(1)) {
        MonthAccrual a{m.year(), m.month(), BillableDays({start, actualEnd}, freezes, m.year(), m.month()), {}};
        const bool lastMonth = m.year() == actualEnd.year() && m.month() == actualEnd.month();
        // For 100.00 over 1 January to 31 March 2023 (90 days, no freeze) January gets 34.44 and
        // February 31.11, so March takes 34.45 where its own share would round to 34.44.
        if (lastMonth) {
            a.amount = total - others;
        } else {
            // One rounding step, straight to cents.
            const __int128 cents = DivideRounded(__int128(total.units()) * a.days, __int128(contractDays) * 100,
                                                 Rounding::HalfUp);
            a.amount = Money::fromUnits(qint64(cents * 100));
            others += a.amount;
        }
        out << a;
    }
    return out;
}

} // namespace morvian
