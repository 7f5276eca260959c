// The core's settings reads, counters and audit log, each measured beside the
// bare engine doing the same minimal work on the same database, on SQLite and
// on PostgreSQL.
//
// Every topic is registered three times per engine:
//   <Topic>/core/<engine>  the program's routine
//   <Topic>/bare/<engine>  a plain QSqlQuery (or QHash) doing the same work
//   <Topic>/pair/<engine>  both, alternating inside one loop; its counters give
//                          the time per call of each side and their ratio. On
//                          a noisy machine the two stand-alone figures are
//                          taken seconds apart; the pair sees the same noise
//                          on both sides, so its ratio is the one to quote.
//                          Statement topics also give each side's processor
//                          time in this thread (core_cpu, bare_cpu,
//                          cpu_ratio): the program's own work, without the
//                          waits on the disk and the server.
// Writes on SQLite are bound by the disk: every commit syncs the write-ahead
// log, so there the processor figures show what the program adds.
// PostgreSQL runs need MORVIAN_TEST_PG (scripts/bench.sh starts a server and
// sets it); without it they are skipped with a message.
#include "BenchDatabase.h"
#include "framework/Desk.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace morvian;
using namespace morvian::bench;

namespace {

// Sizes of a club that has run the program for a few years.
constexpr int kConfigSections = 60;
constexpr int kConfigKeysPerSection = 80;  // 4,800 rows of the module, plus other modules' rows
constexpr int kOtherModuleRows = 1200;
constexpr int kLogRows = 100000;
constexpr int kCounterRows = 150;
// Settings read in turn by the config benchmarks; a power of two.
constexpr int kProbeKeys = 256;
const QString kCoreCounter = QStringLiteral("BENCH_CORE");
const QString kBareCounter = QStringLiteral("BENCH_BARE");

struct ConfigKey {
    QString section;
    QString key;
    QString value;
    QString cacheKey;  // as the settings cache keys it
};

// One engine's database with its seeded data and the bare side's prepared
// statements. Members are destroyed in reverse order: statements before the
// connection they run on, the connection before the database owning it.
struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QString error;
    std::vector<ConfigKey> keys;
    QHash<QString, QString> plainCache;
    QString logDate;
    QString logTime;
    QString logUser;
    std::unique_ptr<QSqlQuery> configSelect;
    std::unique_ptr<QSqlQuery> counterUpdate;
    std::unique_ptr<QSqlQuery> logInsert;
};

// One database at a time: the data module is a process-wide singleton. The
// benchmarks are registered engine by engine, so each is built once.
std::unique_ptr<Fixture> g_fixture;

QString queryError(const QSqlQuery& q) { return q.lastError().text(); }


