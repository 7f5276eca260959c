/*
 * Sets up the data module reached through the global FDM: a hotel connection that asks for its
 * string before connecting, and a read-only lookup of member names. The lookup uses the database
 * of FSDM, which must exist first for it to have a connection. The destructor withdraws the global
 * and the hook that the constructor set.
 */
#include "TFDM.h"
#include "core/TDDSet.h"
#include "core/UiHooks.h"
#include "framework/Desk.h"

namespace morvian {

TFDM* FDM = nullptr;

TFDM::TFDM(QObject* parent) : QObject(parent), MorvianDB1(QStringLiteral("MorvianDB1"))
{
    FDM = this;
    // Without a hotelConnectionString the connection keeps the string it has.
    MorvianDB1.beforeConnect = [this](TMorvianDB& c) {
        if (hotelConnectionString)
            c.setConnectionString(hotelConnectionString());
    };

    TUYE = new TDDSet(this, FSDM ? &FSDM->DB : nullptr);
    TUYE->setObjectName(QStringLiteral("TUYE"));
    TUYE->eTableName = QStringLiteral("QUYEADSOYAD");
    TUYE->eOrder = QStringLiteral("ADI,SOYADI");
    TUYE->eAllowedUpdateKinds = 0;
    struct Column {
        const char* name;
        schema::FieldKind kind;
        int size;
    };
    for (const Column& c : {Column{"UYEID", schema::FieldKind::Integer, 0}, Column{"ADI", schema::FieldKind::Text, 25},
                            Column{"SOYADI", schema::FieldKind::Text, 25}, Column{"TEL", schema::FieldKind::Text, 0},
                            Column{"UYEADSOYAD", schema::FieldKind::Text, 79}}) {
        TField f;
        f.name = QLatin1String(c.name);
        f.kind = c.kind;
        f.size = c.size;
        f.readOnly = true;
        TUYE->declareField(f);
    }
    // An open lookup reads the names again after a card changed; a closed
    // one reads them when next opened anyway.
    uiHooks().memberNamesChanged = [this] {
        if (TUYE->isActive()) {
            TUYE->close();
            TUYE->open();
        }
    };
}

TFDM::~TFDM()
{
    // Cleared only while it still points here, so a module created later keeps its place.
    if (FDM == this)
        FDM = nullptr;
    // The hook captured this object and must not outlive it.
    uiHooks().memberNamesChanged = nullptr;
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
