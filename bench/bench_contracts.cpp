// The monthly contract batches over many contracts (a tenth of them with a
// freeze, a tenth with a realised payment that settles the accrual's rate),
// one month's accrual run and claim run for 10,000 and 100,000 contracts on
// SQLite and on PostgreSQL, so that the two sizes show whether a run grows
// linearly. Every run is a re-run of the month (the rows are overwritten, as
// a desk running the month again does).
//
//   Contracts/accruals/<engine>/<contracts>
//   Contracts/claims/<engine>/<contracts>
//
// Each iteration runs the program's batch and, beside it on a plain Qt
// connection, the bare set-based SQL written by hand that writes the same
// rows (the two alternate in order), and a fairer reference: the bare SQL
// plus the work the Part asks of every run and the bare leaves out (the
// actual ends of all contracts refreshed, the rate check naming the
// currency, the lock on PostgreSQL). After the first iteration the month's
// rows of each side are compared, and a difference fails the benchmark.
//
// Counters: core_ms, bare_ms, ratio, fair_ms, fair_ratio, statements (the
// program's statements per run, the same for every size; bare_statements
// likewise), rows (rows inserted or overwritten), us_per_contract (the
// program's wall time per contract).
//
// The database is analysed once after seeding, as the server's autovacuum
// does with a table that grew; the program's statements do not depend on it
// (each of its joins goes by contract), the bare ones were written for it.
// With MORVIAN_BENCH_UNANALYSED=1 the analysis is left out.
#include "BenchDatabase.h"
#include "core/SqliteFunctions.h"
#include "members/contracts/ContractAccruals.h"
#include "members/contracts/ContractClaims.h"
#include "members/contracts/ContractFreezes.h"
#include "members/contracts/ContractSchemaObjects.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <memory>

using namespace morvian;
using namespace morvian::bench;

