#pragma once
// The six pairings of spa resources: which rooms offer which services, who
// performs a service, and so on. Tables and columns are taken only from this
// fixed list; a combination not in it names no table and is refused.
#include "core/SqlError.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

// A resource kind as the pairing window names it: "MEKAN", "HIZMET",
// "ALET" or "GOREVLI". Its table is "KR" + kind, its key kind + "ID", its
// name column kind + "ADI".
struct ResourceKind {
    QString kind;
    QString table() const { return QStringLiteral("KR") + kind; }
    QString key() const { return kind + QStringLiteral("ID"); }
    QString name() const { return kind + QStringLiteral("ADI"); }
};

struct Pairing {
    ResourceKind first;
    ResourceKind second;
    QString table() const { return QStringLiteral("KR") + first.kind + second.kind; }
};

const QList<Pairing>& pairings();
// The kinds the pairing window offers first ("1. Tablo") and second ("2. Tablo").
QStringList firstKinds();
QStringList secondKinds();
std::optional<Pairing> findPairing(const QString& first, const QString& second);
// "Bu iki tablo için eşleme tanımı yok." for a combination not in the list.
QString noSuchPairingMessage();

struct PairRow {
    int id = 0;
    QString name;
};
struct PairedRow {
    int recId = 0;
    int secondId = 0;
    QString firstName;
    QString secondName;
    bool suitable = true;
};

// Every resource of a kind, by name.
QList<PairRow> resourcesOf(TMorvianDB& db, const ResourceKind& kind, SqlError* error = nullptr);
// ...whose name holds the typed text (Turkish case folded, "%" and "_"
// taken literally); every one for an empty text.
QList<PairRow> resourcesOf(TMorvianDB& db, const ResourceKind& kind, const QString& search, SqlError* error = nullptr);
// The second kind's resources not yet paired with the first resource.
QList<PairRow> unpairedWith(TMorvianDB& db, const Pairing& p, int firstId, SqlError* error = nullptr);
// The pairing rows of the first resource.
QList<PairedRow> pairedWith(TMorvianDB& db, const Pairing& p, int firstId, SqlError* error = nullptr);

struct PairingChange {
    int changed = 0;
    SqlError error;   // empty on success; nothing is written on an error
    bool ok() const { return !error.isError(); }
};
// Pairs the first resource with each of the second ones (UYGUN 1), all in
// one transaction; a pair another desk made meanwhile is refused by the
// unique index and nothing is written.
PairingChange pair(TMorvianDB& db, const Pairing& p, int firstId, const QList<int>& secondIds);
// Removes the pairing rows of the first resource with the second ones.
PairingChange unpair(TMorvianDB& db, const Pairing& p, int firstId, const QList<int>& secondIds);
// Sets UYGUN of one pairing row.
PairingChange setSuitable(TMorvianDB& db, const Pairing& p, int recId, bool suitable);

} // namespace morvian::spa
