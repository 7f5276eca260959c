#pragma once
// A member's visits as the member card keeps them: the member's rows newest
// first, the rows a desk may add by hand (an entry or an exit, stamped now),
// the lock on rows of earlier days, the row colours, and the attendance
// between two days (the count of entries and how often that is).
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace morvian {

class TDDSet;
class TMorvianDB;

// The kinds of visit rows.
inline const QString kVisitEntry = QStringLiteral("GIRIS");
inline const QString kVisitExit = QStringLiteral("CIKIS");

// Points the dataset at the member's UYEGELIS rows (bound), newest first.
void SelectMemberVisits(TDDSet& ds, const QVariant& uyeId);

// Rows dated before today are history: the dataset refuses to change them
// ("Eski Tarihli Kayıtları Değiştiremezsiniz") or delete them ("Eski tarihli
// Kayıtları Silemezsiniz"), whoever asks. Today comes from the app clock.
void LockPastVisits(TDDSet& ds);
bool IsPastVisit(const QVariant& visitDay, const QDate& today);

// Adds and posts a row of the member: TARIH the day of `now`, SAAT its time
// of day, the kind and the message.
void AddVisit(TDDSet& ds, const QVariant& uyeId, const QString& kind, const QVariant& message, const QDateTime& now);

// Light yellow for rows that are not entries, light red for entries.
QColor VisitRowColour(const QVariant& kind);

// The member's entries (TIP "GIRIS") dated from `from` through `to`; a
// failed read is shown and abandons the action.
int CountEntries(TMorvianDB& db, const QVariant& uyeId, const QDate& from, const QDate& to);

// How often n entries over the days from `from` through `to` are: the days
// (at least 1) per entry, "3,00 Günde Bir", when that is 1 or more, else the
// entries per day, "Günde 2,00 Defa"; "Geçersiz" without entries.
QString AttendanceText(int n, const QDate& from, const QDate& to);

} // namespace morvian
