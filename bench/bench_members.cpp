// Finding a member, measured beside the bare engine doing the same minimal
// work on the same database, on SQLite and on PostgreSQL.
//
// Topics (pairs only: the sides run in turn in one loop and each pass reports
// core_ms, bare_ms and ratio, so both see the same noise):
//   CardOpen     a card number read at the desk opens the member's card: the
//                look-up KARTNO -> UYEID (MemberIdOfCardNumber), then the
//                card's dataset over UYEKART with its one row (filter
//                "UYEID=?", fields declared from the table, as a standard
//                window opens its record) and every field of the row read;
//                bare: one prepared "SELECT * FROM UYEKART WHERE KARTNO = ?"
//                with next() and value(c) of every column. 512 numbers in turn.
//   NameSearch   "ışık" typed in the card list: MemberNameFilter as the
//                list's user condition on a TDDSet under a DDSetModel showing
//                seven columns, ordered by UYEID, every cell's display text
//                of the 1,000 matches read, fetching as a view scrolls; bare:
//                the same SELECT (same condition and values) prepared once,
//                next() and value(c) of the seven columns for the 1,000 rows.
//
// Beside each bare reference a fairer one (fair_ms, fair_ratio): the bare
// side reuses one statement prepared before the loop and, for the search,
// reads only the seven shown values, while opening a card or a list
// prepares its statements when it opens and keeps every column of a row for
// the record page. The fair side does just that with the engine alone: the
// card's two statements (number to id, the row by id) and the list's
// SELECT prepared per pass, every column read.
//
// The pairs also split the core's pass: lookup_ms (the card-number look-up),
// open_ms (the dataset's open(): its SELECT and first chunk of rows) and
// read_ms (the rest: reading the card's fields, or the grid's cells with the
// further chunks).
//
// Data: 100,000 members with a fixed seed, written with multi-row inserts
// (the search keys filled by the database's trigger as for any card), then
// ANALYZE. Exactly 1,000 surnames start with "IŞIK" in any case (Işık,
// IŞIKLAR, Işıkçı); 1,000 more are near misses the search must not find
// (İşikli, Isıklı, Işil). PostgreSQL runs need MORVIAN_TEST_PG.
#include "BenchDatabase.h"
#include "core/SqliteFunctions.h"
#include "core/TDDSet.h"
#include "framework/DDSetModel.h"
#include "members/card/CardNumberRules.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "members/card/MemberSearch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

using namespace morvian;
using namespace morvian::bench;

