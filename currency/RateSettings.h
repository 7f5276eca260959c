#pragma once
// The settings of the bulletin readers and of the rate transfer, read once
// when a reader starts (a window opens, the job runs).
#include <QString>

namespace morvian {
class TMorvianDB;
}

namespace morvian {

struct RateSettings {
    bool northernCyprus = false;   // "Kur Oku"/"Kurlar KKTC Merkez Bankasina Gore"
    QString tcmbCurrentPage;       // ... "TCMB Gunluk Kur Web Sayfasi"
    QString tcmbBaseUrl;           // ... "TCMB Gunluk Kur Ana Url"
    bool xmlMode = true;           // ... "Kurlari XML Olarak Cek"
    // Page-text mode: the first character (from 1) of the four figures and
    // the characters taken for each ("Kur Oku4").
    int figureStart[4] = {45, 58, 76, 87};
    int figureLength = 11;
    QString kktcCurrentPage;       // "Kur Oku"/"KKTCTCMB Gunluk Kur Web Sayfa"
    QString kktcSite;              // "Kur Oku"/"KKTCTCMB Gunluk Kur Web Sayfasi"
    // "Kur": the commission and its form, the decimals kept, the column
    // copied into KUR3 after a TCMB transfer.
    QString commission = QStringLiteral("3");
    bool commissionOnBanknotes = false;
    bool commissionIncluded = true;
    int decimals = 4;
    QString kur3Source;
};

RateSettings ReadRateSettings(TMorvianDB& db);

} // namespace morvian
