#pragma once
// A plain list window is a declaration: its table, caption, columns with
// labels, formats, lookups and editors, its filter and order. TFStdDev builds
// the list grid, the record page and every tool from it; a window with its
// own behaviour derives from TFStdDev and adds to what it declares.
#include "core/TDDSet.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace morvian {

class TMorvianDB;

enum class StdEditor { Auto, Line, Memo, Check, Date, DateTime, Time, Number, Combo, None };

struct StdColumn {
    QString field;              // upper case
    QString label;              // caption; the field name when empty
    QString format;             // display format ("#,##0.00", "dd.MM.yyyy", "HH:MM")
    int width = 0;              // 0: sized by the grid
    bool visible = true;        // shown in the list grid
    bool onRecordPage = true;   // gets an editor on the record page
    bool readOnly = false;
    StdEditor editor = StdEditor::Auto;
    QStringList values;         // a combo box's fixed texts
    QVariantList valueData;     // ...and the values stored for them
    // A lookup column shows lookupResult of the lookupTable row whose
    // lookupKey equals the field, and is filtered through that table.
    QString lookupTable, lookupKey, lookupResult;
};

// A column in one line: field, label, display format, width.
inline StdColumn column(const QString& field, const QString& label, const QString& format = {}, int width = 0)
{
    StdColumn c;
    c.field = field;
    c.label = label;
    c.format = format;
    c.width = width;
    return c;
}

// A column kept out of the grid and the record page (a key, say).
inline StdColumn hiddenColumn(const QString& field)
{
    StdColumn c = column(field, field);
    c.visible = false;
    c.onRecordPage = false;
    return c;
}

struct StdListDeclaration {
    QString caption;
    QString table;              // table or view
    QString filter;             // written by the program, "?" placeholders
    QVariantList filterParams;
    QString order;
    QString columnsSql;         // eColumns; empty: every column
    QList<StdColumn> columns;   // in grid order; empty: every field
    QString dateColumn;         // shows the date bar on this column
    int datePeriod = 0;         // default period code of the date bar
    bool listEditing = false;   // cells of the list grid are edited in place
    bool recordPage = true;     // editors on a record page
    bool branchBox = false;     // the branch box filters the list
    int allowedUpdateKinds = ukModify | ukInsert | ukDelete;
    bool maximized = false;
    QSize size{900, 560};
    // The fields of a table the schema modules do not declare (a view, a
    // table of another module); used when it has a name.
    schema::TableDecl fields;
    // The dataset's connection; the main connection when null.
    TMorvianDB* connection = nullptr;
};

} // namespace morvian
