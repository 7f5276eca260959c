// The list of any table or read-only SELECT, in a bare standard window.
#include "TableListWindow.h"

#include "OpenerWindows.h"
#include "TFStdDev.h"
#include "WindowOpener.h"
#include "WindowTabs.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/ReadOnlyQuery.h"
#include "core/SqlText.h"
#include "core/TDDSet.h"

#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>

namespace morvian {

namespace {

// The SELECT runs as given, held to reading; the filter narrows its rows
// from outside. A table is listed with the filter as its condition.
void setListSource(TFStdDev* w, const QString& text, const BoundFilter& filter)
{
    TDDSet* ds = w->gridDataSet();
    if (IsSelectText(text)) {
        ds->eReadOnlySql = true;
        if (filter.isEmpty())
            ds->setSqlText(text);
        else
            ds->setSqlText(QStringLiteral("SELECT * FROM (") + text + QStringLiteral(") LISTE WHERE ")
                               + filter.condition,
                           filter.params);
        w->setObjectName(QStringLiteral("F") + ds->TableNameFind());
    } else {
        ds->eTableName = text;
        opener::setFilterOf(ds, filter);
        w->setObjectName(text);
    }
}

} // namespace

bool IsListableText(const QString& tableOrSelect)
{
    const QString t = tableOrSelect.trimmed();
    if (t.isEmpty())
        return false;
    if (!FSDM)
        return false;
    // A SELECT must also be one statement the engine accepts, over tables
    // the user may list; it then runs held to reading.
    if (IsSelectText(t))
        return IsReadOnlySelect(t) && RefusalForTablesOf(FSDM->DB, t).isEmpty();
    return Dialect::isPlainIdentifier(t) && FSDM->DB.tableExists(t) && MayListTable(t.toUpper());
}

int OpenTableList(const QString& tableOrSelect, const BoundFilter& filter, const QString& caption)
{
    const QString text = tableOrSelect.trimmed();
    // The first word is the table being listed, while the window is open.
    CurrentTableName() = text.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    struct Forget {
        ~Forget() { CurrentTableName().clear(); }
    } forget;

    // The right to list it, a filter with bound values, a text that can be listed.
    const QString rightsName = caption.isEmpty() ? text : caption;
    if (!HasListRight(CurrentSession().GroupCode, rightsName)) {
        opener::refuse(rightsName, false);
        return 0;
    }
    if (opener::refuseBadFilter(filter))
        return 0;
    if (!IsListableText(text)) {
        TraceSql(QStringLiteral("Listelenemeyen tablo veya sorgu: ") + text, true);
        ShowMsg(QStringLiteral("Tablo veya sorgu listelenemez : ") + text);
        return 0;
    }

    // A bare standard window: no declaration, the columns of the table or
    // query as they come.
    QPointer<TFStdDev> w = new TFStdDev(windowHost());
    opener::watch(w);
    w->SecModu = true;
    w->Modal = true;
    opener::setStartPage(w, w, 0);
    setListSource(w, text, filter);

    // Few columns share the grid's width; many keep their own and scroll.
    w->setWindowTitle(caption.isEmpty() ? text + QStringLiteral(" Listesi") : caption);
    QObject::connect(w->gridDataSet(), &TDDSet::opened, w, [view = QPointer<QTableView>(w->DBG)] {
        if (view && view->model() && view->model()->columnCount() < 10)
            view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    });

    // The run; the caller reads PickedValue after a pick.
    CurrentSession().PickedValue = QVariant();
    int result = 0;
    try {
        result = opener::runModal(w);
    } catch (...) {
        delete w.data();
        throw;
    }
    if (w && w->Secildi)
        result = 99;
    delete w.data();
    return result;
}

} // namespace morvian