bool seed(Fixture& f)
{
    const Dialect& d = f.db->db().dialect();
    const QString module = FSDM->session.ModuleName;

    // Settings: the module's sections and keys, then rows of other modules
    // sharing the table (and the index) with them.
    const QStringList words = {QStringLiteral("Üye"),     QStringLiteral("Kart"),   QStringLiteral("Turnike"),
                               QStringLiteral("Sözleşme"), QStringLiteral("Tahsilat"), QStringLiteral("Randevu"),
                               QStringLiteral("Ödeme"),   QStringLiteral("Yazıcı"), QStringLiteral("Şube"),
                               QStringLiteral("İndirim")};
    auto section = [&](int s) { return QStringLiteral("%1 Ayarları %2").arg(words[s % words.size()]).arg(s, 2, 10, QLatin1Char('0')); };
    auto key = [&](int k) {
        return QStringLiteral("%1 ekranında %2 alanı gösterilsin (0:Hayır 1:Evet) #%3")
            .arg(words[k % words.size()], words[(k / 3) % words.size()])
            .arg(k);
    };
    auto value = [](int s, int k) { return QString::number((s * 31 + k) % 7); };
    const QStringList configColumns = {QStringLiteral("PROGNAME"), QStringLiteral("SECTIONSTR"), QStringLiteral("KEYNAME"),
                                       QStringLiteral("VALUESTR")};
    const int moduleRows = kConfigSections * kConfigKeysPerSection;
    if (!insertRows(f.bare, QStringLiteral("CONFIG"), configColumns, moduleRows + kOtherModuleRows,
                    [&](int i, QVariantList& out) {
                        if (i < moduleRows) {
                            const int s = i / kConfigKeysPerSection, k = i % kConfigKeysPerSection;
                            out << module << section(s) << key(k) << value(s, k);
                        } else {
                            const int j = i - moduleRows;
                            out << (j % 2 ? QStringLiteral("Otel") : QStringLiteral("Muhasebe")) << section(j / 40)
                                << key(j % 40) << QString::number(j % 5);
                        }
                    },
                    f.error))
        return false;
    // Probes spread over the whole range of the module's rows.
    for (int p = 0; p < kProbeKeys; ++p) {
        const int i = int((qint64(p) * 7919) % moduleRows);
        const int s = i / kConfigKeysPerSection, k = i % kConfigKeysPerSection;
        ConfigKey c{section(s), key(k), value(s, k), section(s) + QLatin1Char(' ') + key(k)};
        f.plainCache.insert(c.cacheKey, c.value);
        f.keys.push_back(std::move(c));
    }

    // Counters: one row per numbered table, plus one for each side.
    const QStringList tables = {QStringLiteral("UYELER"),   QStringLiteral("SOZLESME"), QStringLiteral("TAHSILAT"),
                                QStringLiteral("GIRISLER"), QStringLiteral("RANDEVU"),  QStringLiteral("FATURA"),
                                QStringLiteral("KASA"),     QStringLiteral("SPAHIZMET"), QStringLiteral("DOLAP")};
    if (!insertRows(f.bare, QStringLiteral("SAYACLAR"), {QStringLiteral("TABLENAME"), QStringLiteral("SIRANO")},
                    kCounterRows + 2,
                    [&](int i, QVariantList& out) {
                        if (i == kCounterRows)
                            out << kCoreCounter << 1;
                        else if (i == kCounterRows + 1)
                            out << kBareCounter << 1;
                        else
                            out << QStringLiteral("%1_%2").arg(tables[i % tables.size()]).arg(i, 3, 10, QLatin1Char('0'))
                                << 1000 + i * 37;
                    },
                    f.error))
        return false;

    // Audit rows of about two years of a busy desk.
    const QStringList operations = {QStringLiteral("Ekle"), QStringLiteral("Değiştir"), QStringLiteral("Sil")};
    const QDate first = QDate::currentDate().addDays(-730);
    const QStringList logColumns = {QStringLiteral("TARIH"),   QStringLiteral("SAAT"),   d.id(QStringLiteral("TABLE")),
                                    d.id(QStringLiteral("USER")), QStringLiteral("ISLEM"), QStringLiteral("KAYITNO"),
                                    QStringLiteral("DEGISIKLIK")};
    if (!insertRows(f.bare, QStringLiteral("LOG"), logColumns, kLogRows,
                    [&](int i, QVariantList& out) {
                        const int secs = 8 * 3600 + (i * 97) % (14 * 3600);
                        out << Dialect::toDb(first.addDays(i * 730 / kLogRows))
                            << QStringLiteral("%1:%2:%3")
                                   .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                                   .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                                   .arg(secs % 60, 2, 10, QLatin1Char('0'))
                            << tables[i % tables.size()] << QStringLiteral("DESK%1(RESEPSYN)").arg(i % 4)
                            << operations[i % 3] << QString::number(i / 3 + 1)
                            << QStringLiteral("ADI: AYŞE YILMAZ -> AYŞE DEMİR; TELEFON: 0532 %1").arg(i % 10000000, 7, 10, QLatin1Char('0'));
                    },
                    f.error))
        return false;

    // Fresh statistics, as a database in use has them, so that the planners
    // choose as they would at the desk.
    QSqlQuery q(f.bare);
    const QStringList analyze = f.engine == Engine::Postgres
        ? QStringList{QStringLiteral("ANALYZE CONFIG"), QStringLiteral("ANALYZE SAYACLAR"), QStringLiteral("ANALYZE LOG")}
        : QStringList{QStringLiteral("ANALYZE")};
    for (const QString& s : analyze)
        if (!q.exec(s)) {
            f.error = queryError(q);
            return false;
        }
    return true;
}

