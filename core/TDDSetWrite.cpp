// Inserting, editing, posting and deleting rows of a table dataset, with the
// house rules: key numbering, branch and audit columns, null and zero rules,
// declared sizes and kinds.
#include "AuditLog.h"
#include "Clock.h"
#include "ConnectionFault.h"
#include "Counters.h"
#include "Messages.h"
#include "Money.h"
#include "QueryOps.h"
#include "Session.h"
#include "Settings.h"
#include "TDDSet.h"
#include "SqlText.h"

#include <QRegularExpression>
#include <cmath>

namespace morvian {

using schema::FieldKind;

// Turns user edits to a row buffer into INSERT, UPDATE and DELETE statements, keeping each row's
// stored values beside its current ones so that a change is found by comparing the two. append and
// edit open a row, post fills in the house values, checks the rules and then writes the row, and
// cancel or remove takes it back. Without a caching group, post and remove write at once in a
// transaction together with their log entries. With one, they just note serials, field names and
// keys for the group to write later. Refusals leave by exception, so the row stays in its edit
// state for correction.
static bool differs(const QVariant& a, const QVariant& b)
{
    // Null and empty text count as different, so clearing a text to null is still a change.
    if (a.isNull() != b.isNull())
        return true;
    // Compared by their text and not by variant type, since a typed-in value and the same value
    // read from the database may arrive as different types.
    return valueAsText(a) != valueAsText(b);
}

// A value as bound for its field's column.
static QVariant bindValue(const TField& f, const QVariant& v)
{
    // A null of any field kind is bound as a null of string type, so the kind conversions below do
    // not turn it into 0 or an empty date.
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    switch (f.kind) {
    case FieldKind::DateTime: {
        if (v.typeId() == QMetaType::QDate)
            return Dialect::toDb(v.toDate());
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            // An invalid QDateTime falls through to the general reading below; what cannot be read
            // as a date there is bound unchanged.
            if (dt.isValid())
                return Dialect::toDb(dt);
        }
        const QDateTime dt = Dialect::dateTimeFromDb(v);
        return dt.isValid() ? Dialect::toDb(dt) : v;
    }
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::BigInt:
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        return v.toLongLong();
    case FieldKind::Float:
        // Text may carry a decimal comma: "12,5" becomes "12.5" and is bound as 12.5.
        // checkPostRules makes the same replacement, so both must accept the same texts.
        return v.typeId() == QMetaType::QString ? QVariant(v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble())
                                                : QVariant(v.toDouble());
    case FieldKind::Money: {
        // Four places, read from the value's decimal text; checkPostRules
        // has refused what does not read.
        const auto m = Money::fromVariant(v);
        return m ? m->toDbValue() : QVariant(v.toDouble());
    }
    default:
        return v;
    }
}

// Must run whenever fields move: the statement masks, the returned-column map and the affinities
// are all held by field position, and stale ones would put values into the wrong fields. Clearing
// m_sqliteColumnsRead makes the next SQLite insert read the table's columns again.
void TDDSet::forgetWriteTexts()
{
    // Field positions changed: texts and column places are made anew.
    m_insertSql.clear();
    m_insertSqlPlain.clear();
    m_insertSqlTable.clear();
    m_returnedColumns.clear();
    m_returnedFields.clear();
    m_sqliteAffinity.clear();
    m_sqliteRowidField = -1;
    m_sqliteColumnsRead = false;
}

// A declared SQLite column type's affinity, by the engine's own rules.
static char sqliteAffinity(const QString& declared)
{
    const QString t = declared.toUpper();
    // The order of the tests decides. "FLOATING POINT" contains "INT" and so yields 'I' although
    // it also contains "FLOA".
    if (t.contains(QLatin1String("INT")))
        return 'I';
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return 'T';
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return 'B';
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return 'R';
    // The rest, such as DECIMAL or DATETIME, is numeric: text that looks like a number may be
    // converted on storing.
    return 'N';
}

// The codec's date text: never taken for a number by a numeric column.
static bool isCodecDateText(const QString& s)
{
    // The accepted shape is "2024-05-01 13:45:00": 19 characters, dashes at positions 4 and 7, a
    // space at 10, colons at 13 and 16, digits elsewhere. Only the shape is tested, not whether
    // the date exists.
    if (s.size() != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        const char16_t c = s[i].unicode();
        const bool ok = i == 4 || i == 7 ? c == u'-' : i == 10 ? c == u' ' : i == 13 || i == 16 ? c == u':' : (c >= u'0' && c <= u'9');
        if (!ok)
            return false;
    }
    return true;
}

