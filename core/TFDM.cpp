/*
 * Prepares the MorvianDB1 connection, which fetches its string from hotelConnectionString just
 * before connecting, and publishes the newest TFDM in FDM.
 */
#include "TFDM.h"

namespace morvian {

TFDM* FDM = nullptr;

TFDM::TFDM(QObject* parent) : QObject(parent), MorvianDB1(QStringLiteral("MorvianDB1"))
{
    FDM = this;
    MorvianDB1.beforeConnect = [this](TMorvianDB& c) {
        if (hotelConnectionString)
            c.setConnectionString(hotelConnectionString());
    };
}

TFDM::~TFDM()
{
    // A newer module that has replaced this one in FDM stays published.
    if (FDM == this)
        FDM = nullptr;
}

const QList<PaymentType>& TFDM::paymentTypes()
{
    static const QList<PaymentType> types = {
        {QStringLiteral("Nakit"), QString()},
        {QStringLiteral("Kredi Kartı"), QStringLiteral("1")},
        {QStringLiteral("Oda Hesabı"), QStringLiteral("2")},
    };
    return types;
}

} // namespace morvian