bool prepareBare(Fixture& f)
{
    const Dialect& d = f.db->db().dialect();
    auto prepare = [&](std::unique_ptr<QSqlQuery>& q, const QString& sql) {
        q = std::make_unique<QSqlQuery>(f.bare);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            f.error = sql + QStringLiteral(": ") + queryError(*q);
            return false;
        }
        return true;
    };
    f.logDate = Dialect::toDb(QDate::currentDate()).toString();
    f.logTime = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    f.logUser = QStringLiteral("BENCH(") + ComputerName().left(8) + QLatin1Char(')');
    return prepare(f.configSelect,
                   QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?"))
        && prepare(f.counterUpdate,
                   QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = ? RETURNING SIRANO"))
        && prepare(f.logInsert, QStringLiteral("INSERT INTO LOG (TARIH,SAAT,%1,%2,ISLEM,KAYITNO,DEGISIKLIK) "
                                               "VALUES (?,?,?,?,?,?,?)")
                                    .arg(d.id(QStringLiteral("TABLE")), d.id(QStringLiteral("USER"))));
}

// Both sides must read the same thing, or the comparison compares nothing.
bool crossCheck(Fixture& f)
{
    FSDM->settings.on = false;
    for (const ConfigKey& k : f.keys) {
        const QString core = ReadConfigStr(k.section, k.key, QStringLiteral("missing"));
        f.configSelect->bindValue(0, FSDM->session.ModuleName);
        f.configSelect->bindValue(1, k.section);
        f.configSelect->bindValue(2, k.key);
        if (!f.configSelect->exec() || !f.configSelect->next()) {
            f.error = QStringLiteral("bare settings read found nothing for ") + k.cacheKey;
            return false;
        }
        const QString bare = f.configSelect->value(0).toString();
        f.configSelect->finish();
        if (core != k.value || bare != k.value) {
            f.error = QStringLiteral("settings read mismatch for %1: core %2, bare %3, seeded %4")
                          .arg(k.cacheKey, core, bare, k.value);
            return false;
        }
    }
    return true;
}

Fixture* fixture(benchmark::State& state, Engine engine)
{
    const QString contents = QStringLiteral("%1 settings, %2 audit rows")
                                 .arg(kConfigSections * kConfigKeysPerSection + kOtherModuleRows)
                                 .arg(kLogRows);
    return engineFixture(g_fixture, state, engine, contents, [](Fixture& f) {
        f.bare = f.db->bareConnection();
        if (!f.bare.isOpen())
            f.error = f.db->failure();
        else if (seed(f) && prepareBare(f))
            crossCheck(f);
    });
}

// ------------------------------------------------------------------ topics
// Each topic gives the core's call and the bare one for the i-th iteration;
// bare() returns false with the engine's error. block is how many calls each
// side makes per timed stretch of the pair: calls of a few nanoseconds are
// timed in blocks so that the clock's own cost does not swamp them.
// statement is true when the call runs SQL. Both calls stay out of line so
// that a profiler attributes each side's cost to it.

struct ConfigUncached {
    static constexpr bool statement = true;
    static constexpr const char* name = "ReadConfigUncached";
    static constexpr int block = 1;
    static void setUp(Fixture&) { FSDM->settings.on = false; }
    [[gnu::noinline]] static void core(Fixture& f, qint64 i)
    {
        const ConfigKey& k = f.keys[size_t(i & (kProbeKeys - 1))];
        QString v;
        ReadConfig(k.section, k.key, QString(), v);
        benchmark::DoNotOptimize(v);
    }
    [[gnu::noinline]] static bool bare(Fixture& f, qint64 i)
    {
        const ConfigKey& k = f.keys[size_t(i & (kProbeKeys - 1))];
        QSqlQuery& q = *f.configSelect;
        q.bindValue(0, FSDM->session.ModuleName);
        q.bindValue(1, k.section);
        q.bindValue(2, k.key);
        if (!q.exec() || !q.next())
            return false;
        QString v = q.value(0).toString();
        benchmark::DoNotOptimize(v);
        // Ends the read at once, as a careful caller does: an open read
        // statement would keep SQLite's snapshot and the server's portal.
        q.finish();
        return true;
    }
    static QString bareError(Fixture& f) { return queryError(*f.configSelect); }
};

struct ConfigCached {
    static constexpr bool statement = false;
    static constexpr const char* name = "ReadConfigCached";
    static constexpr int block = 64;
    static void setUp(Fixture& f)
    {
        FSDM->settings.on = true;
        for (const ConfigKey& k : f.keys)
            ReadConfigStr(k.section, k.key);
    }
    [[gnu::noinline]] static void core(Fixture& f, qint64 i)
    {
        const ConfigKey& k = f.keys[size_t(i & (kProbeKeys - 1))];
        QString v;
        ReadConfig(k.section, k.key, QString(), v);
        benchmark::DoNotOptimize(v);
    }
    // The floor: one lookup of a key the caller already holds.
    [[gnu::noinline]] static bool bare(Fixture& f, qint64 i)
    {
        const ConfigKey& k = f.keys[size_t(i & (kProbeKeys - 1))];
        QString v = f.plainCache.value(k.cacheKey);
        benchmark::DoNotOptimize(v);
        return true;
    }
    static QString bareError(Fixture&) { return {}; }
};

struct Counter {
    static constexpr bool statement = true;
    static constexpr const char* name = "NextCounter";
    static constexpr int block = 1;
    static void setUp(Fixture&) {}
    [[gnu::noinline]] static void core(Fixture&, qint64)
    {
        int n = NextCounter(kCoreCounter);
        benchmark::DoNotOptimize(n);
    }
    [[gnu::noinline]] static bool bare(Fixture& f, qint64)
    {
        QSqlQuery& q = *f.counterUpdate;
        q.bindValue(0, kBareCounter);
        if (!q.exec() || !q.next())
            return false;
        int n = q.value(0).toInt();
        benchmark::DoNotOptimize(n);
        q.finish();
        return true;
    }
    static QString bareError(Fixture& f) { return queryError(*f.counterUpdate); }
};

struct AuditLog {
    static constexpr bool statement = true;
    static constexpr const char* name = "WriteLog";
    static constexpr int block = 1;
    static void setUp(Fixture&) {}
    static QString change() { return QStringLiteral("ADI: AYŞE YILMAZ -> AYŞE DEMİR; TELEFON: 0532 111 22 33"); }
    [[gnu::noinline]] static void core(Fixture&, qint64 i)
    {
        WriteLog(QStringLiteral("UYELER"), QString::number(i), QStringLiteral("Değiştir"), change());
    }
    [[gnu::noinline]] static bool bare(Fixture& f, qint64 i)
    {
        QSqlQuery& q = *f.logInsert;
        q.bindValue(0, f.logDate);
        q.bindValue(1, f.logTime);
        q.bindValue(2, QStringLiteral("UYELER"));
        q.bindValue(3, f.logUser);
        q.bindValue(4, QStringLiteral("Değiştir"));
        q.bindValue(5, QString::number(i));
        q.bindValue(6, change());
        if (!q.exec())
            return false;
        q.finish();
        return true;
    }
    static QString bareError(Fixture& f) { return queryError(*f.logInsert); }
};

// ------------------------------------------------------------------ runners

// A message from the core while measuring means it took its error path.
bool coreQuiet(benchmark::State& state, Fixture& f, int before)
{
    if (f.db->prompt().count == before)
        return true;
    state.SkipWithError(("the core reported: " + f.db->prompt().lastText.toStdString()).c_str());
    return false;
}

template <class T>
void runCore(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    T::setUp(*f);
    const int before = f->db->prompt().count;
    qint64 i = 0;
    for (auto _ : state)
        T::core(*f, i++);
    if (coreQuiet(state, *f, before))
        state.SetItemsProcessed(state.iterations());
}

template <class T>
void runBare(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    T::setUp(*f);
    qint64 i = 0;
    for (auto _ : state)
        if (!T::bare(*f, i++)) {
            state.SkipWithError(T::bareError(*f).toStdString().c_str());
            break;
        }
    state.SetItemsProcessed(state.iterations());
}

// This thread's processor time: what the program itself spends, apart from
// the waits on the disk and the server, which are noisy and the same for
// both sides.
std::chrono::nanoseconds threadCpu()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

template <class T>
void runPair(benchmark::State& state, Engine engine)
{
    using Clock = std::chrono::steady_clock;
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    T::setUp(*f);
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{};
    std::chrono::nanoseconds coreCpu{}, bareCpu{};
    qint64 i = 0;
    bool ok = true;
    auto timeCore = [&] {
        const auto c0 = T::statement ? threadCpu() : std::chrono::nanoseconds{};
        const auto t0 = Clock::now();
        for (int b = 0; b < T::block; ++b)
            T::core(*f, i + b);
        core += Clock::now() - t0;
        if (T::statement)
            coreCpu += threadCpu() - c0;
    };
    auto timeBare = [&] {
        const auto c0 = T::statement ? threadCpu() : std::chrono::nanoseconds{};
        const auto t0 = Clock::now();
        for (int b = 0; b < T::block; ++b)
            ok = T::bare(*f, i + b) && ok;
        bare += Clock::now() - t0;
        if (T::statement)
            bareCpu += threadCpu() - c0;
    };
    for (auto _ : state) {
        inAlternatingOrder(state, timeCore, timeBare);
        i += T::block;
        if (!ok) {
            state.SkipWithError(T::bareError(*f).toStdString().c_str());
            return;
        }
    }
    if (!coreQuiet(state, *f, before))
        return;
    const double calls = double(state.iterations()) * T::block;
    auto perCall = [&](auto d) { return std::chrono::duration<double, std::nano>(d).count() / calls; };
    // Microseconds for statements, nanoseconds for in-memory lookups, so
    // that the printed figures keep their digits.
    const bool micro = perCall(core) > 1000;
    const double unit = micro ? 1000 : 1;
    const std::string u = micro ? "_us" : "_ns";
    state.counters["core" + u] = perCall(core) / unit;
    state.counters["bare" + u] = perCall(bare) / unit;
    state.counters["ratio"] = perCall(bare) > 0 ? perCall(core) / perCall(bare) : 0;
    // In-memory work has no waits, and its blocks are too short for the
    // processor clock, whose reading costs about a system call.
    if (T::statement) {
        state.counters["core_cpu" + u] = perCall(coreCpu) / unit;
        state.counters["bare_cpu" + u] = perCall(bareCpu) / unit;
        state.counters["cpu_ratio"] = perCall(bareCpu) > 0 ? perCall(coreCpu) / perCall(bareCpu) : 0;
    }
}

template <class T>
void registerTopic(Engine engine)
{
    auto name = [&](const char* side) {
        return QStringLiteral("%1/%2/%3").arg(QLatin1String(T::name), QLatin1String(side), engineTag(engine)).toStdString();
    };
    // Wall-clock time decides the iteration count: a statement's time is
    // mostly a wait on the disk or the server, which processor time misses.
    benchmark::RegisterBenchmark(name("core").c_str(), runCore<T>, engine)->UseRealTime();
    benchmark::RegisterBenchmark(name("bare").c_str(), runBare<T>, engine)->UseRealTime();
    benchmark::RegisterBenchmark(name("pair").c_str(), runPair<T>, engine)->UseRealTime();
}

void registerAll()
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        registerTopic<ConfigUncached>(engine);
        registerTopic<ConfigCached>(engine);
        registerTopic<Counter>(engine);
        registerTopic<AuditLog>(engine);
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
