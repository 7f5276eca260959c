// The door over a club's worth of data (100,000 members, 200,000 contracts,
// 1,000,000 visits; MORVIAN_BENCH_DOOR_SCALE=10 builds a tenth of it):
//
//   Door/decide/<engine>   card number to decided tiles (ReadDoorState)
//                          beside the bare prepared statements reading the
//                          same rows;
//   Door/pass/<engine>     a tile click to the committed row (an entry, then
//                          the exit of the same member, by turns) beside a
//                          bare autocommitted insert of the visit row;
//   Door/check_process     the whole `door --check` process on SQLite.
//
// Counters: core_ms, bare_ms, ratio per pass.
#include "BenchDatabase.h"
#include "core/IniFile.h"
#include "core/SqliteFunctions.h"
#include "core/Settings.h"
#include "members/door/DoorSchemaObjects.h"
#include "members/door/DoorService.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "members/card/MemberSearch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <memory>

using namespace morvian;
using namespace morvian::bench;

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Divides the data size. An unset or non-numeric variable reads as 0, which like a negative value
// falls back to 1, the full size.
int scale()
{
    const int s = qEnvironmentVariableIntValue("MORVIAN_BENCH_DOOR_SCALE");
    return s > 0 ? s : 1;
}
// With a scale of 10 this is 10,000. seed() checks member 7, so a scale that leaves fewer than
// seven members ends in its error.
int members() { return 100000 / scale(); }
// A fixed moment keeps the decided tiles independent of the day the bench runs. The seeded
// contracts and visits, and the month bounds in BareDecide::run(), are laid out around it, so they
// have to move together.
const QDateTime kNow(QDate(2026, 12, 16), QTime(10, 30));

// Data shared by the benchmarks of one engine. Members are destroyed in reverse order, so the bare
// handle goes before the BenchDatabase it came from. A non-empty error marks a failed seeding.
struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QString error;
};
std::unique_ptr<Fixture> g_fixture;

