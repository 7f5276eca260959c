#pragma once
// Which bulletin holds the rates of a day. A central bank publishes each
// working day at 15:30 the rates that apply from the next day; its dated
// bulletin is named by the day of publication, and its current page shows
// the latest one.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace morvian {

struct RateSettings;

struct BulletinChoice {
    QDate day;            // the publication day the bulletin must carry
    bool current = false; // the current page rather than the dated bulletin
    bool operator==(const BulletinChoice&) const = default;
};

// From the day wanted and the clock: a day before today, or today after
// 15:30, takes the previous day's bulletin; a Saturday or Sunday goes back
// to the Friday before; today before 15:30 reads the current page (which
// then carries the previous working day's bulletin).
BulletinChoice ChooseBulletin(const QDate& wanted, const QDateTime& now);

// The addresses of a choice: the TCMB page (".xml" in XML mode) and the
// Northern Cyprus bank's XML bulletin.
QString TcmbAddress(const RateSettings& s, const BulletinChoice& c);
QString TcmbCurrentAddress(const RateSettings& s);
QString KktcAddress(const RateSettings& s, const BulletinChoice& c);

} // namespace morvian
