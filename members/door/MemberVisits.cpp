/*
 * Sets up a dataset over one member's visits, locks its rows of earlier days and adds stamped
 * rows, and separately measures attendance over a range of days. The dataset functions work on a
 * TDDSet the caller owns, while CountEntries queries the table directly and its result is meant
 * for AttendanceText with the same two days. ShowError abandons the running action, and the locks
 * and the failed count rely on that.
 */
#include "MemberVisits.h"

#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Formats.h"
#include "core/Messages.h"
#include "core/TDDSet.h"
#include "core/TMorvianDB.h"

namespace morvian {

void SelectMemberVisits(TDDSet& ds, const QVariant& uyeId)
{
    ds.eTableName = QStringLiteral("UYEGELIS");
    ds.eFilter = QStringLiteral("UYEID = ?");
    ds.eFilterParams = {uyeId};
    // The key comes last so that visits stamped with the same day and time still have a fixed
    // order, the newest row first.
    ds.eOrder = QStringLiteral("TARIH DESC, SAAT DESC, UYEGELISID DESC");
}

bool IsPastVisit(const QVariant& visitDay, const QDate& today)
{
    const QDateTime at = Dialect::dateTimeFromDb(visitDay);
    // Whole days are compared, so a visit of today stays editable whatever its hour. A date that
    // is missing or unreadable does not count as past.
    return at.isValid() && at.date() < today;
}

void LockPastVisits(TDDSet& ds)
{
    // The clock is asked at each attempt, not when the lock is set, so a window left open over
    // midnight locks yesterday's rows too.
    ds.BeforeEdit = [](TDDSet& d) {
        if (IsPastVisit(d.value(QStringLiteral("TARIH")), appClock().today()))
            ShowError(QStringLiteral("Eski Tarihli Kayıtları Değiştiremezsiniz"));
    };
    ds.BeforeDelete = [](TDDSet& d) {
        if (IsPastVisit(d.value(QStringLiteral("TARIH")), appClock().today()))
            ShowError(QStringLiteral("Eski tarihli Kayıtları Silemezsiniz"));
    };
}

void AddVisit(TDDSet& ds, const QVariant& uyeId, const QString& kind, const QVariant& message, const QDateTime& now)
{
    ds.append();
    try {
        ds.setValue(QStringLiteral("UYEID"), uyeId);
        ds.setValue(QStringLiteral("TARIH"), Dialect::toDb(now.date()));
        // SAAT carries a full date-time whose date part is the fixed timeOfDayDate(); the day of
        // the visit is in TARIH alone.
        ds.setValue(QStringLiteral("SAAT"), Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), now.time())));
        ds.setValue(QStringLiteral("MESAJ"), message);
        ds.setValue(QStringLiteral("TIP"), kind);
        ds.post();
    } catch (...) {
        // A row that could not be written is not left half made.
        ds.cancel();
        throw;
    }
}

QColor VisitRowColour(const QVariant& kind)
{
    return kind.toString() == kVisitEntry ? QColor(255, 204, 204) : QColor(255, 255, 204);
}

int CountEntries(TMorvianDB& db, const QVariant& uyeId, const QDate& from, const QDate& to)
{
    // The upper bound is the day after `to`, exclusive, so entries on the last day count even when
    // TARIH has a time part.
    const SqlResult r = db.exec(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE UYEID = ? AND TIP = ? "
                                               "AND TARIH >= ? AND TARIH < ?"),
                                {uyeId, kVisitEntry, Dialect::toDb(from), Dialect::toDb(to.addDays(1))});
    if (!r.ok())
        ShowError(r.error.message);
    return r.first().toInt();
}

QString AttendanceText(int n, const QDate& from, const QDate& to)
{
    // Shown in the session's language: the figure's place differs by language.
    if (n <= 0)
        return translateMessage(QStringLiteral("Geçersiz"));
    // The first day counts too; a range turned the wrong way by one day
    // still counts as one.
    const qint64 days = qMax<qint64>(1, from.daysTo(to) + 1);
    // 10 entries over 30 days give 3.0, shown as one entry in 3,00 days. 60 entries over the same
    // days give 0.5, so the inverse is shown instead, 2,00 entries a day.
    const double perEntry = double(days) / double(n);
    if (perEntry >= 1.0)
        return FormatMessage(translateMessage(QStringLiteral("%s Günde Bir")), {formatAmount(perEntry)});
    return FormatMessage(translateMessage(QStringLiteral("Günde %s Defa")), {formatAmount(double(n) / double(days))});
}

} // namespace morvian
