/*
 * Reads a window's design from its FORMLAR row and creates that row from the program's defaults
 * when there is none. If the row can be neither read nor created, the defaults serve from memory.
 * Either way the design passes CheckFormDesign, which empties column, table and query settings
 * that do not fit the database, so ReadFormDesign returns it already checked. The remaining
 * functions supply the tab values, write single settings back and delete a design. Form names are
 * upper-cased before each statement, as FORMADI is compared in that form.
 */
#include "FormDesign.h"
#include "ReadOnlyQuery.h"

#include "Dialect.h"
#include "QueryOps.h"
#include "Schema.h"
#include "SqlText.h"
#include "TMorvianDB.h"

namespace morvian {

namespace {

QString cut(const QString& s, int n) { return s.left(n); }

// Empties the caller's own field, and an empty field means "not set" to the checks here. The trace
// comes first because it quotes the refused value.
void refuseColumn(QString& value, const QString& what)
{
    TraceSql(QStringLiteral("Form tasarımında geçersiz %1: %2").arg(what, value), true);
    value.clear();
}

// Record and detail titles fall back to the caption when they have no text of their own. Settings
// without a default, such as tabs and labels, stay as FormDesign initialises them.
FormDesign fromDefaults(const FormDesignDefaults& def)
{
    FormDesign d;
    d.formName = def.formName.toUpper();
    d.caption = def.caption;
    d.windowState = def.maximized ? 2 : 0;
    d.width = def.width;
    d.height = def.height;
    d.maxRecords = def.maxRecords;
    d.listTitle = def.caption;
    d.recordTitle = def.recordCaption.isEmpty() ? def.caption : def.recordCaption;
    d.detailTitle = def.detailCaption.isEmpty() ? def.caption : def.detailCaption;
    d.listEditing = def.listEditing;
    d.detailEditing = def.detailEditing;
    d.dateColumn = def.dateColumn;
    d.datePeriod = def.datePeriod;
    return d;
}

bool insertDefaultRow(TMorvianDB& db, const FormDesignDefaults& def)
{
    const FormDesign d = fromDefaults(def);
    bool ok = false;
    // The limit arrives as text: "500" is stored as 500, while an empty or non-numeric text is
    // stored as 1000.
    const int maxRecords = def.maxRecords.trimmed().toInt(&ok);
    const SqlResult r = db.exec(
        QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF, CAPTION, WSTATE, MAXKAYIT, LBASLIK, KBASLIK, "
                       "DBASLIK, LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, EORDER, WIDTH, HEIGHT, TARIHALANI, "
                       "TARIHARALIGI) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {d.formName, cut(d.caption, 100), d.windowState, ok ? QVariant(maxRecords) : QVariant(1000),
         cut(d.listTitle, 100), cut(d.recordTitle, 100), cut(d.detailTitle, 100), d.listEditing ? 1 : 0,
         d.detailEditing ? 1 : 0, cut(def.tableName, 50), cut(def.filter, 150), cut(def.columns, 100),
         cut(def.order, 15), def.width, def.height, cut(def.dateColumn, 15), def.datePeriod});
    // Two desks opening the window for the first time: the second insert
    // meets the unique name and reads the first one's row.
    return r.ok() || r.error.kind == SqlErrorClass::Unique;
}

// Only the name is upper-cased here, so the list passed in must hold upper-case names.
bool hasColumn(const QStringList& columns, const QString& name)
{
    return Dialect::isPlainIdentifier(name) && columns.contains(name.toUpper());
}

} // namespace

// "adi, ,kodu," gives ADI and KODU: blank pieces fall away, including the one after the closing
// comma that SaveRequiredFields writes.
QStringList FormDesign::requiredList() const
{
    QStringList out;
    for (const QString& f : requiredFields.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty())
            out << f.trimmed().toUpper();
    return out;
}

QList<QPair<QString, QString>> FormDesign::labelOverrides() const
{
    QList<QPair<QString, QString>> out;
    const QStringList pieces = labels.split(QLatin1Char(';'));
    // The text after the last ";" is unterminated.
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        // Only the first "=" separates, so "KOD=A=B;" gives KOD with the label "A=B". Pieces
        // without "=" or without a name before it are skipped. The name is trimmed, the label is
        // kept as typed.
        const int eq = pieces[i].indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        out.append({pieces[i].left(eq).trimmed(), pieces[i].mid(eq + 1)});
    }
    return out;
}

