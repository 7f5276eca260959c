#pragma once
// The data a report runs over, read row by row so that a long list never
// sits in memory twice: a source is rewound and read forward. Sources are
// bound under the names frDB, frDB2 ... frDB6.
#include "core/SqlResult.h"

#include <QStringList>
#include <QVariant>
#include <memory>

namespace morvian {

class TMorvianDB;
class SqlCursor;
class TDDSet;
class ReadOnlyScope;

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual QStringList columns() const = 0;   // upper case
    // Back to before the first row; false when the data cannot be read
    // (error() says why).
    virtual bool rewind() = 0;
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    virtual QString error() const { return QString(); }
    // The caption of a column for list headings.
    virtual QString caption(int column) const { return columns().value(column); }
    // The current row's value as a list shows it, and whether it is a number
    // (set right).
    virtual QString displayText(int column) const;
    virtual bool isNumeric(int column) const;
    // The longest text the column shows (its caption or a value), which a
    // list print makes room for; empty: not known, the columns share alike.
    virtual QString widestText(int /*column*/) const { return QString(); }
    // The master's current values changed: a detail source reads again.
    virtual void masterMoved(const QVariantList& /*masterValues*/) {}
    int columnIndex(const QString& name) const { return columns().indexOf(name.toUpper()); }
};

// Rows already read (a scratch query's result).
class ResultDataSource : public ReportDataSource {
public:
    explicit ResultDataSource(SqlResult result) : m_result(std::move(result)) {}
    QStringList columns() const override { return m_result.columns; }
    bool rewind() override { m_row = -1; return m_result.ok(); }
    bool next() override { return ++m_row < m_result.rows.size(); }
    QVariant value(int c) const override { return m_result.value(m_row, c); }
    QString error() const override { return m_result.error.message; }
    const SqlResult& result() const { return m_result; }

private:
    SqlResult m_result;
    int m_row = -1;
};

// Some rows of a table dataset (all rows when the list is empty): what the
// list window shows, with its captions. fields: the fields in their order
// (a list's shown columns); empty: every field but secrets.
class DDSetDataSource : public ReportDataSource {
public:
    DDSetDataSource(TDDSet* ds, QList<int> rows = {}, const QStringList& fields = {});
    QStringList columns() const override { return m_columns; }
    bool rewind() override;
    bool next() override;
    QVariant value(int c) const override;
    QString caption(int c) const override;
    QString displayText(int c) const override;
    bool isNumeric(int c) const override;
    QString widestText(int c) const override;

private:
    TDDSet* m_ds;
    QList<int> m_rows;
    QStringList m_columns;
    QList<int> m_fieldIndex;
    mutable QStringList m_widest;   // by column, found on first use
    int m_pos = -1;
};

// A SELECT read forward from the engine, held to reading; memory does not
// grow with its rows.
class CursorDataSource : public ReportDataSource {
public:
    // checkTables: the statement may read only tables the signed-in user
    // may list (off for commands, which run as the data folder's owner).
    CursorDataSource(TMorvianDB& db, QString sql, QVariantList binds = {}, bool checkTables = true);
    ~CursorDataSource() override;
    QStringList columns() const override { return m_columns; }
    bool rewind() override;
    bool next() override;
    QVariant value(int c) const override;
    QString error() const override { return m_error; }

private:
    TMorvianDB& m_db;
    QString m_sql;
    QVariantList m_binds;
    bool m_checkTables;
    QStringList m_columns;
    std::unique_ptr<ReadOnlyScope> m_scope;   // outlives the cursor
    std::unique_ptr<SqlCursor> m_cursor;
    QString m_error;
};

// A detail query of a design: its SELECT runs read-only with the master's
// fields bound (never pasted): the rows whose detail fields equal the
// master's fields, read again whenever the master moves.
class DetailQuerySource : public ReportDataSource {
public:
    // masterFields and detailFields: names separated by ';' (same count).
    DetailQuerySource(TMorvianDB& db, QString sql, QStringList masterFields, QStringList detailFields);
    QStringList columns() const override;
    bool rewind() override { m_row = -1; return m_result.ok(); }
    bool next() override { return ++m_row < m_result.rows.size(); }
    QVariant value(int c) const override { return m_result.value(m_row, c); }
    QString error() const override { return m_result.error.message; }
    const QStringList& masterFields() const { return m_masterFields; }
    // Reads the rows for the master's values (in the order of masterFields).
    void masterMoved(const QVariantList& masterValues) override;
    // The statement sent to the engine (for tests and traces).
    QString statement() const;

private:
    TMorvianDB& m_db;
    QString m_sql;
    QStringList m_masterFields, m_detailFields;
    bool m_checked = false;
    QString m_refusal;
    SqlResult m_result;
    int m_row = -1;
};

// Splits "A;B" or "A,B" into upper-case names; false when one is not a
// plain column name.
bool parseFieldList(const QString& text, QStringList& out);

} // namespace morvian