// On SQLite, the values a row's columns hold once the bound ones are
// stored: what RETURNING would give, known without it when every column of
// the row is written (no default applies) and each bound value is of a kind
// whose conversion by the column's affinity is certain. False otherwise.
bool TDDSet::storedSqliteValues(TMorvianDB& db, const Row& r, const QVariantList& binds, const QList<int>& written,
                                QVariantList& stored)
{
    // Read once per field layout. The flag is set before the lookup, so a failed one is not
    // repeated for each row; the affinities then stay zero, and the checks below answer false
    // until forgetWriteTexts runs.
    if (!m_sqliteColumnsRead) {
        m_sqliteColumnsRead = true;
        // Zero marks a field for which the table showed no column; a real affinity is one of the
        // letters from sqliteAffinity.
        m_sqliteAffinity = QByteArray(m_fields.size(), '\0');
        m_sqliteRowidField = -1;
        const QString table = TableNameFind();
        if (!Dialect::isPlainIdentifier(table))
            return false;
        const SqlResult cols = db.exec(db.dialect().columnKeysSql(), {table.toUpper()});
        if (!cols.ok())
            return false;
        int keys = 0, rowid = -1;
        for (const QVariantList& c : cols.rows) {
            const int fi = fieldIndex(c.value(0).toString().toUpper());
            if (c.value(2).toInt() > 0) {
                ++keys;
                // The whole type must be INTEGER. A key declared INT gets integer affinity too,
                // but SQLite does not make it the row id.
                if (fi >= 0 && c.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    rowid = fi;
            }
            if (fi >= 0)
                m_sqliteAffinity[fi] = sqliteAffinity(c.value(1).toString());
        }
        // Only a lone INTEGER PRIMARY KEY is the row id itself.
        if (keys == 1)
            m_sqliteRowidField = rowid;
    }
    // With nothing bound, the row would consist of defaults, which cannot be foreseen here.
    if (binds.isEmpty() || m_sqliteAffinity.size() != m_fields.size())
        return false;
    // Walks the fields and the written positions in step. written is in ascending field order, so
    // the first mismatch means that a data field was left out because it was null, and the engine
    // would apply its default.
    int next = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField& f = m_fields[i];
        if (!f.isData)
            continue;
        // The engine computes a generated column, so its value is known just by reading the row
        // back.
        if (f.generated)
            return false;
        if (f.identity) {
            // An identity field is acceptable if it is the row id, because writeRow can take that
            // from lastInsertRowId after the insert.
            if (i != m_sqliteRowidField)
                return false;
            continue;
        }
        if (next >= written.size() || written[next] != i || m_sqliteAffinity[i] == 0)
            return false; // left to its default, or no such column
        ++next;
    }
    stored.clear();
    stored.reserve(binds.size());
    for (int k = 0; k < binds.size(); ++k) {
        const QVariant& b = binds[k];
        const char a = m_sqliteAffinity[written[k]];
        switch (b.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            // A number in a text column is stored as text whose exact form is the engine's choice,
            // so it is left to RETURNING.
            if (a == 'T')
                return false;
            // A REAL column keeps 5 as 5.0; the other affinities keep the integer.
            stored << (a == 'R' ? QVariant(double(b.toLongLong())) : QVariant(qlonglong(b.toLongLong())));
            break;
        case QMetaType::Double: {
            const double d = b.toDouble();
            if (!std::isfinite(d) || a == 'T')
                return false;
            // In a numeric column 12.5 stays a double, while 12.0 takes the next branch and
            // becomes the integer 12. REAL and BLOB columns keep 12.0 as it is.
            if (a == 'R' || a == 'B' || d != std::trunc(d))
                stored << QVariant(d);
            else if (std::fabs(d) < 9.0e15)
                stored << QVariant(qlonglong(d)); // a whole number in a numeric column is stored as one
            else
                return false;
            break;
        }
        case QMetaType::QString: {
            const QString* s = static_cast<const QString*>(b.constData());
            // Text is certain in text and blob columns. In a numeric one "007" could become 7, so
            // just the date shape, which cannot be read as a number, is accepted there.
            if (s->isNull() || !s->isValidUtf16() || (a != 'T' && a != 'B' && !isCodecDateText(*s)))
                return false;
            stored << b;
            break;
        }
        default:
            return false;
        }
    }
    Q_UNUSED(r);
    return true;
}

