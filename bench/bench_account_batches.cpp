// The member account's two batches of the tracking window over 500,000
// account rows of 50,000 members (one contract each, five months of
// accruals and claims, four of them realised, one member in twenty with a
// passive card), each beside the bare SQL doing the same writes, written by
// hand on a plain Qt connection:
//
//   Account/invoice/<engine>   "Faturalandır" up to a month's last day
//   Account/realise/<engine>   "Gerçekleştir" of 1,000 chosen claims
//
// Counters: core_ms and bare_ms per run, ratio (core over bare), rows (the
// rows each side wrote). Between runs the written rows are put back as
// they were, outside the timing.
#include "BenchDatabase.h"
#include "members/account/AccountInvoice.h"
#include "members/account/AccountRealise.h"
#include "members/contracts/ContractSchemaObjects.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <memory>

using namespace morvian;
using namespace morvian::bench;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMembers = 50000;
constexpr int kMonths = 5;                    // two rows a month: 500,000 rows
// Each chosen key becomes one bound parameter in the updates below, so raising this also lengthens
// their statements, and engines limit the parameters of one statement.
constexpr int kChosen = 1000;
// The last day of month 3 counted from zero, the newest month seeded as realised, so every
// realised row falls within the invoicing.
const QDate kUpTo(2026, 4, 30);               // the month invoiced
const QDate kDay(2026, 5, 31);

// Months count from 0 for January, so 0 to 11 are valid. Month 1 starts at 1 February, moves to 1
// March and steps back to 28 February.
QDate monthEnd(int month) { return QDate(2026, month + 1, 1).addMonths(1).addDays(-1); }

// Members are destroyed in reverse order, so the bare handle goes before the BenchDatabase that
// owns and removes its connection. A non-empty error makes engineFixture skip every benchmark that
// asks for this engine.
struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QList<qint64> chosen;    // unrealised claims, spread over the members
    QString error;
};
// Both benchmarks of an engine share these rows, so each must put back what it wrote. It is
// emptied before the application object goes, because its connections need that object.
std::unique_ptr<Fixture> g_fixture;

// Fills cards, contracts and account rows in that order; the first failure stops the later inserts
// and leaves its text in the fixture.
void seed(Fixture& f)
{
    f.bare = f.db->bareConnection();
    QString error;
    bool ok = insertRows(
        f.bare, QStringLiteral("UYEKART"), {"UYEID", "ADI", "SOYADI", "KARTNO", "AKTIF"}, kMembers,
        [](int i, QVariantList& row) {
            // Members 1, 21, 41 and so on get the passive card: 2,500 of 50,000, which the
            // invoicing below leaves out.
            row << i + 1 << QStringLiteral("Üye") << QString::number(i + 1) << QString::number(100000 + i)
                << (i % 20 == 0 ? QStringLiteral("P") : QStringLiteral("A"));
        },
        error);
    ok = ok && insertRows(
        f.bare, QStringLiteral("KRUYEUYELIK"),
        {"UUYELIKID", "UYEID", "UTIPID", "SOZLESMENO", "BTARIH", "STARIH", "TUTAR", "DOVIZ", "KUR", "AKTIF"}, kMembers,
        [](int i, QVariantList& row) {
            // Contract and member share one number, which lets the account rows use the member's
            // number as UYELIKID. The contract number is 10000 plus the member, the same text the
            // rows carry as EVRAKNO.
            row << i + 1 << i + 1 << 1 << QString::number(10001 + i) << Dialect::toDb(QDate(2026, 1, 1))
                << Dialect::toDb(QDate(2026, 12, 31)) << 1200.0 << QStringLiteral("TL") << 1.0 << 1;
        },
        error);
    // Row i: member i / (2 * months), an accrual or a claim of one month.
    ok = ok && insertRows(
        f.bare, QStringLiteral("UYEISLEM"),
        {"UYEID", "TARIH", "EVRAKNO", "ACIKLAMA", "ISLEM", "GELIR", "TAHSILAT", "FATURALANAN", "GERCEK", "KUR",
         "UYELIKID", "ISLEMTIPI", "DOVIZ"},
        kMembers * kMonths * 2,
        [](int i, QVariantList& row) {
            // Row 13 gives member 2 (13 / 10 + 1), month 1 (13 / 2 = 6, modulo 5) and, being odd,
            // a claim dated 28 February.
            const int member = i / (kMonths * 2) + 1;
            const int month = (i / 2) % kMonths;
            const bool accrual = i % 2 == 0;
            // The claim is 0, 1 or 2 below the accrual, so the smaller side of an invoice is the
            // claims, or a tie. Member 2 accrues 100.50 and is claimed 98.50 a month; its four
            // realised months invoice 394.00, not 402.00. Every fifth member has no rate, which
            // makes the sums handle a null KUR.
            const double amount = 100.0 + (member % 7) * 0.25;
            row << member << Dialect::toDb(monthEnd(month)) << QString::number(10000 + member)
                << (accrual ? QStringLiteral("30 GÜNLÜK KULLANIM") : QStringLiteral("Taksit"))
                << (accrual ? QStringLiteral("Gelir") : QStringLiteral("Ödeme")) << (accrual ? amount : 0.0)
                << (accrual ? 0.0 : amount - (member % 3)) << 0.0 << (month < kMonths - 1 ? 1 : 0)
                << (member % 5 == 0 ? QVariant() : QVariant(1.0)) << member << 1 << QStringLiteral("TL");
        },
        error);
    if (!ok) {
        f.error = error;
        return;
    }
    QSqlQuery q(f.bare);
    // Only the last month is unrealised, so this finds one claim per member, 50,000 in all. The
    // order by key makes the choice below repeatable.
    q.prepare(QStringLiteral("SELECT UYEISLEMID FROM UYEISLEM WHERE GERCEK = 0 AND ISLEM = ? ORDER BY UYEISLEMID"));
    q.addBindValue(QStringLiteral("Ödeme"));
    if (!q.exec()) {
        f.error = q.lastError().text();
        return;
    }
    QList<qint64> open;
    while (q.next())
        open << q.value(0).toLongLong();
    // 50,000 open claims give a step of 50. The lower bound of 1 matters when there are fewer
    // claims than kChosen: a step of 0 would never advance the loop.
    const qsizetype step = qMax<qsizetype>(1, open.size() / kChosen);
    // The size check is needed because the division rounds down: 1,999 open claims would give a
    // step of 1, and the loop must still stop at 1,000.
    for (qsizetype i = 0; i < open.size() && f.chosen.size() < kChosen; i += step)
        f.chosen << open[i];
    // Gives the planner statistics on the freshly loaded tables before anything is timed.
    QSqlQuery analyse(f.bare);
    analyse.exec(QStringLiteral("ANALYZE"));
}