namespace {

const QDate kFirstStart(2025, 5, 1);
constexpr int kYear = 2026;
constexpr int kMonth = 4;

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Fixture {
    Engine engine = Engine::Sqlite;
    std::unique_ptr<BenchDatabase> db;
    QSqlDatabase bare;
    QString error;
};
std::unique_ptr<Fixture> g_fixture;
int g_contracts = 0;

// PostgreSQL prepares no utility statement (ANALYZE, CREATE TABLE ... AS):
// those take their values written in (the benchmark's own dates and numbers).
QString inlined(QString sql, const QVariantList& binds)
{
    for (const QVariant& v : binds) {
        const int at = sql.indexOf(QLatin1Char('?'));
        if (at < 0)
            break;
        sql.replace(at, 1, v.typeId() == QMetaType::QString ? Dialect::quote(v.toString()) : v.toString());
    }
    return sql;
}

bool bareExec(QSqlDatabase& c, const QString& statement, const QVariantList& given, QString& error)
{
    QSqlQuery q(c);
    const bool utility = statement.startsWith(QLatin1String("CREATE")) || statement.startsWith(QLatin1String("ANALYZE"));
    const QString sql = utility ? inlined(statement, given) : statement;
    const QVariantList binds = utility ? QVariantList() : given;
    if (binds.isEmpty()) {
        if (q.exec(sql))
            return true;
        error = q.lastError().text() + QStringLiteral(": ") + sql;
        return false;
    }
    if (!q.prepare(sql)) {
        error = q.lastError().text() + QStringLiteral(": ") + sql;
        return false;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        error = q.lastError().text() + QStringLiteral(": ") + sql;
        return false;
    }
    return true;
}

void seed(Fixture& f, int contracts)
{
    f.bare = f.db->bareConnection();
    QString error;
    // The rate function is ours on SQLite: the bare connection registers it.
    if (f.engine == Engine::Sqlite && !registerSqliteFunctions(f.bare)) {
        f.error = QStringLiteral("the SQLite functions could not be registered on the bare connection");
        return;
    }
    // Starts spread over a year, so that every month holds starts and ends.
    bool ok = insertRows(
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
    ok = ok && insertRows(
        f.bare, QStringLiteral("KRUYELIK_DONDURMA"), {"UYELIKID", "BASLAMA", "BITIS", "TARIH", "KAYDEDEN"},
        contracts / 10,
        [](int i, QVariantList& row) {
            const int contract = i * 10;
            const QDate from = kFirstStart.addDays(contract % 365 + 60);
            row << contract + 1 << Dialect::toDb(from) << Dialect::toDb(from.addDays(9)) << Dialect::toDb(from) << 1;
        },
        error);
    // A realised payment on another tenth, enough to cover the month.
    ok = ok && insertRows(
        f.bare, QStringLiteral("UYEISLEM"),
        {"UYEID", "TARIH", "ISLEM", "GELIR", "TAHSILAT", "FATURALANAN", "GERCEK", "KUR", "UYELIKID", "DOVIZ"},
        contracts / 10,
        [](int i, QVariantList& row) {
            const int contract = i * 10 + 5;
            row << contract + 1 << Dialect::toDb(QDate(kYear, kMonth, 10)) << QStringLiteral("Ödeme") << 0.0 << 1500.0
                << 0.0 << 1 << 1.25 << contract + 1 << QStringLiteral("TL");
        },
        error);
    if (!ok) {
        f.error = error;
        return;
    }
    // The first run of the month writes the rows the measured runs overwrite.
    for (auto batch : {CreateAccruals, CreateClaims})
        if (const ContractBatchResult r = batch(f.db->db(), kYear, kMonth); !r.ok()) {
            f.error = r.error;
            return;
        }
    // MORVIAN_BENCH_UNANALYSED=1 leaves the statistics out, to see the
    // program's plans hold without them.
    if (qEnvironmentVariableIntValue("MORVIAN_BENCH_UNANALYSED") == 0
        && !bareExec(f.bare, QStringLiteral("ANALYZE"), {}, error))
        f.error = error;
}

Fixture* fixture(benchmark::State& state, Engine engine, int contracts)
{
    if (g_contracts != contracts)
        g_fixture.reset();
    g_contracts = contracts;
    return engineFixture(g_fixture, state, engine,
                         QStringLiteral("%1 contracts, a tenth frozen, a tenth paid").arg(contracts),
                         [contracts](Fixture& f) { seed(f, contracts); });
}

// ---- the bare side: hand-written SQL per engine ----------------------------

struct BareSql {
    bool pg;
    // Whole days since 2000-01-01 of a date column.
    QString day(const QString& e) const
    {
        return pg ? QStringLiteral("(CAST(%1 AS DATE) - DATE '2000-01-01')").arg(e)
                  : QStringLiteral("CAST(julianday(date(%1)) - 2451544.5 AS INTEGER)").arg(e);
    }
    QString dayOfMonth(const QString& e) const
    {
        return pg ? QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(e)
                  : QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(e);
    }
    QString monthNo(const QString& e) const
    {
        return pg ? QStringLiteral("(CAST(EXTRACT(YEAR FROM %1) AS INTEGER) * 12 + CAST(EXTRACT(MONTH FROM %1) AS INTEGER) - 1)")
                        .arg(e)
                  : QStringLiteral("(CAST(strftime('%Y', %1) AS INTEGER) * 12 + CAST(strftime('%m', %1) AS INTEGER) - 1)")
                        .arg(e);
    }
    // Exact decimal on PostgreSQL (the stored floats, summed and divided
    // without binary rounding), as SQLite's arithmetic already gives.
    QString num(const QString& e) const { return pg ? QStringLiteral("CAST(%1 AS NUMERIC)").arg(e) : e; }
    QString round2(const QString& e) const
    {
        return pg ? QStringLiteral("CAST(ROUND(CAST(%1 AS NUMERIC), 2) AS DOUBLE PRECISION)").arg(e)
                  : QStringLiteral("ROUND(%1, 2)").arg(e);
    }
    QString date(const QString& bind) const { return pg ? QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(bind) : bind; }
    QString dayAfter(const QString& base, const QString& days) const
    {
        return pg ? QStringLiteral("CAST(CAST(%1 AS DATE) + %2 AS TIMESTAMP)").arg(base, days)
                  : QStringLiteral("datetime(%1, '+' || (%2) || ' days')").arg(base, days);
    }
    QString createTemp(const QString& name) const
    {
        return pg ? QStringLiteral("CREATE TEMP TABLE %1 ON COMMIT DROP AS ").arg(name)
                  : QStringLiteral("CREATE TEMP TABLE %1 AS ").arg(name);
    }
    QString max2(const QString& a, const QString& b) const
    {
        return pg ? QStringLiteral("GREATEST(%1, %2)").arg(a, b) : QStringLiteral("MAX(%1, %2)").arg(a, b);
    }
    QString min2(const QString& a, const QString& b) const
    {
        return pg ? QStringLiteral("LEAST(%1, %2)").arg(a, b) : QStringLiteral("MIN(%1, %2)").arg(a, b);
    }
};

struct BareStep {
    QString sql;
    QVariantList binds;
};

// The month's accruals: amounts per contract into a temporary table (frozen
// days from the freezes grouped per contract; the last month of a contract
// takes what its earlier months leave), then overwrite, add, delete, and
// the rate of the 'Ödeme' rows that cover a contract's accruals.
QList<BareStep> bareAccruals(bool pg)
{
    const BareSql s{pg};
    const QDate p1(kYear, kMonth, 1), p2 = p1.addMonths(1).addDays(-1), next = p1.addMonths(1);
    const QVariant P1 = Dialect::toDb(p1), P2 = Dialect::toDb(p2), NX = Dialect::toDb(next);
    const int d1 = int(QDate(2000, 1, 1).daysTo(p1)), d2 = int(QDate(2000, 1, 1).daysTo(p2));
    const QString contracts =
        QStringLiteral("SELECT K.UUYELIKID, K.UYEID, K.SOZLESMENO, K.DOVIZ, K.TUTAR, K.BTARIH, %1 AS BS, %2 AS SE, %3 AS FE "
                       "FROM KRUYEUYELIK K WHERE K.BTARIH <= ? AND COALESCE(K.FIILI_BTARIH, K.STARIH) >= ?")
            .arg(s.day(QStringLiteral("K.BTARIH")), s.day(QStringLiteral("K.STARIH")),
                 s.day(QStringLiteral("COALESCE(K.FIILI_BTARIH, K.STARIH)")));
    const QString lo = s.max2(QStringLiteral("C.BS"), QString::number(d1));
    const QString hi = s.min2(QStringLiteral("C.FE"), QString::number(d2));
    const QString overlap = QStringLiteral("%1 - %2 + 1")
                                .arg(s.min2(s.day(QStringLiteral("F.BITIS")), hi), s.max2(s.day(QStringLiteral("F.BASLAMA")), lo));
    // Earlier months of the contracts ending this month, each by the same rule.
    const QString mlo = s.max2(QStringLiteral("C.BS"), QStringLiteral("M.MS"));
    const QString moverlap =
        QStringLiteral("%1 - %2 + 1").arg(s.min2(s.day(QStringLiteral("F.BITIS")), QStringLiteral("M.ME")),
                                          s.max2(s.day(QStringLiteral("F.BASLAMA")), mlo));
    const QString earlier =
        QStringLiteral("SELECT C.UUYELIKID, SUM(%1) AS AMOUNT FROM (%2) C JOIN (SELECT %3 AS ME, %3 - %4 + 1 AS MS, AYSONU "
                       "FROM UYE_AYSONU) M ON M.AYSONU >= C.BTARIH AND M.AYSONU < ? WHERE C.FE <= %5 GROUP BY C.UUYELIKID")
            .arg(s.round2(s.num(QStringLiteral("C.TUTAR")) + QStringLiteral(" * (M.ME - ") + mlo
                          + QStringLiteral(" + 1 - COALESCE((SELECT SUM(CASE WHEN ") + moverlap
                          + QStringLiteral(" > 0 THEN ") + moverlap
                          + QStringLiteral(" ELSE 0 END) FROM KRUYELIK_DONDURMA F WHERE F.UYELIKID = C.UUYELIKID), 0)) / "
                                           "(C.SE - C.BS + 1)")),
                 contracts, s.day(QStringLiteral("AYSONU")), s.dayOfMonth(QStringLiteral("AYSONU")), QString::number(d2));
    const QString days = QStringLiteral("(%1 - %2 + 1 - COALESCE(FZ.DAYS, 0))").arg(hi, lo);
    const QString work =
        s.createTemp(QStringLiteral("BA"))
        + QStringLiteral("SELECT C.UUYELIKID AS UYELIKID, C.UYEID, substr(C.SOZLESMENO, 1, 15) AS EVRAKNO, C.DOVIZ, "
                         "%1 AS GUN, CASE WHEN C.SE < C.BS THEN 0 WHEN C.FE <= %2 THEN %3 ELSE %4 END AS GELIR, R.KUR "
                         "FROM (%5) C LEFT JOIN (SELECT F.UYELIKID, SUM(CASE WHEN %6 > 0 THEN %6 ELSE 0 END) AS DAYS "
                         "FROM KRUYELIK_DONDURMA F JOIN (%5) C ON C.UUYELIKID = F.UYELIKID GROUP BY F.UYELIKID) FZ "
                         "ON FZ.UYELIKID = C.UUYELIKID LEFT JOIN (%7) E ON E.UUYELIKID = C.UUYELIKID "
                         "LEFT JOIN (SELECT DOVIZ, FNGET_KUR(?, MAX(DOVIZ), 3) AS KUR FROM KRUYEUYELIK GROUP BY DOVIZ) R "
                         "ON R.DOVIZ = C.DOVIZ")
              .arg(days, QString::number(d2),
                   s.round2(s.num(QStringLiteral("C.TUTAR")) + QStringLiteral(" - COALESCE(E.AMOUNT, 0)")),
                   s.round2(s.num(QStringLiteral("C.TUTAR")) + QStringLiteral(" * ") + days
                            + QStringLiteral(" / (C.SE - C.BS + 1)")),
                   contracts, overlap, earlier);
    const QString month = QStringLiteral("UYEISLEM.ISLEM = 'Gelir' AND UYEISLEM.TARIH >= ? AND UYEISLEM.TARIH < ?");
    const QString text = pg ? QStringLiteral("CAST(B.GUN AS VARCHAR) || ' GÜNLÜK KULLANIM'")
                            : QStringLiteral("B.GUN || ' GÜNLÜK KULLANIM'");
    // The covering payment of each paying contract, over the rows as written.
    const QString settle = QStringLiteral(
        "UPDATE UYEISLEM SET KUR = X.KUR FROM (SELECT P.UYELIKID, P.KUR, ROW_NUMBER() OVER (PARTITION BY P.UYELIKID "
        "ORDER BY P.TARIH, P.UYEISLEMID) AS N FROM (SELECT UYELIKID, KUR, TARIH, UYEISLEMID, SUM(TAHSILAT) OVER "
        "(PARTITION BY UYELIKID ORDER BY TARIH, UYEISLEMID ROWS UNBOUNDED PRECEDING) AS PAID FROM UYEISLEM "
        "WHERE ISLEM = 'Ödeme' AND GERCEK <> 0 AND TARIH <= ?) P JOIN (SELECT UYELIKID, SUM(GELIR) AS DUE FROM UYEISLEM "
        "WHERE ISLEM = 'Gelir' AND TARIH <= ? GROUP BY UYELIKID) D ON D.UYELIKID = P.UYELIKID "
        "WHERE P.PAID >= D.DUE - 0.005) X WHERE X.N = 1 AND X.UYELIKID = UYEISLEM.UYELIKID AND %1 "
        "AND UYEISLEM.UYELIKID IN (SELECT UYELIKID FROM BA WHERE GUN > 0)")
                                .arg(month);
    QList<BareStep> steps{
        {work, {P2, P1, P2, P1, P2, P1, P1, P2}},
        {QStringLiteral("UPDATE UYEISLEM SET UYEID = B.UYEID, TARIH = %1, ACIKLAMA = %2, EVRAKNO = B.EVRAKNO, GELIR = B.GELIR, "
                        "TAHSILAT = 0, FATURALANAN = 0, KUR = B.KUR, DOVIZ = B.DOVIZ FROM BA B WHERE B.UYELIKID = "
                        "UYEISLEM.UYELIKID AND B.GUN > 0 AND %3 AND UYEISLEM.GERCEK = 0")
             .arg(s.date(QStringLiteral("?")), text, month),
         {P2, P1, NX}},
        {QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ACIKLAMA, EVRAKNO, ISLEM, GELIR, TAHSILAT, FATURALANAN, GERCEK, "
                        "KUR, UYELIKID, DOVIZ) SELECT B.UYEID, %1, %2, B.EVRAKNO, 'Gelir', B.GELIR, 0, 0, 0, B.KUR, "
                        "B.UYELIKID, B.DOVIZ FROM BA B WHERE B.GUN > 0 AND NOT EXISTS (SELECT 1 FROM UYEISLEM WHERE "
                        "UYEISLEM.UYELIKID = B.UYELIKID AND %3)")
             .arg(s.date(QStringLiteral("?")), text, month),
         {P2, P1, NX}},
        {QStringLiteral("DELETE FROM UYEISLEM WHERE %1 AND GERCEK = 0 AND UYELIKID IN (SELECT UUYELIKID FROM KRUYEUYELIK) "
                        "AND UYELIKID NOT IN (SELECT UYELIKID FROM BA WHERE GUN > 0)")
             .arg(month),
         {P1, NX}},
        {settle, {P2, P2, P1, NX}},
    };
    if (!pg)
        steps << BareStep{QStringLiteral("DROP TABLE temp.BA"), {}};
    return steps;
}

// The month's claims: per contract its instalment of the month (none past
// the last), the last one taking the rest, capped at what TUTAR leaves after
// the earlier instalments' shares and the rows up to the month's end that
// are no claims (their TAHSILAT grouped per contract), dated on the payment
// day, then overwrite, add and delete.
QList<BareStep> bareClaims(bool pg)
{
    const BareSql s{pg};
    const QDate p1(kYear, kMonth, 1), p2 = p1.addMonths(1).addDays(-1), next = p1.addMonths(1);
    const QVariant P1 = Dialect::toDb(p1), P2 = Dialect::toDb(p2), NX = Dialect::toDb(next);
    const QString days = QString::number(p1.daysInMonth());
    const QString payDay = QStringLiteral("COALESCE(K.ODEME_GUNU, %1)").arg(s.dayOfMonth(QStringLiteral("K.SOZLESMETARIHI")));
    const QString day = QStringLiteral("(CASE WHEN %1 IS NULL OR %1 < 1 THEN 1 WHEN %1 > %2 THEN %2 ELSE %1 END)").arg(payDay, days);
    const QString count = QStringLiteral("(CASE WHEN K.TAKSIT IS NULL OR K.TAKSIT < 1 THEN 1 ELSE K.TAKSIT END)");
    const QString n = QStringLiteral("(%1 - %2 + 1)").arg(QString::number(kYear * 12 + kMonth - 1),
                                                            s.monthNo(QStringLiteral("K.BTARIH")));
    const QString text = QStringLiteral("(CASE WHEN %1 <= 1 THEN 'TEK ODEME' ELSE CAST(%2 AS VARCHAR(10)) || "
                                        "'.TAKSIT ODEME' END)")
                             .arg(count, n);
    const QString t = s.num(QStringLiteral("K.TUTAR"));
    const QString b0 = s.round2(t + QStringLiteral(" / ") + count);
    const QString share = QStringLiteral("(CASE WHEN %1 < %2 THEN %3 ELSE %4 - (%2 - 1) * %3 END)").arg(n, count, b0, t);
    const QString earlier = QStringLiteral("((%1 - 1) * %2)").arg(n, b0);
    const QString taken = QStringLiteral("(%1 + COALESCE(PD.PAID, 0))").arg(earlier);
    const QString left = QStringLiteral("(%1 - %2)").arg(t, taken);
    const QString b = QStringLiteral("(CASE WHEN %1 > %2 THEN 0 WHEN %3 < %4 THEN %3 ELSE %4 END)").arg(n, count, share, left);
    const QString work =
        s.createTemp(QStringLiteral("BC"))
        + QStringLiteral("SELECT K.UUYELIKID AS UYELIKID, COALESCE(K.FATURA_UYEID, K.UYEID) AS UYEID, %1 AS TARIH, "
                         "%2 AS ACIKLAMA, substr(K.SOZLESMENO, 1, 15) AS EVRAKNO, CASE WHEN %3 > 0.005 THEN %4 ELSE 0 END "
                         "AS TAHSILAT, R.KUR, K.DOVIZ FROM KRUYEUYELIK K LEFT JOIN (SELECT UYELIKID, SUM(%5) AS PAID FROM UYEISLEM "
                         "WHERE TARIH < ? AND NOT (ISLEM = 'Ödeme' AND (COALESCE(ACIKLAMA, '') = 'TEK ODEME' OR "
                         "ACIKLAMA LIKE '%.TAKSIT ODEME')) GROUP BY UYELIKID) PD ON PD.UYELIKID = K.UUYELIKID LEFT JOIN (SELECT DOVIZ, "
                         "FNGET_KUR(?, MAX(DOVIZ), 3) AS KUR FROM KRUYEUYELIK GROUP BY DOVIZ) R ON R.DOVIZ = K.DOVIZ "
                         "WHERE K.BTARIH <= ? AND K.STARIH >= ?")
              .arg(s.dayAfter(s.date(QStringLiteral("?")), day + QStringLiteral(" - 1")), text, b, s.round2(b),
                   s.num(QStringLiteral("TAHSILAT")));
    const QString month = QStringLiteral("UYEISLEM.ISLEM = 'Ödeme' AND UYEISLEM.TARIH >= ? AND UYEISLEM.TARIH < ?");
    QList<BareStep> steps{
        {work, {P1, NX, P2, P2, P1}},
        {QStringLiteral("UPDATE UYEISLEM SET UYEID = B.UYEID, TARIH = B.TARIH, ACIKLAMA = B.ACIKLAMA, EVRAKNO = B.EVRAKNO, "
                        "GELIR = 0, TAHSILAT = B.TAHSILAT, FATURALANAN = 0, KUR = B.KUR, DOVIZ = B.DOVIZ FROM BC B WHERE "
                        "B.UYELIKID = UYEISLEM.UYELIKID AND B.TAHSILAT > 0 AND %1 AND UYEISLEM.GERCEK = 0")
             .arg(month),
         {P1, NX}},
        {QStringLiteral("INSERT INTO UYEISLEM (UYEID, TARIH, ACIKLAMA, EVRAKNO, ISLEM, GELIR, TAHSILAT, FATURALANAN, GERCEK, "
                        "KUR, UYELIKID, DOVIZ) SELECT B.UYEID, B.TARIH, B.ACIKLAMA, B.EVRAKNO, 'Ödeme', 0, B.TAHSILAT, 0, 0, "
                        "B.KUR, B.UYELIKID, B.DOVIZ FROM BC B WHERE B.TAHSILAT > 0 AND NOT EXISTS (SELECT 1 FROM UYEISLEM "
                        "WHERE UYEISLEM.UYELIKID = B.UYELIKID AND %1)")
             .arg(month),
         {P1, NX}},
        {QStringLiteral("DELETE FROM UYEISLEM WHERE %1 AND GERCEK = 0 AND UYELIKID IN (SELECT UUYELIKID FROM KRUYEUYELIK) "
                        "AND UYELIKID NOT IN (SELECT UYELIKID FROM BC WHERE TAHSILAT > 0)")
             .arg(month),
         {P1, NX}},
    };
    if (!pg)
        steps << BareStep{QStringLiteral("DROP TABLE temp.BC"), {}};
    return steps;
}

// What every run of the Part does beyond writing the rows, written bare:
// the lock (PostgreSQL), the actual ends of all contracts refreshed from the
// freezes, and the check that every currency of the month has a rate.
QList<BareStep> fairExtras(bool pg, bool accruals)
{
    const BareSql s{pg};
    const QDate p1(kYear, kMonth, 1), p2 = p1.addMonths(1).addDays(-1);
    QList<BareStep> steps;
    if (pg)
        steps << BareStep{QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))"), {qint64(accruals ? 41 : 42) * 1000000}};
    if (accruals) {
        const QString frozen =
            QStringLiteral("(SELECT COALESCE(SUM(%1 - %2 + 1), 0) FROM KRUYELIK_DONDURMA D WHERE D.UYELIKID = KRUYEUYELIK.UUYELIKID)")
                .arg(s.day(QStringLiteral("D.BITIS")), s.day(QStringLiteral("D.BASLAMA")));
        const QString end = pg ? QStringLiteral("CAST(CAST(STARIH AS DATE) + CAST(%1 AS INTEGER) AS TIMESTAMP)").arg(frozen)
                               : QStringLiteral("datetime(STARIH, '+' || %1 || ' days')").arg(frozen);
        steps << BareStep{QStringLiteral("UPDATE KRUYEUYELIK SET FIILI_BTARIH = %1 WHERE STARIH IS NOT NULL AND "
                                         "(FIILI_BTARIH IS NULL OR FIILI_BTARIH <> %1)")
                              .arg(end),
                          {}};
    }
    steps << BareStep{QStringLiteral("SELECT DOVIZ FROM KRUYEUYELIK WHERE BTARIH <= ? AND STARIH >= ? GROUP BY DOVIZ "
                                     "HAVING FNGET_KUR(?, MAX(DOVIZ), 3) IS NULL"),
                      {Dialect::toDb(p2), Dialect::toDb(p1), Dialect::toDb(p2)}};
    return steps;
}

