// Opening and fetching a table dataset. Moving among its rows and reading
// their values are in TDDSetRows.cpp, posting and deleting in
// TDDSetWrite.cpp, the cached group in TDDTransaction.cpp.
#include "TDDSet.h"
#include "DataFolder.h"
#include "Messages.h"
#include "QueryOps.h"
#include "ReadOnlyQuery.h"
#include "Schema.h"
#include "Dictionary.h"
#include "TurkishText.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace morvian {

using schema::FieldKind;

bool TField::isNumeric() const
{
    switch (kind) {
    case FieldKind::Integer: case FieldKind::SmallInt: case FieldKind::BigInt: case FieldKind::Float:
    case FieldKind::Money:
        return true;
    default:
        return false;
    }
}

bool TField::isText() const { return kind == FieldKind::Text || kind == FieldKind::LongText || kind == FieldKind::Guid; }
bool TField::isBlobOrMemo() const { return kind == FieldKind::Blob || kind == FieldKind::LongText; }

TDDSet::TDDSet(QObject* parent, TMorvianDB* connection) : QObject(parent), m_connection(connection) {}

TDDSet::~TDDSet()
{
    // Leaves the group before the dataset goes, then takes its drain off the connection and
    // finishes the cursor.
    if (m_transaction)
        m_transaction->RemoveDataSet(this);
    releaseCursor();
}

TMorvianDB* TDDSet::connection() const
{
    return m_connection.data();
}

// m_transaction is not written here: the old and new groups are asked to remove and add the
// dataset. Setting the same group again does nothing.
void TDDSet::setETransaction(TDDTransaction* t)
{
    if (t == m_transaction)
        return;
    if (m_transaction)
        m_transaction->RemoveDataSet(this);
    if (t)
        t->AddDataSet(this);
}

// Clearing m_sqlFromProperties makes open() run this text as given, makes close() keep it, and
// stops a master's moves from reopening the dataset.
void TDDSet::setSqlText(const QString& sql, const QVariantList& params)
{
    m_sql = sql;
    m_sqlParams = params;
    m_sqlFromProperties = false;
}

void TDDSet::setMaster(TDDSet* master)
{
    // Without this, the former master would go on reopening and closing this dataset.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (!master)
        return;
    // A detail follows its master's current row.
    connect(master, &TDDSet::currentChanged, this, [this] {
        // The master's values are bound while buildSelect makes the text, so the detail must be
        // opened again to see the new row. A text set by hand takes nothing from the master and is
        // left alone.
        if (isActive() && m_sqlFromProperties)
            CloseOpen();
    });
    connect(master, &TDDSet::closed, this, [this] {
        if (isActive())
            close();
    });
}

QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty())
        return eTableName;
    // The first FROM in the text decides, so SELECT * FROM "KISI" K gives KISI. Without a match
    // the name is empty, which callers must expect.
    static const QRegularExpression from(QStringLiteral("FROM\\s+([A-Za-z0-9_\"\\.]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(m_sql);
    QString t = m.hasMatch() ? m.captured(1) : QString();
    t.remove(QLatin1Char('"'));
    return t;
}

// ------------------------------------------------------------------ SELECT

static QString substituteMasterFields(const QString& condition, const TDDSet* master, QVariantList& params)
{
    // ":FIELD" takes the master's current value, bound.
    static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    // Each marker and its value are added in the same step, which keeps them in one order: "A =
    // :ID AND B = :TIP" becomes "A = ? AND B = ?" with the values of ID and TIP.
    QString out;
    int last = 0;
    auto it = param.globalMatch(condition);
    while (it.hasNext()) {
        const auto m = it.next();
        out += condition.mid(last, m.capturedStart() - last) + QLatin1Char('?');
        // With no master, or no current row in it, a null is bound, so a comparison by "=" finds
        // no rows.
        params << (master && master->isActive() && master->recNo() >= 0 ? master->value(m.captured(1)) : QVariant());
        last = m.capturedEnd();
    }
    return out + condition.mid(last);
}

QString TDDSet::buildSelect(QVariantList* params) const
{
    // Values are gathered in the order their conditions enter the text: master, eFilter, user,
    // sube, then the m_filterText condition. Moving one condition means moving its values too,
    // since the markers are matched by position.
    QVariantList binds;
    const TMorvianDB* conn = connection();
    const Dialect& d = conn ? conn->dialect() : Dialect::of(Engine::Sqlite);
    // Longer texts are expressions (a sub-select with an alias) and stay as written.
    const QString table = eTableName.size() <= 30 ? d.id(eTableName) : eTableName;
    QString sql = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    sql += (eColumns.trimmed().isEmpty() ? QStringLiteral("*") : eColumns) + QStringLiteral(" FROM ") + table;

    QStringList conditions;
    if (!eMasterDetayFilter.trimmed().isEmpty())
        conditions << substituteMasterFields(eMasterDetayFilter, m_master, binds);
    auto add = [&](const QString& c, const QVariantList& p, int off) {
        // A condition switched off or blank must leave out its values as well, or the later ones
        // would shift to the wrong markers.
        if (c.trimmed().isEmpty() || (eFilterOptions & off))
            return;
        conditions << c;
        binds += p;
    };
    add(eFilter, eFilterParams, foNotUseFilter);
    add(eFilterUser, eFilterUserParams, foNotUseUserFilter);
    add(eFilterSube, eFilterSubeParams, foNotUseSubeFilter);
    if (m_filtered && !m_filterText.trimmed().isEmpty()) {
        conditions << m_filterText;
        binds += m_filterParams;
    }
    if (!conditions.isEmpty()) {
        QStringList bracketed;
        // Each condition gets its own brackets so that an OR stays inside it: "A=1 OR B=2" and
        // "C=3" become (A=1 OR B=2) AND (C=3).
        for (const QString& c : conditions)
            bracketed << QStringLiteral(" (") + c + QStringLiteral(") ");
        sql += QStringLiteral(" WHERE (") + bracketed.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    if (!eOrder.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + eOrder + QLatin1Char(' ');
    bool ok = false;
    // Only a whole positive number limits the rows: "50" gives LIMIT 50, while an empty text, "0",
    // "-5" or "abc" gives no limit.
    const int top = eTop.trimmed().toInt(&ok);
    if (ok && top > 0)
        sql += QStringLiteral(" LIMIT %1").arg(top);
    if (params)
        *params = binds;
    return sql;
}

// ------------------------------------------------------------------ fields

static TField fieldFromDecl(const schema::FieldDecl& f)
{
    TField t;
    t.name = f.name.toUpper();
    t.kind = f.kind;
    t.size = f.kind == FieldKind::Text ? f.size : 0;
    t.identity = f.identity;
    t.generated = !f.generatedSql.isEmpty();
    t.secret = f.secret;
    // A value is demanded from the user only where neither the engine's numbering nor a default
    // supplies one.
    t.required = f.notNull && !f.identity && f.defaultSql.isEmpty();
    if (!f.defaultSql.isEmpty()) {
        QString d = f.defaultSql;
        // A quoted literal is kept without its outer quotes, so 'TL' becomes TL; an unquoted
        // default such as 0 stays as written.
        if (d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\'')) && d.size() >= 2)
            d = d.mid(1, d.size() - 2);
        t.defaultExpr = d;
    }
    return t;
}

void TDDSet::declareFields(const schema::TableDecl& decl)
{
    for (const auto& f : decl.fields)
        declareField(fieldFromDecl(f));
}

void TDDSet::declareField(const TField& f)
{
    TField t = f;
    t.name = t.name.toUpper();
    // A known name is replaced in its place, so declaring it again makes no duplicate and leaves
    // the indexes of the other fields as they were.
    const int i = fieldIndex(t.name);
    if (i >= 0)
        m_fields[i] = t;
    else
        m_fields << t;
    m_declared = true;
    forgetWriteTexts();
}

int TDDSet::fieldIndex(const QString& name) const
{
    // Names are kept in upper case and mostly asked for that way.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return i;
    // A name already in upper case was not there (the rules ask for columns
    // a table may lack on every post).
    bool plainUpper = true;
    for (const QChar c : name)
        if (c.unicode() >= 0x80 || (c >= u'a' && c <= u'z')) {
            // A letter beyond ASCII may have an upper case of its own, so such a name also goes
            // through toUpper below, as "kisi" does.
            plainUpper = false;
            break;
        }
    if (plainUpper)
        return -1;
    const QString n = name.toUpper();
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == n)
            return i;
    return -1;
}

