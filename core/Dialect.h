#pragma once
// Everything that differs between SQLite and PostgreSQL lives here. SQL
// written elsewhere is the portable subset and asks this object for the rest.
#include "SqlError.h"
#include "schema/TableDecl.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace morvian {

enum class Engine { Sqlite, Postgres };

class Dialect {
public:
    virtual ~Dialect() = default;
    static const Dialect& of(Engine e);

    virtual Engine engine() const = 0;
    bool isSqlite() const { return engine() == Engine::Sqlite; }
    bool isPostgres() const { return engine() == Engine::Postgres; }

    // An identifier as it must appear in SQL: reserved words in double quotes
    // (they then keep their upper case on PostgreSQL), others unquoted.
    QString id(const QString& name) const;
    static bool isReservedWord(const QString& name);
    // A plain identifier: letters, digits, underscore; not starting with a digit.
    static bool isPlainIdentifier(const QString& name);

    // DDL from declarations.
    virtual QString columnType(const schema::FieldDecl& f) const = 0;
    QString columnDefinition(const schema::FieldDecl& f) const;
    QString createTableSql(const schema::TableDecl& t) const;
    QString createIndexSql(const QString& table, const schema::IndexDecl& i) const;
    QString addColumnSql(const QString& table, const schema::FieldDecl& f) const;

    // Catalog queries; each takes one bound value: the upper-cased name.
    virtual QString tableExistsSql() const = 0;   // tables and views
    virtual QString viewExistsSql() const = 0;
    // Columns of a table: rows of (upper-cased name, type, text length or
    // null); one bound value, the upper-cased table name.
    virtual QString tableColumnsSql() const = 0;
    // Upper-cased names of the tables and views of the connection's schema.
    virtual QString listTablesSql() const = 0;
    // Upper-cased names of a table's indexes; one bound value, the
    // upper-cased table name.
    virtual QString tableIndexesSql() const = 0;
    // One bound value: the upper-cased trigger name.
    virtual QString triggerExistsSql() const = 0;
    // Tables whose foreign keys point at a table (bound: the table name in
    // upper case); one row per referencing table.
    virtual QString referencingTablesSql() const = 0;
    // ---- catalog questions about columns, views, functions and schemas
    // Column defaults as the catalog keeps them: rows of (upper-cased column
    // name, default text or null); one bound value, the upper-cased table name.
    virtual QString columnDefaultsSql() const = 0;
    // A catalog default as a plain value ("'x'::character varying" -> x,
    // "(0)" -> 0); empty for an engine-made value (a sequence).
    QString plainDefault(const QString& catalogDefault) const;
    // Columns with their declared types and place in the primary key: rows of
    // (upper-cased name, declared type, key position or 0); one bound value,
    // the upper-cased table name.
    virtual QString columnKeysSql() const = 0;
    // Views standing on a table or view, directly or through others: rows of
    // (schema, name, kind "v" or "m", depth, definition, comment); one bound
    // value, the upper-cased name. Empty when the engine records no
    // dependencies (SQLite): then viewTextsSql() gives every view's
    // (name, statement that creates it) and the dependencies are read from
    // the texts.
    virtual QString dependentViewsSql() const = 0;
    virtual QString viewTextsSql() const = 0;
    // A function of the connection's schema (bound: the upper-cased name);
    // empty when functions live in the program (SQLite).
    virtual QString functionExistsSql() const = 0;
    // A schema of the installation (bound: the lower-cased name), and the
    // schemas that hold a company's settings table (bound: a lower-cased
    // schema to leave out); empty where a database has no schemas (SQLite).
    virtual QString schemaExistsSql() const = 0;
    virtual QString companySchemasSql() const = 0;
    // One row when the schema the connection works in exists; empty where
    // a database has no schemas (SQLite), whose own always exists.
    virtual QString currentSchemaExistsSql() const = 0;
    // The catalog of the connection's schema in one query, for work that
    // asks many questions in a row: rows of (kind, upper-cased name,
    // upper-cased table of an index or null); kind "S" is the schema itself
    // (a row when it exists), "T" a table, "V" a view, "I" an index. Tables
    // and views are those tableExistsSql() finds.
    virtual QString catalogSql() const = 0;

    // Gives a column its declared type (PostgreSQL; SQLite keeps any value
    // in any column, so it has nothing to change).
    QString alterColumnTypeSql(const QString& table, const schema::FieldDecl& f) const;

