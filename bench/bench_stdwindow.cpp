// The standard table window's list, measured beside the bare engine running
// the same SELECT on the same connection and reading the same rows, on SQLite
// and on PostgreSQL.
//
// Topics, on a 100,000-member table:
//   FirstScreen   a list window opened: the window made from its declaration,
//                 shown (offscreen), its list opened with the unfiltered row
//                 limit (1,000) and the first chunk of rows fetched, and the
//                 first screen painted (each visible cell read from the grid).
//                 Bare: the window's own SELECT ... LIMIT 1000 run with
//                 exec() as the dataset runs it, next() and value(c) of every
//                 column for as many rows as the window's dataset read.
//   Filter        the list already shown, a surname prefix typed in the
//                 filter row ("şah": the ŞAHİN family, 5% of the members),
//                 ApplyGridFilter, the first chunk of the filtered rows
//                 fetched and the screen painted. Bare: the window's filtered
//                 SELECT, prepared with its bound value as the dataset runs
//                 it, read for the same rows.
//
// Each topic runs as a pair: the two sides in turn in one loop, so that both
// see the same noise. Each topic has a second pair, `grid`, whose bare side
// is the least a grid window costs: the same bare read put into a
// QStandardItemModel (the same rows and columns, with captions and widths)
// under a plain QTableView in a window of the same size, created, shown and
// painted (Filter: the shown grid emptied and given the filtered rows). Its
// ratio says what the window costs beyond making and painting any grid. Counters per pass: core_ms, bare_ms and ratio, the
// phases of the window's side (create_ms: constructor and declaration with
// the design row; show_ms: show() with the list's query and first chunk;
// apply_ms: the filter typed and applied; paint_ms: the events that lay out
// and paint), the rows each side read (rows), the grid rows painted
// (painted_rows) and the statements the window ran on its connection
// (stmts). Between the sides, untimed, the window's list lets go of its
// cursor: on PostgreSQL an open cursor holds the connection both sides use.
// PostgreSQL runs need MORVIAN_TEST_PG (scripts/bench.sh starts a server and
// sets it); without it they are skipped with a message.
#include "BenchDatabase.h"
#include "framework/Desk.h"
#include "core/TDDSet.h"
#include "framework/StdGridHeader.h"
#include "framework/TFStdDev.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QHeaderView>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace morvian;
using namespace morvian::bench;