const TField* TDDSet::field(const QString& name) const
{
    // The pointer leads into m_fields and may dangle once a field is added; it should not be kept
    // across open() or declareField.
    const int i = fieldIndex(name);
    return i >= 0 ? &m_fields[i] : nullptr;
}

TField* TDDSet::fieldMutable(const QString& name)
{
    const int i = fieldIndex(name);
    return i >= 0 ? &m_fields[i] : nullptr;
}

static const schema::TableDecl* knownDeclaration(const QString& table)
{
    if (table.isEmpty())
        return nullptr;
    return schema::findDeclaredTable(table);
}

static FieldKind kindOfMeta(int typeId)
{
    // Used for result columns without a declaration. A type not listed is treated as text.
    switch (typeId) {
    case QMetaType::Int: case QMetaType::UInt: return FieldKind::Integer;
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool: return FieldKind::SmallInt;
    case QMetaType::LongLong: case QMetaType::ULongLong: return FieldKind::BigInt;
    case QMetaType::Double: case QMetaType::Float: return FieldKind::Float;
    case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime: return FieldKind::DateTime;
    case QMetaType::QByteArray: return FieldKind::Blob;
    default: return FieldKind::Text;
    }
}

// ------------------------------------------------------------------ open



bool TDDSet::open()
{
    if (isActive())
        return true;
    // Runs before the text is built, so a handler can still change filters, order or table.
    if (BeforeOpen)
        BeforeOpen(*this);
    TMorvianDB* conn = connection();
    if (!conn) {
        m_lastError = {SqlErrorClass::LostConnection, {}, QStringLiteral("no connection")};
        return false;
    }
    // There are three cases: no text yet, so it is built; a text built earlier, which is built
    // again; and a text set by setSqlText, which runs unchanged.
    if (m_sql.isEmpty()) {
        m_sql = buildSelect(&m_sqlParams);
        m_sqlFromProperties = true;
    } else if (m_sqlFromProperties) {
        // properties may have changed since the text was built
        m_sql = buildSelect(&m_sqlParams);
    }
    // Held until the end of the opening: on PostgreSQL the read-only
    // transaction's end reads in the rows still streaming.
    std::optional<ReadOnlyScope> readOnly;
    if (eReadOnlySql) {
        readOnly.emplace(*conn);
        if (!readOnly->active()) {
            m_lastError = readOnly->error();
            return false;
        }
    }
    m_cursor = conn->openCursor(m_sql, m_sqlParams, m_lastError);
    if (!m_cursor)
        return false;

    // Fields: declared ones first, then what the result adds.
    if (!m_declared) {
        // The declaration is looked up at every opening unless the form declared fields itself;
        // fields left from the last opening are replaced by name.
        if (const auto* decl = knownDeclaration(TableNameFind())) {
            declareFields(*decl);
            m_declared = false; // discovered, not declared by the form
        }
    }
    forgetWriteTexts();
    // Maps each result column to its field. With fields ID, AD, TEL and a result of AD, ID the map
    // is 1, 0, and TEL keeps an invalid value in the rows. Two columns of one name share a field,
    // and the later one wins.
    m_columnMap.clear();
    const int columns = m_cursor->columnCount();
    for (int c = 0; c < columns; ++c) {
        const QString name = m_cursor->columnName(c).toUpper();
        int fi = fieldIndex(name);
        if (fi < 0) {
            TField f;
            f.name = name;
            f.kind = kindOfMeta(m_cursor->columnType(c).id());
            const auto* decl = knownDeclaration(TableNameFind());
            // The declaration knows size, default and whether a value is required, which the
            // result's type alone does not tell.
            if (decl && decl->field(name))
                f = fieldFromDecl(*decl->field(name));
            m_fields << f;
            fi = m_fields.size() - 1;
        }
        m_columnMap << fi;
    }
    m_drained.clear();
    m_drainedNext = 0;
    {
        // The rows stream while the cursor is open; when the connection needs
        // it gone (another statement on a server connection, a write
        // transaction on SQLite) they are read in, so that none is lost.
        m_cursorConnection = conn;
        // Registered only after m_columnMap is filled, because drainCursor places values through
        // it. The QPointer covers a dataset destroyed before the connection calls back.
        m_drainId = conn->addCursorDrain([self = QPointer<TDDSet>(this)] {
            if (self)
                self->drainCursor();
        });
    }
    m_rows.clear();
    m_current = -1;
    // The state changes before the first rows are read, as readRows emits rowsFetched and
    // listeners should find the dataset open.
    setState(DataSetState::Browse);
    readRows(fetchChunk);
    if (!m_rows.isEmpty())
        setCurrent(0);
    // An opened dataset stands at its beginning; an empty one stands at both ends at once.
    m_bof = true;
    m_eof = m_rows.isEmpty();
    if (eInitDefaultValues)
        InitDefaultValues();
    if (AfterOpen)
        AfterOpen(*this);
    emit opened();
    return true;
}