// Decides between the two write paths in post and remove, and how SayacBul obtains numbers.
bool TDDSet::cachedMode() const { return m_transaction && m_transaction->CachedUpdates; }

// The first field is taken as the key throughout; updates, deletes and re-reads all address the
// row by it.
QString TDDSet::keyField() const { return m_fields.isEmpty() ? QString() : m_fields.first().name; }

// Gives the quoted table name, or an empty one when the name is not a plain identifier. writeRow
// and deleteRow turn the empty name into an error and reReadRow gives up, so no statement is built
// around anything else.
QString TDDSet::tableForWrite() const
{
    const QString t = TableNameFind();
    if (!Dialect::isPlainIdentifier(t))
        return QString();
    const TMorvianDB* conn = connection();
    return conn ? conn->dialect().id(t) : t;
}

int TDDSet::SayacBul()
{
    // A cached group writes its rows together: their numbers come in blocks.
    if (cachedMode() && connection())
        return GroupNumbers(m_transaction).next(*connection(), TableNameFind(), keyField());
    return SPREADID2(*connection(), TableNameFind(), keyField());
}

// ------------------------------------------------------------------ insert, edit, cancel

void TDDSet::append()
{
    if (!isActive())
        refuse(QStringLiteral("Tablo açık değil."));
    // A detail row needs a master row to hang on: an empty master gets a new row first, and the
    // check further down posts it at once so that its key is stored before the detail uses it.
    if (m_master && m_master->isActive() && m_master->state() == DataSetState::Browse && m_master->isEmpty())
        m_master->append();
    if (!(eAllowedUpdateKinds & ukInsert))
        throw AbortFlowException();
    if (m_master && m_master->state() == DataSetState::Insert)
        m_master->post();
    // The open row is finished first. If its post is refused, the exception ends append before a
    // new row exists.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    if (BeforeInsert)
        BeforeInsert(*this);
    Row r;
    // The serial identifies the row for the pending lists; positions shift when rows are removed,
    // serials do not.
    r.serial = m_nextSerial++;
    r.values.resize(m_fields.size());
    // original stays empty: a new row has no stored values (value() of an
    // empty list is null, as the stored values would be).
    r.isNew = true;
    // A row being inserted has nothing to go back to (cancel drops it);
    // keeping a copy would only make its first value a copy of them all.
    m_editBackup = Row();
    m_rows.append(std::move(r));
    const int row = m_rows.size() - 1;
    emit rowInserted(row);
    setState(DataSetState::Insert);
    setCurrent(row);
    // Runs before the defaults, which fill just the fields still null, so a value set by the
    // handler wins over the declared default.
    if (OnNewRecord)
        OnNewRecord(*this);
    Row& nr = m_rows[row];
    // Defaults the table declares (or the catalog gave).
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField& f = m_fields[i];
        if (f.defaultExpr.isEmpty() || !nr.values[i].isNull() || f.identity || f.generated)
            continue;
        QString d = f.defaultExpr;
        // Catalog defaults come wrapped in parentheses: "((0))" becomes the text "0", and
        // "(getdate())" becomes "getdate", which the test below replaces with the application
        // clock's time.
        d.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        if (d.contains(QLatin1String("getdate"), Qt::CaseInsensitive)
            || d.contains(QLatin1String("current_timestamp"), Qt::CaseInsensitive)
            || d.contains(QLatin1String("now"), Qt::CaseInsensitive))
            nr.values[i] = appClock().now();
        else
            nr.values[i] = d;
    }
    // Integer keys named ...ID are numbered from the counter table.
    if (!m_fields.isEmpty()) {
        const TField& k = m_fields.first();
        const QString upper = k.name.toUpper();
        // For ORDERID the length is 7 and "ID" is found at 5, which is 7 - 2, so the key is
        // numbered. A key already filled by the handler or a default is kept, and identity keys
        // are left to the engine.
        if (!k.identity && k.kind == FieldKind::Integer && upper.size() >= 2
            && upper.indexOf(QLatin1String("ID")) == upper.size() - 2 && nr.values[0].isNull())
            nr.values[0] = SayacBul();
    }
    const TMorvianDB* conn = connection();
    const int sube = fieldIndex(QStringLiteral("SUBEID"));
    // Overwrites what a default or OnNewRecord may have put there; applyBeforePostRules, in
    // contrast, fills the branch just when it is null.
    if (eSubeZorunlu && sube >= 0 && conn && !conn->eSUBEID.isEmpty())
        m_rows[row].values[sube] = conn->eSUBEID.toInt();
    if (AfterInsert)
        AfterInsert(*this);
    emit rowChanged(row);
}