namespace {

constexpr int kMembers = 100000;
const QString kListTable = QStringLiteral("BENCH_LISTE");
// The filter row's column and what is typed there.
constexpr int kFilterColumn = 2;   // SOYADI
const QString kTyped = QStringLiteral("şah");
// Rows whose surname is ŞAHİN (the fourth of twenty, in runs of seven).
int typedMatches()
{
    int n = 0;
    for (int i = 0; i < kMembers; ++i)
        n += (i / 7) % 20 == 3;
    return n;
}

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

schema::TableDecl listTable()
{
    schema::FieldDecl key = schema::notNullF(schema::intF(QStringLiteral("UYEID")));
    key.primaryKey = true;
    return schema::TableDecl{kListTable,
                             {key, schema::textF(QStringLiteral("ADI"), 30), schema::textF(QStringLiteral("SOYADI"), 30),
                              schema::textF(QStringLiteral("TELEFON"), 20), schema::dateF(QStringLiteral("DOGUMTARIHI")),
                              schema::moneyF(QStringLiteral("BAKIYE")), schema::smallF(QStringLiteral("AKTIF"), QStringLiteral("0"))},
                             {}};
}

// Twenty first names and twenty surnames, each surname on 5% of the rows in
// runs of seven.
void memberRow(int i, QVariantList& out)
{
    static const QStringList first = {
        QStringLiteral("Ayşe"),   QStringLiteral("Mehmet"),  QStringLiteral("Fatma"),  QStringLiteral("Mustafa"),
        QStringLiteral("Emine"),  QStringLiteral("Ahmet"),   QStringLiteral("Hatice"), QStringLiteral("Ali"),
        QStringLiteral("Zeynep"), QStringLiteral("Hüseyin"), QStringLiteral("Elif"),   QStringLiteral("İbrahim"),
        QStringLiteral("Şule"),   QStringLiteral("Ömer"),    QStringLiteral("Gülşen"), QStringLiteral("Çağlar"),
        QStringLiteral("Irmak"),  QStringLiteral("Ümit"),    QStringLiteral("Deniz"),  QStringLiteral("Özge")};
    static const QStringList last = {
        QStringLiteral("YILMAZ"), QStringLiteral("KAYA"),    QStringLiteral("DEMİR"),    QStringLiteral("ŞAHİN"),
        QStringLiteral("ÇELİK"),  QStringLiteral("YILDIZ"),  QStringLiteral("YILDIRIM"), QStringLiteral("ÖZTÜRK"),
        QStringLiteral("AYDIN"),  QStringLiteral("ÖZDEMİR"), QStringLiteral("ARSLAN"),   QStringLiteral("DOĞAN"),
        QStringLiteral("KILIÇ"),  QStringLiteral("ASLAN"),   QStringLiteral("ÇETİN"),    QStringLiteral("KARA"),
        QStringLiteral("KOÇ"),    QStringLiteral("KURT"),    QStringLiteral("ÖZKAN"),    QStringLiteral("ŞİMŞEK")};
    const int n = int((qint64(i) * 7919) % 10000000);
    out << i + 1 << first[i % first.size()] << last[(i / 7) % last.size()]
        << QStringLiteral("05%1 %2 %3").arg(30 + i % 26).arg(n / 10000, 3, 10, QLatin1Char('0')).arg(n % 10000, 4, 10, QLatin1Char('0'))
        << Dialect::toDb(QDate(1950, 1, 1).addDays((qint64(i) * 4513) % 21000))
        << double((qint64(i) * 3701) % 250000 - 50000) / 100.0 << (i % 10 == 0 ? 0 : 1);
}

// The member list as a desk declares it. Every cell the grid paints asks the
// window for its row colour, which is where the painted cells are counted.
class TFBenchListe : public TFStdDev {
public:
    explicit TFBenchListe(const schema::TableDecl& fields) : TFStdDev(nullptr)
    {
        setObjectName(QStringLiteral("FBenchListe"));
        StdListDeclaration d;
        d.caption = QStringLiteral("Üye Listesi");
        d.table = kListTable;
        d.order = QStringLiteral("UYEID");
        d.fields = fields;
        auto column = [](const char* field, const QString& label, int width, const QString& format = {}) {
            StdColumn c;
            c.field = QLatin1String(field);
            c.label = label;
            c.width = width;
            c.format = format;
            return c;
        };
        StdColumn aktif = column("AKTIF", QStringLiteral("Aktif"), 50);
        aktif.editor = StdEditor::Check;
        d.columns = {column("UYEID", QStringLiteral("No"), 70),
                     column("ADI", QStringLiteral("Adı"), 120),
                     column("SOYADI", QStringLiteral("Soyadı"), 120),
                     column("TELEFON", QStringLiteral("Telefon"), 120),
                     column("DOGUMTARIHI", QStringLiteral("Doğum Tarihi"), 100, QStringLiteral("dd.MM.yyyy")),
                     column("BAKIYE", QStringLiteral("Bakiye"), 100, QStringLiteral("#,##0.00")),
                     aktif};
        declare(d);
    }
    QColor RowColor(int) const override
    {
        ++paintedCells;
        return {};
    }
    mutable int paintedCells = 0;
};

// One statement as the window's dataset ran it.
struct Statement {
    QString sql;
    QVariantList params;
};

struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QString error;
    schema::TableDecl decl;
    Statement unfiltered, filtered;
    int unfilteredRows = 0, filteredRows = 0;
    // The list window of the filter topic, shown once.
    std::unique_ptr<TFBenchListe> window;
};

