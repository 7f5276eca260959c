#pragma once
// "Üyelik Dondurma Kayıtları": every freeze row of every contract, with the
// rules of a freeze (an end after the start, no overlap, no change in a
// month already accrued), the preview of the contract's new actual end and
// of the months the change moves, and the contract's actual end updated
// after each save or delete.
#include "FreezePreviewLabel.h"
#include "framework/TFStdDev.h"

#include <QHash>

class QLabel;

namespace morvian {

class TFSpaUyelikDondurma : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSpaUyelikDondurma(QWidget* parent = nullptr);

    // The record page's preview of the row being edited.
    FreezePreviewLabel* LOnizleme = nullptr;

private:
    void showPreview();
    QHash<int, QString> m_contracts;
};

} // namespace morvian
