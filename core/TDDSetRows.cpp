// Moving among the rows a table dataset has read, reading and setting their
// values, and the dataset's state and messages.
#include "Dictionary.h"
#include "Messages.h"
#include "TDDSet.h"
#include "TurkishText.h"
#include "QueryOps.h"
#include "UiHooks.h"

namespace morvian {

using schema::FieldKind;

// ------------------------------------------------------------------ navigation

void TDDSet::setCurrent(int row)
{
    // Staying on the same row is no move: neither the hook nor the signal fires.
    if (row == m_current)
        return;
    m_current = row;
    if (AfterScroll)
        AfterScroll(*this);
    emit currentChanged(row);
}

// The order matters: the target row is fetched first, then an edited row is posted, and only then
// does the position change. A row that doesn't exist returns false with the edit still open, and a
// post that throws leaves the current row where it was.
bool TDDSet::moveTo(int row)
{
    if (!isActive() || row < 0)
        return false;
    if (row == m_current)
        return true;
    while (row >= m_rows.size() && canFetchMore())
        fetchMore(fetchChunk);
    if (row >= m_rows.size())
        return false;
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    setCurrent(row);
    // Any real move clears both end flags; first() and last() set theirs again after this returns.
    m_bof = m_eof = false;
    return true;
}

void TDDSet::first()
{
    if (moveTo(0))
        m_bof = true;
}

void TDDSet::last()
{
    fetchAll();
    if (moveTo(m_rows.size() - 1))
        m_eof = true;
}

// Running off the end sets only the flag. With three rows and the current one at 2, recNo() stays
// 2 and eof() turns true, so a loop on eof() handles the last row before it stops.
void TDDSet::next()
{
    if (m_current + 1 >= m_rows.size() && canFetchMore())
        fetchMore(fetchChunk);
    if (m_current + 1 < m_rows.size())
        moveTo(m_current + 1);
    else
        m_eof = true;
}

void TDDSet::prior()
{
    if (m_current > 0)
        moveTo(m_current - 1);
    else
        m_bof = true;
}

// Null and the empty string both give an empty text, so callers that must tell them apart test
// isNull() as well.
QString valueAsText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: return Dialect::toDb(v.toDateTime()).toString();
    case QMetaType::QDate: return Dialect::toDb(v.toDate()).toString();
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        // 12.0 gives "12" and 12.5 gives "12.5". Fifteen digits hide binary rounding, so 0.1 + 0.2
        // gives "0.3" and doesn't count as a change.
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toBase64());
    default: return v.toString();
    }
}

// Values are compared as texts, so an integer 5 finds a double 5.0, and a null finds the first
// null or empty value. On failure the current row stays, but the rows fetched on the way are kept.
bool TDDSet::locate(const QString& fieldName, const QVariant& value)
{
    const int fi = fieldIndex(fieldName);
    if (fi < 0)
        return false;
    const QString want = valueAsText(value);
    for (int row = 0;; ++row) {
        if (row >= m_rows.size()) {
            if (!canFetchMore())
                return false;
            fetchMore(fetchChunk);
            // A fetch may bring no rows; without this test the next line would read past the end.
            if (row >= m_rows.size())
                return false;
        }
        if (valueAsText(m_rows[row].values.value(fi)) == want)
            return moveTo(row);
    }
}

// Serials start at 1, so 0 can stand for no row.
quint64 TDDSet::rowSerial(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].serial : 0; }

int TDDSet::rowOfSerial(quint64 serial) const
{
    // Rows only ever join at the end with a new serial, so they stay in serial order.
    const auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), serial,
                                     [](const Row& r, quint64 s) { return r.serial < s; });
    // The search lands on the first serial not below the wanted one. With serials 1, 2 and 4,
    // asking for 3 lands on 4, which differs, so the answer is -1.
    return it != m_rows.cend() && it->serial == serial ? int(it - m_rows.cbegin()) : -1;
}

// ------------------------------------------------------------------ values

QVariant TDDSet::value(const QString& fieldName) const
{
    const int fi = fieldIndex(fieldName);
    if (fi < 0 || m_current < 0 || m_current >= m_rows.size())
        return QVariant();
    return m_rows[m_current].values.value(fi);
}

QVariant TDDSet::value(int row, int fi) const
{
    if (row < 0 || row >= m_rows.size() || fi < 0)
        return QVariant();
    return m_rows[row].values.value(fi);
}

QVariant TDDSet::oldValue(const QString& fieldName) const
{
    const int fi = fieldIndex(fieldName);
    if (fi < 0 || m_current < 0)
        return QVariant();
    return m_rows[m_current].original.value(fi);
}

void TDDSet::setValue(const QString& fieldName, const QVariant& v)
{
    const int fi = fieldIndex(fieldName);
    if (fi < 0)
        refuse(QStringLiteral("%1 alanı bulunamadı.").arg(fieldName));
    if (m_state == DataSetState::Inactive || m_current < 0)
        refuse(QStringLiteral("Kayıt seçilmedi."));
    // The hook runs before edit() and before the value is stored, so a refusal by exception leaves
    // both the state and the row as they were.
    if (OnValidate)
        OnValidate(*this, m_fields.at(fi).name, v);
    if (m_state == DataSetState::Browse)
        edit();
    Row& r = m_rows[m_current];
    // A row can hold fewer values than there are fields; indexing it without this would go out of
    // range.
    if (r.values.size() < m_fields.size())
        r.values.resize(m_fields.size());
    r.values[fi] = v;
    emit rowChanged(m_current);
}

