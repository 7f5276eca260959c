/*
 * Reads the settings of the readers and the transfer from the database into one RateSettings
 * value. Each read passes a default for a missing key, and numbers get a second guard against text
 * that is no number. The key texts are looked up as they stand, uneven spelling included, so
 * changing one here would lose the value stored under it.
 */
#include "RateSettings.h"

#include "DecimalFigure.h"
#include "core/Settings.h"

namespace morvian {

namespace {

int wholeOr(const QString& text, int def)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

QString read(TMorvianDB& db, const char* section, const char* key, const QString& def)
{
    return ReadConfigStr(db, QString::fromUtf8(section), QString::fromUtf8(key), def);
}

} // namespace

RateSettings ReadRateSettings(TMorvianDB& db)
{
    RateSettings s;
    // Switches are read in two ways: this one is on for any text but 0, even an empty one, while
    // xmlMode is on only for exactly 1.
    s.northernCyprus = read(db, "Kur Oku", "Kurlar KKTC Merkez Bankasina Gore", QStringLiteral("0")).trimmed() != u"0";
    s.tcmbCurrentPage = read(db, "Kur Oku", "TCMB Gunluk Kur Web Sayfasi", QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.html"));
    s.tcmbBaseUrl = read(db, "Kur Oku", "TCMB Gunluk Kur Ana Url", QStringLiteral("https://www.tcmb.gov.tr/kurlar/"));
    s.xmlMode = read(db, "Kur Oku", "Kurlari XML Olarak Cek", QStringLiteral("1")).trimmed() == u"1";
    // Keys, defaults and figureStart share one index, so their order must stay the same.
    const char* starts[4] = {"Kur 1 Baslangic", "Kur 2 Baslangic", "Kur 3 Baslangic", "Kur 4 Baslangic"};
    const int defaults[4] = {45, 58, 76, 87};
    for (int i = 0; i < 4; ++i)
        s.figureStart[i] = wholeOr(read(db, "Kur Oku4", starts[i], QString::number(defaults[i])), defaults[i]);
    s.figureLength = wholeOr(read(db, "Kur Oku4", "Kur Karakter Sayisi", QStringLiteral("11")), 11);
    // This key and the next differ only in their ending, Sayfa and Sayfasi, yet hold a page and a
    // site.
    s.kktcCurrentPage = read(db, "Kur Oku", "KKTCTCMB Gunluk Kur Web Sayfa", QStringLiteral("https://www.kktcmerkezbankasi.org/kur/gunluk.xml"));
    s.kktcSite = read(db, "Kur Oku", "KKTCTCMB Gunluk Kur Web Sayfasi", QStringLiteral("https://www.kktcmerkezbankasi.org"));
    // Kept as text because the two transfers read it differently, one with decimals and one as a
    // whole number.
    s.commission = read(db, "Kur", "Doviz Kurları Alıs ve Satis Komisyon Oranı Yuzdesi", QStringLiteral("3"));
    s.commissionOnBanknotes = read(db, "Kur", "Komisyon Uygulanacak Kur Efektif", QStringLiteral("0")).trimmed() != u"0";
    s.commissionIncluded = read(db, "Kur", "Komisyon Dahil Orani Kullan", QStringLiteral("1")).trimmed() == u"1";
    s.decimals = RateDecimals(read(db, "Kur", "Yuvarlama Virgulden Sonraki Basamak Sayisi", QStringLiteral("4")));
    s.kur3Source = read(db, "Kur", "KUR3 Yerine Kullanılacak Kur Tipi", QString()).trimmed();
    return s;
}

} // namespace morvian