// Null means the state has already been marked as skipped with the reason, so a caller just
// returns.
Fixture* fixture(benchmark::State& state, Engine engine)
{
    return engineFixture(g_fixture, state, engine, QStringLiteral("500,000 account rows, 50,000 members"),
                         [](Fixture& f) { seed(f); });
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Call it after the loop, when iterations() is the full number of passes; the durations are totals
// over those passes. The row count is that of the last pass, not a sum.
void report(benchmark::State& state, Clock::duration core, Clock::duration bare, int rows)
{
    const double passes = double(state.iterations());
    state.counters["core_ms"] = ms(core) / passes;
    state.counters["bare_ms"] = ms(bare) / passes;
    state.counters["ratio"] = ms(bare) > 0 ? ms(core) / ms(bare) : 0;
    state.counters["rows"] = rows;
}

// Runs statements on the bare connection; false with the error.
bool bareExec(QSqlDatabase& db, const QString& sql, const QVariantList& binds, QString& error, int* affected = nullptr)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        error = q.lastError().text();
        return false;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    if (affected)
        *affected = q.numRowsAffected();
    return true;
}

// ------------------------------------------------------------------ invoicing

// The hand-written invoicing: one INSERT of the groups' amounts, in a
// transaction of its own.
bool bareInvoice(Fixture& f, int& written, QString& error)
{
    // PostgreSQL rounds to a number of decimals only for NUMERIC, so the values are cast before
    // summing and the rounded result is cast back to double. SQLite takes the plain expressions.
    const bool pg = f.engine == Engine::Postgres;
    auto num = [pg](const QString& e) { return pg ? QStringLiteral("CAST(%1 AS NUMERIC)").arg(e) : e; };
    auto round2 = [pg](const QString& e) {
        return pg ? QStringLiteral("CAST(ROUND(%1, 2) AS DOUBLE PRECISION)").arg(e) : QStringLiteral("ROUND(%1, 2)").arg(e);
    };
    // Each dated sum carries one question mark of its own, so every place it is pasted into the
    // statement needs another bound date.
    const QString g = QStringLiteral("SUM(CASE WHEN TARIH < ? THEN %1 ELSE 0 END)").arg(num(QStringLiteral("COALESCE(GELIR, 0)")));
    const QString t = QStringLiteral("SUM(CASE WHEN TARIH < ? THEN %1 ELSE 0 END)").arg(num(QStringLiteral("COALESCE(TAHSILAT, 0)")));
    // Amounts already invoiced are deducted whatever their date, so this sum and its weighted form
    // take no parameter.
    const QString fa = QStringLiteral("SUM(%1)").arg(num(QStringLiteral("COALESCE(FATURALANAN, 0)")));
    // A row without a rate counts at 1.
    const QString k = num(QStringLiteral("COALESCE(KUR, 1)"));
    const QString gk = QStringLiteral("SUM(CASE WHEN TARIH < ? THEN %1 * %2 ELSE 0 END)").arg(num(QStringLiteral("COALESCE(GELIR, 0)")), k);
    const QString tk = QStringLiteral("SUM(CASE WHEN TARIH < ? THEN %1 * %2 ELSE 0 END)").arg(num(QStringLiteral("COALESCE(TAHSILAT, 0)")), k);
    const QString fk = QStringLiteral("SUM(%1 * %2)").arg(num(QStringLiteral("COALESCE(FATURALANAN, 0)")), k);
    // Invoices the smaller of accrued and collected, less what was invoiced before. The three
    // texts go in through one arg call, which pastes the first two sums twice and so yields four
    // question marks.
    const QString amount = round2(QStringLiteral("(CASE WHEN %1 < %2 THEN %1 ELSE %2 END) - %3").arg(g, t, fa));
    const QString weighted = round2(QStringLiteral("(CASE WHEN %1 < %2 THEN %1 ELSE %2 END) - %3").arg(gk, tk, fk));
    const QString date = pg ? QStringLiteral("CAST(? AS TIMESTAMP)") : QStringLiteral("?");
    // One row per member and contract. KUR becomes the weighted average rate: 100 at 1 and 100 at
    // 3 give 400 / 200 = 2. The outer filter drops groups with nothing left to invoice, and with
    // them a division by zero. Invoice rows are read too, so a second run over the same data would
    // find A at 0 and insert nothing.
    const QString sql = QStringLiteral(
        "INSERT INTO UYEISLEM (UYEID, TARIH, EVRAKNO, ACIKLAMA, ISLEM, GELIR, TAHSILAT, FATURALANAN, GERCEK, KUR, "
        "UYELIKID, DOVIZ, ISLEMTIPI) SELECT UYEID, %1, CAST(UYEID AS VARCHAR(15)), CAST(? AS VARCHAR(100)), "
        "CAST(? AS VARCHAR(15)), 0, 0, A, 1, W / A, UYELIKID, D, 1 FROM (SELECT UYEID, UYELIKID, MAX(DOVIZ) AS D, "
        "%2 AS A, %3 AS W FROM UYEISLEM I WHERE UYELIKID IS NOT NULL AND GERCEK <> 0 AND ISLEM IN (?, ?, ?) "
        "AND NOT EXISTS (SELECT 1 FROM UYEKART C WHERE C.UYEID = I.UYEID AND C.AKTIF = ?) "
        "GROUP BY UYEID, UYELIKID) X WHERE A > 0 AND W > 0")
        .arg(date, amount, weighted);
    // Comparing below the next midnight takes in rows with a time of day on the last day itself.
    const QVariant next = Dialect::toDb(kUpTo.addDays(1));
    if (!f.bare.transaction()) {
        error = f.bare.lastError().text();
        return false;
    }
    const QString invoice = QStringLiteral("Fatura");
    // Bound in the text's order: the date and texts of the select list,
    // then the dated sums, each twice in the smaller-of form of the amount
    // and of the weighted amount.
    QVariantList binds{Dialect::toDb(kUpTo), QStringLiteral("Aylık Üyelik Bedeli"), invoice};
    for (int i = 0; i < 8; ++i)
        binds << next;
    binds << QStringLiteral("Gelir") << QStringLiteral("Ödeme") << invoice << QStringLiteral("P");
    const bool ok = bareExec(f.bare, sql, binds, error, &written);
    if (!ok) {
        // Ends the failed transaction, so the connection is not left inside it.
        f.bare.rollback();
        return false;
    }
    return f.bare.commit();
}

