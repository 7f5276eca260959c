// The spa's resources: outlets, rooms, staff, sales representatives, the
// items sold (services, packages and stock), service groups and equipment;
// their closed periods, the pairings that say which go together, and the
// small stock of retail items. Reference data that the agenda, sales, the
// bill and the hotel posting read. Times of day sit on the fixed date of the
// date codec and are compared as times.
#include "TableDecl.h"

namespace morvian::schema {

namespace {

// A closed period of one resource kind: from BTARIH at BSAAT to STARIH at
// SSAAT, with its reason.
TableDecl closedPeriods(const char* table, const char* key, const char* resource)
{
    const QString t = QString::fromLatin1(table);
    const QString r = QString::fromLatin1(resource);
    return {t,
            {numberedKey(QString::fromLatin1(key)), intF(r), dateF("BTARIH"), dateF("BSAAT"), dateF("STARIH"),
             dateF("SSAAT"), textF("ACIKLAMA", 100)},
            {{t + QStringLiteral("_IX"), {r, QStringLiteral("BTARIH")}, false}}};
}

// Two resources that go together. One row per pair: two desks pairing the
// same resources at once get one row and a refusal.
TableDecl pairing(const char* table, const char* first, const char* second)
{
    const QString t = QString::fromLatin1(table);
    const QString a = QString::fromLatin1(first);
    const QString b = QString::fromLatin1(second);
    // Lists read the pairs from either side.
    return {t,
            {idKey("RECID"), intF(a), intF(b), smallF("UYGUN", "1")},
            {{t + QStringLiteral("_UX"), {a, b}, true}, {t + QStringLiteral("_") + b + QStringLiteral("_IX"), {b}, false}}};
}

} // namespace

const QList<TableDecl>& spaResourceTables()
{
    static const QList<TableDecl> tables = {
        // Outlets: the part of the hotel the spa is; OTELDEPTKODU is the
        // hotel's department code used when posting.
        {"KRGMEKAN", {numberedKey("GMEKANID"), textF("GMEKAN", 50), textF("OTELDEPTKODU", 5), smallF("AKTIF", "1")}, {}},
        // Treatment rooms; KAPASITE appointments may run in a room at once.
        {"KRMEKAN",
         {numberedKey("MEKANID"), intF("GMEKANID"), textF("MEKANADI", 50), dateF("ASAAT"), dateF("KSAAT"),
          intF("TGUNU"), smallF("AKTIF", "1"), defaultF(intF("KAPASITE"), "1")},
         {}},
        // Staff (therapists); SIRANO orders their columns on the agenda.
        {"KRGOREVLI",
         {numberedKey("GOREVLIID"), textF("GOREVLIADI", 50), textF("MESLEK", 50), textF("TEL", 20), intF("TGUNU"),
          smallF("AKTIF", "1"), intF("ONCELIK"), intF("SIRANO"), intF("GMEKANID"), dateF("ASAAT"), dateF("KSAAT"),
          floatF("PRIMORAN")},
         {}},
        // Sales representatives.
        {"KRSATAN",
         {numberedKey("SATANID"), textF("SATANADI", 50), textF("MESLEK", 50), textF("TEL", 20), intF("TGUNU"),
          smallF("AKTIF", "1")},
         {}},
        // Items sold: TIPI 0 a service or package, 1 a stock item.
        // PAKETICERIK lists a package's item numbers as "12 ,15 ,".
        {"KRHIZMET",
         {numberedKey("HIZMETID"), textF("HIZMETADI", 50), dateF("ASAAT"), dateF("KSAAT"), intF("TGUNU"),
          floatF("FIYAT"), textF("DOVIZ", 5), intF("SURE"), smallF("AKTIF", "1"), textF("HGRUBU", 50),
          floatF("MALIYET"), floatF("PRIMORAN"), floatF("PRIMMIKTAR"), textF("GGKODU", 15), textF("HKODU", 15),
          smallF("FAVORI", "0"), defaultF(intF("PAKETMI"), "0"), textF("PAKETICERIK", 250), smallF("ADET", "1"),
          intF("POSSTOKID"), intF("GRUPID"), notNullF(smallF("TIPI", "0"))},
         {{"KRHIZMET_TIPI_IX", {"TIPI", "HIZMETADI"}, false}}},
        // Service groups and their accounting code.
        {"KRHIZMETGRUP", {numberedKey("GRUPID"), textF("GRUPADI", 50), textF("MUH_HESAPKODU", 50)}, {}},
        // Equipment; GMSURE and KMSURE are kept and shown only.
        {"KRALET",
         {numberedKey("ALETID"), textF("ALETADI", 50), dateF("ASAAT"), dateF("KSAAT"), intF("TGUNU"), floatF("FIYAT"),
          dateF("GMSURE"), dateF("KMSURE"), smallF("AKTIF", "1"), intF("GMEKANID")},
         {}},
        closedPeriods("KRMEKANOFF", "MEKANOFFID", "MEKANID"),
        closedPeriods("KRGRVLOFF", "GOREVLIOFFID", "GOREVLIID"),
        closedPeriods("KRHIZMETOFF", "HIZMETOFFID", "HIZMETID"),
        closedPeriods("KRALETOFF", "ALETOFFID", "ALETID"),
        pairing("KRMEKANHIZMET", "MEKANID", "HIZMETID"),
        pairing("KRMEKANALET", "MEKANID", "ALETID"),
        pairing("KRMEKANGOREVLI", "MEKANID", "GOREVLIID"),
        pairing("KRHIZMETALET", "HIZMETID", "ALETID"),
        pairing("KRHIZMETGOREVLI", "HIZMETID", "GOREVLIID"),
        pairing("KRALETGOREVLI", "ALETID", "GOREVLIID"),
        // Stock vouchers: TIP 1 goods in, -1 goods out.
        {"KRSTOKISLEM",
         {numberedKey("ID"), notNullF(intF("TIP")), notNullF(dateF("TARIH")), textF("BELGENO", 50),
          textF("ACIKLAMA", 150)},
         {}},
        // Voucher lines: a positive quantity of one stock item.
        {"KRSTOKHAREKET",
         {numberedKey("ID"), notNullF(intF("STOKISLID")), notNullF(intF("STOKID")), notNullF(floatF("MIKTAR"))},
         {{"KRSTOKHAREKET_STOKID_IX", {"STOKID"}, false}, {"KRSTOKHAREKET_STOKISLID_IX", {"STOKISLID"}, false}}},
    };
    return tables;
}

} // namespace morvian::schema
