#pragma once
// A closed period of a room, a therapist, a service or a piece of equipment
// (KRMEKANOFF, KRGRVLOFF, KRHIZMETOFF, KRALETOFF): from BTARIH at BSAAT to
// STARIH at SSAAT. It may cross midnight and run over several days; its end
// must come after its start.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace morvian::spa {

struct ClosedPeriod {
    QDateTime from;
    QDateTime to;
    // Closes the interval [start, finish) when the two overlap.
    bool closes(const QDateTime& start, const QDateTime& finish) const { return to > start && from < finish; }
};

// The period of the four stored values (dates and times of day as read);
// a missing time counts as midnight. Null when a date is missing.
std::optional<ClosedPeriod> closedPeriodOf(const QVariant& startDate, const QVariant& startTime,
                                           const QVariant& endDate, const QVariant& endTime);
// Why the stored values make no period ("" when they do).
QString closedPeriodProblem(const QVariant& startDate, const QVariant& startTime, const QVariant& endDate,
                            const QVariant& endTime);
// The period tables, for the windows and the checks that read them.
struct ClosedPeriodTable {
    QString table, key, resource;
};
const QList<ClosedPeriodTable>& closedPeriodTables();

} // namespace morvian::spa