// Two contracts a member (fitness with hours, a pool with a monthly limit),
// ten visits each, the last one open for every tenth member.
void seed(Fixture& f)
{
    f.bare = f.db->bareConnection();
    // SQLite functions belong to a single connection, so the bare connection needs its own
    // registration before it writes.
    if (f.engine == Engine::Sqlite && !registerSqliteFunctions(f.bare)) {
        f.error = QStringLiteral("the SQLite functions could not be registered on the bare connection");
        return;
    }
    const int n = members();
    QString error;
    // The inserts are chained with &&, so the first failure stops the rest and its text stays in
    // error. Member i + 1 gets card number K followed by the same number, which lets the
    // benchmarks build a card number from a member id.
    bool ok = insertRows(f.bare, QStringLiteral("UYEKART"), {"UYEID", "ADI", "SOYADI", "KARTNO", "AKTIF"}, n,
                         [](int i, QVariantList& row) {
                             row << i + 1 << QStringLiteral("Ad%1").arg(i) << QStringLiteral("Soyad%1").arg(i)
                                 << QStringLiteral("K%1").arg(i + 1) << QStringLiteral("A");
                         },
                         error)
        && insertRows(f.bare, QStringLiteral("UYELIKTIP"), {"UTIPID", "UYELIKTIPI", "ACIKLAMA", "GIRISSAYISI"}, 2,
                      [](int i, QVariantList& row) {
                          row << i + 1 << (i ? QStringLiteral("Havuz") : QStringLiteral("Fitness")) << QStringLiteral("-")
                              << (i ? 12 : 0);
                      },
                      error)
        && insertRows(f.bare, QStringLiteral("KRUYEGIRIS_IZIN"), {"ID", "TARIH", "UTIPIID", "GUNLER", "BSAAT", "SSAAT"}, 2,
                      [](int i, QVariantList& row) {
                          row << i + 1 << Dialect::toDb(QDate(2020, 1, 1)) << 1 << (i ? "5;6" : "0;1;2;3;4")
                              << (i ? "10:00" : "07:00") << (i ? "18:00" : "22:00");
                      },
                      error)
        && insertRows(f.bare, QStringLiteral("KRUYEUYELIK"), {"UUYELIKID", "UYEID", "UTIPID", "BTARIH", "STARIH", "AKTIF"},
                      2 * n,
                      [n](int i, QVariantList& row) {
                          // Starts run from 2026-01-01 to 2026-10-27 and ends begin at 2027-01-01,
                          // so both contracts of each member are valid at kNow. Contract ids
                          // follow from the member: m is the fitness contract and m + n the pool
                          // one, so with 100,000 members member 7 owns 7 and 100007.
                          const QDate start = QDate(2026, 1, 1).addDays(i % 300);
                          row << i + 1 << i % n + 1 << (i < n ? 1 : 2) << Dialect::toDb(start)
                              << Dialect::toDb(start.addMonths(12)) << 1;
                      },
                      error)
        && insertRows(f.bare, QStringLiteral("UYEGELIS"),
                      {"UYEID", "TARIH", "SAAT", "TIP", "UUYELIKID", "ANAHTARNO", "CIKISSAAT"}, 10 * n,
                      [n](int i, QVariantList& row) {
                          const int member = i % n + 1, k = i / n;   // k: 0..9, the member's k-th visit
                          // The ten visits fall on 7 to 16 December, all in the month of kNow, so
                          // the monthly count has ten entries to group. Even k goes to the fitness
                          // contract and odd k to the pool, which leaves five pool entries against
                          // its limit of 12.
                          const QDateTime at = QDateTime(kNow.date().addDays(k - 9), QTime(8, 0));
                          // An open visit is one whose CIKISSAAT is null. For i = 900009 and
                          // 100,000 members, member is 10 and k is 9, so this is an open visit of
                          // today on pool contract 100010.
                          const bool open = k == 9 && member % 10 == 0;
                          row << member << Dialect::toDb(at.date())
                              << Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), at.time())) << QStringLiteral("GIRIS")
                              << (k % 2 ? member + n : member) << QString::number(k)
                              << (open ? QVariant(QMetaType(QMetaType::QString)) : Dialect::toDb(at.addSecs(3600)));
                      },
                      error)
        && insertRows(f.bare, QStringLiteral("UYEISLEM"), {"UYEID", "TARIH", "ISLEM", "GELIR", "TAHSILAT", "GERCEK", "ISLEMTIPI"},
                      2 * n,
                      [n](int i, QVariantList& row) {
                          // Each member gets one Ödeme row of 25 and one Satış row with 40 in
                          // GELIR and 25 in TAHSILAT. passPair() binds the resulting 25 and 15 (40
                          // minus 25) in its bare insert.
                          row << i % n + 1 << Dialect::toDb(QDate(2026, 11, 1)) << (i < n ? "Ödeme" : "Satış")
                              << (i < n ? 0.0 : 40.0) << 25.0 << 0 << (i < n ? 1 : 0);
                      },
                      error);
    if (!ok) {
        f.error = error;
        return;
    }
    // Gathers planner statistics after the bulk load, so that both engines plan their queries from
    // the real table sizes.
    for (const char* sql : {"ANALYZE"})
        QSqlQuery(f.bare).exec(QLatin1String(sql));
    // Reads through the program's own connection, which proves that the rows written on the bare
    // one are visible there and decide to one tile per contract before anything is timed.
    const DoorState s = ReadDoorState(f.db->db(), 7, kNow);
    if (!s.ok() || s.tiles.size() != 2)
        f.error = QStringLiteral("unexpected tiles for member 7: %1").arg(s.error);
}

// Callers must stop on a null result. The description and seed() are handed on to engineFixture(),
// which works on the one shared g_fixture.
Fixture* fixture(benchmark::State& state, Engine engine)
{
    return engineFixture(g_fixture, state, engine,
                         QStringLiteral("%1 members, %2 contracts, %3 visits").arg(members()).arg(2 * members()).arg(10 * members()),
                         seed);
}

// Turns the summed times into means per iteration. The ratio is taken from the sums, since the
// iteration count cancels out: 3000 ms against 1000 ms over 2000 iterations gives 1.5, 0.5 and a
// ratio of 3. A bare time of zero gives 0 instead of a division by zero.
void report(benchmark::State& state, Clock::duration core, Clock::duration bare)
{
    const double passes = double(state.iterations());
    state.counters["core_ms"] = ms(core) / passes;
    state.counters["bare_ms"] = ms(bare) / passes;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
}

