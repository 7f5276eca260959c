/*
 * Turns the facts of a tile into a verdict and the texts that go with it. DecideDoorTile judges
 * the permission rows first, then starts from "allowed" and lets the first failing condition
 * replace flag, reason and text together. Each call writes the whole decision anew, so a tile can
 * be decided again for a later minute. hoursLine reads the permission stored by that decision and
 * therefore needs one to have been made.
 */
#include "DoorDecision.h"

#include "PermissionText.h"
#include "core/Messages.h"
#include "core/Prompt.h"

namespace morvian {

namespace {

// A clerk's text in the session's language (a command has none: Turkish).
QString said(const char* text, const QStringList& args = {})
{
    // The template is translated before its arguments are filled in, so the look-up sees the fixed
    // text with its %s and not a different sentence for each value.
    return FormatMessage(translateMessage(QString::fromUtf8(text)), args);
}

} // namespace

QString DoorReasonCode(DoorReason reason)
{
    switch (reason) {
    case DoorReason::Ok:
        return QStringLiteral("ok");
    case DoorReason::PassiveCard:
        return QStringLiteral("passive-card");
    case DoorReason::InactiveContract:
        return QStringLiteral("inactive-contract");
    case DoorReason::OutsideHours:
        return QStringLiteral("outside-hours");
    case DoorReason::NoPermissionToday:
        return QStringLiteral("no-permission-today");
    case DoorReason::MonthlyLimit:
        return QStringLiteral("monthly-limit");
    case DoorReason::RepeatedRead:
        return QStringLiteral("repeated-read");
    case DoorReason::TileChanged:
        return QStringLiteral("tile-changed");
    case DoorReason::UnknownCard:
        return QStringLiteral("unknown-card");
    }
    return QString();
}

QString DoorTile::hoursLine() const
{
    if (!permission.today)
        return QString();
    return said("Giriş/Çıkış Saati : %s/%s",
                {HourMinuteText(permission.today->startOrMidnight()), HourMinuteText(permission.today->endOrLastMinute())});
}

QString DoorTile::counterLine() const
{
    if (unlimited())
        return said("Sınırsız Giriş. Toplam Giriş : %s", {QString::number(entriesThisMonth)});
    return said("Giriş : %s/%s", {QString::number(monthlyLimit), QString::number(entriesThisMonth)});
}

void DecideDoorTile(DoorTile& tile, const QDateTime& now)
{
    // Judged ahead of the early return for a member inside, so that an exit tile shows current
    // hours as well.
    tile.permission = DecideEntryPermission(tile.permissionRows, now);
    auto refuse = [&](DoorReason reason, const QString& text) {
        tile.allowed = false;
        tile.reason = reason;
        tile.text = text;
    };
    tile.allowed = true;
    tile.reason = DoorReason::Ok;
    if (tile.inside()) {
        tile.text = said("Çıkış");
        return;
    }
    tile.text = said("Giriş");
    if (tile.cardPassive)
        return refuse(DoorReason::PassiveCard, said("Üye kartı pasif"));
    if (!tile.contractActive)
        return refuse(DoorReason::InactiveContract, said("Üyelik aktif değil"));
    switch (tile.permission.verdict) {
    case EntryVerdict::Unlimited:
    case EntryVerdict::Allowed:
        break;
    case EntryVerdict::OutsideHours:
        // The text quotes the row's hours, so this verdict requires that the permission holds
        // today's row.
        return refuse(DoorReason::OutsideHours,
                      said("Giriş saati dışında (%s-%s)", {HourMinuteText(tile.permission.today->startOrMidnight()),
                                                           HourMinuteText(tile.permission.today->endOrLastMinute())}));
    case EntryVerdict::NotToday:
        return refuse(DoorReason::NoPermissionToday, said("Bugün giriş izni yok"));
    // Shares its code with a day without permission; only the text tells the two apart.
    case EntryVerdict::Unreadable:
        return refuse(DoorReason::NoPermissionToday, said("Giriş izinleri okunamadı"));
    }
    // With a limit of 8, seven entries still allow the eighth; at eight the next is refused with
    // "8/8".
    if (tile.limitReached())
        return refuse(DoorReason::MonthlyLimit,
                      said("Aylık giriş sınırı doldu (%s/%s)",
                           {QString::number(tile.entriesThisMonth), QString::number(tile.monthlyLimit)}));
}

} // namespace morvian
