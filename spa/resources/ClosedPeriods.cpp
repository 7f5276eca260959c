/*
 * Turns stored date and time columns into one interval and says, in words for the user, why they
 * make none. closedPeriodProblem builds on closedPeriodOf, which does not compare the two ends
 * itself, so a caller that needs them in order must ask for the problem first.
 */
#include "ClosedPeriods.h"

#include "core/Dialect.h"

namespace morvian::spa {

// Takes the day from one value and the time of day from the other, ignoring any date in the
// latter. A missing day gives an invalid QDateTime, which closedPeriodOf turns into null.
static QDateTime at(const QVariant& date, const QVariant& time)
{
    const QDate day = Dialect::dateTimeFromDb(date).date();
    if (!day.isValid())
        return {};
    const QDateTime t = Dialect::dateTimeFromDb(time);
    return QDateTime(day, t.isValid() ? t.time() : QTime(0, 0));
}

std::optional<ClosedPeriod> closedPeriodOf(const QVariant& startDate, const QVariant& startTime,
                                           const QVariant& endDate, const QVariant& endTime)
{
    const QDateTime from = at(startDate, startTime);
    const QDateTime to = at(endDate, endTime);
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return ClosedPeriod{from, to};
}

QString closedPeriodProblem(const QVariant& startDate, const QVariant& startTime, const QVariant& endDate,
                            const QVariant& endTime)
{
    const std::optional<ClosedPeriod> p = closedPeriodOf(startDate, startTime, endDate, endTime);
    if (!p)
        return QStringLiteral("Başlangıç ve bitiş tarihlerini giriniz.");
    // Equal ends are refused too; 22:00 to 02:00 passes when the end date is the next day.
    if (p->to <= p->from)
        return QStringLiteral("Bitiş, başlangıçtan sonra olmalıdır.");
    return {};
}

const QList<ClosedPeriodTable>& closedPeriodTables()
{
    static const QList<ClosedPeriodTable> tables = {
        {QStringLiteral("KRMEKANOFF"), QStringLiteral("MEKANOFFID"), QStringLiteral("MEKANID")},
        {QStringLiteral("KRGRVLOFF"), QStringLiteral("GOREVLIOFFID"), QStringLiteral("GOREVLIID")},
        {QStringLiteral("KRHIZMETOFF"), QStringLiteral("HIZMETOFFID"), QStringLiteral("HIZMETID")},
        {QStringLiteral("KRALETOFF"), QStringLiteral("ALETOFFID"), QStringLiteral("ALETID")},
    };
    return tables;
}

} // namespace morvian::spa