// The same rows by hand: the card, the member, the contracts valid today,
// the open visits, this month's entries, the types' permission rows and the
// two balance sums, each a prepared statement.
struct BareDecide {
    QSqlQuery card, member, contracts, open, month, permissions, due, extra;
    explicit BareDecide(QSqlDatabase& c)
        : card(c), member(c), contracts(c), open(c), month(c), permissions(c), due(c), extra(c)
    {
        // Forward-only results spare Qt from caching rows for backward moves. The mode has to be
        // set before the statement is prepared.
        for (QSqlQuery* q : {&card, &member, &contracts, &open, &month, &permissions, &due, &extra})
            q->setForwardOnly(true);
        card.prepare(QStringLiteral("SELECT UYEID FROM UYEKART WHERE KARTNO = ?"));
        member.prepare(QStringLiteral("SELECT UYEID, ADI, SOYADI, KARTNO, TCKIMLIKNO, GIRISMESAJ, AKTIF FROM UYEKART WHERE UYEID = ?"));
        // The member id is bound twice, because a contract counts for its UYEID and its
        // DOUBLE_UYEID alike. FIILI_BTARIH, where present, replaces STARIH as the end, and that
        // end day still counts. The left join keeps a contract whose type row is absent.
        contracts.prepare(QStringLiteral("SELECT C.UUYELIKID, C.UTIPID, C.AKTIF, C.GIRISCIKISACK, C.UYEID, T.UYELIKTIPI, "
                                         "T.ACIKLAMA, T.GIRISSAYISI FROM KRUYEUYELIK C LEFT JOIN UYELIKTIP T ON T.UTIPID = C.UTIPID "
                                         "WHERE (C.UYEID = ? OR C.DOUBLE_UYEID = ?) AND C.BTARIH < ? "
                                         "AND COALESCE(C.FIILI_BTARIH, C.STARIH) >= ?"));
        open.prepare(QStringLiteral("SELECT UYEGELISID, UUYELIKID, ANAHTARNO FROM UYEGELIS WHERE UYEID = ? AND TIP = 'GIRIS' "
                                    "AND CIKISSAAT IS NULL"));
        month.prepare(QStringLiteral("SELECT UUYELIKID, COUNT(*) FROM UYEGELIS WHERE UYEID = ? AND TIP = 'GIRIS' AND TARIH >= ? "
                                     "AND TARIH < ? GROUP BY UUYELIKID"));
        permissions.prepare(QStringLiteral("SELECT ID, TARIH, GUNLER, BSAAT, SSAAT FROM KRUYEGIRIS_IZIN WHERE UTIPIID = ?"));
        // The amounts are fetched row by row and not added up, so the bare side measures reading
        // only. The Ödeme text must match what seed() writes.
        due.prepare(QStringLiteral("SELECT TAHSILAT FROM UYEISLEM WHERE UYEID = ? AND ISLEM = 'Ödeme' AND COALESCE(GERCEK, 0) = 0 "
                                   "AND TARIH < ?"));
        extra.prepare(QStringLiteral("SELECT GELIR, TAHSILAT FROM UYEISLEM WHERE UYEID = ? AND ISLEMTIPI = 0"));
    }
    // Runs a bound statement to its end and returns the row count, or -1 when it could not be
    // executed, so 0 remains a valid answer. DoNotOptimize keeps the compiler from dropping the
    // unused value, and finish() frees the cursor for the next binding.
    static int drain(QSqlQuery& q)
    {
        int rows = 0;
        if (!q.exec())
            return -1;
        while (q.next()) {
            QVariant v = q.value(0);
            benchmark::DoNotOptimize(v);
            ++rows;
        }
        q.finish();
        return rows;
    }
    // Returns false for an unknown card, a failed statement or an unexpected number of member or
    // contract rows.
    bool run(const QString& number)
    {
        card.bindValue(0, number);
        if (!card.exec() || !card.next())
            return false;
        const QVariant id = card.value(0);
        // Only the first row was read, so the select would otherwise stay active while the other
        // statements run.
        card.finish();
        // The date filters use "before tomorrow", which takes in the whole of today even if a
        // stored value carries a time.
        const QVariant today = Dialect::toDb(kNow.date()), tomorrow = Dialect::toDb(kNow.date().addDays(1));
        member.bindValue(0, id);
        contracts.bindValue(0, id);
        contracts.bindValue(1, id);
        contracts.bindValue(2, tomorrow);
        contracts.bindValue(3, today);
        open.bindValue(0, id);
        month.bindValue(0, id);
        // December 2026 as a half-open range, written out by hand; it must follow kNow when that
        // changes.
        month.bindValue(1, Dialect::toDb(QDate(2026, 12, 1)));
        month.bindValue(2, Dialect::toDb(QDate(2027, 1, 1)));
        due.bindValue(0, id);
        due.bindValue(1, tomorrow);
        extra.bindValue(0, id);
        // Every seeded member has one member row and two contracts, so other counts mean wrong
        // data. Open visits may be absent, as only every tenth member has one, so there only a
        // failure counts.
        if (drain(member) != 1 || drain(contracts) != 2 || drain(open) < 0 || drain(month) < 0)
            return false;
        // Types 1 and 2 are the two that seed() creates, and each member holds a contract of both.
        for (int type : {1, 2}) {
            permissions.bindValue(0, type);
            if (drain(permissions) < 0)
                return false;
        }
        return drain(due) >= 0 && drain(extra) >= 0;
    }
};