void TDDSet::readRows(int count)
{
    const int first = m_rows.size();
    // Rows drained off the cursor come first: they were next in its order.
    while (count > 0 && m_drainedNext < m_drained.size()) {
        Row r;
        r.serial = m_nextSerial++;
        r.values = std::move(m_drained[m_drainedNext++]);
        r.original = r.values;
        m_rows.append(std::move(r));
        --count;
    }
    // The buffer is let go once the last drained row has been handed out. With 250 drained rows,
    // calls for 100 give 100, 100 and 50.
    if (m_drainedNext >= m_drained.size() && !m_drained.isEmpty()) {
        m_drained = {};
        m_drainedNext = 0;
    }
    if (m_cursor && count > 0) {
        const int n = m_fields.size();
        const int cols = m_columnMap.size();
        const int* map = m_columnMap.constData();
        SqlCursor& q = *m_cursor;
        while (count-- > 0) {
            if (!q.next()) {
                // The error is read off the cursor, so it must be noted before the cursor is
                // released.
                noteCursorEnd();
                releaseCursor();
                break;
            }
            Row r;
            r.serial = m_nextSerial++;
            r.values.resize(n);
            QVariant* v = r.values.data();
            for (int c = 0; c < cols; ++c)
                v[map[c]] = q.value(c);
            // The values as read are kept beside the working ones, so that later changes to the
            // row can be told from them.
            r.original = r.values;
            m_rows.append(std::move(r));
        }
    }
    // One signal covers the whole call: 50 rows added to 100 give rowsFetched(100, 149). Nothing
    // is emitted when no row came.
    if (m_rows.size() > first)
        emit rowsFetched(first, m_rows.size() - 1);
}

// Reads the rest of the result into m_drained rather than m_rows, so the visible rows do not
// change and no signal goes out. readRows hands these rows on when they are asked for.
void TDDSet::drainCursor()
{
    m_drainId = 0; // the connection has already let go of it
    if (!m_cursor)
        return;
    const int n = m_fields.size();
    const int cols = m_columnMap.size();
    SqlCursor& q = *m_cursor;
    while (q.next()) {
        QVariantList values(n);
        for (int c = 0; c < cols; ++c)
            values[m_columnMap[c]] = q.value(c);
        m_drained.append(std::move(values));
    }
    noteCursorEnd();
    releaseCursor();
}

// To canFetchMore a broken stream looks the same as a finished one; only m_lastError records the
// difference. The rows read before the failure stay.
void TDDSet::noteCursorEnd()
{
    // A streamed result can still fail after its first rows (the engine
    // reports what went wrong where it stopped).
    const QSqlError e = m_cursor ? m_cursor->lastError() : QSqlError();
    if (e.type() == QSqlError::NoError)
        return;
    const TMorvianDB* conn = m_cursorConnection ? m_cursorConnection.data() : connection();
    m_lastError = {conn ? conn->dialect().classify(e, 0) : SqlErrorClass::Other, e.nativeErrorCode(), e.text()};
    // The engine did report an error here, so a classification of None must not let it pass as
    // success.
    if (m_lastError.kind == SqlErrorClass::None)
        m_lastError.kind = SqlErrorClass::Other;
}

// May be called repeatedly: a second call finds no drain and no cursor. The drain is removed
// first, so the connection no longer calls back for a cursor that is being finished.
void TDDSet::releaseCursor()
{
    if (m_drainId != 0 && m_cursorConnection)
        m_cursorConnection->removeCursorDrain(m_drainId);
    m_drainId = 0;
    m_cursorConnection = nullptr;
    if (m_cursor) {
        m_cursor->finish();
        m_cursor.reset();
    }
}

