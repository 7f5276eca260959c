// The rate lookup inside SQL: FNGET_KUR over 100,000 amount rows in ten
// currencies with ten years of daily rates, beside the same SELECT taking
// the latest rate on or before each row's day by a plain subquery on the
// DOVIZISL(KODU, TARIH) index. Both run through the program's connection on
// the same database, on SQLite and on PostgreSQL.
//
//   Rates/function/<engine>  SUM(TUTAR * FNGET_KUR(TARIH, DOVIZ, 1))
//   Rates/subquery/<engine>  the same sum with the latest-rate subquery
//   Rates/pair/<engine>      both, alternating in one loop; its counters give
//                            each side's time per SELECT (function_ms,
//                            reference_ms) and their ratio
//   Rates/fairpair/pg        FNGET_KUR beside the least a database function
//                            doing this costs: a function whose one statement
//                            is the latest-rate lookup (no local currency, no
//                            rate number, no rounding; plpgsql, which runs it
//                            cheaper than a SQL-language function). On PostgreSQL a function with
//                            a query inside runs that query's executor once per
//                            row, while the subquery of the plain pair is
//                            re-scanned inside one plan, so the plain pair
//                            measures the price of being a function at all.
#include "BenchDatabase.h"
#include "schema/TableDecl.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <memory>

using namespace morvian;
using namespace morvian::bench;

namespace {

constexpr int kAmountRows = 100000;
constexpr int kCurrencies = 10;
constexpr int kYears = 10;
const QDate kFirstDay(2016, 1, 1);

const QString kFunctionSql = QStringLiteral(
    "SELECT COUNT(*), SUM(TUTAR * FNGET_KUR(TARIH, DOVIZ, 1)) FROM BENCH_TUTAR");
const QString kLeastFunctionSql = QStringLiteral(
    "SELECT COUNT(*), SUM(TUTAR * BENCH_LATEST_KUR1(TARIH, DOVIZ)) FROM BENCH_TUTAR");
const QString kSubquerySql = QStringLiteral(
    "SELECT COUNT(*), SUM(T.TUTAR * (SELECT K.KUR1 FROM DOVIZISL K WHERE K.KODU = T.DOVIZ AND K.TARIH <= T.TARIH "
    "ORDER BY K.TARIH DESC LIMIT 1)) FROM BENCH_TUTAR T");

struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QString error;
};
std::unique_ptr<Fixture> g_fixture;

QString currency(int i) { return QStringLiteral("CUR%1").arg(i); }

