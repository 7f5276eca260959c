// The monthly contract batches over many contracts (a tenth of them with a
// freeze): one month's accrual run and claim run, for 10,000 and 100,000
// contracts on SQLite and on PostgreSQL, so that the two sizes show whether
// a run grows linearly. Each run is a re-run of the month after the first
// (the rows are overwritten, as a desk running the month again does).
//
//   Contracts/accruals/<engine>/<contracts>
//   Contracts/claims/<engine>/<contracts>
//
// Counters: statements (the run's statements, the same for every size),
// rows (rows inserted or overwritten) and us_per_contract.
#include "BenchDatabase.h"
#include "members/ContractAccruals.h"
#include "members/ContractClaims.h"
#include "members/ContractSchemaObjects.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <map>
#include <memory>

using namespace morvian;
using namespace morvian::bench;

namespace {

const QDate kFirstStart(2025, 5, 1);

struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QString error;
};
std::unique_ptr<Fixture> g_fixture;
int g_contracts = 0;

void seed(Fixture& f, int contracts)
{
    f.bare = f.db->bareConnection();
    QString error;
    // Starts spread over a year, so that every month holds starts and ends.
    const bool ok = insertRows(
        f.bare, QStringLiteral("KRUYEUYELIK"),
        {"UUYELIKID", "UYEID", "UTIPID", "SOZLESMETARIHI", "SOZLESMENO", "BTARIH", "STARIH", "FIILI_BTARIH", "TUTAR",
         "DOVIZ", "KUR", "TAKSIT", "AKTIF"},
        contracts,
        [](int i, QVariantList& row) {
            const QDate start = kFirstStart.addDays(i % 365);
            const QDate end = start.addMonths(12).addDays(-1);
            row << i + 1 << i + 1 << 1 << Dialect::toDb(start) << QString::number(10001 + i) << Dialect::toDb(start)
                << Dialect::toDb(end) << Dialect::toDb(end) << 1000.0 + i % 500 << QStringLiteral("TL") << 1.0
                << 1 + i % 12 << 1;
        },
        error);
    const bool frozen = ok && insertRows(
        f.bare, QStringLiteral("KRUYELIK_DONDURMA"), {"UYELIKID", "BASLAMA", "BITIS", "TARIH", "KAYDEDEN"},
        contracts / 10,
        [](int i, QVariantList& row) {
            const int contract = i * 10;
            const QDate from = kFirstStart.addDays(contract % 365 + 60);
            row << contract + 1 << Dialect::toDb(from) << Dialect::toDb(from.addDays(9)) << Dialect::toDb(from) << 1;
        },
        error);
    if (!frozen) {
        f.error = error;
        return;
    }
    // The first run of the month writes the rows the measured runs overwrite.
    for (auto batch : {CreateAccruals, CreateClaims})
        if (const ContractBatchResult r = batch(f.db->db(), 2026, 4); !r.ok())
            f.error = r.error;
}

Fixture* fixture(benchmark::State& state, Engine engine, int contracts)
{
    if (g_contracts != contracts)
        g_fixture.reset();
    g_contracts = contracts;
    return engineFixture(g_fixture, state, engine, QStringLiteral("%1 contracts, a tenth frozen").arg(contracts),
                         [contracts](Fixture& f) { seed(f, contracts); });
}

void run(benchmark::State& state, Engine engine, ContractBatchResult (*batch)(TMorvianDB&, int, int))
{
    const int contracts = int(state.range(0));
    Fixture* f = fixture(state, engine, contracts);
    if (!f)
        return;
    ContractBatchResult last;
    for (auto _ : state) {
        last = batch(f->db->db(), 2026, 4);
        if (!last.ok()) {
            state.SkipWithError(last.error.toStdString().c_str());
            return;
        }
    }
    state.counters["statements"] = last.statements;
    state.counters["rows"] = last.inserted + last.updated;
    state.counters["us_per_contract"] =
        benchmark::Counter(double(contracts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void registerAll()
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string tag = engineTag(engine).toStdString();
        benchmark::RegisterBenchmark(("Contracts/accruals/" + tag).c_str(),
                                     [engine](benchmark::State& s) { run(s, engine, CreateAccruals); })
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Contracts/claims/" + tag).c_str(),
                                     [engine](benchmark::State& s) { run(s, engine, CreateClaims); })
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterContractSchemaObjects();
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}
