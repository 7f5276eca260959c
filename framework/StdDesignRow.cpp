/*
 * Holds one FormDesign and hands its parts to the window and its datasets. read has to succeed
 * first: it gathers the declared defaults and fills m_design, which the filling, wiring and
 * caption methods then only look at. The methods that save or remove go straight to the company
 * database by the form's object name and leave m_design as it was.
 */
#include "StdDesignRow.h"

#include "StdWindowParts.h"
#include "core/ListFilter.h"
#include "core/Prompt.h"
#include "framework/Desk.h"

#include <QDialog>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

} // namespace

// Table, filter, columns and order come from the list dataset itself, so they must be set on it
// before read is called.
FormDesignDefaults StdDesignRow::defaults() const
{
    StdPartsHost& w = m_window;
    const StdListDeclaration& decl = w.declaration();
    FormDesignDefaults def;
    def.formName = w.form().objectName();
    def.caption = w.sourceCaption();
    def.maximized = decl.maximized;
    def.width = decl.size.width();
    def.height = decl.size.height();
    def.recordCaption = w.defaultRecordCaption();
    def.detailCaption = w.defaultDetailCaption();
    def.listEditing = decl.listEditing;
    def.tableName = w.listDataSet()->eTableName;
    def.filter = w.listDataSet()->eFilter;
    def.columns = w.listDataSet()->eColumns;
    def.order = w.listDataSet()->eOrder;
    def.dateColumn = decl.dateColumn;
    def.datePeriod = decl.datePeriod;
    def.maxRecords = session().StdListRecordCount.isEmpty() ? QStringLiteral("1000") : session().StdListRecordCount;
    return def;
}

bool StdDesignRow::read()
{
    TMorvianDB* db = m_window.listDataSet()->connection();
    // Two databases are needed: the list's own connection for the table's columns, and the company
    // one for the row.
    if (!db || !FSDM)
        return false;
    TMorvianDB& designDb = FSDM->DB;   // FORMLAR lives in the company database
    const QString table = m_window.listDataSet()->eTableName;
    QStringList columns;
    // A table name that is not a plain identifier is not looked up; the row is then read with an
    // empty column list.
    if (Dialect::isPlainIdentifier(table))
        columns = CachedTableColumns(table, *db).keys();
    m_design = ReadFormDesign(designDb, defaults(), columns);
    return true;
}

void StdDesignRow::fillWindowFields() const
{
    StdPartsHost& w = m_window;
    const FormDesign& d = m_design;
    // The window's accessors return references, so each of these lines writes into the window's
    // own field.
    w.recordPageActive() = d.recordPageActive;
    w.detailTable() = d.detailTable;
    w.detailKey() = d.detailKey;
    w.masterKey() = d.masterKey;
    w.designActive() = d.designActive;
    // A record or detail title that repeats the list's is the list's.
    auto tr = [](const QString& s) { return translateMessage(s); };
    const QString listTitle = tr(d.listTitle.isEmpty() ? w.sourceCaption() : d.listTitle);
    w.listPageTitle() = listTitle;
    // The raw titles are compared, before translation. With list title "Stok", a record title of
    // "Stok" or an empty one takes the translated list title; "Kart" is translated by itself.
    w.recordPageTitle() = (d.recordTitle.isEmpty() || d.recordTitle == d.listTitle) ? listTitle : tr(d.recordTitle);
    w.detailPageTitle() = (d.detailTitle.isEmpty() || d.detailTitle == d.listTitle) ? listTitle : tr(d.detailTitle);
    w.rowLimit() = d.maxRecords;
    w.dateFilterColumn() = d.dateColumn;
    // The date filter is active exactly when the row names a date column.
    w.dateFilterActive() = !d.dateColumn.isEmpty();
    w.tabFilterColumn() = d.tabColumn;
    w.requiredFields() = d.requiredFields;
}

void StdDesignRow::markRequired(TDDSet& list) const
{
    // When the design did not come from a row, a field already required stays so, and repeated
    // calls only add. With fromRow set, the mark of a field missing from this list is cleared.
    const QStringList required = m_design.requiredList();
    for (const TField& f : list.fields())
        if (TField* m = list.fieldMutable(f.name))
            m->required = required.contains(f.name) || (m->required && !m_design.fromRow);
}

void StdDesignRow::wireDetail(TDDSet& detail, TDDSet& master) const
{
    // Closed before its table, master and filter change, and not opened again here; that is left
    // to the caller. With detail key FIS and master key ID the filter becomes "FIS=:ID".
    detail.close();
    detail.eTableName = m_design.detailTable;
    detail.setMaster(&master);
    detail.eMasterDetayFilter = m_design.detailKey + QStringLiteral("=:") + m_design.masterKey;
}

QStringList StdDesignRow::tabCaptions(TMorvianDB& db) const
{
    const QStringList values = FormDesignTabValues(db, m_design);
    QStringList captions{QStringLiteral("&0 HEPSI")};
    // Values read by the row's SQL are numbered for their keys; the fixed
    // list is shown as written.
    const bool fromSql = !m_design.tabSql.isEmpty() && values != m_design.tabs;
    // A second value "AB" read by SQL becomes "&2 AB". If the values equal the fixed list they are
    // not numbered, even when the row has SQL.
    for (int i = 0; i < values.size(); ++i)
        captions << (fromSql ? QStringLiteral("&%1 %2").arg(i + 1).arg(values[i]) : values[i]);
    return captions;
}

QPair<QDate, QDate> StdDesignRow::defaultPeriod(const QDate& today, const QDate& empty) const
{
    const auto range = DefaultPeriodRange(m_design.datePeriod, today);
    // The caller chooses what stands for no date; without a range it gets that value for both
    // ends.
    return range ? *range : qMakePair(empty, empty);
}

void StdDesignRow::saveRequired(const QStringList& fields) const
{
    if (FSDM)
        SaveRequiredFields(FSDM->DB, m_window.form().objectName(), fields);
}

void StdDesignRow::saveSize(int windowState, int width, int height) const
{
    if (FSDM)
        SaveFormSize(FSDM->DB, m_window.form().objectName(), windowState, width, height);
}

void StdDesignRow::remove() const
{
    if (FSDM)
        DeleteFormDesign(FSDM->DB, m_window.form().objectName());
}

} // namespace morvian