// An open cursor counts as more even when its last row has been read, since the end shows only
// when next() fails. fetchMore can therefore return 0 after this was true.
bool TDDSet::canFetchMore() const { return m_cursor != nullptr || m_drainedNext < m_drained.size(); }

int TDDSet::fetchMore(int count)
{
    const int before = m_rows.size();
    readRows(count);
    return m_rows.size() - before;
}

void TDDSet::fetchAll()
{
    // Each round emits its own rowsFetched: 10000 remaining rows arrive as 4096, 4096 and 1808,
    // and the short round meets the end and releases the cursor.
    while (canFetchMore())
        readRows(4096);
}

void TDDSet::close()
{
    if (!isActive())
        return;
    releaseCursor();
    m_drained = {};
    m_drainedNext = 0;
    m_rows.clear();
    m_current = -1;
    m_eof = m_bof = true;
    // A text built from properties is dropped so the next opening builds a new one; a text from
    // setSqlText survives for reopening.
    if (!eNotClrCT && m_sqlFromProperties) {
        m_sql.clear();
        m_sqlParams.clear();
    }
    clearPending();
    setState(DataSetState::Inactive);
    if (AfterClose)
        AfterClose(*this);
    // Details attached by setMaster close themselves on this signal.
    emit closed();
}

bool TDDSet::CloseOpen()
{
    close();
    // With both a filter and a table name set, even a text given by setSqlText is dropped here,
    // and open() builds one from the properties.
    if (!eNotClrCT && !eFilter.isEmpty() && !eTableName.isEmpty()) {
        m_sql.clear();
        m_sqlParams.clear();
    }
    // An AfterOpen handler may have closed the dataset again, so success needs both.
    return open() && isActive();
}

void TDDSet::RefreshWithoutBlink()
{
    const QString key = keyField();
    // The key must be read before close() empties the rows. Without a key field or a current row
    // nothing is looked up afterwards, and the dataset stays where open() put it.
    const QVariant current = m_current >= 0 && !key.isEmpty() ? value(key) : QVariant();
    close();
    open();
    if (current.isValid() && !current.isNull())
        locate(key, current);
}

void TDDSet::RefreshRecord()
{
    if (m_current < 0)
        return;
    reReadRow(m_rows[m_current]);
    emit rowChanged(m_current);
}

bool TDDSet::OpenFix()
{
    if (isActive())
        return true;
    // The result tells how the first opening went. On success short columns are widened; on
    // failure AlterTable adds missing columns and opens again by itself.
    if (open()) {
        ModifyTable();
        return true;
    }
    AlterTable();
    return false;
}

static schema::TableDecl declarationOf(const TDDSet& ds)
{
    schema::TableDecl decl;
    decl.name = ds.TableNameFind();
    for (const TField& f : ds.fields()) {
        // Computed fields and those that hold no table data are left out, so that no column is
        // created or widened for them.
        if (!f.isData || f.generated)
            continue;
        schema::FieldDecl d;
        d.name = f.name;
        d.kind = f.kind;
        d.size = f.size;
        d.identity = f.identity;
        d.primaryKey = f.identity;
        decl.fields << d;
    }
    return decl;
}

void TDDSet::ModifyTable()
{
    if (TMorvianDB* conn = connection())
        WidenShortColumns(declarationOf(*this), *conn);
}

void TDDSet::AlterTable()
{
    if (TMorvianDB* conn = connection())
        AddMissingColumns(declarationOf(*this), *conn);
    open();
}

void TDDSet::InitDefaultValues()
{
    // Cleared before anything can fail, so the defaults are asked for once and not at each
    // reopening.
    eInitDefaultValues = false;
    TMorvianDB* conn = connection();
    const QString table = TableNameFind();
    // A sub-select in place of a table name has no column defaults to look up.
    if (!conn || table.isEmpty() || !Dialect::isPlainIdentifier(table))
        return;
    const Dialect& d = conn->dialect();
    const SqlResult r = conn->exec(d.columnDefaultsSql(), {table.toUpper()});
    if (!r.ok())
        return;
    for (const auto& row : r.rows) {
        TField* f = fieldMutable(row.value(0).toString());
        const QString def = d.plainDefault(row.value(1).toString());
        // A default already known from the declaration wins over the one the database reports;
        // columns without a field are passed over.
        if (!f || def.isEmpty() || !f->defaultExpr.isEmpty())
            continue;
        f->defaultExpr = def;
    }
}

} // namespace morvian