void TDDSet::edit()
{
    // An inserted row is already editable, and a second call during an edit must not replace the
    // backup with half-typed values.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (!isActive() || m_current < 0)
        refuse(QStringLiteral("Düzenlenecek kayıt yok."));
    if (!(eAllowedUpdateKinds & ukModify))
        throw AbortFlowException();
    if (BeforeEdit)
        BeforeEdit(*this);
    // Taken after BeforeEdit, so whatever that handler changes in the row is part of the backup
    // and survives a cancel.
    m_editBackup = m_rows[m_current];
    setState(DataSetState::Edit);
    if (AfterEdit)
        AfterEdit(*this);
}

void TDDSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    const int row = m_current;
    if (m_state == DataSetState::Insert) {
        m_rows.removeAt(row);
        emit rowRemoved(row);
        setState(DataSetState::Browse);
        // Another row may now sit at the same index, so the old position is cleared before a new
        // one is set. With five rows, dropping index 4 selects min(4, 3) = 3; dropping the sole
        // row gives -1, no current row.
        m_current = -1;
        setCurrent(qMin(row, m_rows.size() - 1));
    } else {
        // Just the values are restored; serial, stored values and flags were not touched by the
        // edit.
        m_rows[row].values = m_editBackup.values;
        setState(DataSetState::Browse);
        emit rowChanged(row);
    }
    if (AfterCancel)
        AfterCancel(*this);
}

// ------------------------------------------------------------------ post

QStringList TDDSet::changedFields(const Row& r) const
{
    QStringList out;
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField& f = m_fields[i];
        if (!f.isData || f.generated || f.identity)
            continue;
        if (differs(r.original.value(i), r.values.value(i)))
            out << f.name;
    }
    return out;
}

static QString caption(const TField& f) { return f.label.isEmpty() ? f.name : f.label; }

void TDDSet::checkPostRules(const Row& r)
{
    // SQLite would store anything: sizes and kinds are checked here, with the
    // field named, before the engine sees the row.
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField& f = m_fields[i];
        if (!f.isData || f.generated || f.identity)
            continue;
        const QVariant v = r.values.value(i);
        // A null needs no further checks. Numeric fields that applyBeforePostRules set to 0 are no
        // longer null here and so pass the required test.
        if (v.isNull()) {
            if (f.required)
                refuse(QStringLiteral("\"%1\" alanı boş bırakılamaz.").arg(caption(f)));
            continue;
        }
        // A size of 0 means that no limit is declared. The length is counted in UTF-16 units, as
        // QString holds the text.
        if (f.kind == FieldKind::Text && f.size > 0 && v.toString().size() > f.size)
            refuse(QStringLiteral("\"%1\" alanı en fazla %2 karakter alabilir (%3 karakter girildi).")
                       .arg(caption(f))
                       .arg(f.size)
                       .arg(v.toString().size()));
        // Unreadable amounts get one of two messages: "12a" fails the pattern and is reported as
        // not a number, while text made of digits and separators, or a value that is not text, is
        // reported as too large.
        if (f.kind == FieldKind::Money && !Money::fromVariant(v)) {
            static const QRegularExpression digits(QStringLiteral("^\\s*[-+]?[0-9.,]+\\s*$"));
            const QString s = v.toString().trimmed();
            if (v.typeId() == QMetaType::QString && !digits.match(s).hasMatch())
                refuse(QStringLiteral("\"%1\" alanına sayı girilmelidir: %2").arg(caption(f), s));
            refuse(QStringLiteral("\"%1\" alanındaki tutar çok büyük: %2").arg(caption(f), s));
        }
        // Numbers and dates typed as text are tried here because bindValue converts without
        // reporting failure; "abc" in an integer field would otherwise be written as 0.
        if (v.typeId() == QMetaType::QString && f.kind != FieldKind::Text && f.kind != FieldKind::LongText) {
            const QString s = v.toString().trimmed();
            bool ok = true;
            switch (f.kind) {
            // Whole numbers accept neither comma nor point, so "12,5" is refused and not cut to
            // 12. Empty text is refused as well.
            case FieldKind::Integer: case FieldKind::SmallInt: case FieldKind::BigInt:
                s.toLongLong(&ok);
                if (!ok)
                    refuse(QStringLiteral("\"%1\" alanına tam sayı girilmelidir: %2").arg(caption(f), s));
                break;
            case FieldKind::Float:
                QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                if (!ok)
                    refuse(QStringLiteral("\"%1\" alanına sayı girilmelidir: %2").arg(caption(f), s));
                break;
            case FieldKind::DateTime:
                if (!Dialect::dateTimeFromDb(v).isValid())
                    refuse(QStringLiteral("\"%1\" alanına geçerli bir tarih girilmelidir: %2").arg(caption(f), s));
                break;
            default:
                break;
            }
        }
    }
}

