// The spa's product view VWHIZMET over 2,000 services with their pairings
// (three therapists, two rooms and a piece of equipment each, every tenth a
// package of four items), read whole as the agenda's product panel and the
// designs read it, on SQLite and on PostgreSQL.
//
//   Products/pair/<engine>      VWHIZMET beside a plain SELECT of the same
//                               rows of KRHIZMET (the target: within 3x)
//   Products/fairpair/<engine>  VWHIZMET beside the least an expert writes
//                               for the same columns: the name lists
//                               aggregated once per pairing table and joined,
//                               the prices by the same rate function
// Both sides of each pair run through the program's connection in one loop,
// alternating; the fair pair's sides are checked to give the same names.
#include "BenchDatabase.h"
#include "spa/resources/SpaSchemaObjects.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

using namespace morvian;
using namespace morvian::bench;

namespace {

// Also the row count that seed() and run() demand of every result. The seeded services are all
// active, so the AKTIF = 1 filter drops none of them, and any other count fails the benchmark.
constexpr int kServices = 2000;
constexpr int kStaff = 60;
constexpr int kRooms = 20;
constexpr int kEquipment = 15;

// No WHERE here, while both reference statements filter on AKTIF = 1. The row counts agree only
// because every seeded service is active.
const QString kViewSql = QStringLiteral("SELECT * FROM VWHIZMET");
const QString kPlainSql = QStringLiteral(
    "SELECT HIZMETID, HIZMETADI, ASAAT, KSAAT, TGUNU, FIYAT, SURE, AKTIF, HGRUBU, DOVIZ, MALIYET, PRIMORAN, GGKODU, "
    "HKODU, PRIMMIKTAR, FAVORI, PAKETMI, PAKETICERIK, ADET, POSSTOKID, GRUPID, TIPI FROM KRHIZMET WHERE AKTIF = 1");

// Builds the reference statement for the fair pair. Each name list is grouped to one row per
// service before it is joined, so three staff and two rooms don't multiply into six rows. The rate
// function is called per distinct currency, not per service. COALESCE on both sides of the
// currency join keeps services with a NULL currency, and NULLIF turns a zero rate into a NULL
// price instead of a division by zero.
QString fairSql(const Dialect& d)
{
    // One derived table per pairing. A service whose partners are all inactive gets no row here,
    // and the outer LEFT JOIN with COALESCE makes that an empty text.
    auto names = [&](const char* pairing, const char* table, const char* key, const char* name) {
        return QStringLiteral("(SELECT P.HIZMETID, %1 AS NAMES FROM %2 P JOIN %3 R ON R.%4 = P.%4 WHERE R.AKTIF = 1 "
                              "GROUP BY P.HIZMETID)")
            .arg(d.stringAgg(QStringLiteral("R.") + QLatin1String(name), QStringLiteral("', '")), QLatin1String(pairing),
                 QLatin1String(table), QLatin1String(key));
    };
    // The rates of the day once: one per currency in use, the divisors once.
    return QStringLiteral(
               "SELECT H.*, COALESCE(G.NAMES, '') AS HIZMET_ADAMI, COALESCE(M.NAMES, '') AS HIZMET_MEKANI, "
               "COALESCE(L.NAMES, '') AS HIZMET_ALET, H.FIYAT * R.KUR AS TL_FIYAT, "
               "(H.FIYAT * R.KUR / NULLIF(U.KUR, 0)) AS USD_FIYAT, (H.FIYAT * R.KUR / NULLIF(E.KUR, 0)) AS EURO_FIYAT "
               "FROM KRHIZMET H LEFT JOIN %2 G ON G.HIZMETID = H.HIZMETID LEFT JOIN %3 M ON M.HIZMETID = H.HIZMETID "
               "LEFT JOIN %4 L ON L.HIZMETID = H.HIZMETID "
               "LEFT JOIN (SELECT C.DOVIZ, FNGET_KUR(%1, C.DOVIZ, 3) AS KUR FROM (SELECT DISTINCT COALESCE(DOVIZ, '') "
               "AS DOVIZ FROM KRHIZMET) C) R ON R.DOVIZ = COALESCE(H.DOVIZ, '') "
               "CROSS JOIN (SELECT FNGET_KUR(%1, 'USD', 3) AS KUR) U CROSS JOIN (SELECT FNGET_KUR(%1, 'EURO', 3) AS KUR) E "
               "WHERE H.AKTIF = 1")
        .arg(d.todayExpr(), names("KRHIZMETGOREVLI", "KRGOREVLI", "GOREVLIID", "GOREVLIADI"),
             names("KRMEKANHIZMET", "KRMEKAN", "MEKANID", "MEKANADI"),
             names("KRHIZMETALET", "KRALET", "ALETID", "ALETADI"));
}

struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    // Empty means success so far. The seeding steps put their failure text here, and seed() stops
    // on it.
    QString error;
};
std::unique_ptr<Fixture> g_fixture;

