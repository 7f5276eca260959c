#pragma once
// Card numbers of member cards (temporary until the search branch lands).
#include "core/SqlError.h"

#include <QString>
#include <QVariant>

namespace morvian {

class TMorvianDB;

QString PresetCardNumber(int memberId);
QString EmptyCardNumber(int memberId);
bool CardNumberTaken(TMorvianDB& db, const QString& number, const QVariant& memberId);
QString CardNumberTakenMessage();
bool IsCardNumberConflict(const SqlError& e);

} // namespace morvian