std::unique_ptr<Fixture> g_fixture;

TMorvianDB& connection(Fixture& f) { return f.db->db(); }

// Waits for nothing: hands the posted events (layout, expose, paint) their turn.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Counts the statements of the window's connection while it lives.
class StatementCount {
public:
    explicit StatementCount(TMorvianDB& db) : m_db(db)
    {
        TMorvianDB::Listener l;
        l.willExecute = [this](TMorvianDB&, const QString&) { ++count; };
        m_id = m_db.addListener(std::move(l));
    }
    ~StatementCount() { m_db.removeListener(m_id); }
    int count = 0;

private:
    TMorvianDB& m_db;
    int m_id = 0;
};

bool bareExec(QSqlQuery& q, const Statement& s)
{
    q.setForwardOnly(true);
    // As the dataset's cursor does: a text without values runs directly (a
    // prepared one runs through EXECUTE on PostgreSQL).
    if (s.params.isEmpty())
        return q.exec(s.sql);
    if (!q.prepare(s.sql))
        return false;
    for (int i = 0; i < s.params.size(); ++i)
        q.bindValue(i, s.params[i]);
    return q.exec();
}

// Reads rows like the dataset: every column of each row.
[[gnu::noinline]] bool bareRead(Fixture& f, const Statement& s, int rows, std::unique_ptr<QSqlQuery>& keep)
{
    keep = std::make_unique<QSqlQuery>(connection(f).qdb());
    QSqlQuery& q = *keep;
    if (!bareExec(q, s))
        return false;
    const int cols = q.record().count();
    for (int r = 0; r < rows; ++r) {
        if (!q.next())
            return false;
        for (int c = 0; c < cols; ++c) {
            QVariant v = q.value(c);
            benchmark::DoNotOptimize(v);
        }
    }
    return true;
}

// The bare grid: a window with a plain QTableView over a QStandardItemModel,
// with the list window's size, captions and column widths.
class PlainGridWindow : public QWidget {
public:
    PlainGridWindow()
    {
        resize(900, 560);
        auto* l = new QVBoxLayout(this);
        view = new QTableView(this);
        model = new QStandardItemModel(0, 7, this);
        model->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Adı"), QStringLiteral("Soyadı"),
                                          QStringLiteral("Telefon"), QStringLiteral("Doğum Tarihi"),
                                          QStringLiteral("Bakiye"), QStringLiteral("Aktif")});
        view->setModel(model);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(22);
        const int widths[] = {70, 120, 120, 120, 100, 100, 50};
        for (int c = 0; c < 7; ++c)
            view->horizontalHeader()->resizeSection(c, widths[c]);
        l->addWidget(view);
    }
    QTableView* view = nullptr;
    QStandardItemModel* model = nullptr;
};

// The bare read into the grid's model: one item per value.
[[gnu::noinline]] bool bareFill(Fixture& f, const Statement& s, int rows, QStandardItemModel& model,
                                std::unique_ptr<QSqlQuery>& keep)
{
    keep = std::make_unique<QSqlQuery>(connection(f).qdb());
    QSqlQuery& q = *keep;
    if (!bareExec(q, s))
        return false;
    const int cols = qMin(q.record().count(), model.columnCount());
    model.setRowCount(0);
    for (int r = 0; r < rows; ++r) {
        if (!q.next())
            return false;
        QList<QStandardItem*> items;
        items.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            auto* item = new QStandardItem;
            item->setData(q.value(c), Qt::DisplayRole);
            items << item;
        }
        model.appendRow(items);
    }
    return true;
}

int countRows(Fixture& f, const Statement& s)
{
    QSqlQuery q(connection(f).qdb());
    int n = 0;
    if (!bareExec(q, s))
        return -1;
    while (q.next())
        ++n;
    return n;
}