    virtual QString beginWriteSql() const = 0;
    // Holding the connection to reading, for statements that come from data.
    // On an engine where the switch lasts one transaction the caller begins
    // one first and rolls it back after; otherwise the switch is turned off
    // again with readOnlyOffSql().
    virtual bool readOnlyLastsOneTransaction() const = 0;
    virtual QString readOnlyOnSql() const = 0;
    virtual QString readOnlyOffSql() const = 0;
    // Statement time-out in seconds; empty when the engine has none.
    virtual QString statementTimeoutSql(int seconds) const = 0;

    // Upper-casing by Turkish rules of a SQL expression.
    virtual QString upperExpr(const QString& expr) const = 0;
    virtual QString stringAgg(const QString& expr, const QString& separatorLiteral) const = 0;
    // The time of day of a date-time expression as "HH:MM" text. Written
    // without literals so that it can sit inside a bound filter.
    virtual QString timeOfDayExpr(const QString& expr) const = 0;
    // Month * 100 + day of a date expression, as an integer (birthdays).
    virtual QString monthDayExpr(const QString& expr) const = 0;

    // ---- search keys kept in the row
    // Upper-casing by Turkish rules for a key stored in the database: the
    // same letters on every connection, whatever the database's own
    // collation (PostgreSQL names the ICU Turkish collation; SQLite calls
    // TRUPPER, which every connection of ours registers).
    virtual QString turkishKeyExpr(const QString& expr) const = 0;
    // A text column compared in code-point order, so that a prefix is the
    // range from itself to its successor ("C" on PostgreSQL, whose database
    // collation orders Turkish letters otherwise; SQLite's own order is
    // already that). For conditions and for the index that serves them.
    virtual QString codePointOrder(const QString& column) const = 0;
    // Whether a text column holds digits only (a number kept as text: a
    // member's number, a card number).
    virtual QString digitsOnlyExpr(const QString& column) const = 0;
    // The sort keys of a text column in which numbers come in their order
    // (1, 2, 10, 100) before the other texts in theirs; each key takes the
    // direction of the sort.
    QStringList numbersFirstOrder(const QString& column) const;
    QString createCodePointIndexSql(const QString& table, const QString& index, const QString& column) const;
    // A row trigger keeping columns worked out from others of the same row
    // (column, expression over NEW). Where a BEFORE trigger may set NEW it
    // does (PostgreSQL); otherwise an AFTER trigger writes them into the row
    // it follows (SQLite, by rowid; an update from inside a trigger fires no
    // trigger again while recursive triggers are off, SQLite's default).
    struct DerivedColumnsTrigger {
        QString timing;
        QString body;
    };
    virtual DerivedColumnsTrigger derivedColumnsTrigger(const QString& table,
                                                        const QList<QPair<QString, QString>>& assignments) const = 0;

    // A declared trigger as statements: `drop` takes away what an earlier
    // trigger of the name left (failures there are expected), `create`
    // makes it, and `names` are what the catalog then finds
    // (triggerExistsSql). SQLite gets one trigger per event (name + "_INS",
    // "_UPD", "_DEL" when there are several) and no row locks, its write
    // transaction excluding other writers already; PostgreSQL one function
    // (name + "_FN") and one trigger. `comment` ends each body.
    struct TriggerSql {
        QStringList drop;
        QStringList create;
        QStringList names;
    };
    TriggerSql triggerSql(const schema::TriggerDecl& t, const QString& comment = QString()) const;

    // Literals for texts that are shown or stored as SQL (reports, traces).
    static QString quote(const QString& text);
    QString dateLiteral(const QDate& d) const;
    QString dateTimeLiteral(const QDateTime& dt) const;
    QString timeLiteral(const QTime& t) const;

    // Dates and times as bound and as read: "yyyy-MM-dd HH:mm:ss" text; a
    // date alone at midnight; a time of day on timeOfDayDate(). Invalid
    // values bind as null.
    static QVariant toDb(const QDateTime& dt);
    static QVariant toDb(const QDate& d);
    static QVariant toDb(const QTime& t);
    static QDateTime dateTimeFromDb(const QVariant& v);
    // The stored text itself ("yyyy-MM-dd HH:mm:ss", or its date alone) read
    // by position into a date and a time, without a parser or a time zone;
    // false for any other text. dateTimeFromDb reads it so first.
    static bool splitDbText(QStringView s, QDate& d, QTime& t);
    // A calendar day and a time of day as the desk's clock shows them. A
    // wall-clock time the local zone skipped (Istanbul's summer time began
    // at midnight in several years up to 1964, so that those days had no
    // 00:00) is kept on UTC instead of being moved or lost: its day and time
    // stay what was stored or typed.
    static QDateTime wallClock(const QDate& d, const QTime& t = QTime(0, 0));
    // The day a time of day kept in a date-time column sits on.
    static QDate timeOfDayDate() { return QDate(1899, 12, 30); }

