/*
 * Works out how many agenda rows occupy a room at once and whether one more may join them.
 * KapasiteKontrol gets the figures from roomLoad, which reads the capacity and the overlapping
 * rows and lets peakOverlap find the busiest moment. The desk is asked only when the load leaves
 * no place.
 */
#include "RoomCapacity.h"

#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/TMorvianDB.h"

#include <algorithm>

namespace morvian::spa {

// Each interval counts +1 at its start and -1 at its end, and the highest running sum is the peak.
// For 10:00-11:00, 10:30-11:30 and 11:00-12:00 the sum runs 1, 2, 1, 2, 1, 0, so the peak is 2.
int peakOverlap(const QList<Interval>& intervals, const QDateTime& from, const QDateTime& to)
{
    // A sweep over the ends: at one moment an end comes before a start, so
    // intervals that only touch never count together.
    QList<QPair<QDateTime, int>> ends;
    for (const Interval& i : intervals) {
        const QDateTime a = std::max(i.first, from);
        const QDateTime b = std::min(i.second, to);
        // Intervals outside the window, and empty or reversed ones, fail this test and add no
        // ends.
        if (a < b) {
            ends.append({a, +1});
            ends.append({b, -1});
        }
    }
    std::sort(ends.begin(), ends.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    int now = 0, peak = 0;
    for (const auto& e : ends) {
        now += e.second;
        peak = std::max(peak, now);
    }
    return peak;
}

RoomLoad roomLoad(TMorvianDB& db, int roomId, const QDateTime& start, const QDateTime& finish, int exceptId)
{
    RoomLoad load;
    const SqlResult room = db.exec(QStringLiteral("SELECT MEKANADI, KAPASITE FROM KRMEKAN WHERE MEKANID = ?"), {roomId});
    if (!room.ok()) {
        load.error = room.error;
        return load;
    }
    if (room.isEmpty())
        return load;
    load.found = true;
    load.roomName = room.value(0, 0).toString();
    // A null capacity counts as one place. A stored 0 stays 0, so even an empty room then leads to
    // the question.
    load.capacity = room.value(0, 1).isNull() ? 1 : room.value(0, 1).toInt();
    // The strict comparisons leave out rows that only touch the interval, and a null DURUM counts
    // as not deleted.
    const SqlResult rows = db.exec(QStringLiteral("SELECT START, FINISH FROM AJANDA WHERE MEKANID = ? AND START < ? "
                                                  "AND FINISH > ? AND COALESCE(DURUM, 0) <> 9 AND ID <> ?"),
                                   {roomId, Dialect::toDb(finish), Dialect::toDb(start), exceptId});
    if (!rows.ok()) {
        load.error = rows.error;
        return load;
    }
    QList<Interval> busy;
    for (const QVariantList& r : rows.rows)
        busy.append({Dialect::dateTimeFromDb(r.value(0)), Dialect::dateTimeFromDb(r.value(1))});
    load.peak = peakOverlap(busy, start, finish);
    return load;
}

QString capacityQuestion(const RoomLoad& load)
{
    return QStringLiteral("%1 isimli mekanın kapasitesi : %2, Şuan toplam kullanım : %3, Kapasitenin üzerine "
                          "çıkılacak. Yinede devam edilsin mi?")
        .arg(load.roomName)
        .arg(load.capacity)
        .arg(load.peak);
}

bool KapasiteKontrol(TMorvianDB& db, int roomId, const QDateTime& start, const QDateTime& finish, int exceptId)
{
    const RoomLoad load = roomLoad(db, roomId, start, finish, exceptId);
    // The error is tested before allows(): after a failed room query found is still false, and
    // allows() would say yes.
    if (load.error.isError()) {
        ShowError(load.error.message);
        return false;
    }
    return load.allows() || Confirm(capacityQuestion(load));
}

} // namespace morvian::spa