bool seed(Fixture& f)
{
    TMorvianDB& db = connection(f);
    f.decl = listTable();
    if (!CreateTableIfMissing(f.decl, db)) {
        f.error = QStringLiteral("could not create the list table: ") + db.lastError().message;
        return false;
    }
    QSqlDatabase bare = f.db->bareConnection();
    if (!bare.isOpen()) {
        f.error = f.db->failure();
        return false;
    }
    const QStringList columns = {QStringLiteral("UYEID"),   QStringLiteral("ADI"),         QStringLiteral("SOYADI"),
                                 QStringLiteral("TELEFON"), QStringLiteral("DOGUMTARIHI"), QStringLiteral("BAKIYE"),
                                 QStringLiteral("AKTIF")};
    if (!insertRows(bare, kListTable, columns, kMembers, memberRow, f.error))
        return false;
    QSqlQuery analyze(bare);
    if (!analyze.exec(f.engine == Engine::Postgres ? QStringLiteral("ANALYZE ") + kListTable : QStringLiteral("ANALYZE"))) {
        f.error = analyze.lastError().text();
        return false;
    }
    // A desk signed in with the list's default row limit.
    db.eUserID = 1;
    db.eUserCode = QStringLiteral("BENCH");
    FSDM->session.GroupCode = QStringLiteral("GENEL");
    FSDM->session.UserLevel = 4;
    FSDM->session.StdListRecordCount = QStringLiteral("1000");
    return true;
}

// Opens the window once (its design row is written then, as on a desk's
// first open), takes the statements its list runs, and checks that the
// bare side's statements give the rows the window shows.
bool prepare(Fixture& f)
{
    f.window = std::make_unique<TFBenchListe>(f.decl);
    TFBenchListe& w = *f.window;
    w.show();
    settle();
    if (!w.tDBG->isActive()) {
        f.error = QStringLiteral("the list did not open: ") + w.tDBG->lastError().message;
        return false;
    }
    if (w.FormMaxKayitSayisi != QLatin1String("1000")) {
        f.error = QStringLiteral("row limit %1 instead of 1000").arg(w.FormMaxKayitSayisi);
        return false;
    }
    f.unfiltered = {w.tDBG->sqlText(), w.tDBG->sqlParams()};
    f.unfilteredRows = w.tDBG->recordCount();
    // Counted with the list closed: on PostgreSQL its open cursor holds the
    // connection.
    w.tDBG->close();
    if (!f.unfiltered.sql.contains(QLatin1String("LIMIT 1000")) || countRows(f, f.unfiltered) != 1000) {
        f.error = QStringLiteral("the unfiltered list is not limited to 1000 rows: ") + f.unfiltered.sql;
        return false;
    }
    if (w.paintedCells == 0) {
        f.error = QStringLiteral("the grid painted nothing");
        return false;
    }
    w.listHeader()->setFilterText(kFilterColumn, kTyped);
    w.ApplyGridFilter();
    settle();
    f.filtered = {w.tDBG->sqlText(), w.tDBG->sqlParams()};
    f.filteredRows = w.tDBG->recordCount();
    w.tDBG->close();
    const int matches = countRows(f, f.filtered);
    if (f.filtered.params.isEmpty() || matches != typedMatches()) {
        f.error = QStringLiteral("the filter gives %1 rows instead of %2: %3").arg(matches).arg(typedMatches()).arg(f.filtered.sql);
        return false;
    }
    if (f.unfilteredRows <= 0 || f.filteredRows <= 0 || f.filteredRows >= matches) {
        f.error = QStringLiteral("the list read %1 and %2 rows").arg(f.unfilteredRows).arg(f.filteredRows);
        return false;
    }
    return true;
}

Fixture* fixture(benchmark::State& state, Engine engine)
{
    return engineFixture(g_fixture, state, engine, QStringLiteral("%1 members").arg(kMembers), [](Fixture& f) {
        if (seed(f))
            prepare(f);
    });
}