    // ---- day arithmetic and work tables of set-based batches
    // A date expression as a whole number of days, so that spans are plain
    // integer arithmetic: the same number dayNumber() (Clock.h) gives in C++.
    QString dayNumberExpr(const QString& expr) const;
    // A date expression moved on by a whole number of days.
    QString plusDaysExpr(const QString& dateExpr, const QString& daysExpr) const;
    // Year x 12 + month - 1 of a date expression: months apart by subtraction.
    QString monthIndexExpr(const QString& expr) const;
    // The day of the month of a date expression, as an integer.
    QString dayOfMonthExpr(const QString& expr) const;
    // A bound date where the engine cannot tell its type from the place (a
    // select list feeding an insert).
    QString dateParam() const;
    // A float amount in exact decimal (PostgreSQL; SQLite's arithmetic on
    // the stored value already is what the batches expect), and an amount
    // rounded to cents in that arithmetic.
    QString exactAmountExpr(const QString& expr) const;
    QString centsExpr(const QString& expr) const;
    // "Today" as the engine sees it in the desk's time zone (views only: they
    // cannot take the program's clock as a value).
    QString todayExpr() const;
    // Whole years from a date expression to that today (an age; views only).
    QString yearsUntilTodayExpr(const QString& dateExpr) const;
    // A temporary work table of the running transaction: the statements that
    // make it (dropping a leftover first), give it statistics once filled
    // (PostgreSQL never analyses a temporary table on its own), and end it
    // (none on PostgreSQL, where it goes with the transaction).
    QStringList createWorkTableSql(const QString& name, const QString& columns) const;
    QStringList analyzeWorkTableSql(const QString& name) const;
    QStringList dropWorkTableSql(const QString& name) const;
    // Settings of a transaction that sends a few statements over many rows:
    // PostgreSQL leaves out compiling them to machine code, which its
    // estimates for correlated look-ups trigger and which costs more than a
    // whole batch saves.
    QStringList bulkTransactionSettingsSql() const;
    // A lock held to the end of the write transaction on a number (bound as
    // one value), so that two desks running the same batch take turns;
    // empty where the write transaction already excludes other writers
    // (SQLite).
    QString transactionLockSql() const;
    // The most values one statement may bind: SQLite's limit (32,766 since
    // 3.32) and PostgreSQL's (its protocol counts them in 16 bits). A longer
    // list goes in several statements.
    int maxBoundValues() const;
    // The non-empty pieces of a text between delimiters as rows of a
    // subquery: ID (their place, from 1) and ITEMS (the piece). An empty or
    // null text gives no rows. SQLite reads them through SPLIT_JSON, which
    // every connection of ours registers.
    // A text expression as a whole number when it is only digits, else null
    // (never an error for a piece like "x").
    QString digitsAsIntegerExpr(const QString& expr) const;
    // The day of a date-time expression, at midnight.
    QString dateOnlyExpr(const QString& expr) const;
    QString splitRowsSql(const QString& textExpr, const QString& delimiterLiteral) const;

    // Classifies an error; extendedCode is the engine's extended code when
    // the caller could read it (SQLite), else 0.
    virtual SqlErrorClass classify(const QSqlError& e, int extendedCode) const = 0;
    // A kept prepared statement the engine will no longer run because a
    // table it reads changed shape since (PostgreSQL: "cached plan must not
    // change result type"); prepared anew, it runs. SQLite prepares its
    // statements again by itself.
    bool isOutdatedStatement(const SqlError& e) const
    {
        return isPostgres() && e.nativeCode == QLatin1String("0A000");
    }
    // The extended code a PostgreSQL connection gives when the client library
    // finds the connection itself gone (the server ended it, the network
    // dropped): a failure then may carry no SQLSTATE of its own.
    static constexpr int kServerConnectionGone = -1;
};

} // namespace morvian
