#pragma once
// What the monthly contract batches share: the period, the count of rows
// they wrote, the lock two desks take in turn, the rate check that rolls a
// run back naming the currency, and the SQL pieces of billable days.
#include "core/TMorvianDB.h"

#include <QDate>
#include <QString>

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

// Runs `body` in one write transaction holding the batch's lock for the
// month (PostgreSQL: an advisory lock; SQLite: the write transaction
// itself), so that a second desk running the same month waits and then
// finds the first one's rows. Rolls back when `body` sets an error.
ContractBatchResult RunLockedBatch(TMorvianDB& db, int batchKind, const Period& period,
                                   const std::function<void(ContractBatchResult&)>& body);

// Sends one statement, counting it; on failure sets the error and returns false.
bool Exec(TMorvianDB& db, ContractBatchResult& r, const QString& sql, const QVariantList& binds, SqlResult* out = nullptr);

// The currency of a contract selected by `where` (over KRUYEUYELIK K, with
// `binds`) that has no rate of kind 3 on the period's last day; sets the
// error " para birimi için kur bilgisi yok" after its code.
bool CheckPeriodRates(TMorvianDB& db, ContractBatchResult& r, const Period& period, const QString& where,
                      const QVariantList& binds);

// The work table of a run: one row per contract of the month with the
// values of its row (UYELIKID, UYEID, TARIH, ACIKLAMA, EVRAKNO, GELIR,
// TAHSILAT, KUR, DOVIZ) and the run's own columns after them.
bool CreateWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work, const QString& ownColumns);
bool DropWorkTable(TMorvianDB& db, ContractBatchResult& r, const QString& work);
// Writes the month's rows of a kind ('Gelir', 'Ödeme') from the work table:
// a contract whose work row meets `wanted` (a condition over S) gets its
// unrealised row overwritten or a new one; an unrealised row of any other
// contract is deleted; realised rows are kept and counted as skipped. Four
// statements.
bool WriteMonthRows(TMorvianDB& db, ContractBatchResult& r, const Period& period, const QString& kind,
                    const QString& work, const QString& wanted);

// CASE forms of the smaller and larger of two integer expressions.
QString least(const QString& a, const QString& b);
QString greatest(const QString& a, const QString& b);
// Days of [from, to] (day numbers) of contract K not covered by its freezes.
QString billableDaysExpr(const TMorvianDB& db, const QString& from, const QString& to);
// A float amount column in exact decimal on PostgreSQL, as it is on SQLite.
QString exact(const TMorvianDB& db, const QString& column);
// An amount rounded to cents (exact decimal arithmetic on PostgreSQL).
QString cents(const TMorvianDB& db, const QString& expr);

} // namespace contracts

} // namespace morvian
