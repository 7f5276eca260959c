// The table dataset and its grid model, each measured beside the bare engine
// doing the same minimal work on the same database, on SQLite and on
// PostgreSQL.
//
// Topics:
//   FirstScreen     a list window opening on a 100,000-member table: a dataset
//                   on the table through the grid model, the first 1,000 rows'
//                   display text of every column, fetched as the grid scrolls;
//                   bare: a forward-only "SELECT * FROM <table>" read with
//                   next()/value() for the same 1,000 rows.
//   PostInserts     an entry window adding members in one cached group:
//                   append, setValue per column and post per row, then the
//                   group's Post; bare: one prepared INSERT run for the same
//                   rows inside one transaction. Two tables:
//                     /identity  key numbered by the engine (bare leaves it
//                                out as well); 10,000 rows;
//                     /counter   key UYEID numbered from SAYACLAR on append,
//                                as every integer ...ID key of the house is
//                                (bare binds the key itself); the group draws
//                                its numbers in blocks (a statement, and on
//                                SQLite a commit, per block: six for 1,000
//                                rows, fifteen for 10,000); 10,000 rows.
//
// Like bench_core, FirstScreen is registered as core, bare and pair; the
// inserts only as pairs, since one pass takes up to seconds. The pair runs the
// sides in turn in one loop and reports core_ms, bare_ms and ratio per pass:
// on a noisy machine the stand-alone figures are taken seconds apart, the pair
// sees the same noise on both sides. The FirstScreen pair adds a third side,
// text_ms: the bare read that also makes a text of every value with the
// value's own conversion, the least any grid does; text_ratio is the core
// beside it. The insert pairs split the core's pass into phases per row
// (append_us with the key draw, post_us for setValue and the cached post,
// group_us for the group's Post) and give the statements the core ran per row
// and the time spent inside them, by kind (counter draw, insert, re-read):
// what the dataset costs beyond its statements is the rest.
// What a side read is let go of right after its timed stretch, untimed, on
// every side alike: a grid's rows stay until its window closes.
// PostgreSQL runs need MORVIAN_TEST_PG (scripts/bench.sh starts a server and
// sets it); without it they are skipped with a message.
#include "BenchDatabase.h"
#include "framework/Desk.h"
#include "core/TDDSet.h"
#include "framework/DDSetModel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace morvian;
using namespace morvian::bench;