// The seed writes no such rows, so this removes exactly what a side has just inserted. Without it
// the side that runs second would find everything invoiced already. It also clears the core's
// rows, which this connection sees only once they are committed.
bool removeInvoices(Fixture& f, QString& error)
{
    return bareExec(f.bare, QStringLiteral("DELETE FROM UYEISLEM WHERE ISLEM = ?"), {QStringLiteral("Fatura")}, error);
}

// Each side is timed alone, and its rows are deleted after its clock has stopped, so both start
// from the same table.
void invoice(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    // Taken after the fixture is built, so messages shown during the build do not count against
    // the measurement.
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{};
    int coreRows = 0, bareRows = 0;
    QString error;
    for (auto _ : state) {
        bool ok = true;
        inAlternatingOrder(
            state,
            [&] {
                const auto t0 = Clock::now();
                const ContractBatchResult r = InvoiceRealisedRows(f->db->db(), kUpTo, QStringLiteral("Aylık Üyelik Bedeli"));
                core += Clock::now() - t0;
                if (!r.ok()) {
                    error = r.error;
                    ok = false;
                }
                coreRows = r.inserted;
                ok = ok && removeInvoices(*f, error);
            },
            [&] {
                const auto t0 = Clock::now();
                // The transaction and its commit lie inside the timed part. An earlier failure in
                // the same pass keeps this side from running.
                ok = ok && bareInvoice(*f, bareRows, error);
                bare += Clock::now() - t0;
                ok = ok && removeInvoices(*f, error);
            });
        // Equal counts alone are not enough, since two empty batches would agree as well. With
        // this seed the bare side writes 47,500 rows: 50,000 contracts less the 2,500 of passive
        // members.
        if (!ok || coreRows != bareRows || coreRows == 0) {
            state.SkipWithError(ok ? "the two sides wrote different invoices" : error.toStdString().c_str());
            return;
        }
    }
    if (coreQuiet(state, *f->db, before))
        report(state, core, bare, coreRows);
}

