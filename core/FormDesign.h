#pragma once
// The design row of a list window (table FORMLAR, one row per window keyed by
// its upper-case name): read when the window is created, inserted with the
// window's own defaults the first time. Columns that name columns, tables or
// SQL come from data anyone with the design tools can edit, so each is
// checked against the catalog before the window uses it; what fails the check
// is dropped (and traced), never run.
#include "BoundFilter.h"

#include <QString>
#include <QStringList>

namespace morvian {

class TMorvianDB;

// What the window itself would use without a design row.
struct FormDesignDefaults {
    QString formName;          // window name, any case
    QString caption;
    bool maximized = false;
    int width = 0, height = 0;
    QString recordCaption;     // StdKayitFormCaption (caption when empty)
    QString detailCaption;     // StdDetayFormCaption (caption when empty)
    bool listEditing = false;  // the definition allows editing in the list grid
    bool detailEditing = false;
    QString tableName, filter, columns, order;
    QString dateColumn;        // the date bar's caption names the date column
    int datePeriod = 0;
    QString maxRecords;        // StdListRecordCount
};

struct FormDesign {
    bool fromRow = false;      // read from FORMLAR (false: the defaults)
    QString formName;
    QString caption;
    bool designActive = true;  // TASARIMAKTIF null or 1
    int windowState = 0;       // 2: maximized
    int width = 0, height = 0;
    QString maxRecords;
    QString listTitle, recordTitle, detailTitle;   // LBASLIK, KBASLIK, DBASLIK as stored
    bool listEditing = false, detailEditing = false;
    QString dateColumn;
    int datePeriod = 0;
    QString tabColumn;
    int tabWidth = 0;
    QString tabSql;
    QStringList tabs;
    QString requiredFields;    // "A,B,"
    QString labels;            // "NAME=Text;NAME2=Text2;"
    bool recordPageActive = false;
    QString detailTable, detailKey, masterKey;

    QStringList requiredList() const;
    // ETIKETLER as component name -> text; a piece without "=" or an
    // unterminated last piece is ignored.
    QList<QPair<QString, QString>> labelOverrides() const;
};

// Reads the row, inserting the default one first when there is none.
// listColumns are the columns of the window's list (upper case) for the
// checks of the date, tab and master key columns.
FormDesign ReadFormDesign(TMorvianDB& db, const FormDesignDefaults& defaults, const QStringList& listColumns);
// The checks ReadFormDesign applies; each clears what it refuses.
void CheckFormDesign(TMorvianDB& db, FormDesign& d, const QStringList& listColumns);
// The values of the group tabs: the first column of TABSQL's rows when it
// gives any (it runs only as one read-only SELECT), else the fixed list.
QStringList FormDesignTabValues(TMorvianDB& db, const FormDesign& d);

// Design-row tools.
bool SaveFormSize(TMorvianDB& db, const QString& formName, int windowState, int width, int height);
bool SaveRequiredFields(TMorvianDB& db, const QString& formName, const QStringList& fields);
bool DeleteFormDesign(TMorvianDB& db, const QString& formName);

} // namespace morvian