namespace {

// A club of a few years' standing; a grid's first screenful read far enough
// for the user to scroll a while; a large day's import of new members.
constexpr int kMembers = 100000;
constexpr int kScreenRows = 1000;
constexpr int kInsertRows = 10000;

const QString kListTable = QStringLiteral("BENCH_UYE");
const QString kCounterTable = QStringLiteral("BENCH_UYE_SAYAC");
const QString kCounterBareTable = QStringLiteral("BENCH_UYE_SAYAC_B");
const QString kIdentityTable = QStringLiteral("BENCH_UYE_OTO");
const QString kIdentityBareTable = QStringLiteral("BENCH_UYE_OTO_B");

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A member-like table. With counterKey the key is UYEID, which the dataset
// numbers from SAYACLAR; otherwise ID, numbered by the engine.
schema::TableDecl memberTable(const QString& name, bool counterKey)
{
    schema::FieldDecl key = counterKey ? schema::notNullF(schema::intF(QStringLiteral("UYEID"))) : schema::idKey(QStringLiteral("ID"));
    key.primaryKey = true;
    return schema::TableDecl{name,
                             {key, schema::textF(QStringLiteral("ADI"), 30), schema::textF(QStringLiteral("SOYADI"), 30),
                              schema::textF(QStringLiteral("TELEFON"), 20), schema::dateF(QStringLiteral("DOGUMTARIHI")),
                              schema::moneyF(QStringLiteral("BAKIYE")), schema::smallF(QStringLiteral("AKTIF"), QStringLiteral("0"))},
                             {}};
}

// The values of one member; the same generator seeds the list and feeds the
// inserts of both sides, so that neither side pays for making them.
struct Member {
    QString adi;
    QString soyadi;
    QString telefon;
    QDate dogum;
    double bakiye = 0;
    int aktif = 1;
};

Member member(int i)
{
    static const QStringList first = {
        QStringLiteral("Ayşe"),   QStringLiteral("Mehmet"), QStringLiteral("Fatma"),  QStringLiteral("Mustafa"),
        QStringLiteral("Emine"),  QStringLiteral("Ahmet"),  QStringLiteral("Hatice"), QStringLiteral("Ali"),
        QStringLiteral("Zeynep"), QStringLiteral("Hüseyin"), QStringLiteral("Elif"),  QStringLiteral("İbrahim"),
        QStringLiteral("Şule"),   QStringLiteral("Ömer"),   QStringLiteral("Gülşen"), QStringLiteral("Çağlar"),
        QStringLiteral("Irmak"),  QStringLiteral("Ümit"),   QStringLiteral("Deniz"),  QStringLiteral("Özge")};
    static const QStringList last = {
        QStringLiteral("YILMAZ"),  QStringLiteral("KAYA"),    QStringLiteral("DEMİR"),  QStringLiteral("ŞAHİN"),
        QStringLiteral("ÇELİK"),   QStringLiteral("YILDIZ"),  QStringLiteral("YILDIRIM"), QStringLiteral("ÖZTÜRK"),
        QStringLiteral("AYDIN"),   QStringLiteral("ÖZDEMİR"), QStringLiteral("ARSLAN"), QStringLiteral("DOĞAN"),
        QStringLiteral("KILIÇ"),   QStringLiteral("ASLAN"),   QStringLiteral("ÇETİN"),  QStringLiteral("KARA"),
        QStringLiteral("KOÇ"),     QStringLiteral("KURT"),    QStringLiteral("ÖZKAN"),  QStringLiteral("ŞİMŞEK")};
    Member m;
    m.adi = first[i % first.size()];
    m.soyadi = last[(i / 7) % last.size()];
    const int n = int((qint64(i) * 7919) % 10000000);
    m.telefon = QStringLiteral("05%1 %2 %3 %4")
                    .arg(30 + i % 26)
                    .arg(n / 10000, 3, 10, QLatin1Char('0'))
                    .arg(n / 100 % 100, 2, 10, QLatin1Char('0'))
                    .arg(n % 100, 2, 10, QLatin1Char('0'));
    m.dogum = QDate(1950, 1, 1).addDays((qint64(i) * 4513) % 21000);
    m.bakiye = double((qint64(i) * 3701) % 250000 - 50000) / 100.0;
    m.aktif = i % 10 == 0 ? 0 : 1;
    return m;
}

// One engine's database with its tables. Members are destroyed in reverse
// order: the connection before the database owning it.
struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QString error;
    schema::TableDecl listDecl;
    schema::TableDecl counterDecl;
    schema::TableDecl identityDecl;
    std::vector<Member> inserts;
};

// One database at a time: the data module is a process-wide singleton. The
// benchmarks are registered engine by engine, so each is built once.
std::unique_ptr<Fixture> g_fixture;

QString queryError(const QSqlQuery& q) { return q.lastError().text(); }


bool exec(Fixture& f, const QString& sql)
{
    QSqlQuery q(f.bare);
    if (q.exec(sql))
        return true;
    f.error = sql + QStringLiteral(": ") + queryError(q);
    return false;
}

// Empties the insert tables between passes, outside the figures.
bool emptyInsertTables(Fixture& f)
{
    for (const QString& t : {kCounterTable, kCounterBareTable, kIdentityTable, kIdentityBareTable})
        if (!exec(f, (f.engine == Engine::Postgres ? QStringLiteral("TRUNCATE TABLE ") : QStringLiteral("DELETE FROM ")) + t))
            return false;
    return true;
}

