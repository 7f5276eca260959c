#pragma once
// The reports of the main window's "Raporlar" menu: which design each entry
// runs and the data it runs over. The statements are written once for both
// engines (the dialect gives the date arithmetic) with every value bound,
// and "today" is a value from the program's clock, so the menu entry and
// the report job print the same list for the same day.
#include "core/Dialect.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace morvian {

struct MenuReport {
    QString menu;      // the menu path of the entry ("Raporlar/Üyelik İstatistikleri")
    QString caption;   // the entry's caption, as the menu shows it
    QString design;    // the design file of the FR3 folder
};

// A report's data: one SELECT and the values bound to it.
struct MenuReportQuery {
    QString sql;
    QVariantList binds;
    bool isEmpty() const { return sql.isEmpty(); }
};

// Every menu entry that runs a design, in menu order.
const QList<MenuReport>& menuReports();
// The entry of a design (its file name, regardless of case); null for a
// design the menu does not run.
const MenuReport* findMenuReport(const QString& design);
// The data of a menu report on a day; empty for a design the menu does not run.
MenuReportQuery menuReportQuery(const QString& design, const Dialect& dialect, const QDate& today);

} // namespace morvian