// Writes perService rows for each service, with partners drawn from ids 1 to pool. The values must
// follow the column order a, b, so serviceFirst has to be true exactly when a is the service
// column.
bool seedPairs(Fixture& f, QSqlDatabase& bare, const QString& table, const QString& a, const QString& b, int perService,
               int pool, bool serviceFirst)
{
    return insertRows(bare, table, {a, b, QStringLiteral("UYGUN")}, kServices * perService,
                      [&](int i, QVariantList& out) {
                          const int service = i / perService + 1;
                          // Steps of 13 keep a service's partners distinct for the pools used
                          // here, since 13 shares no factor with 60, 20 or 15. With a pool of 60,
                          // service 1 gets staff 8, 21 and 34.
                          const int other = (service * 7 + i % perService * 13) % pool + 1;
                          if (serviceFirst)
                              out << service << other << 1;
                          else
                              out << other << service << 1;
                      },
                      f.error);
}

// The names of a column of a result, each list's names sorted, for the
// check that both sides say the same.
qint64 namesChecksum(const SqlResult& r, const QString& column)
{
    // A sum doesn't depend on row order, which neither statement fixes. Sorting inside each list
    // does the same for the order in which the engine aggregated the names.
    qint64 sum = 0;
    const int c = r.columnIndex(column);
    for (const QVariantList& row : r.rows) {
        QStringList names = row.value(c).toString().split(QStringLiteral(", "), Qt::SkipEmptyParts);
        names.sort();
        sum += qHash(names.join(QLatin1Char(','))) % 1000003 + names.size();
    }
    return sum;
}

// Fills the tables, refreshes the statistics, then runs all three statements once as a check
// before anything is timed. Failures are left in f.error.
void seed(Fixture& f)
{
    QSqlDatabase bare = f.db->bareConnection();
    auto rows = [&](const QString& table, const QStringList& columns, int count,
                    const std::function<void(int, QVariantList&)>& row) {
        // After a first failure the later calls do nothing, so their results can be ignored and
        // the error tested once after the last table.
        return f.error.isEmpty() && insertRows(bare, table, columns, count, row, f.error);
    };
    // Staff 1, 11, 21, 31, 41 and 51 are inactive, which makes the AKTIF filter matter. Service 1
    // is paired with 8, 21 and 34 but should list only Terapist 8 and Terapist 34.
    rows(QStringLiteral("KRGOREVLI"), {QStringLiteral("GOREVLIID"), QStringLiteral("GOREVLIADI"), QStringLiteral("AKTIF")},
         kStaff, [](int i, QVariantList& out) { out << i + 1 << QStringLiteral("Terapist %1").arg(i + 1) << (i % 10 ? 1 : 0); });
    rows(QStringLiteral("KRMEKAN"), {QStringLiteral("MEKANID"), QStringLiteral("MEKANADI"), QStringLiteral("AKTIF")},
         kRooms, [](int i, QVariantList& out) { out << i + 1 << QStringLiteral("Oda %1").arg(i + 1) << 1; });
    rows(QStringLiteral("KRALET"), {QStringLiteral("ALETID"), QStringLiteral("ALETADI"), QStringLiteral("AKTIF")},
         kEquipment, [](int i, QVariantList& out) { out << i + 1 << QStringLiteral("Cihaz %1").arg(i + 1) << 1; });
    rows(QStringLiteral("KRHIZMET"),
         {QStringLiteral("HIZMETID"), QStringLiteral("HIZMETADI"), QStringLiteral("TIPI"), QStringLiteral("AKTIF"),
          QStringLiteral("FIYAT"), QStringLiteral("DOVIZ"), QStringLiteral("PAKETMI"), QStringLiteral("PAKETICERIK"),
          QStringLiteral("SURE")},
         kServices, [](int i, QVariantList& out) {
             const int id = i + 1;
             const bool package = id % 10 == 0;
             // The package text holds the four preceding ids, each followed by a space and a
             // comma: service 10 gets "9 ,8 ,7 ,6 ,". Prices run from 50 to 349, all in one
             // currency.
             out << id << QStringLiteral("Hizmet %1").arg(id) << 0 << 1 << double(50 + id % 300) << QStringLiteral("TL")
                 << (package ? 1 : 0)
                 << (package ? QStringLiteral("%1 ,%2 ,%3 ,%4 ,").arg(id - 1).arg(id - 2).arg(id - 3).arg(id - 4) : QString())
                 << 45;
         });
    if (!f.error.isEmpty())
        return;
    // KRMEKANHIZMET is the one table given with the partner column first, hence its false flag.
    if (!seedPairs(f, bare, QStringLiteral("KRHIZMETGOREVLI"), QStringLiteral("HIZMETID"), QStringLiteral("GOREVLIID"),
                   3, kStaff, true)
        || !seedPairs(f, bare, QStringLiteral("KRMEKANHIZMET"), QStringLiteral("MEKANID"), QStringLiteral("HIZMETID"), 2,
                      kRooms, false)
        || !seedPairs(f, bare, QStringLiteral("KRHIZMETALET"), QStringLiteral("HIZMETID"), QStringLiteral("ALETID"), 1,
                      kEquipment, true))
        return;
    TMorvianDB& db = f.db->db();
    // The planner's statistics are refreshed after the bulk load, so that both sides are planned
    // for the real table sizes.
    for (const char* table : {"KRHIZMET", "KRGOREVLI", "KRMEKAN", "KRALET", "KRHIZMETGOREVLI", "KRMEKANHIZMET",
                              "KRHIZMETALET"})
        db.exec(QStringLiteral("ANALYZE %1").arg(QString::fromLatin1(table)));
    const SqlResult view = db.exec(kViewSql), fair = db.exec(fairSql(db.dialect())), plain = db.exec(kPlainSql);
    if (!view.ok() || !fair.ok() || !plain.ok()) {
        f.error = !view.ok() ? view.error.message : !fair.ok() ? fair.error.message : plain.error.message;
        return;
    }
    // The counts catch joins that lose or repeat services, and the checksums catch name lists that
    // differ, for instance by including inactive staff.
    if (view.rows.size() != kServices || fair.rows.size() != kServices || plain.rows.size() != kServices
        || namesChecksum(view, QStringLiteral("HIZMET_ADAMI")) != namesChecksum(fair, QStringLiteral("HIZMET_ADAMI"))
        || namesChecksum(view, QStringLiteral("HIZMET_MEKANI")) != namesChecksum(fair, QStringLiteral("HIZMET_MEKANI")))
        f.error = QStringLiteral("the sides disagree (%1 / %2 / %3 rows)")
                      .arg(view.rows.size())
                      .arg(fair.rows.size())
                      .arg(plain.rows.size());
    // Row 9 counts from zero and is taken to be service 10, the first package, so this relies on
    // the view returning services in id order. Three separators mean four names.
    if (view.value(9, QStringLiteral("PAKET_HIZMET")).toString().count(QStringLiteral(", ")) != 3)
        f.error = QStringLiteral("a package lists %1").arg(view.value(9, QStringLiteral("PAKET_HIZMET")).toString());
}