bool seed(Fixture& f)
{
    TMorvianDB& db = f.db->db();
    f.listDecl = memberTable(kListTable, true);
    f.counterDecl = memberTable(kCounterTable, true);
    f.identityDecl = memberTable(kIdentityTable, false);
    for (const schema::TableDecl& t : {f.listDecl, f.counterDecl, memberTable(kCounterBareTable, true), f.identityDecl,
                                       memberTable(kIdentityBareTable, false)})
        if (!CreateTableIfMissing(t, db)) {
            f.error = QStringLiteral("could not create ") + t.name + QStringLiteral(": ") + db.lastError().message;
            return false;
        }
    const QStringList columns = {QStringLiteral("UYEID"),       QStringLiteral("ADI"),    QStringLiteral("SOYADI"),
                                 QStringLiteral("TELEFON"),     QStringLiteral("DOGUMTARIHI"), QStringLiteral("BAKIYE"),
                                 QStringLiteral("AKTIF")};
    if (!insertRows(f.bare, kListTable, columns, kMembers,
                    [](int i, QVariantList& out) {
                        const Member m = member(i);
                        out << i + 1 << m.adi << m.soyadi << m.telefon << Dialect::toDb(m.dogum) << m.bakiye << m.aktif;
                    },
                    f.error))
        return false;
    // The list's counter stands where a desk would have left it.
    if (!insertRows(f.bare, QStringLiteral("SAYACLAR"), {QStringLiteral("TABLENAME"), QStringLiteral("SIRANO")}, 1,
                    [](int, QVariantList& out) { out << kListTable << kMembers + 1; }, f.error))
        return false;
    if (!exec(f, f.engine == Engine::Postgres ? QStringLiteral("ANALYZE BENCH_UYE") : QStringLiteral("ANALYZE")))
        return false;
    f.inserts.reserve(kInsertRows);
    for (int i = 0; i < kInsertRows; ++i)
        f.inserts.push_back(member(kMembers + i));
    // The desk always runs signed in: the dataset then fills the audit
    // columns a table has (these have none, but it looks for them).
    db.eUserID = 1;
    db.eUserCode = QStringLiteral("BENCH");
    return emptyInsertTables(f);
}

// Both sides must read the same rows, or the comparison compares nothing.
bool crossCheck(Fixture& f)
{
    TDDSet ds(nullptr, &FSDM->DB);
    ds.eTableName = kListTable;
    ds.declareFields(f.listDecl);
    DDSetModel model(&ds);
    if (!ds.open()) {
        f.error = QStringLiteral("dataset did not open: ") + ds.lastError().message;
        return false;
    }
    QSqlQuery q(f.bare);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + kListTable)) {
        f.error = queryError(q);
        return false;
    }
    for (int r = 0; r < kScreenRows; ++r) {
        while (r >= model.rowCount() && model.canFetchMore({}))
            model.fetchMore({});
        if (r >= model.rowCount() || !q.next()) {
            f.error = QStringLiteral("fewer rows than a screen");
            return false;
        }
        const QString core = model.data(model.index(r, 0)).toString();
        const QString bare = q.value(0).toString();
        if (core != bare) {
            f.error = QStringLiteral("row %1: core key %2, bare key %3").arg(r).arg(core, bare);
            return false;
        }
    }
    if (model.columnCount() != 7) {
        f.error = QStringLiteral("the grid shows %1 columns").arg(model.columnCount());
        return false;
    }
    return true;
}

Fixture* fixture(benchmark::State& state, Engine engine)
{
    return engineFixture(g_fixture, state, engine, QStringLiteral("%1 members").arg(kMembers), [](Fixture& f) {
        f.bare = f.db->bareConnection();
        if (!f.bare.isOpen())
            f.error = f.db->failure();
        else if (seed(f))
            crossCheck(f);
    });
}

// A message from the core while measuring means it took its error path.
bool coreQuiet(benchmark::State& state, Fixture& f, int before)
{
    if (f.db->prompt().count == before)
        return true;
    state.SkipWithError(("the core reported: " + f.db->prompt().lastText.toStdString()).c_str());
    return false;
}

// ------------------------------------------------------------------ first screen

// What a list window holds while it is open.
struct Screen {
    std::unique_ptr<TDDSet> ds;
    std::unique_ptr<DDSetModel> model;
};

// Both sides stay out of line so that a profiler attributes each one's cost
// to it; what they read is kept by the caller and released untimed.
[[gnu::noinline]] bool coreScreen(Fixture& f, Screen& s)
{
    s.ds = std::make_unique<TDDSet>(nullptr, &FSDM->DB);
    s.ds->eTableName = kListTable;
    s.ds->declareFields(f.listDecl);
    s.model = std::make_unique<DDSetModel>(s.ds.get());
    DDSetModel& m = *s.model;
    if (!s.ds->open())
        return false;
    const int cols = m.columnCount();
    for (int r = 0; r < kScreenRows; ++r) {
        // As a view does when the user scrolls to the last row it holds.
        while (r >= m.rowCount() && m.canFetchMore({}))
            m.fetchMore({});
        if (r >= m.rowCount())
            return false;
        for (int c = 0; c < cols; ++c) {
            QVariant v = m.data(m.index(r, c), Qt::DisplayRole);
            benchmark::DoNotOptimize(v);
        }
    }
    return true;
}

