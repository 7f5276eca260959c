// The design row of a standard table window (FORMLAR): read once, then
// applied to the window: titles, size, detail table, date bar, group tabs,
// required fields and relabelled controls.
#include "TFStdDev.h"

#include "TFStdDevParts.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdFilterBox.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "core/Prompt.h"
#include "core/Clock.h"
#include "framework/Desk.h"

#include <QDateEdit>
#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QLabel>
#include <QTabBar>
#include <QTableView>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

} // namespace

// ------------------------------------------------------------------ design row

void TFStdDev::readDesign()
{
    TMorvianDB* db = tDBG->connection();
    if (!db || !FSDM)
        return;
    TMorvianDB& designDb = FSDM->DB;   // FORMLAR lives in the company database
    FormDesignDefaults def;
    def.formName = objectName();
    def.caption = sourceCaption();
    def.maximized = m_decl.maximized;
    def.width = m_decl.size.width();
    def.height = m_decl.size.height();
    def.recordCaption = StdKayitFormCaption;
    def.detailCaption = StdDetayFormCaption;
    def.listEditing = m_decl.listEditing;
    def.tableName = tDBG->eTableName;
    def.filter = tDBG->eFilter;
    def.columns = tDBG->eColumns;
    def.order = tDBG->eOrder;
    def.dateColumn = m_decl.dateColumn;
    def.datePeriod = m_decl.datePeriod;
    def.maxRecords = session().StdListRecordCount.isEmpty() ? QStringLiteral("1000") : session().StdListRecordCount;
    QStringList columns;
    if (Dialect::isPlainIdentifier(tDBG->eTableName))
        columns = CachedTableColumns(tDBG->eTableName, *db).keys();
    m_design = ReadFormDesign(designDb, def, columns);
    applyDesignToUi();
}

void TFStdDev::applyDesignToUi()
{
    const FormDesign& d = m_design;
    KayitSayfasiAktif = d.recordPageActive;
    DETAYTABLO = d.detailTable;
    DETAYKEY = d.detailKey;
    MASTERKEY = d.masterKey;
    TasarimAktif = d.designActive;
    if (d.windowState != 2 && d.width > 100 && d.height > 100)
        resize(d.width, d.height);
    if (d.windowState != 2)
        placeUnderToolBar();
    auto tr = [](const QString& s) { return translateMessage(s); };
    CTSG = tr(d.listTitle.isEmpty() ? sourceCaption() : d.listTitle);
    CTSR = (d.recordTitle.isEmpty() || d.recordTitle == d.listTitle) ? CTSG : tr(d.recordTitle);
    CTSD = (d.detailTitle.isEmpty() || d.detailTitle == d.listTitle) ? CTSG : tr(d.detailTitle);
    FormMaxKayitSayisi = d.maxRecords;
    if (d.listEditing)
        DBG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    TarihFilitrelemeAlani = d.dateColumn;
    TarihFiltresiAktif = !d.dateColumn.isEmpty();
    if (TarihFiltresiAktif)
        ensureDateBar();
    PStdT->setVisible(TarihFiltresiAktif);
    applyDefaultPeriod();
    FilitrelemeAlani = d.tabColumn;
    buildTabs();
    ZorunluAlan = d.requiredFields;
    const QStringList required = d.requiredList();
    for (const TField& f : tDBG->fields())
        if (TField* m = tDBG->fieldMutable(f.name))
            m->required = required.contains(f.name) || (m->required && !d.fromRow);
    for (const auto& [name, text] : d.labelOverrides()) {
        // A name on a page not made yet makes the pages.
        if (!QObject::findChild<QObject*>(name))
            ensurePages();
        if (QWidget* w = QObject::findChild<QWidget*>(name)) {
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(text);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(text);
        } else if (QAction* a = QObject::findChild<QAction*>(name)) {
            a->setText(text);
        }
    }
    // The detail page.
    if (!DETAYTABLO.isEmpty()) {
        TDBD->close();
        TDBD->eTableName = DETAYTABLO;
        TDBD->setMaster(tDBG);
        TDBD->eMasterDetayFilter = DETAYKEY + QStringLiteral("=:") + MASTERKEY;
        const QAbstractItemView::EditTriggers triggers = d.detailEditing
            ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            : QAbstractItemView::NoEditTriggers;
        m_detailTriggers = int(triggers);
        if (QTableView* grid = DBD.ifMade())
            grid->setEditTriggers(triggers);
    }
}

void TFStdDev::buildTabs()
{
    while (TabG->count() > 0)
        TabG->removeTab(0);
    if (FilitrelemeAlani.isEmpty() || !FSDM) {
        TabG->hide();
        return;
    }
    const QStringList values = FormDesignTabValues(*tDBG->connection(), m_design);
    QSignalBlocker block(TabG);
    TabG->addTab(QStringLiteral("&0 HEPSI"));
    const bool fromSql = !m_design.tabSql.isEmpty() && values != m_design.tabs;
    for (int i = 0; i < values.size(); ++i)
        TabG->addTab(fromSql ? QStringLiteral("&%1 %2").arg(i + 1).arg(values[i]) : values[i]);
    if (m_design.tabWidth > 0)
        TabG->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(m_design.tabWidth));
    TabG->setVisible(true);
}

void TFStdDev::applyDefaultPeriod()
{
    const auto range = DefaultPeriodRange(m_design.datePeriod, appClock().today());
    const QPair<QDate, QDate> dates = range ? *range : qMakePair(stddev::kNoDate, stddev::kNoDate);
    if (!m_dateBarMade) {
        m_periodDates = dates;   // the bar takes them when it is made
        return;
    }
    SDTP1->setDate(dates.first);
    SDTP2->setDate(dates.second);
}

} // namespace morvian