void decidePair(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    // Prepared once outside the loop, so the bare time holds binding, execution and fetching but
    // no preparation.
    BareDecide bare(f->bare);
    const int before = f->db->prompt().count;
    Clock::duration core{}, bareTime{};
    int next = 0;
    for (auto _ : state) {
        // The stride 7919 shares no factor with 100,000, so successive iterations jump across the
        // table and do not repeat a member until all have been used: K1, K7920, K15839. The
        // product stays within int up to about 271,000 iterations.
        const QString number = QStringLiteral("K%1").arg((next++ * 7919) % members() + 1);
        bool coreOk = true, bareOk = true;
        // Both sides read the same member's rows, so the one that goes first warms the caches for
        // the other. Each adds to its own total.
        inAlternatingOrder(
            state,
            [&] {
                // The card lookup is inside the timing because BareDecide::run() starts with one
                // too. The result is checked after the clock stops.
                const auto t0 = Clock::now();
                const QVariant id = MemberIdOfCardNumber(f->db->db(), number);
                const DoorState s = ReadDoorState(f->db->db(), id.toInt(), kNow);
                core += Clock::now() - t0;
                coreOk = s.ok() && s.tiles.size() == 2;
            },
            [&] {
                const auto t0 = Clock::now();
                bareOk = bare.run(number);
                bareTime += Clock::now() - t0;
            });
        if (!coreOk || !bareOk) {
            state.SkipWithError(coreOk ? "the bare statements failed" : "the door service failed");
            return;
        }
    }
    if (coreQuiet(state, *f->db, before))
        report(state, core, bareTime);
}

