// A member's balances, measured beside the bare engine doing the minimal
// work on the same database, on SQLite and on PostgreSQL.
//
// Topic (a pair: the sides run in turn in one loop and each pass reports
// core_ms, bare_ms and ratio, so both see the same noise):
//   Balance   the balances the door, the visit list and the entry dialog
//             show for one member (MemberBalancesOf: due instalments with
//             the desk's membership rows, extra balance and bonus in one
//             statement,
//             summed exactly and rounded to cents); bare: one prepared
//             "SELECT SUM(TAHSILAT) FROM UYEISLEM WHERE UYEID = ?" over the
//             same index, its one value read. 512 members in turn.
//
// Data: 50,000 members with 500,000 account rows (ten each: claims due,
// not yet due and realised, accruals, desk sales and their payments), with a
// fixed seed, written with multi-row inserts, then ANALYZE. PostgreSQL runs
// need MORVIAN_TEST_PG.
#include "BenchDatabase.h"
#include "core/Dialect.h"
#include "members/account/MemberBalances.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

using namespace morvian;
using namespace morvian::bench;

namespace {

constexpr int kMembers = 50000;
constexpr int kRowsPerMember = 10;
constexpr int kLookups = 512;
const QDate kToday(2026, 12, 17);

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QString error;
    std::vector<int> members;   // looked up in turn
};

std::unique_ptr<Fixture> g_fixture;

bool bareExec(Fixture& f, const QString& sql)
{
    QSqlQuery q(f.bare);
    if (q.exec(sql))
        return true;
    f.error = sql + QStringLiteral(": ") + q.lastError().text();
    return false;
}

bool seed(Fixture& f)
{
    struct Kind {
        const char* islem;
        int entryType;
        bool charge;
        int realised;
        int dayOffset;
    };
    // Ten rows a member: a month of a contract and a few desk entries.
    static const Kind kinds[kRowsPerMember] = {
        {"Ödeme", 1, false, 0, -20}, {"Ödeme", 1, false, 0, 10},  {"Ödeme", 1, false, 1, -50},
        {"Gelir", 1, true, 0, -16},  {"Gelir", 1, true, 1, -47},  {"MASAJ", 0, true, 1, -5},
        {"NAKIT", 0, false, 1, -5},  {"SAUNA", 0, true, 1, -2},   {"KK", 0, false, 1, -2},
        {"Fatura", 1, false, 1, -40}};
    std::mt19937 random(20261217u);
    const QStringList columns = {"UYEID", "TARIH", "EVRAKNO", "ISLEM", "GELIR", "TAHSILAT", "GERCEK", "ISLEMTIPI",
                                 "BONUS"};
    if (!insertRows(f.bare, QStringLiteral("UYEISLEM"), columns, kMembers * kRowsPerMember,
                    [&](int i, QVariantList& out) {
                        const int member = i % kMembers + 1;
                        const Kind& k = kinds[i / kMembers];
                        const double amount = double(100 + random() % 90000) / 100.0;
                        out << member << Dialect::toDb(kToday.addDays(k.dayOffset)) << QString::number(member)
                            << QString::fromUtf8(k.islem) << (k.charge ? amount : 0.0) << (k.charge ? 0.0 : amount)
                            << k.realised << k.entryType << (k.charge ? amount / 100.0 : 0.0);
                    },
                    f.error))
        return false;
    if (!bareExec(f, f.engine == Engine::Postgres ? QStringLiteral("ANALYZE UYEISLEM") : QStringLiteral("ANALYZE")))
        return false;
    for (int i = 0; i < kLookups; ++i)
        f.members.push_back(int(random() % kMembers) + 1);
    return true;
}

Fixture* fixture(benchmark::State& state, Engine engine)
{
    return engineFixture(g_fixture, state, engine, QStringLiteral("50,000 members, 500,000 account rows"),
                         [](Fixture& f) {
                             f.bare = f.db->bareConnection();
                             if (!f.bare.isOpen())
                                 f.error = f.db->failure();
                             else
                                 seed(f);
                         });
}

void balancePair(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    TMorvianDB& db = f->db->db();
    QSqlQuery q(f->bare);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT SUM(TAHSILAT) FROM UYEISLEM WHERE UYEID = ?"))) {
        state.SkipWithError(q.lastError().text().toStdString().c_str());
        return;
    }
    // Both sides must read the member's rows, or the pair compares nothing.
    const std::optional<MemberBalances> check = MemberBalancesOf(db, f->members.front(), kToday);
    if (!check || (check->total().isZero() && check->bonus.isZero())) {
        state.SkipWithError("the service found no balance for a seeded member");
        return;
    }
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{};
    size_t next = 0;
    qint64 sink = 0;
    for (auto _ : state) {
        const int member = f->members[next++ % f->members.size()];
        bool coreOk = true, bareOk = true;
        inAlternatingOrder(
            state,
            [&] {
                const auto t0 = Clock::now();
                const std::optional<MemberBalances> t = MemberBalancesOf(db, member, kToday);
                core += Clock::now() - t0;
                coreOk = t.has_value();
                if (t)
                    sink += t->total().units();
            },
            [&] {
                const auto t0 = Clock::now();
                q.addBindValue(member);
                bareOk = q.exec() && q.next();
                if (bareOk)
                    sink += q.value(0).toLongLong();
                q.finish();
                bare += Clock::now() - t0;
            });
        if (!coreOk || !bareOk) {
            state.SkipWithError(coreOk ? ("bare: " + q.lastError().text().toStdString()).c_str()
                                       : "the service failed");
            return;
        }
    }
    benchmark::DoNotOptimize(sink);
    if (!coreQuiet(state, *f->db, before))
        return;
    const double passes = double(state.iterations());
    state.counters["core_ms"] = ms(core) / passes;
    state.counters["bare_ms"] = ms(bare) / passes;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
}

void registerAll()
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string e = engineTag(engine).toStdString();
        benchmark::RegisterBenchmark(("Balance/pair/" + e).c_str(), balancePair, engine)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerAll();
    return RunRegisteredBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
