// The design row applied to the standard table window's widgets: its size
// and place, the list's editing, the date bar, the group tabs, relabelled
// controls and the detail grid's editing. Reading and writing the row is
// StdDesignRow's.
#include "TFStdDev.h"

#include "StdDesignRow.h"
#include "TFStdDevParts.h"

#include "core/Clock.h"
#include "framework/Desk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QTabBar>
#include <QTableView>

namespace morvian {

const FormDesign& TFStdDev::design() const
{
    return m_designRow->design();
}

void TFStdDev::readDesign()
{
    if (m_designRow->read())
        applyDesignToUi();
}

void TFStdDev::applyDesignToUi()
{
    const FormDesign& d = design();
    m_designRow->fillWindowFields();
    applyDesignedSize();
    if (d.listEditing)
        DBG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    // The date bar shows when the row names a date column.
    if (TarihFiltresiAktif)
        ensureDateBar();
    PStdT->setVisible(TarihFiltresiAktif);
    applyDefaultPeriod();
    buildTabs();
    m_designRow->markRequired(*tDBG);
    applyDesignedLabels();
    if (!DETAYTABLO.isEmpty())
        applyDesignedDetail();
}

void TFStdDev::applyDesignedSize()
{
    const FormDesign& d = design();
    if (d.windowState == 2)
        return;   // maximized when first shown
    if (d.width > 100 && d.height > 100)
        resize(d.width, d.height);
    placeUnderToolBar();
}

void TFStdDev::applyDesignedLabels()
{
    for (const auto& [name, text] : design().labelOverrides()) {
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
}

void TFStdDev::applyDesignedDetail()
{
    m_designRow->wireDetail(*TDBD, *tDBG);
    const QAbstractItemView::EditTriggers triggers = design().detailEditing
        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        : QAbstractItemView::NoEditTriggers;
    // A detail grid not made yet takes them when it is.
    m_detailTriggers = int(triggers);
    if (QTableView* grid = DBD.ifMade())
        grid->setEditTriggers(triggers);
}

void TFStdDev::buildTabs()
{
    while (TabG->count() > 0)
        TabG->removeTab(0);
    if (FilitrelemeAlani.isEmpty() || !FSDM) {
        TabG->hide();
        return;
    }
    const QStringList captions = m_designRow->tabCaptions(*tDBG->connection());
    QSignalBlocker block(TabG);
    for (const QString& caption : captions)
        TabG->addTab(caption);
    if (design().tabWidth > 0)
        TabG->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(design().tabWidth));
    TabG->setVisible(true);
}

void TFStdDev::applyDefaultPeriod()
{
    const QPair<QDate, QDate> dates = m_designRow->defaultPeriod(appClock().today(), stddev::kNoDate);
    if (!m_dateBarMade) {
        m_periodDates = dates;   // the bar takes them when it is made
        return;
    }
    SDTP1->setDate(dates.first);
    SDTP2->setDate(dates.second);
}

} // namespace morvian