void passPair(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    QSqlQuery insert(f->bare);
    insert.prepare(QStringLiteral("INSERT INTO UYEGELIS (UYEID, TARIH, SAAT, TIP, ANAHTARNO, KARTNO, ADISOYADI, UUYELIKID, "
                                  "TOPLAMBORCU, EXTRABORCU) VALUES (?, ?, ?, 'GIRIS', ?, ?, ?, ?, ?, ?)"));
    const int before = f->db->prompt().count;
    Clock::duration core{}, bareTime{};
    int next = 0;
    for (auto _ : state) {
        // Members 1..9 of every ten are outside: the entry, then their exit.
        const int member = (next / 2 * 7919) % members() + 1;
        // Every tenth member already has an open visit from seed(), so the next one is taken. For
        // next = 2 and 3 the formula gives 7920, which becomes 7921.
        const int m = member % 10 == 0 ? member + 1 : member;
        // Even turns enter and odd turns exit. next / 2 above gives both turns the same member, so
        // the exit finds the visit that the previous iteration opened.
        const bool exit = next++ % 2 == 1;
        bool coreOk = true, bareOk = true;
        inAlternatingOrder(
            state,
            [&] {
                const auto t0 = Clock::now();
                // Contract m is the fitness contract of member m, hence the same number twice. The
                // exit is recorded at 11:30, an hour after the entry, and both times lie within
                // the fitness hours of 07:00 to 22:00.
                const DoorPass p = RecordDoorPass(f->db->db(), {m, m, exit ? DoorDirection::Exit : DoorDirection::Entry,
                                                                QStringLiteral("12")},
                                                  kNow.addSecs(exit ? 3600 : 0));
                core += Clock::now() - t0;
                coreOk = p.ok();
            },
            [&] {
                const auto t0 = Clock::now();
                // The offset puts these rows beyond the seeded member ids, which end at 100,000,
                // so the bare inserts do not change the state of a member that the core side
                // passes through the door.
                insert.bindValue(0, m + 1000000);
                insert.bindValue(1, Dialect::toDb(kNow.date()));
                insert.bindValue(2, Dialect::toDb(QDateTime(Dialect::timeOfDayDate(), kNow.time())));
                insert.bindValue(3, QStringLiteral("12"));
                insert.bindValue(4, QStringLiteral("K%1").arg(m));
                insert.bindValue(5, QStringLiteral("Ad Soyad"));
                insert.bindValue(6, m);
                insert.bindValue(7, 25.0);
                insert.bindValue(8, 15.0);
                bareOk = insert.exec();
                bareTime += Clock::now() - t0;
            });
        if (!coreOk || !bareOk) {
            state.SkipWithError(coreOk ? insert.lastError().text().toStdString().c_str() : "the door refused a pass");
            return;
        }
    }
    if (coreQuiet(state, *f->db, before))
        report(state, core, bareTime);
}

// Times the process from start to exit, with no bare counterpart and so no counters. It shares no
// objects with this program and learns of the database through the ini file and the home
// directory.
void checkProcess(benchmark::State& state)
{
    Fixture* f = fixture(state, Engine::Sqlite);
    if (!f)
        return;
    IniFile::update(DatabaseIniPath(4096), [](IniFile& ini) {
        ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
        ini.setValue(QStringLiteral("Fitness"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/BENCH.sqlite"));
        return true;
    });
    // Resolved from the directory of this executable, not the working directory, so the app
    // directory must sit beside the one holding the bench.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/morvian-spa");
    int next = 0;
    for (auto _ : state) {
        QProcess p;
        // The product is taken before the remainder, so at full size the ten runs ask for K1, K14,
        // K27 and on to K118. Passing kNow keeps the answer independent of the real clock.
        p.start(program, {"--home", f->db->home(), "door", "--card", QStringLiteral("K%1").arg(next++ * 13 % members() + 1),
                          "--check", "--at", kNow.toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
        // Exit codes 0 and 1 both count as a completed check. A process that does not start or
        // takes over a minute fails the benchmark, as does a higher code.
        if (!p.waitForFinished(60000) || p.exitCode() > 1) {
            state.SkipWithError(("door --check failed: " + p.readAllStandardError().toStdString()).c_str());
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Both registrations come before the benchmarks run, and so before the first fixture is built.
    registerMemberCardSchemaObjects();
    RegisterDoorSchemaObjects();
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string tag = engineTag(engine).toStdString();
        // The engine is captured by value because the benchmark runs after this loop has ended.
        benchmark::RegisterBenchmark(("Door/decide/" + tag).c_str(), [engine](benchmark::State& s) { decidePair(s, engine); })
            ->Iterations(2000)
            ->Unit(benchmark::kMillisecond);
        // 400 iterations make 200 entries with their 200 exits. An odd number would leave the last
        // member inside.
        benchmark::RegisterBenchmark(("Door/pass/" + tag).c_str(), [engine](benchmark::State& s) { passPair(s, engine); })
            ->Iterations(400)
            ->Unit(benchmark::kMillisecond);
        if (engine == Engine::Sqlite)
            benchmark::RegisterBenchmark("Door/check_process/sqlite", checkProcess)->Iterations(10)->Unit(benchmark::kMillisecond);
    }
    // g_fixture is a global and would otherwise outlive app, while its database connections need
    // the application object. The callback lets it be released before main() returns.
    return RunRegisteredBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