Fixture* fixture(benchmark::State& state, Engine engine)
{
    return engineFixture(g_fixture, state, engine,
                         QStringLiteral("%1 services, %2 staff, their pairings").arg(kServices).arg(kStaff), seed);
}

// One timed pass of one side. The row count is tested on every pass, so a statement that fails or
// returns too little can't pass as a fast one.
bool run(benchmark::State& state, Fixture& f, const QString& sql)
{
    const SqlResult r = f.db->db().exec(sql);
    if (!r.ok() || r.rows.size() != kServices) {
        state.SkipWithError(r.ok() ? "wrong row count" : r.error.message.toStdString().c_str());
        return false;
    }
    // Keeps the compiler from discarding a result that nothing else reads.
    benchmark::DoNotOptimize(r.rows);
    return true;
}

// Times the view against one reference, the expert's statement when fair is set and the plain
// SELECT otherwise.
void pair(benchmark::State& state, Engine engine, bool fair)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    // Built before the loop, so assembling the text isn't part of the measured time.
    const QString reference = fair ? fairSql(f->db->db().dialect()) : kPlainSql;
    timePair(
        state, "view", [&] { return run(state, *f, kViewSql); }, [&] { return run(state, *f, reference); });
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's SQL drivers are plugins and need the application object to exist before a database is
    // opened.
    QCoreApplication app(argc, argv);
    spa::RegisterSpaSchemaObjects();
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string tag = engineTag(engine).toStdString();
        // The engine is captured by value because the lambda runs after this loop has ended.
        benchmark::RegisterBenchmark(("Products/pair/" + tag).c_str(),
                                     [engine](benchmark::State& s) { pair(s, engine, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Products/fairpair/" + tag).c_str(),
                                     [engine](benchmark::State& s) { pair(s, engine, true); })
            ->Unit(benchmark::kMillisecond);
    }
    // The fixture is a global and would otherwise outlive app, so its database connections are
    // released through this callback.
    return RunRegisteredBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
