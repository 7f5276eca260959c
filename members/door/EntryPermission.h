#pragma once
// Whether the holders of a membership type may enter now: the type's entry
// permission rows (KRUYEGIRIS_IZIN) that apply today, by weekday and hour.
// A type without rows is not limited; a type with rows of which none applies
// today is closed for the day. No window: the check-in and the door call it
// with the connection and the moment to judge.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace morvian {

class TMorvianDB;

struct PermissionRow {
    int id = 0;
    QDate from;                     // TARIH: applies from this day on (none: always)
    QList<int> days;                // Monday 0 .. Sunday 6
    std::optional<QTime> start;     // BSAAT (none: from midnight)
    std::optional<QTime> end;       // SSAAT (none: to the day's last minute)

    QTime startOrMidnight() const { return start.value_or(QTime(0, 0)); }
    QTime endOrLastMinute() const { return end.value_or(QTime(23, 59)); }
    bool appliesOn(const QDate& day) const;
    // Hours are kept to the minute; both the first and the last minute count.
    bool containsTime(const QTime& time) const;
};

enum class EntryVerdict {
    Unlimited,      // the type has no permission rows
    Allowed,        // today's row, and its hours contain the moment
    OutsideHours,   // today's row, the moment is before or after its hours
    NotToday,       // the type has rows, none of them applies today
    Unreadable      // the rows could not be read (never lets anyone in)
};

struct EntryPermission {
    EntryVerdict verdict = EntryVerdict::Unlimited;
    bool hasRows = false;
    std::optional<PermissionRow> today;   // the row that decides today
    QString error;                        // with Unreadable

    bool allowed() const { return verdict == EntryVerdict::Unlimited || verdict == EntryVerdict::Allowed; }
};

// Today's row among a type's rows: of the rows that apply on the moment's
// day, the one whose hours contain the moment first, then the earliest
// start, then the lowest key.
EntryPermission DecideEntryPermission(const QList<PermissionRow>& rows, const QDateTime& now);

// The type's rows as stored, by key; nothing (with error) when the read fails.
std::optional<QList<PermissionRow>> PermissionRowsOf(TMorvianDB& db, int typeId, QString* error = nullptr);

// Both in one: the decision for the type at the moment.
EntryPermission EntryPermissionAt(TMorvianDB& db, int typeId, const QDateTime& now);

} // namespace morvian
