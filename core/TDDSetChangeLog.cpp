// The change log of a table dataset: one audit row per posted change or
// deleted row, naming the fields that changed with their old and new texts.
#include "AuditLog.h"
#include "Messages.h"
#include "Settings.h"
#include "TDDSet.h"

#include <functional>

namespace morvian {

using schema::FieldKind;

static QString padName(const QString& n) { return n.leftJustified(12, QLatin1Char(' ')); }

// Both kinds of quote become spaces, one for one, so the text keeps its length.
static QString clean(QString s)
{
    s.replace(QLatin1Char('\''), QLatin1Char(' '));
    s.replace(QLatin1Char('"'), QLatin1Char(' '));
    return s;
}

void TDDSet::writeLogRow(TMorvianDB& db, const QString& op, const QString& table, const QString& key,
                         const QString& change, const QString& contents)
{
    // The audit row may fail without undoing the change it describes.
    const SqlError e = WriteAuditRow(db, {db.eUserCode.left(15), op, table, key, change, contents});
    if (!e.isError())
        return;
    // An AbortFlowException from the message stops here. Were it to escape, applyPending would
    // break off in the middle of the group because of a missing audit row.
    try {
        ShowMsg(QStringLiteral("Log Kaydedilemedi; ") + e.message);
    } catch (const AbortFlowException&) {
    }
}

// The table test holds for every field alike, so rows of that table are logged with no columns in
// their contents.
static bool loggable(const TField& f, const QString& table)
{
    return f.isData && !f.isBlobOrMemo() && !f.secret && f.name != QLatin1String("SIFRESI")
        && table.compare(QLatin1String("QFO4_REZKREDIKARTI"), Qt::CaseInsensitive) != 0;
}

// The old texts come from r.original, so the row must still hold its earlier values there when
// this is called.
void TDDSet::writeChangeLog(TMorvianDB& db, const Row& r, const QStringList& changed)
{
    if (db.eUserCode.isEmpty() || changed.isEmpty())
        return;
    const QString table = TableNameFind();
    QString contents;
    QString change = QStringLiteral("BP : ");
    bool any = false;
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField& f = m_fields[i];
        // Blobs are skipped before the change is counted, so a row where only blobs changed gets
        // no audit row. A changed secret field is counted but not named: the audit row appears
        // without it.
        if (f.kind == FieldKind::Blob)
            continue;
        const bool isChanged = changed.contains(f.name);
        any = any || isChanged;
        if (!loggable(f, table))
            continue;
        QString line = padName(f.name) + QLatin1Char(':');
        if (isChanged)
            line += QLatin1Char(' ') + valueAsText(r.original.value(i)) + QStringLiteral("\t-->");
        line += QLatin1Char(' ') + valueAsText(r.values.value(i));
        // Lines of 1000 characters or more are left out of the contents; the summary below still
        // takes the field.
        if (line.size() < 1000)
            contents += line + QLatin1Char('\r');
        // QTY going from 5 to 7 adds "QTY:5->7 / " here, while the contents line shows the old
        // value, a tab, the arrow and the new value.
        if (isChanged)
            change += f.name + QLatin1Char(':') + valueAsText(r.original.value(i)) + QStringLiteral("->")
                + valueAsText(r.values.value(i)) + QStringLiteral(" / ");
    }
    if (!any)
        return;
    // The first field serves as the key. The summary is cut to 100 characters including its "BP :
    // " prefix, so later fields may be missing from it.
    writeLogRow(db, QStringLiteral("YENILE"), table.left(15), valueAsText(r.values.value(0)).left(25),
                clean(change.left(100)), clean(contents));
}

// The loggable columns of a row, one "NAME : value" line each.
static QString rowContents(const QList<TField>& fields, const QVariantList& values, const QString& table,
                           const std::function<QString(const QVariant&)>& text)
{
    QString contents;
    for (int i = 0; i < fields.size(); ++i) {
        const TField& f = fields[i];
        if (!loggable(f, table))
            continue;
        contents += padName(f.name) + QStringLiteral(": ") + text(values.value(i)) + QLatin1Char('\r');
    }
    return contents;
}

// Takes the row as an argument because it may already be gone from m_rows: applyPending passes the
// copy kept in deletedRows.
void TDDSet::writeDeleteLog(TMorvianDB& db, const Row& r)
{
    if (db.eUserCode.isEmpty())
        return;
    const QString table = TableNameFind();
    QString contents = rowContents(m_fields, r.values, table, [this](const QVariant& v) { return valueAsText(v); });
    contents.replace(QLatin1Char('\''), QLatin1Char(' '));
    writeLogRow(db, QStringLiteral("SIL"), table.left(50), valueAsText(r.values.value(0)).left(25), QStringLiteral("BD"),
                clean(contents));
}

// applyPending calls this after writeRow has succeeded, so a refused insert leaves no audit row.
void TDDSet::writeInsertLog(TMorvianDB& db, const Row& r)
{
    if (!eLogInserts || db.eUserCode.isEmpty())
        return;
    const QString table = TableNameFind();
    const QString contents = rowContents(m_fields, r.values, table, [this](const QVariant& v) { return valueAsText(v); });
    writeLogRow(db, QStringLiteral("EKLE"), table.left(50), valueAsText(r.values.value(0)).left(25), QStringLiteral("BE"),
                clean(contents));
}

} // namespace morvian