FormDesign ReadFormDesign(TMorvianDB& db, const FormDesignDefaults& defaults, const QStringList& listColumns)
{
    const QString name = defaults.formName.toUpper();
    const QString select = QStringLiteral("SELECT * FROM FORMLAR WHERE FORMADI = ?");
    SqlResult r = db.exec(select, {name});
    // True also when another desk inserted the row first, so the second read fetches whichever row
    // is there, with the database's own values.
    if (r.ok() && r.isEmpty() && insertDefaultRow(db, defaults))
        r = db.exec(select, {name});
    if (!r.ok() || r.isEmpty()) {
        FormDesign d = fromDefaults(defaults);
        CheckFormDesign(db, d, listColumns);
        return d;
    }
    auto text = [&](const char* c) { return r.value(0, QLatin1String(c)).toString().trimmed(); };
    auto number = [&](const char* c) { return r.value(0, QLatin1String(c)).toInt(); };
    FormDesign d;
    // Set only on this path, so callers can tell a stored design from one built out of defaults.
    d.fromRow = true;
    d.formName = name;
    d.caption = text("CAPTION");
    const QVariant active = r.value(0, QStringLiteral("TASARIMAKTIF"));
    // A row with no value here counts as active; only a stored number other than 1 switches the
    // design off.
    d.designActive = active.isNull() || active.toInt() == 1;
    d.windowState = number("WSTATE");
    d.width = number("WIDTH");
    d.height = number("HEIGHT");
    // NULL becomes an empty text, which keeps "no limit given" apart from a stored 0.
    d.maxRecords = r.value(0, QStringLiteral("MAXKAYIT")).isNull() ? QString() : QString::number(number("MAXKAYIT"));
    d.listTitle = text("LBASLIK");
    d.recordTitle = text("KBASLIK");
    d.detailTitle = text("DBASLIK");
    d.listEditing = number("LGIRIS") == 1;
    d.detailEditing = number("DGIRIS") == 1;
    d.dateColumn = text("TARIHALANI");
    d.datePeriod = number("TARIHARALIGI");
    d.tabColumn = text("TABALAN");
    d.tabWidth = number("TABGENISLIK");
    d.tabSql = text("TABSQL");
    // One tab per line. Trimming also removes the carriage return of lines that end in CR LF.
    for (const QString& line : r.value(0, QStringLiteral("TABS")).toString().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            d.tabs << line.trimmed();
    d.requiredFields = text("ZORUNLUALAN");
    // Left untrimmed, since labelOverrides splits the text itself and keeps blanks within a label.
    d.labels = r.value(0, QStringLiteral("ETIKETLER")).toString();
    d.recordPageActive = number("KAYITSAYFASIAKTIF") == 1;
    d.detailTable = text("DETAYTABLO");
    d.detailKey = text("DETAYKEY");
    d.masterKey = text("MASTERKEY");
    CheckFormDesign(db, d, listColumns);
    return d;
}

// Changes the design in place. An empty setting passes as not used, and a refused one is emptied
// without affecting the others, except for the detail settings, which belong together.
void CheckFormDesign(TMorvianDB& db, FormDesign& d, const QStringList& listColumns)
{
    if (!d.dateColumn.isEmpty() && !hasColumn(listColumns, d.dateColumn))
        refuseColumn(d.dateColumn, QStringLiteral("tarih alanı"));
    // "TARIH" names the date column of the tabs even where the list has none
    // by that name only when the list really has it.
    if (!d.tabColumn.isEmpty() && !hasColumn(listColumns, d.tabColumn))
        refuseColumn(d.tabColumn, QStringLiteral("sekme alanı"));
    if (!d.tabSql.isEmpty() && !IsReadOnlySelect(d.tabSql))
        refuseColumn(d.tabSql, QStringLiteral("sekme sorgusu"));
    if (!d.detailTable.isEmpty()) {
        const bool tableOk = Dialect::isPlainIdentifier(d.detailTable) && db.tableExists(d.detailTable);
        // The columns are asked for only once the table is known to exist; otherwise the empty
        // list makes the key check fail as well.
        const QStringList detailColumns = tableOk ? CachedTableColumns(d.detailTable, db).keys() : QStringList();
        // The detail key must be a column of the detail table and the master key one of the list.
        // The link needs all three, so one bad part clears the whole set.
        if (!tableOk || !hasColumn(detailColumns, d.detailKey) || !hasColumn(listColumns, d.masterKey)) {
            refuseColumn(d.detailTable, QStringLiteral("detay tablosu"));
            d.detailKey.clear();
            d.masterKey.clear();
        }
    }
}

QStringList FormDesignTabValues(TMorvianDB& db, const FormDesign& d)
{
    // Tested again here because the design is the caller's and may have been changed since
    // CheckFormDesign saw it.
    if (!d.tabSql.isEmpty() && IsReadOnlySelect(d.tabSql)) {
        // The saved query comes from data: it runs held to reading, over
        // tables the user may list.
        const SqlResult r = ExecReadOnlySelect(db, d.tabSql);
        // A query that fails or returns no rows falls back to the fixed tabs. Otherwise the first
        // column of each row becomes a tab value.
        if (r.ok() && !r.isEmpty()) {
            QStringList values;
            for (const QVariantList& row : r.rows)
                values << row.value(0).toString();
            return values;
        }
    }
    return d.tabs;
}

// Updates an existing row only. It does not create one for a form that has no design, and the
// result tells whether the statement ran, not whether a row was changed.
bool SaveFormSize(TMorvianDB& db, const QString& formName, int windowState, int width, int height)
{
    return db.exec(QStringLiteral("UPDATE FORMLAR SET WSTATE = ?, WIDTH = ?, HEIGHT = ? WHERE FORMADI = ?"),
                   {windowState, width, height, formName.toUpper()})
        .ok();
}

bool SaveRequiredFields(TMorvianDB& db, const QString& formName, const QStringList& fields)
{
    QString text;
    // Ends each name with a comma, the separator requiredList splits at.
    for (const QString& f : fields)
        text += f + QLatin1Char(',');
    return db.exec(QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN = ? WHERE FORMADI = ?"),
                   {text.left(100), formName.toUpper()})
        .ok();
}

bool DeleteFormDesign(TMorvianDB& db, const QString& formName)
{
    const QString name = formName.toUpper();
    // The detail rows go first, and their result is kept aside so that the main row is deleted
    // even if this step failed. True needs both. The next ReadFormDesign then inserts the defaults
    // again.
    const bool details = db.exec(QStringLiteral("DELETE FROM FORMDETAY WHERE FORMADI = ?"), {name}).ok();
    return db.exec(QStringLiteral("DELETE FROM FORMLAR WHERE FORMADI = ?"), {name}).ok() && details;
}

} // namespace morvian