bool coreQuiet(benchmark::State& state, Fixture& f, int before)
{
    if (f.db->prompt().count == before)
        return true;
    state.SkipWithError(("the window reported: " + f.db->prompt().lastText.toStdString()).c_str());
    return false;
}

// What the window's side of a pass took, summed over the passes.
struct Phases {
    Clock::duration create{}, show{}, apply{}, paint{};
    qint64 rows = 0, paintedCells = 0, statements = 0;
};

// ------------------------------------------------------------------ first screen

[[gnu::noinline]] bool coreFirstScreen(Fixture& f, std::unique_ptr<TFBenchListe>& keep, Phases& p)
{
    StatementCount statements(connection(f));
    const auto t0 = Clock::now();
    keep = std::make_unique<TFBenchListe>(f.decl);
    TFBenchListe& w = *keep;
    const auto t1 = Clock::now();
    w.show();
    const auto t2 = Clock::now();
    settle();
    const auto t3 = Clock::now();
    p.create += t1 - t0;
    p.show += t2 - t1;
    p.paint += t3 - t2;
    p.rows += w.tDBG->recordCount();
    p.paintedCells += w.paintedCells;
    p.statements += statements.count;
    return w.tDBG->isActive() && w.tDBG->recordCount() == f.unfilteredRows && w.paintedCells > 0;
}

[[gnu::noinline]] bool bareGridFirstScreen(Fixture& f, std::unique_ptr<PlainGridWindow>& keep,
                                           std::unique_ptr<QSqlQuery>& q)
{
    keep = std::make_unique<PlainGridWindow>();
    if (!bareFill(f, f.unfiltered, f.unfilteredRows, *keep->model, q))
        return false;
    keep->show();
    settle();
    return keep->model->rowCount() == f.unfilteredRows;
}

void firstScreenPair(benchmark::State& state, Engine engine, bool plainGrid)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    f->window.reset();
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{};
    Phases p;
    for (auto _ : state) {
        bool coreOk = true, bareOk = true;
        QString bareError;
        auto timeCore = [&] {
            std::unique_ptr<TFBenchListe> w;
            const auto t0 = Clock::now();
            coreOk = coreFirstScreen(*f, w, p);
            core += Clock::now() - t0;
            // Closed untimed: a desk keeps the window while it works.
            w.reset();
        };
        auto timeBare = [&] {
            std::unique_ptr<QSqlQuery> q;
            std::unique_ptr<PlainGridWindow> grid;
            const auto t0 = Clock::now();
            bareOk = plainGrid ? bareGridFirstScreen(*f, grid, q) : bareRead(*f, f->unfiltered, f->unfilteredRows, q);
            bare += Clock::now() - t0;
            if (!bareOk)
                bareError = q->lastError().text();
            // Closed untimed, as the window's side.
            grid.reset();
        };
        inAlternatingOrder(state, timeCore, timeBare);
        if (!coreOk) {
            state.SkipWithError("the window did not show its first screen");
            return;
        }
        if (!bareOk) {
            state.SkipWithError(bareError.toStdString().c_str());
            return;
        }
    }
    if (!coreQuiet(state, *f, before))
        return;
    const double n = double(state.iterations());
    state.counters["core_ms"] = ms(core) / n;
    state.counters["bare_ms"] = ms(bare) / n;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
    state.counters["create_ms"] = ms(p.create) / n;
    state.counters["show_ms"] = ms(p.show) / n;
    state.counters["paint_ms"] = ms(p.paint) / n;
    state.counters["rows"] = double(p.rows) / n;
    state.counters["painted_rows"] = double(p.paintedCells) / n / 7;
    state.counters["stmts"] = double(p.statements) / n;
}

// ------------------------------------------------------------------ filter

