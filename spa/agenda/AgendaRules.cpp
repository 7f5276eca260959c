/*
 * Judges agenda rows purely from the facts passed in: time limits, collisions, captions and state
 * changes, with nothing kept between calls. collision leaves the counting of simultaneous bookings
 * to peakOverlap. stateChangeRefusal builds on stateCommandEnabled and stateName, so a change to
 * the states has to fit all of them.
 */
#include "AgendaRules.h"

#include "spa/resources/RoomCapacity.h"

#include <QStringList>
#include <algorithm>

namespace morvian::spa {

bool islemZamaniUygun(const QDateTime& start, const QDateTime& finish, const QDateTime& now, const TimeRules& rules)
{
    // The finish date decides, so an item that began yesterday and ends today still passes this
    // test.
    if (rules.pastForbidden && finish.date() < now.date())
        return false;
    // Whole hours, rounded down: with lockedHours 4, a row 4 h 59 min after its start still passes
    // and one at 5 h is refused.
    const qint64 elapsed = now > start ? start.secsTo(now) / 3600 : 0;
    return rules.lockedHours == 0 || elapsed <= rules.lockedHours;
}

QDateTime finishOf(const QDateTime& start, int durationMinutes)
{
    return start.addSecs(60 * (durationMinutes > 0 ? durationMinutes : 15));
}

Collision collision(const QList<Booked>& rows, int rowId, const QDateTime& start, const QDateTime& finish,
                    int capacity)
{
    QList<Interval> busy;
    int firstId = 0;
    for (const Booked& b : rows) {
        if (b.id == rowId || !(b.start < finish && b.finish > start))
            continue;
        // Returns before the bookings are counted, so a closed block refuses even a room with
        // places left.
        if (b.closed)
            return {false, b.id, true};
        if (!firstId)
            firstId = b.id;
        busy.append({b.start, b.finish});
    }
    // With capacity 2 a peak of 1 is free and a peak of 2 is refused; a capacity of 0 counts as 1.
    if (peakOverlap(busy, start, finish) >= std::max(1, capacity))
        return {false, firstId, false};
    return {};
}

QString autoCaption(const CaptionParts& on, const QString& guest, const QString& message, const QString& service,
                    const QString& room, const QString& staff)
{
    QString c;
    if (on.name && !guest.isEmpty())
        c = guest;
    if (on.message && !message.isEmpty())
        c += (c.isEmpty() ? QString() : QStringLiteral(" / ")) + message;
    // These three bring their separator even to an empty caption.
    if (on.service && !service.isEmpty())
        c += QStringLiteral(" / ") + service;
    if (on.room && !room.isEmpty())
        c += QStringLiteral(" / ") + room;
    if (on.staff && !staff.isEmpty())
        c += QStringLiteral(" / ") + staff;
    return c.left(250);
}

bool stateCommandEnabled(int from, int to)
{
    if (to == Started || to == Finished)
        return true;
    // Relies on the order of the enum values: 0 to 3 pass, Finished (4) and Deleted (9) do not.
    return from < Finished;
}

QString stateName(int state)
{
    switch (state) {
    case Tentative: return QStringLiteral("Opsiyonlu");
    case Confirmed: return QStringLiteral("Kesin");
    case Cancelled: return QStringLiteral("İptal");
    case Started: return QStringLiteral("Başladı");
    case Finished: return QStringLiteral("Bitti");
    default: return QString();
    }
}

QString stateCommandCaption(int command, int firstSelectedState)
{
    if (command == Finished)
        return firstSelectedState == Started ? QStringLiteral("Bitti") : QStringLiteral("Başladı/Bitti");
    return stateName(command);
}

QString stateChangeRefusal(int from, int to, bool postedToFolio)
{
    // Must come first, as stateCommandEnabled lets even a deleted row go to Started or Finished.
    if (from == Deleted)
        return QStringLiteral("Kayıt bulunamadı!!");
    if (!stateCommandEnabled(from, to))
        return QStringLiteral("Bitmiş rezervasyonun durumu %1 yapılamaz.").arg(stateName(to));
    if (to == Cancelled && postedToFolio)
        return QStringLiteral("Folyoya İşlenmiş Kayıt Değiştirilemez.");
    return {};
}

QString resourceList(int staff, int secondStaff)
{
    QStringList ids;
    if (staff > 0)
        ids << QString::number(staff);
    // Staff 3 and 3 give "3"; 0 and 7 give "7".
    if (secondStaff > 0 && secondStaff != staff)
        ids << QString::number(secondStaff);
    return ids.join(QLatin1Char(','));
}

} // namespace morvian::spa
