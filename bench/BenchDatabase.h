#pragma once
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <functional>
// A fresh data folder and company database for a benchmark run, on the
// engine the caller names, so that one program measures both engines. It
// starts the data module the way the desk does; PostgreSQL runs read the
// server from MORVIAN_TEST_PG and work in schemas of their own, dropped at
// the end.
#include "core/Prompt.h"
#include "support/Fixtures.h"
#include "framework/Desk.h"

#include <QSqlDatabase>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace morvian::bench {

// "sqlite" or "pg", as the benchmark names show them.
QString engineTag(Engine engine);

// What a benchmark program's main does once its benchmarks are registered:
// reads the options, runs them, and then `release` lets go of the fixtures
// before the application object their connections need goes. The exit
// status of the program.
int RunRegisteredBenchmarks(int argc, char** argv, const std::function<void()>& release = {});
// The PostgreSQL server of the run (MORVIAN_TEST_PG); empty when there is none.
QString postgresServer();

// Answers every question with Ok/Yes and remembers the texts: a benchmark
// checks that nothing was shown while it measured, since a message means the
// core took its error path and the figure would be meaningless.
class QuietPrompt : public Prompt {
public:
    int count = 0;
    QString lastText;
    PromptAnswer message(const MessageRequest& r) override
    {
        ++count;
        lastText = r.text;
        return r.kind == MessageKind::Question ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
    bool askText(const QString&, const QString&, QString&, bool) override { return false; }
    void showWait(const QString&) override {}
    void setWaitText(const QString&) override {}
    void closeWait() override {}
};

class BenchDatabase {
public:
    explicit BenchDatabase(Engine engine);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    Engine engine() const { return m_engine; }
    bool started() const { return m_started; }
    // Why the start failed, for the benchmark's error line.
    QString failure() const { return m_failure; }

    TFSDM& fsdm() { return *m_fsdm; }
    TMorvianDB& db() { return m_fsdm->DB; }
    QuietPrompt& prompt() { return *m_prompt; }
    QString home() const { return m_dir.path(); }
    QString connectionString() const { return m_cs; }

    // A plain Qt connection to the same database and schema, bypassing our
    // connection class: the bare engine's side of every comparison. Owned
    // here and removed with the database.
    QSqlDatabase bareConnection();

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    QString m_cs;
    QString m_schema;
    QString m_setupSchema;
    QString m_bareName;
    QString m_failure;
    std::shared_ptr<QuietPrompt> m_prompt;
    std::unique_ptr<TFSDM> m_fsdm;
    bool m_started = false;
};

// False, with the benchmark skipped and the message named, when the core
// showed a message since `before` (prompt().count): it took its error path
// and the figure would be meaningless.
inline bool coreQuiet(benchmark::State& state, BenchDatabase& db, int before)
{
    if (db.prompt().count == before)
        return true;
    state.SkipWithError(("the core reported: " + db.prompt().lastText.toStdString()).c_str());
    return false;
}

// Inserts count rows through multi-row statements in one transaction; a
// row-by-row seed would take minutes on a server.
bool insertRows(QSqlDatabase& db, const QString& table, const QStringList& columns, int count,
                const std::function<void(int, QVariantList&)>& row, QString& error);
// The same for rows made by the test fixture builder (its defaults, changed
// by set()): `row(i)` gives row i, each with the columns of row 0.
bool insertFixtureRows(QSqlDatabase& db, int count, const std::function<test::FixtureRow(int)>& row, QString& error);

// Runs the two sides of a pair, the bare one first on odd iterations:
// alternating cancels any advantage of running right after the other side
// (warm caches, a flushed log).
template <class Core, class Bare>
void inAlternatingOrder(const benchmark::State& state, Core&& core, Bare&& bare)
{
    if (state.iterations() & 1) {
        bare();
        core();
    } else {
        core();
        bare();
    }
}

// Times the two sides of a pair in one loop, alternating, and reports each
// side's milliseconds per run (`<side>_ms`, reference_ms) and their ratio.
// A side that returns false ends the loop (it has skipped the benchmark).
template <class Side, class Reference>
void timePair(benchmark::State& state, const char* side, Side&& run, Reference&& reference)
{
    qint64 sideNs = 0, referenceNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        bool ok = true;
        inAlternatingOrder(
            state,
            [&] {
                t.start();
                ok = ok && run();
                sideNs += t.nsecsElapsed();
            },
            [&] {
                t.start();
                ok = ok && reference();
                referenceNs += t.nsecsElapsed();
            });
        if (!ok)
            return;
    }
    const double n = double(state.iterations());
    state.counters[std::string(side) + "_ms"] = sideNs / n / 1e6;
    state.counters["reference_ms"] = referenceNs / n / 1e6;
    state.counters["ratio"] = referenceNs ? double(sideNs) / double(referenceNs) : 0.0;
}

// The one fixture of a benchmark program, built on first use for an engine
// and kept while the engine stays the same. `build` fills it once the
// database started; an error it leaves (or a missing server) turns every
// benchmark of that engine into a skip with the reason.
template <class F, class Build>
F* engineFixture(std::unique_ptr<F>& slot, benchmark::State& state, Engine engine, const QString& contents,
                 Build build)
{
    if (!slot || slot->engine != engine) {
        slot.reset();
        auto f = std::make_unique<F>();
        f->engine = engine;
        if (engine == Engine::Postgres && postgresServer().isEmpty()) {
            f->error = QStringLiteral("MORVIAN_TEST_PG is not set; PostgreSQL benchmarks skipped");
        } else {
            std::fprintf(stderr, "[bench] building the %s database (%s)...\n", qPrintable(engineTag(engine)),
                         qPrintable(contents));
            f->db = std::make_unique<BenchDatabase>(engine);
            if (!f->db->started())
                f->error = f->db->failure();
            else
                build(*f);
        }
        slot = std::move(f);
    }
    if (!slot->error.isEmpty()) {
        state.SkipWithError(slot->error.toStdString().c_str());
        return nullptr;
    }
    return slot.get();
}

} // namespace morvian::bench
