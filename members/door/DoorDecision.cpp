#include "DoorDecision.h"

#include "PermissionText.h"

namespace morvian {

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
    }
    return QString();
}

QString DoorTile::hoursLine() const
{
    if (!permission.today)
        return QString();
    return QStringLiteral("Giriş/Çıkış Saati : %1/%2")
        .arg(HourMinuteText(permission.today->startOrMidnight()), HourMinuteText(permission.today->endOrLastMinute()));
}

QString DoorTile::counterLine() const
{
    if (unlimited())
        return QStringLiteral("Sınırsız Giriş. Toplam Giriş : %1").arg(entriesThisMonth);
    return QStringLiteral("Giriş : %1/%2").arg(monthlyLimit).arg(entriesThisMonth);
}

void DecideDoorTile(DoorTile& tile, const QDateTime& now)
{
    tile.permission = DecideEntryPermission(tile.permissionRows, now);
    auto refuse = [&](DoorReason reason, const QString& text) {
        tile.allowed = false;
        tile.reason = reason;
        tile.text = text;
    };
    tile.allowed = true;
    tile.reason = DoorReason::Ok;
    if (tile.inside()) {
        tile.text = QStringLiteral("Çıkış");
        return;
    }
    tile.text = QStringLiteral("Giriş");
    if (tile.cardPassive)
        return refuse(DoorReason::PassiveCard, QStringLiteral("Üye kartı pasif"));
    if (!tile.contractActive)
        return refuse(DoorReason::InactiveContract, QStringLiteral("Üyelik aktif değil"));
    switch (tile.permission.verdict) {
    case EntryVerdict::Unlimited:
    case EntryVerdict::Allowed:
        break;
    case EntryVerdict::OutsideHours:
        return refuse(DoorReason::OutsideHours,
                      QStringLiteral("Giriş saati dışında (%1-%2)")
                          .arg(HourMinuteText(tile.permission.today->startOrMidnight()),
                               HourMinuteText(tile.permission.today->endOrLastMinute())));
    case EntryVerdict::NotToday:
        return refuse(DoorReason::NoPermissionToday, QStringLiteral("Bugün giriş izni yok"));
    case EntryVerdict::Unreadable:
        return refuse(DoorReason::NoPermissionToday, QStringLiteral("Giriş izinleri okunamadı"));
    }
    if (tile.limitReached())
        return refuse(DoorReason::MonthlyLimit, QStringLiteral("Aylık giriş sınırı doldu (%1/%2)")
                                                    .arg(tile.entriesThisMonth)
                                                    .arg(tile.monthlyLimit));
}

} // namespace morvian