bool runBare(QSqlDatabase& c, bool pg, const QList<BareStep>& steps, QString& error)
{
    if (!c.transaction()) {
        error = c.lastError().text();
        return false;
    }
    // Compiling to machine code costs a statement over a hundred thousand
    // rows about a second here and gains nothing; the program turns it off
    // too, so neither side's figure holds it.
    if (pg && !bareExec(c, QStringLiteral("SET LOCAL jit = off"), {}, error)) {
        c.rollback();
        return false;
    }
    for (const BareStep& step : steps)
        if (!bareExec(c, step.sql, step.binds, error)) {
            c.rollback();
            return false;
        }
    if (!c.commit()) {
        error = c.lastError().text();
        return false;
    }
    return true;
}

// The month's rows of a kind, in a fixed order, as one digest.
QByteArray monthRows(QSqlDatabase& c, const QString& kind)
{
    const QDate p1(kYear, kMonth, 1);
    QSqlQuery q(c);
    q.prepare(QStringLiteral("SELECT UYELIKID, UYEID, TARIH, ACIKLAMA, EVRAKNO, GELIR, TAHSILAT, FATURALANAN, KUR, DOVIZ, "
                             "GERCEK FROM UYEISLEM WHERE ISLEM = ? AND TARIH >= ? AND TARIH < ? ORDER BY UYELIKID, UYEISLEMID"));
    q.addBindValue(kind);
    q.addBindValue(Dialect::toDb(p1));
    q.addBindValue(Dialect::toDb(p1.addMonths(1)));
    if (!q.exec())
        return QByteArray("error: ") + q.lastError().text().toUtf8();
    QCryptographicHash h(QCryptographicHash::Sha1);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 11; ++i) {
            const QVariant v = q.value(i);
            if (i == 2)
                row << Dialect::dateTimeFromDb(v).toString(Qt::ISODate);
            else if (i >= 5 && i <= 8)
                row << QString::number(v.toDouble(), 'f', 4);
            else
                row << v.toString();
        }
        h.addData(row.join(QLatin1Char('|')).toUtf8());
    }
    return h.result().toHex();
}

