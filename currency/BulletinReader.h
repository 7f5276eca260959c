#pragma once
// Reading the bulletin of a day from a central bank: the choice of the
// bulletin, the fetch (a missing dated TCMB bulletin falls back to the
// current page), the parse, and the check that the bulletin is the one of
// the day wanted, so that one day's rates are never stored under another.
#include "BulletinChoice.h"
#include "BulletinParser.h"

#include <QByteArray>
#include <QString>

namespace morvian {

class HttpClient;
struct RateSettings;

enum class ReadFailure { None, Unreachable, WrongDay, Malformed };

struct BulletinRead {
    ReadFailure failure = ReadFailure::None;
    QString message;          // why, when it failed
    BulletinChoice choice;
    QString address;          // the address read last
    QByteArray page;          // what it answered
    ParsedBulletin bulletin;
    bool ok() const { return failure == ReadFailure::None; }
};

// The bank of the settings ("Kurlar KKTC Merkez Bankasina Gore").
BulletinRead ReadBulletin(HttpClient& http, const RateSettings& s, const QDate& wanted, const QDateTime& now);
BulletinRead ReadTcmbBulletin(HttpClient& http, const RateSettings& s, const QDate& wanted, const QDateTime& now);
BulletinRead ReadKktcBulletin(HttpClient& http, const RateSettings& s, const QDate& wanted, const QDateTime& now);

} // namespace morvian
