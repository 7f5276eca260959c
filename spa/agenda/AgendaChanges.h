#pragma once
// The agenda's other writes, each in one transaction on rows re-read from
// the database: the state commands, un-planning a reservation (its log row
// and reason) and deleting a sold item (SP_AJANDA_DELETE).
#include "core/SqlError.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

struct StateChangeResult {
    QList<int> changed;
    QStringList skipped;   // "ID: why" for each row left as it was
    SqlError error;
    bool ok() const { return !error.isError(); }
};
// Sets DURUM of each row that may take it on its own; "Başladı" also
// stamps ISLEMTARIH and ISLEMSAAT.
StateChangeResult changeStates(TMorvianDB& db, const QList<int>& ids, int state, const QDateTime& now);

struct AgendaWriteResult {
    QString refusal;
    SqlError error;
    bool ok() const { return refusal.isEmpty() && !error.isError(); }
};
// "Rezervasyonu Sil": the rights entry "Spa Rezervasyon Silme Yetkisi"
// (delete digit) of the session's group; the row goes back to the member's
// waiting items and the log keeps who and why.
AgendaWriteResult unplan(TMorvianDB& db, int id, const QString& reason, const QDateTime& now);
// "Sil" of a waiting item: "Spa Hizmet Silme Yetkisi"; DURUM 9 and a log row.
AgendaWriteResult SP_AJANDA_DELETE(TMorvianDB& db, int id, int userId, const QString& reason, const QDateTime& now);
AgendaWriteResult deleteSoldItem(TMorvianDB& db, int id, const QString& reason, const QDateTime& now);

} // namespace morvian::spa