[[gnu::noinline]] bool bareScreen(Fixture& f, std::unique_ptr<QSqlQuery>& keep)
{
    keep = std::make_unique<QSqlQuery>(f.bare);
    QSqlQuery& q = *keep;
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + kListTable))
        return false;
    for (int r = 0; r < kScreenRows; ++r) {
        if (!q.next())
            return false;
        for (int c = 0; c < 7; ++c) {
            QVariant v = q.value(c);
            benchmark::DoNotOptimize(v);
        }
    }
    return true;
}

// The least any grid does beyond reading: a text of each value, as the
// value's own conversion gives it (no formats, no rules).
[[gnu::noinline]] bool bareTextScreen(Fixture& f, std::unique_ptr<QSqlQuery>& keep)
{
    keep = std::make_unique<QSqlQuery>(f.bare);
    QSqlQuery& q = *keep;
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + kListTable))
        return false;
    for (int r = 0; r < kScreenRows; ++r) {
        if (!q.next())
            return false;
        for (int c = 0; c < 7; ++c) {
            QString v = q.value(c).toString();
            benchmark::DoNotOptimize(v);
        }
    }
    return true;
}

void screenCore(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    const int before = f->db->prompt().count;
    for (auto _ : state) {
        Screen s;
        if (!coreScreen(*f, s)) {
            state.SkipWithError(("the dataset failed: " + s.ds->lastError().message.toStdString()).c_str());
            return;
        }
        state.PauseTiming();
        s = Screen();
        state.ResumeTiming();
    }
    coreQuiet(state, *f, before);
}

void screenBare(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    for (auto _ : state) {
        std::unique_ptr<QSqlQuery> q;
        if (!bareScreen(*f, q)) {
            state.SkipWithError(queryError(*q).toStdString().c_str());
            return;
        }
        state.PauseTiming();
        q.reset();
        state.ResumeTiming();
    }
}

void screenPair(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{}, text{};
    for (auto _ : state) {
        Screen s;
        std::unique_ptr<QSqlQuery> q, qt;
        bool coreOk = true, bareOk = true, textOk = true;
        // Each side lets go of its rows right after its stretch, untimed: the
        // two bare sides share a connection, and on PostgreSQL a read left
        // open there would make the next one drain its remaining rows first.
        const std::function<void()> sides[3] = {
            [&] {
                const auto t0 = Clock::now();
                coreOk = coreScreen(*f, s);
                core += Clock::now() - t0;
                if (coreOk)
                    s = Screen();
            },
            [&] {
                const auto t0 = Clock::now();
                bareOk = bareScreen(*f, q);
                bare += Clock::now() - t0;
                if (bareOk)
                    q.reset();
            },
            [&] {
                const auto t0 = Clock::now();
                textOk = bareTextScreen(*f, qt);
                text += Clock::now() - t0;
                if (textOk)
                    qt.reset();
            }};
        // Rotating which side goes first cancels any advantage of running
        // right after another one (warm caches, pages read).
        const int first = int(state.iterations() % 3);
        for (int k = 0; k < 3; ++k)
            sides[(first + k) % 3]();
        if (!coreOk || !bareOk || !textOk) {
            state.SkipWithError(!coreOk ? ("the dataset failed: " + s.ds->lastError().message.toStdString()).c_str()
                                        : queryError(!bareOk ? *q : *qt).toStdString().c_str());
            return;
        }
    }
    if (!coreQuiet(state, *f, before))
        return;
    const double n = double(state.iterations());
    state.counters["core_ms"] = ms(core) / n;
    state.counters["bare_ms"] = ms(bare) / n;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
    // Beside the bare read that also makes a text of every value.
    state.counters["text_ms"] = ms(text) / n;
    state.counters["text_ratio"] = ms(text) > 0 ? ms(core) / ms(text) : 0;
}

// ------------------------------------------------------------------ inserts

struct InsertTopic {
    bool counterKey;
    QString coreTable;
    QString bareTable;
    int rows;
};

// Where the core's pass goes, summed over the passes.
struct Phases {
    Clock::duration append{}, post{}, group{};
    // Time inside the connection's statements, by kind, and their number.
    Clock::duration counterSql{}, insertSql{}, selectSql{}, otherSql{};
    qint64 counterCount = 0, insertCount = 0, selectCount = 0, otherCount = 0;
};

