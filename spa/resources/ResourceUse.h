#pragma once
// A resource that the agenda, a pairing, a closed period or a stock line
// uses is not deleted: its history would lose its name. The desk is told to
// make it inactive instead.
#include <QString>
#include <QVariant>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

// Why the row of the table (KRHIZMET, KRGOREVLI, KRMEKAN, KRALET,
// KRSTOKISLEM) cannot be deleted; empty when it can.
QString deleteRefusal(TMorvianDB& db, const QString& table, const QVariant& id);

} // namespace morvian::spa