bool seed(Fixture& f)
{
    TMorvianDB& db = f.db->db();
    schema::TableDecl amounts{QStringLiteral("BENCH_TUTAR"),
                              {schema::idKey(QStringLiteral("ID")), schema::dateF(QStringLiteral("TARIH")),
                               schema::textF(QStringLiteral("DOVIZ"), 5), schema::floatF(QStringLiteral("TUTAR"))},
                              {}};
    if (const SqlResult r = db.exec(db.dialect().createTableSql(amounts)); !r.ok()) {
        f.error = r.error.message;
        return false;
    }
    f.bare = f.db->bareConnection();
    const int days = kFirstDay.daysTo(kFirstDay.addYears(kYears));
    // Every day of ten years for each currency (weekends too: a plain
    // daily series), rates drifting slowly.
    if (!insertRows(f.bare, QStringLiteral("DOVIZISL"),
                    {QStringLiteral("TARIH"), QStringLiteral("KODU"), QStringLiteral("KUR1"), QStringLiteral("KUR2"),
                     QStringLiteral("KUR3"), QStringLiteral("KUR4")},
                    days * kCurrencies,
                    [&](int i, QVariantList& out) {
                        const int c = i % kCurrencies, d = i / kCurrencies;
                        const double rate = 1.0 + c * 3.5 + d * 0.001;
                        out << Dialect::toDb(kFirstDay.addDays(d)) << currency(c) << rate << rate * 1.01 << rate
                            << rate;
                    },
                    f.error))
        return false;
    if (!insertRows(f.bare, QStringLiteral("BENCH_TUTAR"),
                    {QStringLiteral("ID"), QStringLiteral("TARIH"), QStringLiteral("DOVIZ"), QStringLiteral("TUTAR")},
                    kAmountRows,
                    [&](int i, QVariantList& out) {
                        out << i + 1 << Dialect::toDb(kFirstDay.addDays(int((qint64(i) * 7919) % days)))
                            << currency(i % kCurrencies) << double((i * 37) % 5000) + 0.25;
                    },
                    f.error))
        return false;
    if (f.engine == Engine::Postgres) {
        const SqlResult r = db.exec(QStringLiteral(
            "CREATE FUNCTION BENCH_LATEST_KUR1(P_TARIH TIMESTAMP, P_DOVIZ VARCHAR) RETURNS DOUBLE PRECISION "
            "LANGUAGE plpgsql STABLE AS $$ DECLARE V DOUBLE PRECISION; BEGIN SELECT KUR1 INTO V FROM DOVIZISL "
            "WHERE KODU = P_DOVIZ AND TARIH <= P_TARIH ORDER BY TARIH DESC LIMIT 1; RETURN V; END $$"));
        if (!r.ok()) {
            f.error = r.error.message;
            return false;
        }
    }
    for (const char* table : {"DOVIZISL", "BENCH_TUTAR"})
        db.exec(QStringLiteral("ANALYZE %1").arg(QString::fromLatin1(table)));
    // Both sides give the same figure, or the comparison means nothing.
    const SqlResult a = db.exec(kFunctionSql), b = db.exec(kSubquerySql);
    if (!a.ok() || !b.ok()) {
        f.error = a.ok() ? b.error.message : a.error.message;
        return false;
    }
    if (a.first().toInt() != kAmountRows || qAbs(a.value(0, 1).toDouble() - b.value(0, 1).toDouble()) > 1.0) {
        f.error = QStringLiteral("the two SELECTs disagree: %1 / %2").arg(a.value(0, 1).toString(), b.value(0, 1).toString());
        return false;
    }
    return true;
}

Fixture* fixture(benchmark::State& state, Engine engine)
{
    return engineFixture(g_fixture, state, engine,
                         QStringLiteral("%1 amount rows, %2 currencies, %3 years of daily rates")
                             .arg(kAmountRows)
                             .arg(kCurrencies)
                             .arg(kYears),
                         [](Fixture& f) { seed(f); });
}

bool run(benchmark::State& state, Fixture& f, const QString& sql)
{
    const SqlResult r = f.db->db().exec(sql);
    if (!r.ok()) {
        state.SkipWithError(r.error.message.toStdString().c_str());
        return false;
    }
    benchmark::DoNotOptimize(r.rows);
    return true;
}

void single(benchmark::State& state, Engine engine, const QString& sql)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    for (auto _ : state)
        if (!run(state, *f, sql))
            return;
}

void pair(benchmark::State& state, Engine engine, const QString& referenceSql)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    timePair(
        state, "function", [&] { return run(state, *f, kFunctionSql); }, [&] { return run(state, *f, referenceSql); });
}

void registerAll()
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string tag = engineTag(engine).toStdString();
        benchmark::RegisterBenchmark(("Rates/function/" + tag).c_str(),
                                     [engine](benchmark::State& s) { single(s, engine, kFunctionSql); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Rates/subquery/" + tag).c_str(),
                                     [engine](benchmark::State& s) { single(s, engine, kSubquerySql); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Rates/pair/" + tag).c_str(),
                                     [engine](benchmark::State& s) { pair(s, engine, kSubquerySql); })
            ->Unit(benchmark::kMillisecond);
        if (engine == Engine::Postgres)
            benchmark::RegisterBenchmark(("Rates/fairpair/" + tag).c_str(),
                                         [engine](benchmark::State& s) { pair(s, engine, kLeastFunctionSql); })
                ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerAll();
    // The database goes before the application object its connections need.
    return RunRegisteredBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