// Times each statement of the core's connection from the moment it is
// handed over to the moment its result is back (two clock readings per
// statement, well under a percent of the cheapest one).
class StatementClock {
public:
    StatementClock(TMorvianDB& db, Phases& p) : m_db(db), m_phases(p)
    {
        TMorvianDB::Listener l;
        l.willExecute = [this](TMorvianDB&, const QString&) { m_started = Clock::now(); };
        l.executed = [this](TMorvianDB&, const QString& sql, qint64, const SqlError&) {
            const auto d = Clock::now() - m_started;
            if (sql.startsWith(QLatin1String("UPDATE SAYACLAR")) || sql.startsWith(QLatin1String("INSERT INTO SAYACLAR"))) {
                m_phases.counterSql += d;
                ++m_phases.counterCount;
            } else if (sql.startsWith(QLatin1String("INSERT"))) {
                m_phases.insertSql += d;
                ++m_phases.insertCount;
            } else if (sql.startsWith(QLatin1String("SELECT"))) {
                m_phases.selectSql += d;
                ++m_phases.selectCount;
            } else {
                m_phases.otherSql += d;
                ++m_phases.otherCount;
            }
        };
        m_id = m_db.addListener(std::move(l));
    }
    ~StatementClock() { m_db.removeListener(m_id); }

private:
    TMorvianDB& m_db;
    Phases& m_phases;
    Clock::time_point m_started;
    int m_id = 0;
};

// An entry window's dataset in its cached group, opened on the (empty) table.
struct EntryWindow {
    std::unique_ptr<TDDTransaction> group;
    std::unique_ptr<TDDSet> ds;
};

bool openEntry(Fixture& f, const InsertTopic& t, EntryWindow& w)
{
    w.group = std::make_unique<TDDTransaction>();
    w.group->CachedUpdates = true;
    w.ds = std::make_unique<TDDSet>(nullptr, &FSDM->DB);
    w.ds->eTableName = t.coreTable;
    w.ds->declareFields(t.counterKey ? f.counterDecl : f.identityDecl);
    w.group->AddDataSet(w.ds.get());
    return w.ds->open();
}

[[gnu::noinline]] bool coreInserts(Fixture& f, EntryWindow& w, int rows, Phases& p)
{
    TDDSet& ds = *w.ds;
    static const QString adi = QStringLiteral("ADI"), soyadi = QStringLiteral("SOYADI"), telefon = QStringLiteral("TELEFON"),
                         dogum = QStringLiteral("DOGUMTARIHI"), bakiye = QStringLiteral("BAKIYE"), aktif = QStringLiteral("AKTIF");
    try {
        for (int i = 0; i < rows; ++i) {
            const Member& m = f.inserts[size_t(i)];
            const auto t0 = Clock::now();
            ds.append();
            const auto t1 = Clock::now();
            ds.setValue(adi, m.adi);
            ds.setValue(soyadi, m.soyadi);
            ds.setValue(telefon, m.telefon);
            ds.setValue(dogum, m.dogum);
            ds.setValue(bakiye, m.bakiye);
            ds.setValue(aktif, m.aktif);
            ds.post();
            const auto t2 = Clock::now();
            p.append += t1 - t0;
            p.post += t2 - t1;
        }
        const auto t3 = Clock::now();
        w.group->Post();
        p.group += Clock::now() - t3;
    } catch (const AbortFlowException&) {
        return false;
    }
    return true;
}