// Runs before BeforePost and before changedFields, so the handler sees the filled values and the
// audit columns themselves count as changes of an edited row.
void TDDSet::applyBeforePostRules(Row& r, bool inserting)
{
    const TMorvianDB* conn = connection();
    // The master's key
    if (!eMasterDetayFilter.isEmpty() && m_master) {
        QString t = eMasterDetayFilter;
        // Reads a filter of a single pair. "(ORDERID = :ID)" becomes "ORDERID=:ID"; "=" is at 7,
        // the left part ORDERID is the detail field, and the text from 9 on, past the colon, names
        // the master field ID.
        t.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq > 0) {
            const int fi = fieldIndex(t.left(eq));
            const QString masterField = t.mid(eq + 2);
            if (fi >= 0 && m_master->fieldIndex(masterField) >= 0)
                r.values[fi] = m_master->value(masterField);
        }
    }
    // Branch
    const int sube = fieldIndex(QStringLiteral("SUBEID"));
    if (eSubeZorunlu && sube >= 0 && r.values[sube].isNull() && conn && !conn->eSUBEID.isEmpty())
        r.values[sube] = conn->eSUBEID.toInt();
    // Audit columns
    if (conn && conn->eUserID != 0) {
        const int user = fieldIndex(inserting ? QStringLiteral("ADD_USERID") : QStringLiteral("EDIT_USERID"));
        const int date = fieldIndex(inserting ? QStringLiteral("ADD_DATE") : QStringLiteral("EDIT_DATE"));
        // The last editor is whoever edits now; the first one stays.
        if (user >= 0 && (!inserting || r.values[user].isNull()))
            r.values[user] = conn->eUserID;
        // Unlike the user, the date is replaced even when an inserted row already has one.
        if (date >= 0)
            r.values[date] = Dialect::toDb(appClock().now());
    }
    // Null rules
    if (!eNotSetNumFZero) {
        for (int i = 0; i < m_fields.size(); ++i) {
            const TField& f = m_fields[i];
            if (!f.isData || f.generated || f.identity)
                continue;
            QVariant& v = r.values[i];
            // Comes before the required check, so an empty text in a required field is refused as
            // missing. Guid fields are left out of the rule.
            if (f.isText() && f.kind != FieldKind::Guid && !v.isNull() && v.toString().isEmpty() && eEmptyStringsToNull)
                v = QVariant();
            else if (f.isNumeric() && v.isNull() && !f.name.toUpper().contains(QLatin1String("ID")))
                v = 0;
        }
    }
}

void TDDSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    const bool inserting = m_state == DataSetState::Insert;
    applyBeforePostRules(m_rows[m_current], inserting);
    if (BeforePost)
        BeforePost(*this);
    // Fetched again by index after BeforePost, because a handler that alters the row list could
    // leave an earlier reference dangling. The checks follow so that values set by the handler are
    // covered too.
    Row& r = m_rows[m_current];
    checkPostRules(r);
    const QStringList changed = inserting ? QStringList() : changedFields(r);

    if (cachedMode()) {
        if (inserting) {
            // A new row edited again before the group is written remains one insert: its serial is
            // neither added twice nor put among the updates.
            if (!m_pending.insertedSet.contains(r.serial)) {
                m_pending.inserted << r.serial;
                m_pending.insertedSet.insert(r.serial);
            }
        } else if (!changed.isEmpty() && !m_pending.insertedSet.contains(r.serial) && !m_pending.updated.contains(r.serial)) {
            m_pending.updated << r.serial;
        }
        if (!changed.isEmpty())
            m_pending.modifiedFields[r.serial] = changed;
    } else if (inserting || !changed.isEmpty()) {
        // An edit that changed nothing skips the database and simply returns to browsing.
        TMorvianDB* conn = connection();
        SqlError e;
        {
            // The row and its log entry share one transaction, so neither is committed without the
            // other. The guard's scope ends before failWrite, which leaves by exception.
            TransactionGuard tx(*conn);
            e = writeRow(*conn, r, inserting, changed);
            if (!e.isError() && !inserting)
                writeChangeLog(*conn, r, changed);
            if (!e.isError() && inserting)
                writeInsertLog(*conn, r);
            if (!e.isError() && !tx.commit())
                e = conn->lastError();
        }
        if (e.isError()) {
            // writeRow may already have put the engine's key into the row before the log or the
            // commit failed. That key belongs to no stored row, so it is cleared for the next try.
            if (inserting && !m_fields.isEmpty() && m_fields.first().identity)
                r.values[0] = QVariant();
            failWrite(e); // the row stays in edit so the user can correct it
        }
        r.isNew = false;
        // An insert that returned its stored values is fresh and needs no second read; an update
        // is read back to pick up what the engine or triggers changed.
        if (!r.fresh)
            reReadRow(r);
        r.fresh = false;
        // From here on these are the stored values that the next edit is compared with.
        r.original = r.values;
    }
    setState(DataSetState::Browse);
    if (AfterPost)
        AfterPost(*this);
    emit rowChanged(m_current);
}

