#pragma once
// "Gerçekleştir" of the account tracking window as a service: the chosen
// account rows become realised payments dated on the day given. The rows
// are changed by one UPDATE whose condition leaves realised rows out, so
// that the count is what this call changed: two desks realising the same
// claims at once never count or stamp a row twice.
#include "core/TMorvianDB.h"

#include <QDate>
#include <QList>
#include <QString>

namespace morvian {

struct RealiseResult {
    int realised = 0;   // rows this call turned realised
    QString error;      // set when nothing was written
    bool ok() const { return error.isEmpty(); }
};

// Realises the account rows with these keys that are not realised yet:
// GERCEK 1, TAHSILAT_TARIHI the day.
RealiseResult RealiseAccountRows(TMorvianDB& db, const QList<qint64>& keys, const QDate& day);

// The texts the window shows for the outcome.
QString RealiseOutcomeText(const RealiseResult& r);

} // namespace morvian