// ------------------------------------------------------------------ realising

QString placeholders(int n)
{
    // 3 gives "?,?,?", for the key lists of the updates below.
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Restores the seeded state of the chosen claims: open and without a collection date. Both
// realising sides need it, because the bare update passes over rows that are no longer open.
bool unrealise(Fixture& f, QString& error)
{
    QVariantList binds;
    for (qint64 k : f.chosen)
        binds << k;
    return bareExec(f.bare,
                    QStringLiteral("UPDATE UYEISLEM SET GERCEK = 0, TAHSILAT_TARIHI = NULL WHERE UYEISLEMID IN (%1)")
                        .arg(placeholders(int(f.chosen.size()))),
                    binds, error);
}

bool bareRealise(Fixture& f, int& written, QString& error)
{
    // The new values come before the keys because SET precedes the key list in the statement.
    QVariantList binds{1, Dialect::toDb(kDay)};
    for (qint64 k : f.chosen)
        binds << k;
    if (!f.bare.transaction()) {
        error = f.bare.lastError().text();
        return false;
    }
    // The GERCEK = 0 condition keeps realised rows out of the count, so a claim that was not reset
    // shows up as a shortfall in `written`.
    if (!bareExec(f.bare,
                  QStringLiteral("UPDATE UYEISLEM SET GERCEK = ?, TAHSILAT_TARIHI = ? WHERE GERCEK = 0 AND UYEISLEMID IN (%1)")
                      .arg(placeholders(int(f.chosen.size()))),
                  binds, error, &written)) {
        f.bare.rollback();
        return false;
    }
    return f.bare.commit();
}

// Follows the same course as the invoicing: time one side, reopen its claims untimed, then do the
// other.
void realise(benchmark::State& state, Engine engine)
{
    Fixture* f = fixture(state, engine);
    if (!f)
        return;
    const int before = f->db->prompt().count;
    Clock::duration core{}, bare{};
    int coreRows = 0, bareRows = 0;
    QString error;
    for (auto _ : state) {
        bool ok = true;
        inAlternatingOrder(
            state,
            [&] {
                const auto t0 = Clock::now();
                const RealiseResult r = RealiseAccountRows(f->db->db(), f->chosen, kDay);
                core += Clock::now() - t0;
                if (!r.ok()) {
                    error = r.error;
                    ok = false;
                }
                coreRows = r.realised;
                ok = ok && unrealise(*f, error);
            },
            [&] {
                const auto t0 = Clock::now();
                ok = ok && bareRealise(*f, bareRows, error);
                bare += Clock::now() - t0;
                ok = ok && unrealise(*f, error);
            });
        // Every chosen claim must have been realised by both sides; equal but smaller counts would
        // mean that some were not open at the start.
        if (!ok || coreRows != bareRows || coreRows != f->chosen.size()) {
            state.SkipWithError(ok ? "the two sides realised different rows" : error.toStdString().c_str());
            return;
        }
    }
    if (coreQuiet(state, *f->db, before))
        report(state, core, bare, coreRows);
}

void registerAll()
{
    // Engines form the outer loop because the fixture slot holds one engine at a time: alternating
    // engines would rebuild the 500,000 rows for each benchmark.
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string tag = engineTag(engine).toStdString();
        // The fixed pass counts, 4 here and 20 below, are even, so each side goes first in exactly
        // half of the passes.
        benchmark::RegisterBenchmark(("Account/invoice/" + tag).c_str(),
                                     [engine](benchmark::State& s) { invoice(s, engine); })
            ->Iterations(4)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Account/realise/" + tag).c_str(),
                                     [engine](benchmark::State& s) { realise(s, engine); })
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Done before the run, since the databases are built only when a benchmark first asks for its
    // fixture.
    RegisterContractSchemaObjects();
    registerAll();
    return RunRegisteredBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