// A new row counts as modified even when nothing was typed. An edited row is compared with
// m_editBackup, so a value changed and then set back no longer counts.
bool TDDSet::isModified() const
{
    if (m_current < 0 || m_state == DataSetState::Browse || m_state == DataSetState::Inactive)
        return false;
    if (m_state == DataSetState::Insert)
        return true;
    const Row& r = m_rows[m_current];
    for (int i = 0; i < m_fields.size(); ++i)
        if (valueAsText(r.values.value(i)) != valueAsText(m_editBackup.values.value(i))
            || r.values.value(i).isNull() != m_editBackup.values.value(i).isNull())
            return true;
    return false;
}

void TDDSet::setState(DataSetState s)
{
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

void TDDSet::setFilterText(const QString& text, const QVariantList& params)
{
    if (m_transaction) {
        ShowMsg(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        return;
    }
    m_filterText = text;
    m_filterParams = params;
}

void TDDSet::setFiltered(bool on)
{
    if (m_transaction) {
        ShowMsg(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        return;
    }
    m_filtered = on;
}

// The upper-cased message is the dictionary key. Turkish users, connections without a language and
// a missing or unreadable dictionary get the message back unchanged.
QString TDDSet::DDSetExcStr(const QString& message) const
{
    const TMorvianDB* conn = connection();
    TMorvianDB* dictionary = DictionaryConnection();
    if (!conn || conn->eUserLang.isEmpty() || conn->eUserLang.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0
        || !dictionary)
        return message;
    TMorvianDB& setup = *dictionary;
    const QString key = turkishUpper(message);
    SqlResult r = setup.exec(QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = ?"), {key});
    if (!r.ok())
        return message;
    // An unknown sentence is added, then read again to learn the id its new row was given.
    if (r.isEmpty()) {
        setup.exec(QStringLiteral("INSERT INTO LANGSENT (FORMNAME, COMPNAME, LANGSENT) VALUES ('', '', ?)"), {key});
        r = setup.exec(QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = ?"), {key});
    }
    const QVariant id = r.first();
    const QString lang = conn->eUserLang.toUpper();
    const SqlResult t = setup.exec(
        QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGSENTID = ? AND LANGCODE = ?"), {id, lang});
    if (t.ok() && !t.isEmpty())
        return t.first().toString();
    // The untranslated key is stored as the translation, so later calls find a row and return
    // whatever text it then holds.
    setup.exec(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION) VALUES (?, ?, ?)"),
               {id, lang, key});
    return key;
}

// Only writes to the SQL trace; it neither changes the row nor refuses it.
void TDDSet::CheckForInvalidData()
{
    if (m_current < 0)
        return;
    TraceSql(QStringLiteral("çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin /*"));
    const Row& r = m_rows[m_current];
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField& f = m_fields[i];
        const QVariant v = r.values.value(i);
        if (v.isNull())
            continue;
        bool ok = true;
        if (f.kind == FieldKind::Float || f.kind == FieldKind::Money)
            v.toString().toDouble(&ok);
        else if (f.kind == FieldKind::Integer || f.kind == FieldKind::SmallInt || f.kind == FieldKind::BigInt)
            v.toString().toLongLong(&ok);
        if (!ok)
            TraceSql(QStringLiteral("%1 (%2) size(%3) : %4").arg(f.name, QString::number(int(f.kind))).arg(f.size).arg(v.toString()));
        // A text of 23 characters in a field of size 20 is traced as 3 too many; size 0 means no
        // check.
        if (f.kind == FieldKind::Text && f.size > 0 && v.toString().size() > f.size)
            TraceSql(QStringLiteral("%1 (%2) size(%3) : %4 - %5 karakter fazla girilmiş")
                         .arg(f.name, QStringLiteral("Text"))
                         .arg(f.size)
                         .arg(v.toString())
                         .arg(v.toString().size() - f.size));
    }
    TraceSql(QStringLiteral("çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin */"));
}

// An open edit counts here even with nothing changed, whereas HasUncommittedChanges asks
// isModified() and ignores such a row.
bool TDDSet::HasChanges() const
{
    return !m_pending.deletedKeys.isEmpty() || !m_pending.inserted.isEmpty() || !m_pending.updated.isEmpty()
        || !m_pending.modifiedFields.isEmpty() || m_state == DataSetState::Edit || m_state == DataSetState::Insert;
}

bool TDDSet::HasUncommittedChanges() const
{
    return !m_pending.deletedKeys.isEmpty() || !m_pending.inserted.isEmpty() || !m_pending.updated.isEmpty()
        || !m_pending.modifiedFields.isEmpty() || isModified();
}

// Declared noreturn, so callers such as setValue carry on after it without a return; ShowError
// must leave by an exception.
void TDDSet::refuse(const QString& message)
{
    ShowError(DDSetExcStr(message));
}

} // namespace morvian
