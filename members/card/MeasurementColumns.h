#pragma once
// The body measurements of UYEOLCUM and the words the measurement windows
// label them with.
#include <QList>
#include <QString>

namespace morvian {

struct MeasurementColumn {
    QString field;
    QString word;
};

// The measured values in the order the windows show them (TARIH is not
// among them).
inline const QList<MeasurementColumn>& measurementColumns()
{
    static const QList<MeasurementColumn> columns = {
        {QStringLiteral("AGIRLIK"), QStringLiteral("AGIRLIK")},
        {QStringLiteral("OMUZ"), QStringLiteral("OMUZ")},
        {QStringLiteral("GOGUS"), QStringLiteral("GOGUS")},
        {QStringLiteral("BEL"), QStringLiteral("BEL")},
        {QStringLiteral("KALCA"), QStringLiteral("KALCA")},
        {QStringLiteral("UYLUK"), QStringLiteral("UYLUK")},
        {QStringLiteral("BICEPS"), QStringLiteral("BICEPS")},
        {QStringLiteral("BODYFATY"), QStringLiteral("BODYFATY")},
        {QStringLiteral("SIVIORANIY"), QStringLiteral("SIVI ORANIY")},
        {QStringLiteral("ICORGYAGY"), QStringLiteral("IC ORG YAGY")},
        {QStringLiteral("KASKUTLESI"), QStringLiteral("KAS KUTLESI")},
        {QStringLiteral("KEMIKKUTLESI"), QStringLiteral("KEMIK KUTLESI")},
        {QStringLiteral("KALORIIHT"), QStringLiteral("KALORI IHT")},
        {QStringLiteral("FIZAKTIDERECESI"), QStringLiteral("FIZ AKTI DERECESI")},
    };
    return columns;
}

} // namespace morvian
