#pragma once
// A sale at the spa desk: a service, a stock item or a package sold to a
// member becomes unplanned agenda rows, all in one transaction and with one
// PAKETGRUP. A package becomes one row per item, each with the package's
// number (PAKETID) and its share of the package price.
#include "core/SqlError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace morvian {
class TMorvianDB;
}

namespace morvian::spa {

struct SaleRequest {
    int member = 0;
    int item = 0;                 // KRHIZMET.HIZMETID
    QString userCode;
    QDateTime at;                 // the sale's date and time
    int state = 0;                // DURUM of the rows
    int labelColor = 65535;
};

struct SaleResult {
    QList<int> rows;              // the agenda rows written, in item order
    QStringList skipped;          // pieces of a package's list that name no item
    QString refusal;              // for the desk (an unknown item, a missing rate)
    SqlError error;
    bool ok() const { return refusal.isEmpty() && !error.isError(); }
};

// SP_AJANDA_INSERT.
SaleResult SP_AJANDA_INSERT(TMorvianDB& db, const SaleRequest& request);

} // namespace morvian::spa
