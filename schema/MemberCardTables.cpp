// The member cards and the rows that hang on a card. Part of the spa module;
// the member card window owns them.
#include "TableDecl.h"

namespace morvian::schema {

namespace {

QList<FieldDecl> texts(std::initializer_list<const char*> names, int size)
{
    QList<FieldDecl> out;
    for (const char* n : names)
        out << textF(QString::fromLatin1(n), size);
    return out;
}

QList<FieldDecl> dates(std::initializer_list<const char*> names)
{
    QList<FieldDecl> out;
    for (const char* n : names)
        out << dateF(QString::fromLatin1(n));
    return out;
}

TableDecl memberCards()
{
    TableDecl t{QStringLiteral("UYEKART"), {}, {}};
    t.fields << fieldOf(QStringLiteral("UYEID"), FieldKind::Integer) << texts({"ADI", "SOYADI"}, 50)
             << generatedF(textF(QStringLiteral("ADISOYADI"), 101),
                           QStringLiteral("COALESCE(ADI, '') || ' ' || COALESCE(SOYADI, '')"))
             << textF(QStringLiteral("TCKIMLIKNO"), 25) << textF(QStringLiteral("KARTNO"), 50)
             << textF(QStringLiteral("UYENO"), 50) << texts({"BABAADI", "ANNEADI", "DYERI"}, 25)
             << dateF(QStringLiteral("DTARIHI")) << texts({"TEL", "CEP", "EVTEL", "ISTEL1", "ISTEL2"}, 50)
             << texts({"CINSIYETI", "MHALI"}, 1) << texts({"MESLEK", "AKTIFIS", "KANGRUBU"}, 50)
             << intF(QStringLiteral("HFOTOID")) << smallF(QStringLiteral("BLACKLIST"), QStringLiteral("0"))
             << textF(QStringLiteral("BLNEDENI"), 100) << smallF(QStringLiteral("VIP"), QStringLiteral("0"))
             << textF(QStringLiteral("VIPNOTU"), 100) << textF(QStringLiteral("EVADRES"), 500)
             << texts({"EVPKODU", "EVILCE", "EVIL", "EVULKE"}, 15) << textF(QStringLiteral("CALFIRMA"), 120)
             << textF(QStringLiteral("ISADRES"), 500) << texts({"ISPKODU", "ISILCE", "ISIL"}, 15)
             << textF(QStringLiteral("EMAIL"), 40) << textF(QStringLiteral("KIMLIKTURU"), 1)
             << textF(QStringLiteral("EHLIYET"), 50) << textF(QStringLiteral("PASAPORT"), 20)
             << texts({"SERINO", "CUZDANNO"}, 15) << textF(QStringLiteral("UYRUKKODU"), 3)
             << textF(QStringLiteral("KILI"), 15) << texts({"KILCE", "KMAHALLEKOY"}, 20)
             << texts({"KCILTNO", "KAILESIRANO", "KSIRANO"}, 8) << texts({"KVERILDIGIYER", "KVERILISNEDENI"}, 15)
             << textF(QStringLiteral("KKAYITNO"), 10) << dateF(QStringLiteral("KVERILISTARIHI"))
             << texts({"ONCEKISOYADI", "VERGIKNO"}, 25) << texts({"REF1", "REF2"}, 50)
             << texts({"REF1TEL", "REF2TEL"}, 20) << textF(QStringLiteral("NOTLAR"), 500)
             << textF(QStringLiteral("FATUNVAN"), 100) << textF(QStringLiteral("FATADRES"), 500)
             << texts({"FATVD", "FATVDNO"}, 20) << textF(QStringLiteral("UYEKISITIPI"), 15)
             << texts({"ESININADI", "CCKADI1", "CCKADI2"}, 50) << dates({"EVLILIKT", "ILKUYELIK"})
             << textF(QStringLiteral("AKTIF"), 1) << texts({"EMAILAT", "SMSCEK", "MEKTUPAT"}, 1)
             << textF(QStringLiteral("GIRISMESAJ"), 200) << textF(QStringLiteral("ANAHTARNO"), 15)
             << dates({"SONGELIS", "SONGELISSAAT"}) << intF(QStringLiteral("ASILUYEID")) << intF(QStringLiteral("MID"))
             << textF(QStringLiteral("ODANO"), 10) << textF(QStringLiteral("ACENTA"), 50) << dates({"CIN", "COUT"})
             << generatedF(smallF(QStringLiteral("SPAUYE")),
                           QStringLiteral("CASE WHEN COALESCE(MID, 0) <> 0 OR UTIPID = 0 THEN 1 ELSE 0 END"))
             << textF(QStringLiteral("ACIKLAMA"), 100)
             // The membership as the card kept it before contracts carried it;
             // read by reports and the passivation by end date.
             << intF(QStringLiteral("UTIPID")) << dates({"UYEBAS", "UYEBITIS"}) << floatF(QStringLiteral("UYETUTAR"))
             << textF(QStringLiteral("UYEDOVIZ"), 5) << intF(QStringLiteral("UYETAKSIT"))
             << floatF(QStringLiteral("INDORAN")) << intF(QStringLiteral("UYEINDID"))
             << textF(QStringLiteral("UYESOZLESMENO"), 50) << dateF(QStringLiteral("SOZLESMETARIHI"))
             << texts({"BASSAAT", "BITISSAAT"}, 5)
             << texts({"GIRIS1", "GIRIS2", "GIRIS3", "GIRIS4", "GIRIS5", "GIRIS6", "GIRIS7"}, 5)
             << texts({"CIKIS1", "CIKIS2", "CIKIS3", "CIKIS4", "CIKIS5", "CIKIS6", "CIKIS7"}, 5)
             << dateF(QStringLiteral("UYEVADE")) << floatF(QStringLiteral("ODENEN")) << floatF(QStringLiteral("BFIYAT"))
             << floatF(QStringLiteral("KUR")) << floatF(QStringLiteral("TOPLAMTUTAR"))
             << textF(QStringLiteral("SATISPERSONEL"), 50) << floatF(QStringLiteral("INDIRIM"))
             << dateF(QStringLiteral("SOZLEMETARIHI")) << textF(QStringLiteral("ESKIKARTNO"), 50)
             // Search keys: the surname and "first last" upper-cased by Turkish
             // rules, kept by the database's own trigger (members/MemberSearch);
             // room for upper-casing that makes a letter longer.
             << textF(QStringLiteral("SOYADI_SEARCH"), 150) << textF(QStringLiteral("ADISOYADI_SEARCH"), 303);
    // The unique KARTNO index and the search keys' indexes are made by the
    // member card's schema objects (members/MemberCardSchema): an older
    // database may hold duplicate card numbers to settle first, and the
    // search indexes order by code point, which a declaration cannot say.
    t.indexes = {{QStringLiteral("UYEKART_UYEID_UX"), {QStringLiteral("UYEID")}, true},
                 {QStringLiteral("UYEKART_ADI_IX"), {QStringLiteral("ADI"), QStringLiteral("SOYADI")}, false},
                 {QStringLiteral("UYEKART_ASILUYEID_IX"), {QStringLiteral("ASILUYEID")}, false}};
    return t;
}

} // namespace

const QList<TableDecl>& memberCardTables()
{
    static const QList<TableDecl> tables = {
        memberCards(),
        // Photos of a member; the card shows the first one.
        {"UYEFOTO", {idKey("FOTOID"), intF("UYEID"), intF("FOTONO"), blobF("HFOTO")},
         {{"UYEFOTO_UYEID_IX", {"UYEID", "FOTOID"}, false}}},
        // Health history, one row per member.
        {"UYESAGLIK",
         QList<FieldDecl>{idKey("UYESAGLIKID"), intF("UYEID")}
             + texts({"KRONIKHASTALIK", "ILACLAR", "ALERJILER", "KANNAKLI", "HASTANEYATIS", "AMELIYATLAR",
                      "ASILAR", "AILEHASTALIK"},
                     500)
             + QList<FieldDecl>{smallF("DM", "0"), smallF("HT", "0"), smallF("MI", "0"), smallF("INME", "0"),
                                smallF("PEPTIKULSER", "0"), smallF("CA", "0"), smallF("TBC", "0"),
                                smallF("ASTIM", "0"), smallF("KOAH", "0"), smallF("TIROID", "0"),
                                smallF("BOBREKHAST", "0"), smallF("CINSYBHAST", "0"), smallF("ALKOL", "0"),
                                textF("ALKOLMIKTAR", 50), smallF("SIGARA", "0"), textF("SIGARAMIKTAR", 50)}
             + texts({"STRES", "DESTEK", "CEVRE"}, 100)
             + QList<FieldDecl>{floatF("BOY"), floatF("KILO"), dateF("KTARIHI")},
         {{"UYESAGLIK_UYEID_IX", {"UYEID"}, false}}},
        // Cards on file. The number is sealed (KARTNO) with its last four
        // digits in clear; the security code is never stored.
        {"UYEKREDIKARTI",
         {idKey("ID"), intF("UYEID"), secretF(textF("KARTNO", 200)), textF("KARTSONDORT", 4),
          textF("KARTSAHIBI", 100), textF("KARTSONKULLANMA", 10), textF("KARTCVV2", 10), smallF("VARSAYILAN", "0"),
          textF("BANKAADI", 50), textF("VISA_MASTER", 10)},
         {{"UYEKREDIKARTI_UYEID_IX", {"UYEID"}, false}}},
        // Body measurements.
        {"UYEOLCUM",
         {idKey("UYEOLCUMID"), intF("UYEID"), dateF("TARIH"), floatF("AGIRLIK"), floatF("OMUZ"), floatF("GOGUS"),
          floatF("BEL"), floatF("KALCA"), floatF("UYLUK"), floatF("BICEPS"), floatF("BODYFATY"),
          floatF("SIVIORANIY"), floatF("ICORGYAGY"), floatF("KASKUTLESI"), floatF("KEMIKKUTLESI"),
          floatF("KALORIIHT"), floatF("FIZAKTIDERECESI")},
         {{"UYEOLCUM_UYEID_IX", {"UYEID", "TARIH"}, false}}},
        // The exercise catalogue and the members' programs.
        {"EGZERSIZ",
         {idKey("EGZERSIZID"), textF("GRUBU", 50), textF("ADI", 100), intF("STDADET"), intF("TEKRARSAYISI"),
          textF("MAKINE", 30), textF("FILM", 100), blobF("FOTO"), memoF("ACIKLAMA")},
         {}},
        {"UYEEGZERSIZ",
         {idKey("UYEEGZID"), intF("UYEID"), intF("EGZERSIZID"), intF("ADET"), intF("SEFER"), intF("SIRA"),
          textF("ACIKLAMA", 200), dateF("BASLA"), dateF("BITIR"), textF("MAKINE", 30), intF("GUN")},
         {{"UYEEGZERSIZ_UYEID_IX", {"UYEID", "BASLA"}, false}}},
        // Guests a member brings, one row per guest and day.
        {"UYEMISAFIR",
         {idKey("ID"), intF("UYEID"), textF("ADISOYADI", 50), textF("TEL", 50), textF("GSM", 50), textF("EMAIL", 50),
          textF("TCKIMLIKNO", 20), textF("NOTLAR", 100), dateF("TARIH")},
         {{"UYEMISAFIR_UYEID_IX", {"UYEID", "TARIH"}, false}}},
        // Dated notes about a member.
        {"UYENOTLAR",
         {idKey("NOTID"), intF("UYEID"), dateF("TARIH"), textF("YETKILI", 15), memoF("NOTLAR"),
          textF("OZELKOD", 15), textF("KONU", 255)},
         {{"UYENOTLAR_UYEID_IX", {"UYEID", "TARIH"}, false}}},
    };
    return tables;
}

} // namespace morvian::schema