namespace {

constexpr int kMembers = 100000;
constexpr int kMatches = 1000;
constexpr int kNearMisses = 1000;
constexpr int kLookups = 512;
const QString kTyped = QStringLiteral("ışık");
const QStringList kShown = {QStringLiteral("UYEID"), QStringLiteral("ADI"),     QStringLiteral("SOYADI"),
                            QStringLiteral("KARTNO"), QStringLiteral("CEP"),     QStringLiteral("DTARIHI"),
                            QStringLiteral("AKTIF")};

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The core's pass in phases: the look-up (card numbers), the dataset's
// open() and reading the rows after it.
struct Phases {
    Clock::duration lookup{}, open{}, read{};
};

struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QString error;
    const schema::TableDecl* decl = nullptr;
    QStringList numbers;       // card numbers looked up in turn
    BoundFilter search;
    QString searchSql;         // the list's SELECT, for the bare side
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
    f.decl = schema::findDeclaredTable(QStringLiteral("UYEKART"));
    if (!f.decl) {
        f.error = QStringLiteral("UYEKART is not declared");
        return false;
    }
    // The trigger that keeps the search keys calls TRUPPER on SQLite, which
    // only connections of ours know: the seeding connection gets it too.
    if (f.engine == Engine::Sqlite && !registerSqliteFunctions(f.bare)) {
        f.error = QStringLiteral("TRUPPER could not be registered on the seeding connection");
        return false;
    }
    static const QStringList first = {
        "Ayşe", "Mehmet", "Fatma", "Mustafa", "Emine", "Ahmet", "Hatice", "Ali", "Zeynep", "Hüseyin",
        "Elif", "İbrahim", "Şule", "Ömer", "Gülşen", "Çağlar", "Irmak", "Ümit", "Deniz", "Özge"};
    static const QStringList last = {
        "Yılmaz", "KAYA", "Demir", "ŞAHİN", "Çelik", "YILDIZ", "Yıldırım", "ÖZTÜRK", "Aydın", "Özdemir",
        "ARSLAN", "Doğan", "Kılıç", "ASLAN", "Çetin", "Kara", "KOÇ", "Kurt", "Özkan", "ŞİMŞEK",
        "Polat", "Erdoğan", "Güneş", "Acar", "Bulut", "Tekin", "Uçar", "Keskin", "Ünal", "Sarı"};
    static const QStringList matches = {"Işık", "IŞIKLAR", "Işıkçı"};
    static const QStringList misses = {"İşikli", "Isıklı", "Işil"};
    // Which members carry the searched and the near-miss surnames.
    std::mt19937 random(20261217u);
    std::vector<int> order(kMembers);
    for (int i = 0; i < kMembers; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<char> kind(kMembers, 0);
    for (int i = 0; i < kMatches; ++i)
        kind[order[i]] = 1;
    for (int i = kMatches; i < kMatches + kNearMisses; ++i)
        kind[order[i]] = 2;
    std::vector<int> firstOf(kMembers), lastOf(kMembers);
    for (int i = 0; i < kMembers; ++i) {
        firstOf[i] = int(random() % first.size());
        lastOf[i] = int(random() % (kind[i] ? 3 : last.size()));
    }
    const QStringList columns = {"UYEID", "ADI", "SOYADI", "KARTNO", "TCKIMLIKNO", "CEP", "DTARIHI", "AKTIF", "UYEBAS",
                                 "UYEBITIS"};
    if (!insertRows(f.bare, QStringLiteral("UYEKART"), columns, kMembers,
                    [&](int i, QVariantList& out) {
                        const int id = i + 1;
                        const QString surname = kind[i] == 1 ? matches[lastOf[i]]
                            : kind[i] == 2                   ? misses[lastOf[i]]
                                                             : last[lastOf[i]];
                        const QDate start = QDate(2024, 1, 1).addDays(i % 700);
                        out << id << first[firstOf[i]] << surname
                            << (id % 2 ? NewCardNumber(id) : EmptyCardNumber(id))
                            << QString::number(10000000000LL + qint64(id) * 7919) << QStringLiteral("05%1").arg(id, 9, 10, QLatin1Char('0'))
                            << Dialect::toDb(QDate(1950, 1, 1).addDays((qint64(i) * 4513) % 21000))
                            << (i % 10 ? QStringLiteral("A") : QStringLiteral("P")) << Dialect::toDb(start)
                            << Dialect::toDb(start.addYears(1));
                    },
                    f.error))
        return false;
    if (!bareExec(f, f.engine == Engine::Postgres ? QStringLiteral("ANALYZE UYEKART") : QStringLiteral("ANALYZE")))
        return false;
    for (int i = 0; i < kLookups; ++i) {
        const int id = int(random() % kMembers) + 1;
        f.numbers << (id % 2 ? NewCardNumber(id) : EmptyCardNumber(id));
    }
    TMorvianDB& db = f.db->db();
    db.eUserID = 1;
    db.eUserCode = QStringLiteral("BENCH");
    f.search = MemberNameFilter(db.dialect(), kTyped);
    TDDSet probe(nullptr, &db);
    probe.eTableName = QStringLiteral("UYEKART");
    probe.declareFields(*f.decl);
    probe.eFilterUser = f.search.condition;
    probe.eFilterUserParams = f.search.params;
    probe.eOrder = QStringLiteral("UYEID");
    QVariantList params;
    f.searchSql = probe.buildSelect(&params);
    if (params != f.search.params) {
        f.error = QStringLiteral("the list's SELECT binds other values than the search");
        return false;
    }
    return true;
}

// Both sides must find the same rows, or the pair compares nothing.
bool crossCheck(Fixture& f)
{
    TMorvianDB& db = f.db->db();
    const SqlResult n = db.exec(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE ") + f.search.condition, f.search.params);
    if (!n.ok() || n.first().toInt() != kMatches) {
        f.error = QStringLiteral("the search finds %1 cards, not %2 %3").arg(n.first().toInt()).arg(kMatches).arg(n.error.message);
        return false;
    }
    const QVariant id = MemberIdOfCardNumber(db, f.numbers.first());
    if (id.isNull()) {
        f.error = QStringLiteral("card number %1 not found").arg(f.numbers.first());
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

void report(benchmark::State& state, Clock::duration core, Clock::duration bare, const Phases& p,
            Clock::duration fair = {})
{
    const double passes = double(state.iterations());
    state.counters["core_ms"] = ms(core) / passes;
    state.counters["bare_ms"] = ms(bare) / passes;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
    if (fair.count()) {
        state.counters["fair_ms"] = ms(fair) / passes;
        state.counters["fair_ratio"] = ms(fair) > 0 ? ms(core) / ms(fair) : 0;
    }
    if (p.lookup.count())
        state.counters["lookup_ms"] = ms(p.lookup) / passes;
    state.counters["open_ms"] = ms(p.open) / passes;
    state.counters["read_ms"] = ms(p.read) / passes;
}

// ------------------------------------------------------------------ card open

[[gnu::noinline]] bool coreCardOpen(Fixture& f, const QString& number, std::unique_ptr<TDDSet>& card, Phases& p)
{
    TMorvianDB& db = f.db->db();
    const auto t0 = Clock::now();
    const QVariant id = MemberIdOfCardNumber(db, number);
    const auto t1 = Clock::now();
    p.lookup += t1 - t0;
    if (id.isNull())
        return false;
    card = std::make_unique<TDDSet>(nullptr, &db);
    card->eTableName = QStringLiteral("UYEKART");
    card->declareFields(*f.decl);
    card->eFilter = QStringLiteral("UYEID=?");
    card->eFilterParams = {id};
    if (!card->open() || card->recordCount() != 1)
        return false;
    const auto t2 = Clock::now();
    p.open += t2 - t1;
    for (const TField& field : card->fields()) {
        QVariant v = card->value(field.name);
        benchmark::DoNotOptimize(v);
    }
    p.read += Clock::now() - t2;
    return true;
}

// The fairer reference: the engine alone doing what opening a card takes,
// the number's look-up and the card's row by its id, each statement
// prepared when the card opens (as any window opening a record must) and
// every column of the row read.
[[gnu::noinline]] bool fairCardOpen(QSqlDatabase& c, const QString& number)
{
    QSqlQuery find(c);
    find.setForwardOnly(true);
    if (!find.prepare(QStringLiteral("SELECT UYEID FROM UYEKART WHERE KARTNO = ?")))
        return false;
    find.bindValue(0, number);
    if (!find.exec() || !find.next())
        return false;
    const QVariant id = find.value(0);
    find.finish();
    QSqlQuery row(c);
    row.setForwardOnly(true);
    if (!row.prepare(QStringLiteral("SELECT * FROM UYEKART WHERE UYEID = ?")))
        return false;
    row.bindValue(0, id);
    if (!row.exec() || !row.next())
        return false;
    const int columns = row.record().count();
    for (int col = 0; col < columns; ++col) {
        QVariant v = row.value(col);
        benchmark::DoNotOptimize(v);
    }
    return true;
}

[[gnu::noinline]] bool bareCardOpen(QSqlQuery& q, const QString& number)
{
    q.bindValue(0, number);
    if (!q.exec() || !q.next())
        return false;
    const int columns = q.record().count();
    for (int c = 0; c < columns; ++c) {
        QVariant v = q.value(c);
        benchmark::DoNotOptimize(v);
    }
    q.finish();
    return true;
}

void cardOpenPair(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    QSqlQuery q(f->bare);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM UYEKART WHERE KARTNO = ?"))) {
        state.SkipWithError(q.lastError().text().toStdString().c_str());
        return;
    }
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{}, fair{};
    Phases phases;
    int next = 0;
    for (auto _ : state) {
        const QString number = f->numbers[next++ % f->numbers.size()];
        std::unique_ptr<TDDSet> card;
        bool coreOk = true, bareOk = true;
        inAlternatingOrder(
            state,
            [&] {
                const auto t0 = Clock::now();
                coreOk = coreCardOpen(*f, number, card, phases);
                core += Clock::now() - t0;
                card.reset();
            },
            [&] {
                const auto t0 = Clock::now();
                bareOk = bareCardOpen(q, number);
                const auto t1 = Clock::now();
                bare += t1 - t0;
                bareOk = bareOk && fairCardOpen(f->bare, number);
                fair += Clock::now() - t1;
            });
        if (!coreOk || !bareOk) {
            state.SkipWithError(coreOk ? q.lastError().text().toStdString().c_str() : "the card did not open");
            return;
        }
    }
    if (coreQuiet(state, *f->db, before))
        report(state, core, bare, phases, fair);
}

// ------------------------------------------------------------------ name search

struct List {
    std::unique_ptr<TDDSet> ds;
    std::unique_ptr<DDSetModel> model;
};

[[gnu::noinline]] bool coreSearch(Fixture& f, List& l, Phases& p)
{
    const auto t0 = Clock::now();
    // What the card list does with a typed name: a user condition, the
    // list read again, the rows shown as the grid scrolls.
    const BoundFilter search = MemberNameFilter(f.db->db().dialect(), kTyped);
    l.ds = std::make_unique<TDDSet>(nullptr, &f.db->db());
    l.ds->eTableName = QStringLiteral("UYEKART");
    l.ds->declareFields(*f.decl);
    l.ds->eOrder = QStringLiteral("UYEID");
    l.ds->eFilterUser = search.condition;
    l.ds->eFilterUserParams = search.params;
    l.model = std::make_unique<DDSetModel>(l.ds.get());
    DDSetModel& m = *l.model;
    m.setColumns(kShown);
    if (!l.ds->open())
        return false;
    const auto t1 = Clock::now();
    p.open += t1 - t0;
    const int cols = m.columnCount();
    for (int r = 0; r < kMatches; ++r) {
        while (r >= m.rowCount() && m.canFetchMore({}))
            m.fetchMore({});
        if (r >= m.rowCount())
            return false;
        for (int c = 0; c < cols; ++c) {
            QVariant v = m.data(m.index(r, c), Qt::DisplayRole);
            benchmark::DoNotOptimize(v);
        }
    }
    p.read += Clock::now() - t1;
    return true;
}

[[gnu::noinline]] bool bareSearch(Fixture& f, QSqlQuery& q, const QList<int>& shown)
{
    for (int i = 0; i < f.search.params.size(); ++i)
        q.bindValue(i, f.search.params[i]);
    if (!q.exec())
        return false;
    int rows = 0;
    while (q.next()) {
        for (int c : shown) {
            QVariant v = q.value(c);
            benchmark::DoNotOptimize(v);
        }
        ++rows;
    }
    q.finish();
    return rows == kMatches;
}

// The fairer reference: the same SELECT prepared when the list opens, and
// every column of each matching row read, as a list that also edits its
// rows on the record page keeps them.
[[gnu::noinline]] bool fairSearch(Fixture& f)
{
    QSqlQuery q(f.bare);
    q.setForwardOnly(true);
    if (!q.prepare(f.searchSql))
        return false;
    for (int i = 0; i < f.search.params.size(); ++i)
        q.bindValue(i, f.search.params[i]);
    if (!q.exec())
        return false;
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c) {
            QVariant v = q.value(c);
            benchmark::DoNotOptimize(v);
        }
        ++rows;
    }
    return rows == kMatches;
}

void searchPair(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    QSqlQuery q(f->bare);
    q.setForwardOnly(true);
    if (!q.prepare(f->searchSql)) {
        state.SkipWithError(q.lastError().text().toStdString().c_str());
        return;
    }
    QList<int> shown;
    {
        // The shown columns' places in the result.
        QSqlQuery columns(f->bare);
        if (!columns.exec(QStringLiteral("SELECT * FROM UYEKART WHERE 1 = 0"))) {
            state.SkipWithError(columns.lastError().text().toStdString().c_str());
            return;
        }
        for (const QString& name : kShown)
            shown << columns.record().indexOf(f->engine == Engine::Postgres ? name.toLower() : name);
    }
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{}, fair{};
    Phases phases;
    for (auto _ : state) {
        List l;
        bool coreOk = true, bareOk = true;
        inAlternatingOrder(
            state,
            [&] {
                const auto t0 = Clock::now();
                coreOk = coreSearch(*f, l, phases);
                core += Clock::now() - t0;
                l = List();
            },
            [&] {
                const auto t0 = Clock::now();
                bareOk = bareSearch(*f, q, shown);
                const auto t1 = Clock::now();
                bare += t1 - t0;
                bareOk = bareOk && fairSearch(*f);
                fair += Clock::now() - t1;
            });
        if (!coreOk || !bareOk) {
            state.SkipWithError(coreOk ? ("bare: " + q.lastError().text().toStdString()).c_str()
                                       : "the list did not show the matches");
            return;
        }
    }
    if (coreQuiet(state, *f->db, before))
        report(state, core, bare, phases, fair);
}

void registerAll()
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string e = engineTag(engine).toStdString();
        benchmark::RegisterBenchmark(("CardOpen/pair/" + e).c_str(), cardOpenPair, engine)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1);
        benchmark::RegisterBenchmark(("NameSearch/pair/" + e).c_str(), searchPair, engine)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The search keys and the unique card-number index are made by the
    // member card's schema objects as the data module starts.
    registerMemberCardSchemaObjects();
    registerAll();
    return RunRegisteredBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
