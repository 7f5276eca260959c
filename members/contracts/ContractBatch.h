#pragma once
// What the monthly contract batches share: the period, the count of rows
// they wrote, the lock two desks take in turn, the rate check that rolls a
// run back naming the currency, and the SQL pieces of billable days.
#include "core/TMorvianDB.h"

#include <QDate>
#include <QString>
#include <functional>

namespace morvian {

struct ContractBatchResult {
    int inserted = 0;
    int updated = 0;
    int deleted = 0;
    int skipped = 0;     // realised rows left as they are
    int statements = 0;  // statements the run sent
    QString error;       // set when the run was rolled back
    bool refused = false; // the rules refused (a missing rate), not a fault
    bool ok() const { return error.isEmpty(); }
};

namespace contracts {

struct Period {
    QDate first;   // P1
    QDate last;    // P2
    QDate next;    // the first day of the next month
    explicit Period(int year, int month)
        : first(year, month, 1), last(first.addMonths(1).addDays(-1)), next(first.addMonths(1))
    {
    }
};

// Runs `body` in one write transaction holding the lock of the batch's
// kind (PostgreSQL: an advisory lock; SQLite: the write transaction
// itself), so that a second desk running the same kind waits and then finds
// the first one's rows. The lock is one for every month: a month's rows
// depend on the earlier months' (a claim on what they claimed), so two
// months of a kind take turns too. Rolls back when `body` sets an error.
ContractBatchResult RunLockedBatch(TMorvianDB& db, int batchKind, const std::function<void(ContractBatchResult&)>& body);

// Sends one statement, counting it; on failure sets the error and returns false.
bool Exec(TMorvianDB& db, ContractBatchResult& r, const QString& sql, const QVariantList& binds, SqlResult* out = nullptr);

// The work table of a run: one row per contract of the month with the
// values of its row (UYELIKID, UYEID, TARIH, ACIKLAMA, EVRAKNO, GELIR,
// TAHSILAT, KUR, DOVIZ), the number of rows of the kind it already has in
// the month (FOUND), the rate of its currency on the period's last day
// (PKUR), and the run's own columns after them.
bool CreateWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work, const QString& ownColumns);
// Gives the filled work table its statistics, so that the planner joins it
// by its size (a temporary table is never analysed by the server itself).
bool AnalyzeWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work);
bool DropWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work);
// The first currency of the work table without a rate of kind 3 on the
// period's last day: sets the error " para birimi için kur bilgisi yok"
// after its code.
bool CheckPeriodRates(TMorvianDB& db, ContractBatchResult& r, const QString& work);
// The rate of kind 3 on a bound day of each currency of `source` (a table or
// CTE of contracts with a DOVIZ column), one row per currency keyed by
// COALESCE(DOVIZ, ''), so that the rate function runs once per currency, not
// once per contract. One bound value: the day.
QString periodRates(const QString& source);
// The number of rows of a kind (bound) in the month (P1 and the next P1,
// bound) of the contract `contract`.UUYELIKID.
QString monthRowCount(const QString& contract);
// ISLEM of `alias` equal to a bound kind, written so that no index serves
// it: the only index holding the kind leads with the member, and a planner
// short of statistics would scan it whole for every contract it probes.
QString kindIs(const QString& alias);
// Writes the month's rows of a kind ('Gelir', 'Ödeme') from the work table:
// a contract whose work row meets `wanted` (a condition over S) gets its
// unrealised rows overwritten or, with none of the kind in the month, a new
// one; an unrealised row of any other contract is deleted; realised rows
// are kept and counted as skipped, and with `realisedKur` (an expression
// over S and UYEISLEM, binds `realisedBinds`) a wanted contract's realised
// rows take it as their rate. Four statements.
bool WriteMonthRows(TMorvianDB& db, ContractBatchResult& r, const Period& period, const QString& kind,
                    const QString& work, const QString& wanted, const QString& realisedKur = {},
                    const QVariantList& realisedBinds = {});

// CASE forms of the smaller and larger of two integer expressions.
QString least(const QString& a, const QString& b);
QString greatest(const QString& a, const QString& b);
// Days of [from, to] (day numbers) of the contract `contract`.UUYELIKID
// covered by its freezes, and the days not covered.
QString frozenDaysExpr(const TMorvianDB& db, const QString& contract, const QString& from, const QString& to);
QString billableDaysExpr(const TMorvianDB& db, const QString& contract, const QString& from, const QString& to);
// A float amount column in exact decimal on PostgreSQL, as it is on SQLite.
QString exact(const TMorvianDB& db, const QString& column);
// An amount rounded to cents (exact decimal arithmetic on PostgreSQL).
QString cents(const TMorvianDB& db, const QString& expr);

} // namespace contracts

} // namespace morvian
