#pragma once
// What the door decides for one contract of a member at one minute: the
// facts read from the database (card and contract flags, whether the member
// is inside on it, today's permission row, this month's entries against the
// type's limit) and the verdict drawn from them, with its reason as a code
// for machines and as a text for the clerk. Plain values and one pure
// function, so that the window can decide again every minute without
// reading anything.
#include "EntryPermission.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace morvian {

enum class DoorReason {
    Ok,                 // entry, or the exit of a member inside
    PassiveCard,        // the member card's AKTIF is 'P'
    InactiveContract,   // the contract's AKTIF is 0
    OutsideHours,       // today's permission row, not at this minute
    NoPermissionToday,  // the type has permission rows, none for today
    MonthlyLimit,       // this month's entries reached the type's limit
    // Refusals of a pass being written rather than of the tile:
    RepeatedRead,       // a reader's read soon after the member's last entry or exit
    TileChanged,        // another desk or reader changed the tile meanwhile
    UnknownCard         // the member card is gone
};

// "ok", "passive-card", "inactive-contract", "outside-hours",
// "no-permission-today", "monthly-limit", "repeated-read", "tile-changed",
// "unknown-card".
QString DoorReasonCode(DoorReason reason);

struct DoorTile {
    // Facts.
    int contractId = 0;            // UUYELIKID
    int typeId = 0;                // UTIPID
    QString typeName;              // UYELIKTIPI
    QString typeDescription;       // UYELIKTIP.ACIKLAMA
    QString note;                  // the contract's GIRISCIKISACK
    bool contractActive = true;    // KRUYEUYELIK.AKTIF
    bool cardPassive = false;      // UYEKART.AKTIF = 'P'
    bool doubleMember = false;     // the member is the contract's second member
    QVariant openVisit;            // UYEGELISID of the member's own latest open entry on it
    int monthlyLimit = 0;          // GIRISSAYISI; 0 or less: unlimited
    int entriesThisMonth = 0;      // the member's entries on it this calendar month
    QList<PermissionRow> permissionRows;   // the type's rows as stored
    // Decision (DecideDoorTile).
    EntryPermission permission;    // the rows judged at the minute
    bool allowed = false;
    DoorReason reason = DoorReason::Ok;
    QString text;                  // what the clerk reads on the tile

    bool inside() const { return !openVisit.isNull(); }
    bool unlimited() const { return monthlyLimit <= 0; }
    bool limitReached() const { return !unlimited() && entriesThisMonth >= monthlyLimit; }
    // "Giriş/Çıkış Saati : 09:00/12:00" when the type has today's hours,
    // else empty.
    QString hoursLine() const;
    // "Giriş : 8/3", or "Sınırsız Giriş. Toplam Giriş : 3".
    QString counterLine() const;
};

// Decides the tile at the moment, in this order: a member inside may always
// leave (exits are never limited); a passive card, an inactive contract,
// today's permission (no row for the day, outside its hours, rows that could
// not be read) and the monthly limit refuse an entry with their reason.
// Black list, VIP flag, balances and freezes never decide.
void DecideDoorTile(DoorTile& tile, const QDateTime& now);

} // namespace morvian
