/*
 * Judges at a given moment whether holders of a membership type may enter. EntryPermissionAt loads
 * the type's rows through PermissionRowsOf and passes them to DecideEntryPermission, which uses no
 * database and depends only on the rows and the moment given. A failed read must stay apart from
 * an empty result: no rows means Unlimited, while a failure becomes Unreadable, which lets nobody
 * in.
 */
#include "EntryPermission.h"

#include "PermissionText.h"
#include "core/Dialect.h"
#include "core/TMorvianDB.h"

#include <algorithm>

namespace morvian {

bool PermissionRow::appliesOn(const QDate& day) const
{
    return (!from.isValid() || from <= day) && days.contains(WeekdayIndex(day));
}

bool PermissionRow::containsTime(const QTime& time) const
{
    // Seconds are dropped before comparing, so the last minute counts in full: with an end of
    // 22:00, 22:00:45 is still inside and 22:01:00 is not.
    const QTime minute(time.hour(), time.minute());
    return startOrMidnight() <= minute && minute <= endOrLastMinute();
}

EntryPermission DecideEntryPermission(const QList<PermissionRow>& rows, const QDateTime& now)
{
    EntryPermission p;
    p.hasRows = !rows.isEmpty();
    if (!p.hasRows)
        return p;
    QList<PermissionRow> today;
    for (const PermissionRow& r : rows)
        if (r.appliesOn(now.date()))
            today << r;
    if (today.isEmpty()) {
        p.verdict = EntryVerdict::NotToday;
        return p;
    }
    const QTime time = now.time();
    // A row whose hours hold the moment wins over an earlier one that does
    // not, also at the very first minute of its hours.
    std::stable_sort(today.begin(), today.end(), [&](const PermissionRow& a, const PermissionRow& b) {
        // With rows 08:00-12:00 and 13:00-18:00, the second wins at 14:00. At 12:30 neither holds
        // the moment, so the earlier start puts 08:00-12:00 first and the verdict is OutsideHours.
        const bool ina = a.containsTime(time), inb = b.containsTime(time);
        if (ina != inb)
            return ina;
        if (a.startOrMidnight() != b.startOrMidnight())
            return a.startOrMidnight() < b.startOrMidnight();
        return a.id < b.id;
    });
    p.today = today.first();
    // Testing the first row is enough, because the sort puts a row that contains the moment ahead
    // of the others.
    p.verdict = p.today->containsTime(time) ? EntryVerdict::Allowed : EntryVerdict::OutsideHours;
    return p;
}

std::optional<QList<PermissionRow>> PermissionRowsOf(TMorvianDB& db, int typeId, QString* error)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT ID, TARIH, GUNLER, BSAAT, SSAAT FROM KRUYEGIRIS_IZIN "
                                               "WHERE UTIPIID = ? ORDER BY ID"),
                                {typeId});
    if (!r.ok()) {
        if (error)
            *error = r.error.message;
        return std::nullopt;
    }
    QList<PermissionRow> rows;
    for (const QVariantList& v : r.rows) {
        PermissionRow row;
        row.id = v.value(0).toInt();
        const QDateTime from = Dialect::dateTimeFromDb(v.value(1));
        // A date that cannot be read leaves `from` invalid, which appliesOn takes as no starting
        // day.
        if (from.isValid())
            row.from = from.date();
        row.days = ParseWeekdays(v.value(2).toString());
        row.start = ParseHourMinute(v.value(3).toString());
        row.end = ParseHourMinute(v.value(4).toString());
        rows << row;
    }
    return rows;
}

EntryPermission EntryPermissionAt(TMorvianDB& db, int typeId, const QDateTime& now)
{
    QString error;
    const std::optional<QList<PermissionRow>> rows = PermissionRowsOf(db, typeId, &error);
    if (!rows) {
        EntryPermission p;
        p.verdict = EntryVerdict::Unreadable;
        p.error = error;
        return p;
    }
    return DecideEntryPermission(*rows, now);
}

} // namespace morvian