// Writes a single row inside the caller's transaction and reports failure by its result, not by
// exception. An insert leaves out null fields so that column defaults apply, while an update
// writes the named fields even when they are null.
SqlError TDDSet::writeRow(TMorvianDB& db, Row& r, bool inserting, const QStringList& changed)
{
    // Texts are kept only for a table that could be written.
    const bool knownTable = inserting && !m_insertSql.isEmpty() && m_insertSqlTable == eTableName
        && m_insertSqlColumns == eColumns && m_insertSqlEngine == db.engine();
    // Resolving the table name is skipped when cached texts exist for the same table, column list
    // and engine; a new field combination resolves it later, when its text is built.
    const QString table = knownTable ? QString() : tableForWrite();
    if (!knownTable && table.isEmpty())
        return {SqlErrorClass::Other, {}, QStringLiteral("Bu listeye yazılamaz: tablo adı yok.")};
    const Dialect& d = db.dialect();
    QStringList cols;
    QVariantList binds;
    if (inserting) {
        quint64 mask = 0;
        binds.reserve(m_fields.size());
        QList<int> written;
        written.reserve(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i) {
            const TField& f = m_fields[i];
            if (!f.isData || f.generated || f.identity || r.values[i].isNull())
                continue;
            // One bit per written field: fields 0, 2 and 3 give 1 + 4 + 8 = 13. Shifting by 64 or
            // more is undefined, and tables with more than 64 fields do not use the cache.
            if (i < 64)
                mask |= quint64(1) << i;
            binds << bindValue(f, r.values[i]);
            written << i;
        }
        // The text is the same for every row that writes the same fields.
        const bool cacheable = m_fields.size() <= 64 && !eTableName.isEmpty();
        // Texts made for another table, column list or engine are dropped before the mask is
        // looked up, since the mask alone does not tell them apart.
        if (cacheable && (m_insertSqlTable != eTableName || m_insertSqlColumns != eColumns || m_insertSqlEngine != db.engine())) {
            m_insertSql.clear();
            m_insertSqlPlain.clear();
            m_insertSqlTable = eTableName;
            m_insertSqlColumns = eColumns;
            m_insertSqlEngine = db.engine();
        }
        // SQLite: RETURNING costs the engine a temporary table per row; when
        // the stored values are known without it, the plain INSERT does.
        QVariantList stored;
        if (cacheable && db.engine() == Engine::Sqlite && eColumns.trimmed().isEmpty()
            && storedSqliteValues(db, r, binds, written, stored)) {
            QString sql = m_insertSqlPlain.value(mask);
            if (sql.isEmpty()) {
                // Columns follow the same field order as binds, which is what ties each
                // placeholder to its value.
                for (int i : written)
                    cols << d.id(m_fields[i].name);
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table.isEmpty() ? tableForWrite() : table, cols.join(QLatin1Char(',')),
                               placeholders(cols.size()));
                m_insertSqlPlain.insert(mask, sql);
            }
            const SqlResult res = db.exec(sql, binds);
            if (!res.ok())
                return res.error;
            for (int k = 0; k < written.size(); ++k)
                r.values[written[k]] = stored[k];
            // Read directly after the insert: a later insert on the same connection, such as a log
            // entry, would replace this number.
            if (m_sqliteRowidField >= 0)
                r.values[m_sqliteRowidField] = qlonglong(db.lastInsertRowId());
            r.fresh = true;
            return {};
        }
        QString sql = cacheable ? m_insertSql.value(mask) : QString();
        if (sql.isEmpty()) {
            // Must skip exactly the fields that the bind loop skipped, or columns and values would
            // no longer line up.
            for (int i = 0; i < m_fields.size(); ++i) {
                const TField& f = m_fields[i];
                if (!f.isData || f.generated || f.identity || r.values[i].isNull())
                    continue;
                cols << d.id(f.name);
            }
            const QString into = table.isEmpty() ? tableForWrite() : table;
            // With no value to write the column list would be empty, so the engine is asked for a
            // row of defaults.
            sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(into)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(into, cols.join(QLatin1Char(',')),
                                            placeholders(cols.size()));
            // The row as stored (key, defaults, what triggers set) comes back
            // with the insert, so that no second statement has to read it.
            sql += QStringLiteral(" RETURNING ") + (eColumns.trimmed().isEmpty() ? QStringLiteral("*") : eColumns);
            if (cacheable)
                m_insertSql.insert(mask, sql);
        }
        const SqlResult res = db.exec(sql, binds);
        if (!res.ok())
            return res.error;
        // If the insert gives no row back, fresh stays as it was and the caller decides whether to
        // read the row again.
        if (!res.isEmpty()) {
            // The map from returned columns to field positions is rebuilt when the column list
            // differs, so a run of like inserts looks names up once. A column without a field is
            // held as -1 and skipped.
            if (res.columns != m_returnedColumns) {
                m_returnedFields.clear();
                for (const QString& c : res.columns)
                    m_returnedFields << fieldIndex(c);
                m_returnedColumns = res.columns;
            }
            const QVariantList& row = res.rows[0];
            for (int c = 0; c < m_returnedFields.size(); ++c) {
                const int fi = m_returnedFields[c];
                if (fi >= 0 && fi < r.values.size())
                    r.values[fi] = row[c];
            }
            r.fresh = true;
        }
        return {};
    }
    // The stored key is used, not the current one, so that an edit of the key field still finds
    // the row under its old key.
    const QVariant key = r.original.value(0);
    if (key.isNull())
        return {SqlErrorClass::Other, {}, QStringLiteral("Kaydın anahtar değeri yok; değişiklik yazılamadı.")};
    for (const QString& name : changed) {
        const int i = fieldIndex(name);
        cols << d.id(name) + QStringLiteral(" = ?");
        binds << bindValue(m_fields[i], r.values[i]);
    }
    binds << bindValue(m_fields.first(), key);
    const SqlResult res = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                      .arg(table, cols.join(QStringLiteral(", ")), d.id(keyField())),
                                  binds);
    if (!res.ok())
        return res.error;
    // The row was there when it was read, so an update that touches none is reported as an error
    // and not as a success.
    if (res.rowsAffected == 0)
        return {SqlErrorClass::Other, {}, QStringLiteral("Kayıt başka bir kullanıcı tarafından silinmiş.")};
    return {};
}

