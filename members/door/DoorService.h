#pragma once
// The door: finding a member by card number or name, the member's contracts
// valid today as tiles with their decisions, and the one writer of entries
// and exits (UYEGELIS). The check-in window, the card inspection window and
// the door command all go through here, so every desk and every turnstile
// decides and writes the same way.
//
// Two desks may act on one member at once. An entry is written only while
// the member has no open visit on the contract at the moment of writing
// (decided again inside the write transaction, which two desks take in
// turn); an exit is one UPDATE whose condition holds CIKISSAAT IS NULL, so a
// second exit of the same visit changes nothing.
#include "DoorDecision.h"
#include "VisitRules.h"
#include "core/SqlError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace morvian {

class TMorvianDB;

// At most this many contracts become tiles.
constexpr int kDoorTileLimit = 4;

struct DoorMember {
    int uyeId = 0;
    QString firstName, lastName;   // ADI, SOYADI
    QString cardNumber;            // KARTNO
    QString identityNo;            // TCKIMLIKNO
    QString entryMessage;          // GIRISMESAJ
    QString active;                // AKTIF: 'A', 'P' or empty
    QString openKey;               // ANAHTARNO of the member's latest open entry
    QString name() const { return firstName + QLatin1Char(' ') + lastName; }
};

struct DoorState {
    bool found = false;
    DoorMember member;
    QList<DoorTile> tiles;         // decided at `at`
    MemberBalances balances;
    QDateTime at;
    QString error;                 // a read failed (nothing else is set then)
    bool ok() const { return error.isEmpty(); }
    // Decides every tile again for another minute (the window's timer).
    void decideAt(const QDateTime& now);
    int allowedCount() const;
    int tileOf(int contractId) const;   // index, -1 when not a tile
};

// The member and the tiles at the moment (the clock's now for a pass; any
// moment for a what-if). A member id that no card has gives found = false.
DoorState ReadDoorState(TMorvianDB& db, int uyeId, const QDateTime& now);

// Members a clerk's text stands for: the card with that number first, then
// the cards whose "first last" holds the text anywhere (Turkish case rules,
// bound); an empty text lists cards by name. At most `limit` rows.
struct DoorMatch {
    int uyeId = 0;
    QString firstName, lastName, identityNo, cardNumber;
};
QList<DoorMatch> SearchDoorMembers(TMorvianDB& db, const QString& text, int limit, QString* error = nullptr);

enum class DoorPassKind { Entered, Left, Refused, Fault };

struct DoorPass {
    DoorPassKind kind = DoorPassKind::Fault;
    QVariant visitId;        // the row written or closed
    DoorReason reason = DoorReason::Ok;
    QString message;         // why it was refused, or the fault
    bool ok() const { return kind == DoorPassKind::Entered || kind == DoorPassKind::Left; }
};

// What the clerk saw on the tile: an entry, an exit, or whatever the tile
// is when written (a reader at the turnstile). A tile that changed meanwhile
// at another desk refuses instead of turning an exit into an entry.
enum class DoorDirection { Any, Entry, Exit };

struct DoorPassRequest {
    int uyeId = 0;
    int contractId = 0;
    DoorDirection direction = DoorDirection::Any;
    QString key;             // ANAHTARNO for an entry (cut to 15 characters)
    // The clerk lets the member in although the tile refuses (the audit
    // log keeps the reason). Never passes a card or contract that is gone.
    bool overrideRefusal = false;
    // A card reader's read (the door command): refused, changing nothing,
    // while the member's last entry or exit is younger than this many
    // seconds, and always within the same second, so that a burst of reads
    // makes one pass. Unset at the desk's window, where the clerk decides.
    std::optional<int> repeatGuardSeconds = std::nullopt;
};

// The setting of that guard: "Giris"/"Kart Tekrar Okuma Suresi (sn)",
// default 30.
int DoorRepeatGuardSeconds(TMorvianDB& db);

// Enters or lets out the member on the contract at `now`, deciding the tile
// again inside one write transaction: inside on it → the exit (CIKISSAAT,
// the balances); outside → the entry (a GIRIS row with the key, the contract
// and the balances), unless the tile refuses. A refused entry, and an
// overridden one, are written to the audit log with their reason; a read
// refused as repeated and a tile changed meanwhile write nothing.
DoorPass RecordDoorPass(TMorvianDB& db, const DoorPassRequest& request, const QDateTime& now);

// Keeps a refused entry in the audit log as RecordDoorPass does ("GIRIS
// RED" on the contract, with the reason's code and text): the trace of a
// reader's read that no tile lets pass, and of a refused tile clicked at the
// desk's window. Writes nothing else.
SqlError LogDoorRefusal(TMorvianDB& db, const DoorMember& member, const DoorTile& tile);

// Whether a visit still inside holds the locker key (the first 15
// characters, as stored); the card inspection window refuses it with
// DoorKeyInUseMessage() "Bu Anahtar Kullanılmakta ".
bool DoorKeyInUse(TMorvianDB& db, const QString& key, QString* error = nullptr);
QString DoorKeyInUseMessage();

// The quota message of the check-in window: "Toplam giriş sayınız dolmuş."
QString DoorQuotaMessage();

} // namespace morvian
