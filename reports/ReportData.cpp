/*
 * Implements the row sources a report reads: rows of a dataset, a forward cursor, and a detail
 * query that follows its master. A reader calls rewind, then next before each row, then value; the
 * position starts at -1, before the first row. Both SQL sources ask for a refusal text first and
 * then run under a read-only scope, keeping what went wrong for error(). The cursor source fetches
 * as it goes, while the detail source holds the whole result for the current master row.
 */
#include "ReportData.h"

#include "ReportExpression.h"
#include "core/ReadOnlyQuery.h"
#include "framework/DisplayFormat.h"
#include "core/TDDSet.h"
#include "core/TMorvianDB.h"

#include <QRegularExpression>

namespace morvian {

// Empty parts are skipped but blank ones are not: "id;;name" gives ID and NAME, while "id; ;name"
// fails. Text without a name is also false. On failure out may already hold the names before the
// bad one, so use it only after true.
bool parseFieldList(const QString& text, QStringList& out)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    out.clear();
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!plain.match(name).hasMatch())
            return false;
        out << name.toUpper();
    }
    return !out.isEmpty();
}

QString ReportDataSource::displayText(int column) const
{
    return formatReportValue(value(column), QString());
}

// Judged by the current row's value, so a null gives false even in a column that holds numbers
// elsewhere.
bool ReportDataSource::isNumeric(int column) const
{
    switch (value(column).typeId()) {
    case QMetaType::Double: case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// ---- DDSetDataSource

DDSetDataSource::DDSetDataSource(TDDSet* ds, QList<int> rows, const QStringList& only) : m_ds(ds), m_rows(std::move(rows))
{
    // Names the dataset does not know are dropped. m_columns and m_fieldIndex must grow together:
    // a column number of this source is an index into both, and m_fieldIndex turns it into the
    // dataset's field number.
    if (!m_ds)
        return;
    const QList<TField>& fields = m_ds->fields();
    QList<int> wanted;
    if (only.isEmpty())
        for (int i = 0; i < fields.size(); ++i)
            wanted << i;
    else
        for (const QString& name : only)
            if (const int i = m_ds->fieldIndex(name); i >= 0)
                wanted << i;
    for (int i : wanted) {
        // Secrets never reach a printout.
        if (fields[i].secret)
            continue;
        m_columns << fields[i].name.toUpper();
        m_fieldIndex << i;
    }
}

bool DDSetDataSource::rewind()
{
    m_pos = -1;
    // Without a row list next() stops at recordCount(), so the dataset is asked for its remaining
    // rows first.
    if (m_ds && m_rows.isEmpty())
        m_ds->fetchAll();
    return m_ds != nullptr;
}

bool DDSetDataSource::next()
{
    if (!m_ds)
        return false;
    ++m_pos;
    return m_rows.isEmpty() ? m_pos < m_ds->recordCount() : m_pos < m_rows.size();
}

QVariant DDSetDataSource::value(int c) const
{
    if (!m_ds || c < 0 || c >= m_fieldIndex.size())
        return {};
    // With a row list, m_pos counts through the list and the dataset row is looked up in it: for
    // rows 4 and 9, position 1 reads row 9.
    const int row = m_rows.isEmpty() ? m_pos : m_rows.value(m_pos, -1);
    const QVariant v = m_ds->value(row, m_fieldIndex[c]);
    // SQLite hands dates over as their stored text; the report formats a
    // date only when it gets one.
    if (m_ds->fields()[m_fieldIndex[c]].kind == schema::FieldKind::DateTime && v.typeId() == QMetaType::QString
        && !v.toString().isEmpty()) {
        const QDateTime dt = DisplayFormat::toDateTime(v);
        if (dt.isValid())
            return dt;
    }
    return v;
}

QString DDSetDataSource::displayText(int c) const
{
    if (!m_ds || c < 0 || c >= m_fieldIndex.size())
        return {};
    return DisplayFormat::text(m_ds->fields()[m_fieldIndex[c]], value(c));
}

bool DDSetDataSource::isNumeric(int c) const
{
    return m_ds && c >= 0 && c < m_fieldIndex.size() && m_ds->fields()[m_fieldIndex[c]].isNumeric();
}

QString DDSetDataSource::widestText(int c) const
{
    if (!m_ds || c < 0 || c >= m_fieldIndex.size())
        return {};
    // The captions go in first, so a heading longer than its values still counts. The result is
    // kept for the life of the source and rewind() does not clear it. Rows are addressed by
    // number, which leaves m_pos alone, so this may be called in the middle of a run. Longest
    // means most characters, not widest in print.
    if (m_widest.isEmpty()) {
        // One pass over the rows printed, for every column at once.
        for (int i = 0; i < m_fieldIndex.size(); ++i)
            m_widest << caption(i);
        m_ds->fetchAll();
        const TField* fields = m_ds->fields().constData();
        const int count = m_rows.isEmpty() ? m_ds->recordCount() : int(m_rows.size());
        for (int n = 0; n < count; ++n) {
            const int row = m_rows.isEmpty() ? n : m_rows[n];
            for (int i = 0; i < m_fieldIndex.size(); ++i) {
                QVariant v = m_ds->value(row, m_fieldIndex[i]);
                // The same date conversion as in value(), so that the text measured is the text
                // displayText() gives.
                if (fields[m_fieldIndex[i]].kind == schema::FieldKind::DateTime && v.typeId() == QMetaType::QString)
                    v = DisplayFormat::toDateTime(v);
                const QString text = DisplayFormat::text(fields[m_fieldIndex[i]], v);
                if (text.size() > m_widest[i].size())
                    m_widest[i] = text;
            }
        }
    }
    return m_widest.value(c);
}

QString DDSetDataSource::caption(int c) const
{
    if (!m_ds || c < 0 || c >= m_fieldIndex.size())
        return {};
    const TField& f = m_ds->fields()[m_fieldIndex[c]];
    return f.label.isEmpty() ? f.name : f.label;
}

// ---- CursorDataSource

CursorDataSource::CursorDataSource(TMorvianDB& db, QString sql, QVariantList binds, bool checkTables)
    : m_db(db), m_sql(std::move(sql)), m_binds(std::move(binds)), m_checkTables(checkTables)
{
}

CursorDataSource::~CursorDataSource() = default;

bool CursorDataSource::rewind()
{
    // The cursor must go before the scope it was reading under; a rewind in mid-read then starts
    // again with a new scope.
    m_cursor.reset();
    m_scope.reset();
    m_error.clear();
    const QString refusal = RefusalForTablesOf(m_db, m_sql, m_checkTables);
    if (!refusal.isEmpty()) {
        m_error = refusal;
        return false;
    }
    // The engine itself keeps the statement to reading: it runs on a
    // connection held read-only while the cursor is read.
    m_scope = std::make_unique<ReadOnlyScope>(m_db);
    if (!m_scope->active()) {
        m_error = m_scope->error().message;
        return false;
    }
    SqlError e;
    m_cursor = m_db.openCursor(m_sql, m_binds, e);
    if (!m_cursor) {
        m_error = e.message;
        return false;
    }
    // The column names come from the open cursor, so columns() is empty until the first successful
    // rewind.
    m_columns.clear();
    for (int i = 0; i < m_cursor->columnCount(); ++i)
        m_columns << m_cursor->columnName(i).toUpper();
    return true;
}

bool CursorDataSource::next()
{
    return m_cursor && m_cursor->next();
}

QVariant CursorDataSource::value(int c) const
{
    return m_cursor ? m_cursor->value(c) : QVariant();
}

// ---- DetailQuerySource

DetailQuerySource::DetailQuerySource(TMorvianDB& db, QString sql, QStringList masterFields, QStringList detailFields)
    : m_db(db), m_sql(std::move(sql)), m_masterFields(std::move(masterFields)), m_detailFields(std::move(detailFields))
{
    // The statement becomes a subquery in statement(), where a closing semicolon would end it
    // inside the parentheses.
    m_sql = m_sql.trimmed();
    while (m_sql.endsWith(QLatin1Char(';')))
        m_sql.chop(1);
}

// For the detail field CARDID the wrapped statement ends in ") d WHERE d.CARDID = ?". There is one
// placeholder per detail field, in their order, so the master's values must come in the same order
// and number.
QString DetailQuerySource::statement() const
{
    QStringList where;
    for (const QString& f : m_detailFields)
        where << QStringLiteral("d.") + f + QStringLiteral(" = ?");
    return QStringLiteral("SELECT * FROM (") + m_sql + QStringLiteral(") d WHERE ") + where.join(QStringLiteral(" AND "));
}

QStringList DetailQuerySource::columns() const
{
    return m_result.columns;
}

void DetailQuerySource::masterMoved(const QVariantList& masterValues)
{
    m_row = -1;
    // The design's own statement is checked once (one statement, tables the
    // user may list); the wrapped one then runs with the master's values
    // bound, on a connection held to reading.
    if (!m_checked) {
        // A refusal is kept as well, so a refused statement gives the same error at each master
        // row without being checked again.
        m_refusal = RefusalForTablesOf(m_db, m_sql);
        m_checked = true;
    }
    m_result = SqlResult();
    if (!m_refusal.isEmpty()) {
        m_result.error = {SqlErrorClass::Other, {}, m_refusal};
        return;
    }
    ReadOnlyScope scope(m_db);
    if (!scope.active()) {
        m_result.error = scope.error();
        return;
    }
    // exec hands back the finished result, so the scope may end with this call while next() and
    // value() go on reading m_result.
    m_result = m_db.exec(statement(), masterValues);
}

} // namespace morvian
