#pragma once
// One builder of the rows that tests and benchmarks put into a database
// (its library links the core only, so benchmarks link it too):
// members, membership types, contracts, visits and account rows, each with
// sensible defaults, so that a column that becomes required changes here
// only. A row is its table's defaults, changed by set(), then add()ed:
//
//     Fixtures rows(db);
//     rows.member(1).set("ADI", "Ali").set("KARTNO", "1001").add();
//     rows.contract(10, 1, 3).set("TUTAR", Money::fromInt(1200)).add();
//
// Dates bind through the engine's codec and amounts (Money) as the engine's
// column values; add() returns the row's key (0 on a failure, whose message
// error() keeps and a test reports with QVERIFY2).
#include "core/Money.h"
#include "core/TFSDM.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace morvian::test {

// Amounts and rates read from the database or a dataset, exactly, for
// comparing with what a test expects (nothing when the value is not one).
inline std::optional<Money> amountOf(const QVariant& v) { return Money::fromVariant(v); }
inline std::optional<Money> amount(const char* text) { return Money::parse(QString::fromLatin1(text)); }
inline std::optional<Rate> rateOf(const QVariant& v) { return Rate::fromVariant(v); }
inline std::optional<Rate> rate(const char* text) { return Rate::parse(QString::fromLatin1(text)); }

class Fixtures;

class FixtureRow {
public:
    FixtureRow& set(const QString& column, const QVariant& value);
    FixtureRow& set(const QString& column, const Money& amount) { return set(column, amount.toDbValue()); }
    FixtureRow& set(const QString& column, const QDate& day);
    FixtureRow& set(const QString& column, const char* text) { return set(column, QVariant(QString::fromUtf8(text))); }
    // Inserts the row; its key (the given one, or the one the engine drew).
    qint64 add();

    // The row as it stands, for writing many rows at once (benchmarks).
    QString table() const { return m_table; }
    QStringList columns() const;
    QVariantList values() const;

private:
    friend class Fixtures;
    FixtureRow(Fixtures& owner, QString table, QString key) : m_owner(owner), m_table(std::move(table)), m_key(std::move(key)) {}
    Fixtures& m_owner;
    QString m_table;
    QString m_key;           // the key column; drawn by the engine when not set
    QList<QPair<QString, QVariant>> m_values;
};

class Fixtures {
public:
    explicit Fixtures(TMorvianDB& db) : m_db(db) {}

    // UYEKART: "Ali Yılmaz", card "K<id>", active.
    FixtureRow member(qint64 id);
    // UYELIKTIP: "Tip <id>", a month long, 8 entries.
    FixtureRow type(qint64 id);
    // KRUYEUYELIK of `member` (also the one invoiced) and `type`: contract
    // "<10000 + id>", 2026, 1,200 TL at rate 1, active.
    FixtureRow contract(qint64 id, qint64 member, qint64 type);
    // UYEGELIS: `member` entering through `contract` at `at`, still inside;
    // its key is the engine's.
    FixtureRow visit(qint64 member, qint64 contract, const QDateTime& at);
    // UYEISLEM of `member` on `day`: an unrealised row of kind `kind`
    // ("Gelir", "Ödeme", "Fatura", ...) carrying `amount` in the column of
    // that kind, in TL at rate 1; its key is the engine's.
    FixtureRow account(qint64 member, const QDate& day, const QString& kind, const Money& amount);

    TMorvianDB& db() { return m_db; }
    QString error() const { return m_error; }

private:
    friend class FixtureRow;
    TMorvianDB& m_db;
    QString m_error;
};

} // namespace morvian::test