[[gnu::noinline]] bool coreFilter(Fixture& f, TFBenchListe& w, Phases& p)
{
    StatementCount statements(connection(f));
    w.paintedCells = 0;
    const auto t0 = Clock::now();
    w.listHeader()->setFilterText(kFilterColumn, kTyped);
    w.ApplyGridFilter();
    const auto t1 = Clock::now();
    settle();
    const auto t2 = Clock::now();
    p.apply += t1 - t0;
    p.paint += t2 - t1;
    p.rows += w.tDBG->recordCount();
    p.paintedCells += w.paintedCells;
    p.statements += statements.count;
    const bool ok = w.tDBG->isActive() && w.tDBG->recordCount() == f.filteredRows && w.paintedCells > 0;
    if (!ok)
        f.error = QStringLiteral("open %1, %2 rows read instead of %3, %4 cells painted")
                      .arg(w.tDBG->isActive())
                      .arg(w.tDBG->recordCount())
                      .arg(f.filteredRows)
                      .arg(w.paintedCells);
    return ok;
}

void filterPair(benchmark::State& state, Engine engine, bool plainGrid)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    std::unique_ptr<PlainGridWindow> grid;
    if (plainGrid) {
        grid = std::make_unique<PlainGridWindow>();
        grid->show();
        settle();
    }
    if (!f->window) {
        f->window = std::make_unique<TFBenchListe>(f->decl);
        f->window->show();
        settle();
        f->window->tDBG->close();
    }
    TFBenchListe& w = *f->window;
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{};
    Phases p;
    for (auto _ : state) {
        bool coreOk = true, bareOk = true;
        QString bareError;
        auto timeCore = [&] {
            // The list as the user sees it before typing: unfiltered, open.
            w.listHeader()->setFilterText(kFilterColumn, QString());
            w.ApplyGridFilter();
            settle();
            const auto t0 = Clock::now();
            coreOk = coreFilter(*f, w, p);
            core += Clock::now() - t0;
            w.tDBG->close();
        };
        auto timeBare = [&] {
            std::unique_ptr<QSqlQuery> q;
            if (plainGrid) {
                // The grid as the user sees it before typing, untimed.
                bareOk = bareFill(*f, f->unfiltered, f->unfilteredRows, *grid->model, q);
                settle();
                q.reset();
            }
            const auto t0 = Clock::now();
            if (plainGrid) {
                bareOk = bareOk && bareFill(*f, f->filtered, f->filteredRows, *grid->model, q);
                settle();
            } else {
                bareOk = bareRead(*f, f->filtered, f->filteredRows, q);
            }
            bare += Clock::now() - t0;
            if (!bareOk)
                bareError = q ? q->lastError().text() : QStringLiteral("the grid was not filled");
        };
        inAlternatingOrder(state, timeCore, timeBare);
        if (!coreOk) {
            state.SkipWithError(("the window did not show the filtered list: " + f->error).toStdString().c_str());
            return;
        }
        if (!bareOk) {
            state.SkipWithError(bareError.toStdString().c_str());
            return;
        }
    }
    if (!coreQuiet(state, *f, before))
        return;
    const double n = double(state.iterations());
    state.counters["core_ms"] = ms(core) / n;
    state.counters["bare_ms"] = ms(bare) / n;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
    state.counters["apply_ms"] = ms(p.apply) / n;
    state.counters["paint_ms"] = ms(p.paint) / n;
    state.counters["rows"] = double(p.rows) / n;
    state.counters["painted_rows"] = double(p.paintedCells) / n / 7;
    state.counters["stmts"] = double(p.statements) / n;
}

void registerAll()
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string e = engineTag(engine).toStdString();
        for (bool plainGrid : {false, true}) {
            const std::string pair = plainGrid ? "/grid/" : "/pair/";
            benchmark::RegisterBenchmark(("FirstScreen" + pair + e).c_str(), firstScreenPair, engine, plainGrid)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2);
            benchmark::RegisterBenchmark(("Filter" + pair + e).c_str(), filterPair, engine, plainGrid)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Windows are shown, never on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    // The window and the database go before the application object.
    return RunRegisteredBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