[[gnu::noinline]] bool bareInserts(Fixture& f, const InsertTopic& t, QString& error)
{
    const Dialect& d = f.db->db().dialect();
    QSqlQuery q(f.bare);
    q.setForwardOnly(true);
    // The same write-transaction start as the program's.
    if (!q.exec(d.beginWriteSql())) {
        error = queryError(q);
        return false;
    }
    const QString columns = QStringLiteral("ADI,SOYADI,TELEFON,DOGUMTARIHI,BAKIYE,AKTIF");
    const bool ok = t.counterKey
        ? q.prepare(QStringLiteral("INSERT INTO %1 (UYEID,%2) VALUES (?,?,?,?,?,?,?)").arg(t.bareTable, columns))
        : q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?,?,?,?,?,?)").arg(t.bareTable, columns));
    if (!ok) {
        error = queryError(q);
        return false;
    }
    int key = 1;
    for (int r = 0; r < t.rows; ++r) {
        const Member& m = f.inserts[size_t(r)];
        int i = 0;
        if (t.counterKey)
            q.bindValue(i++, key++);
        q.bindValue(i++, m.adi);
        q.bindValue(i++, m.soyadi);
        q.bindValue(i++, m.telefon);
        q.bindValue(i++, Dialect::toDb(m.dogum));
        q.bindValue(i++, m.bakiye);
        q.bindValue(i++, m.aktif);
        if (!q.exec()) {
            error = queryError(q);
            QSqlQuery(f.bare).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    q.finish();
    if (!q.exec(QStringLiteral("COMMIT"))) {
        error = queryError(q);
        return false;
    }
    return true;
}

qint64 rowsIn(Fixture& f, const QString& table)
{
    QSqlQuery q(f.bare);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

void insertPair(benchmark::State& state, Engine engine, InsertTopic t)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{};
    Phases p;
    for (auto _ : state) {
        EntryWindow w;
        if (!openEntry(*f, t, w)) {
            state.SkipWithError(("the dataset did not open: " + w.ds->lastError().message.toStdString()).c_str());
            return;
        }
        bool coreOk = true, bareOk = true;
        QString bareError;
        auto timeCore = [&] {
            StatementClock statements(f->db->db(), p);
            const auto t0 = Clock::now();
            coreOk = coreInserts(*f, w, t.rows, p);
            core += Clock::now() - t0;
        };
        auto timeBare = [&] {
            const auto t0 = Clock::now();
            bareOk = bareInserts(*f, t, bareError);
            bare += Clock::now() - t0;
        };
        inAlternatingOrder(state, timeCore, timeBare);
        if (!coreOk || !coreQuiet(state, *f, before)) {
            if (!coreOk)
                state.SkipWithError(("the core refused: " + f->db->prompt().lastText.toStdString()).c_str());
            return;
        }
        if (!bareOk) {
            state.SkipWithError(bareError.toStdString().c_str());
            return;
        }
        w = EntryWindow();
        const qint64 c = rowsIn(*f, t.coreTable), b = rowsIn(*f, t.bareTable);
        if (c != t.rows || b != t.rows) {
            state.SkipWithError(QStringLiteral("rows written: core %1, bare %2").arg(c).arg(b).toStdString().c_str());
            return;
        }
        if (!emptyInsertTables(*f)) {
            state.SkipWithError(f->error.toStdString().c_str());
            return;
        }
    }
    const double passes = double(state.iterations());
    const double rows = passes * t.rows;
    auto perRowUs = [&](Clock::duration d) { return ms(d) * 1000.0 / rows; };
    state.counters["core_ms"] = ms(core) / passes;
    state.counters["bare_ms"] = ms(bare) / passes;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
    state.counters["append_us"] = perRowUs(p.append);
    state.counters["post_us"] = perRowUs(p.post);
    state.counters["group_us"] = perRowUs(p.group);
    state.counters["bare_us"] = perRowUs(bare);
    // Statements per row and the time inside them per row, by kind.
    state.counters["counter_sql_us"] = perRowUs(p.counterSql);
    state.counters["insert_sql_us"] = perRowUs(p.insertSql);
    state.counters["reread_sql_us"] = perRowUs(p.selectSql);
    state.counters["other_sql_us"] = perRowUs(p.otherSql);
    state.counters["stmts_per_row"] = double(p.counterCount + p.insertCount + p.selectCount + p.otherCount) / rows;
}

void registerAll()
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string e = engineTag(engine).toStdString();
        benchmark::RegisterBenchmark(("FirstScreen/core/" + e).c_str(), screenCore, engine)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FirstScreen/bare/" + e).c_str(), screenBare, engine)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FirstScreen/pair/" + e).c_str(), screenPair, engine)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
        // Two passes: each side goes first once.
        benchmark::RegisterBenchmark(("PostInserts/identity/pair/" + e + "/rows:10000").c_str(), insertPair, engine,
                                     InsertTopic{false, kIdentityTable, kIdentityBareTable, kInsertRows})
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        // The keys are drawn on append, outside the group's transaction, in
        // blocks that grow fourfold up to 1,024 numbers: a statement (on
        // SQLite a commit) per block, not per row. counter_sql_us and
        // stmts_per_row show what the draws cost.
        benchmark::RegisterBenchmark(
            ("PostInserts/counter/pair/" + e + "/rows:" + std::to_string(kInsertRows)).c_str(), insertPair, engine,
            InsertTopic{true, kCounterTable, kCounterBareTable, kInsertRows})
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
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