void run(benchmark::State& state, Engine engine, bool accruals)
{
    const int contracts = int(state.range(0));
    Fixture* f = fixture(state, engine, contracts);
    if (!f)
        return;
    const bool pg = engine == Engine::Postgres;
    auto batch = accruals ? CreateAccruals : CreateClaims;
    const QString kind = accruals ? QStringLiteral("Gelir") : QStringLiteral("Ödeme");
    const QList<BareStep> bare = accruals ? bareAccruals(pg) : bareClaims(pg);
    const QList<BareStep> fair = fairExtras(pg, accruals) + bare;
    ContractBatchResult last;
    Clock::duration core{}, bareTime{}, fairTime{};
    QString error;
    bool checked = false;
    for (auto _ : state) {
        bool ok = true;
        auto runCore = [&] {
            const auto t0 = Clock::now();
            last = batch(f->db->db(), kYear, kMonth);
            core += Clock::now() - t0;
            if (!last.ok()) {
                error = last.error;
                ok = false;
            }
        };
        auto runBareSide = [&] {
            const auto t0 = Clock::now();
            ok = ok && runBare(f->bare, pg, bare, error);
            const auto t1 = Clock::now();
            ok = ok && runBare(f->bare, pg, fair, error);
            bareTime += t1 - t0;
            fairTime += Clock::now() - t1;
        };
        if (!checked) {
            // The rows each side writes, compared once.
            runCore();
            const QByteArray coreRows = monthRows(f->bare, kind);
            runBareSide();
            if (ok && monthRows(f->bare, kind) != coreRows) {
                state.SkipWithError("the bare reference writes other rows than the program");
                return;
            }
            checked = true;
        } else {
            inAlternatingOrder(state, runCore, runBareSide);
        }
        if (!ok) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    const double passes = double(state.iterations());
    state.counters["core_ms"] = ms(core) / passes;
    state.counters["bare_ms"] = ms(bareTime) / passes;
    state.counters["fair_ms"] = ms(fairTime) / passes;
    state.counters["ratio"] = ms(bareTime) > 0 ? ms(core) / ms(bareTime) : 0;
    state.counters["fair_ratio"] = ms(fairTime) > 0 ? ms(core) / ms(fairTime) : 0;
    state.counters["statements"] = last.statements;
    state.counters["bare_statements"] = bare.size() + (pg ? 3 : 2);   // with BEGIN, COMMIT and the setting
    state.counters["rows"] = last.inserted + last.updated;
    state.counters["us_per_contract"] = ms(core) * 1000.0 / passes / contracts;
}

void registerAll()
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const std::string tag = engineTag(engine).toStdString();
        for (const bool accruals : {true, false})
            benchmark::RegisterBenchmark(((accruals ? "Contracts/accruals/" : "Contracts/claims/") + tag).c_str(),
                                         [engine, accruals](benchmark::State& s) { run(s, engine, accruals); })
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
    return RunRegisteredBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
