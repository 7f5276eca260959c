#pragma once
// The cards the passivation review offers: active ('A' or no mark) and
// without an active contract that runs through today, neither as main nor
// as second member (spa customers without any contract among them); and
// the clerk's choice of them set passive.
#include "core/TMorvianDB.h"

#include <QDate>
#include <QList>
#include <QString>

namespace morvian {

// UYEID, ADI, SOYADI, TCKIMLIKNO, KARTNO, TEL, CEP, CINSIYETI, MESLEK,
// EMAIL, ordered by first name and surname. `today` comes from the clock.
SqlResult PassivationCandidates(TMorvianDB& db, const QDate& today);

struct CardsPassivated {
    int count = 0;
    QString error;   // set when nothing was written
    bool ok() const { return error.isEmpty(); }
};
// AKTIF := 'P' for the cards, in one transaction (bound statements over a
// few hundred keys each).
CardsPassivated PassivateCards(TMorvianDB& db, const QList<int>& memberIds);

} // namespace morvian