// A key that matches no row is not an error: a row already gone is the wanted result.
SqlError TDDSet::deleteRow(TMorvianDB& db, const QVariant& key)
{
    const QString table = tableForWrite();
    if (table.isEmpty())
        return {SqlErrorClass::Other, {}, QStringLiteral("Bu listeden silinemez: tablo adı yok.")};
    const SqlResult res = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, db.dialect().id(keyField())),
                                  {bindValue(m_fields.first(), key)});
    return res.error;
}

void TDDSet::failWrite(const SqlError& e)
{
    // A database out of reach is said in words the clerk can act on; the
    // row stays as typed for the next try.
    if (const QString fault = ConnectionFaultMessage(e); !fault.isEmpty()) {
        if (TMorvianDB* conn = connection())
            LogConnectionFault(e, tableForWrite(), SessionOf(*conn).UserCode);
        m_lastError = e;
        refuse(fault);   // does not return
    }
    QString text;
    // A text from the handler replaces the standard one and is shown alone; without it, the
    // engine's message is added below the standard sentence or stands by itself.
    if (OnPostError)
        text = OnPostError(*this, e);
    if (text.isEmpty()) {
        switch (e.kind) {
        case SqlErrorClass::Unique: text = QStringLiteral("Bu kayıt zaten var (aynı değer ikinci kez girilemez)."); break;
        case SqlErrorClass::ForeignKey:
            text = QStringLiteral("Kayıt başka kayıtlarla ilişkili olduğu için bu işlem yapılamaz.");
            break;
        case SqlErrorClass::NotNull: text = QStringLiteral("Zorunlu bir alan boş bırakılmış."); break;
        case SqlErrorClass::Busy: text = QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından kullanılıyor; tekrar deneyiniz."); break;
        default: break;
        }
        text = text.isEmpty() ? e.message : text + QLatin1Char('\n') + e.message;
    }
    // Stored before refuse, which leaves by exception, so the caller can still ask for the cause.
    m_lastError = e;
    refuse(text);
}

