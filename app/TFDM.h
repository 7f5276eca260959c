#pragma once
// The second data module: the hotel front-office connection, the member-name
// lookup and the payment-type list shared by the sales windows.
#include "core/TMorvianDB.h"

#include <QList>
#include <QObject>
#include <functional>

namespace morvian {

class TDDSet;

struct PaymentType {
    QString caption;
    QString value; // stored value: empty for cash
};

class TFDM : public QObject {
    Q_OBJECT
public:
    explicit TFDM(QObject* parent = nullptr);
    ~TFDM() override;

    // Not kept open: connects when used, with the string the main window's
    // hotel connection operation gives at that moment.
    TMorvianDB MorvianDB1;
    std::function<QString()> hotelConnectionString;

    // The members' names for lookups, on the view QUYEADSOYAD of the
    // company database ("ADI SOYADI (TCKIMLIKNO)" in UYEADSOYAD), ordered
    // by name. Read only.
    TDDSet* TUYE = nullptr;

    static const QList<PaymentType>& paymentTypes();
};

extern TFDM* FDM;

} // namespace morvian