// Best effort: without a connection, table, key or result the row keeps the values it has, and the
// write that came before still counts as done.
void TDDSet::reReadRow(Row& r)
{
    TMorvianDB* conn = connection();
    const QString table = tableForWrite();
    if (!conn || table.isEmpty() || m_fields.isEmpty() || r.values.value(0).isNull())
        return;
    const Dialect& d = conn->dialect();
    const QString cols = eColumns.trimmed().isEmpty() ? QStringLiteral("*") : eColumns;
    const SqlResult res = conn->exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(cols, table, d.id(keyField())),
                                     {bindValue(m_fields.first(), r.values[0])});
    if (!res.ok() || res.isEmpty())
        return;
    for (int c = 0; c < res.columns.size(); ++c) {
        const int fi = fieldIndex(res.columns[c]);
        if (fi >= 0)
            r.values[fi] = res.rows[0][c];
    }
}

// ------------------------------------------------------------------ delete

void TDDSet::remove()
{
    if (!(eAllowedUpdateKinds & ukDelete))
        throw AbortFlowException();
    if (!isActive() || m_current < 0)
        return;
    // A row still being inserted exists just in memory, so cancelling it is the whole deletion and
    // the delete handlers do not run.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    // Discards the open edit first, so that the copy logged below does not hold unsaved typing.
    if (m_state == DataSetState::Edit)
        cancel();
    if (BeforeDelete)
        BeforeDelete(*this);
    const int row = m_current;
    const Row r = m_rows[row];
    // Null for a row not yet written, because a new row has no stored values. Both paths below
    // then skip the DELETE.
    const QVariant key = r.original.value(0);
    if (cachedMode()) {
        // Earlier pending work on the row is withdrawn first: a new row disappears without a
        // trace, and a changed one is just deleted, with no update before it.
        m_pending.inserted.removeAll(r.serial);
        m_pending.insertedSet.remove(r.serial);
        m_pending.updated.removeAll(r.serial);
        m_pending.modifiedFields.remove(r.serial);
        if (!key.isNull() && !m_pending.deletedKeys.contains(key)) {
            // Keys and rows are added together, so the same index in both lists means the same
            // row.
            m_pending.deletedKeys << key;
            m_pending.deletedRows << r;
        }
    } else {
        TMorvianDB* conn = connection();
        SqlError e;
        {
            TransactionGuard tx(*conn);
            e = key.isNull() ? SqlError{} : deleteRow(*conn, key);
            if (!e.isError())
                writeDeleteLog(*conn, r);
            if (!e.isError() && !tx.commit())
                e = conn->lastError();
        }
        if (e.isError())
            failWrite(e);
    }
    m_rows.removeAt(row);
    emit rowRemoved(row);
    m_current = -1;
    setCurrent(qMin(row, m_rows.size() - 1));
    m_eof = m_rows.isEmpty();
    if (AfterDelete)
        AfterDelete(*this);
}

bool TDDSet::Clone()
{
    if (m_current < 0)
        return false;
    // Copied before append, which makes the new row current and may first post the open one.
    const QVariantList copy = m_rows[m_current].values;
    append();
    Row& r = m_rows[m_current];
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField& f = m_fields[i];
        const QString n = f.name.toUpper();
        // Key-like fields keep what append gave them: ID itself, names containing OTOID, and the
        // first field if its name contains ID. Null source values are skipped too, so the new
        // row's defaults stay in their place.
        if (copy.value(i).isNull() || !f.isData || f.identity || f.generated || n == QLatin1String("ID")
            || n.contains(QLatin1String("OTOID")) || (i == 0 && n.contains(QLatin1String("ID"))))
            continue;
        r.values[i] = copy[i];
    }
    emit rowChanged(m_current);
    // The copy is left in insert state for further editing; nothing is written until post.
    return true;
}

} // namespace morvian
