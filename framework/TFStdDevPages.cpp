// The pages of the standard table window made on first use: the record
// page with its editors and buttons, the detail page, the window's menu bar
// and the group footer grid.
#include "TFStdDev.h"

#include "TFStdDevParts.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdColumnLayouts.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "core/Prompt.h"
#include "core/Clock.h"
#include "framework/Desk.h"

#include <QAction>
#include <QAbstractItemView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace morvian {

// Builds the window's pages in two steps: an empty tab first, its contents when the page is first
// shown or asked for. Each ensure method checks a flag or pointer, so repeated calls cost little
// and never build twice. The tab widget's page change leads through pageShown() to the right
// ensure method, while recordBinding() and ensurePages() reach them without showing a page. The
// tabs must exist before their contents are made, because the contents are laid out inside them.
void TFStdDev::buildRecordPage()
{
    TSR = new QWidget(PC);
    TSR->setObjectName(QStringLiteral("TSR"));
    PC->addTab(TSR, QStringLiteral("Kayit"));
}

namespace {

// What a page holds sits in one widget under it, so that a page made while
// it is already on screen shows at once, laid out, like one made before.
QWidget* pageBody(QWidget* page, int margin)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(page);
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(margin, margin, margin, margin);
    outer->addWidget(body);
    return body;
}

void showBody(QWidget* page, QWidget* body, bool translate)
{
    // Qt leaves a child hidden when it is added to a parent already on screen, so it has to be
    // shown here. On a hidden page the body appears together with the page.
    if (page->isVisible())
        body->show();
    if (translate)
        TranslateForm(body);
}

} // namespace

void TFStdDev::ensureRecordPage()
{
    if (m_recordMade)
        return;
    // Set before the building starts, so that a call coming back here meanwhile returns instead of
    // making a second set of widgets.
    m_recordMade = true;
    QWidget* body = pageBody(TSR, 6);
    auto* l = static_cast<QVBoxLayout*>(body->layout());
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    LC = new QWidget(scroll);
    LC->setObjectName(QStringLiteral("LC"));
    m_recordForm = new QFormLayout(LC);
    m_recordForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_recordForm->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // LC gets its layout before it is handed over, as QScrollArea requires; the scroll area then
    // owns it.
    scroll->setWidget(LC);
    l->addWidget(scroll, 1);
    auto* grid = new QTableView(body);
    RDBD.set(grid);
    grid->setObjectName(QStringLiteral("RDBD"));
    grid->verticalHeader()->hide();
    grid->hide();
    KeepUntranslated(grid);
    connect(grid, &QTableView::doubleClicked, this, [this] {
        // A double click starts a new row in m_tRec; without that dataset it does nothing.
        IgnoreAbort([this] {
            if (m_tRec)
                m_tRec->append();
        });
    });
    l->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("&Kaydet"), body);
    save->setObjectName(QStringLiteral("BtnKaydet"));
    connect(save, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { AKaydetExecute(); }); });
    auto* cancel = new QPushButton(QStringLiteral("&Vazgeç"), body);
    cancel->setObjectName(QStringLiteral("BtnVazgec"));
    connect(cancel, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { BtnVazgecClick(); }); });
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    l->addLayout(buttons);
    // Made before the declared editors are added, and owned by the window.
    m_binding = new DDSetBinding(tDBG, this);
    if (m_declared)
        addDeclaredEditors();
    // Comes last, so that translation also reaches the editors and buttons added above.
    showBody(TSR, body, m_translated);
}

DDSetBinding* TFStdDev::recordBinding() const
{
    // The getter is const for its callers, yet the first call may build the whole record page;
    // hence the cast.
    const_cast<TFStdDev*>(this)->ensureRecordPage();
    return m_binding;
}

void TFStdDev::buildDetailPage()
{
    // The connection below lets a page fill itself however it is reached, by a click on its tab or
    // from code.
    TSD = new QWidget(PC);
    TSD->setObjectName(QStringLiteral("TSD"));
    PC->addTab(TSD, QStringLiteral("Detay"));
    // A page shown by any means has what it holds.
    connect(PC, &QTabWidget::currentChanged, this, [this] { pageShown(PC->currentWidget()); });
}

void TFStdDev::ensureDetailPage()
{
    if (m_detailMade)
        return;
    m_detailMade = true;
    QWidget* body = pageBody(TSD, 0);
    auto* l = static_cast<QVBoxLayout*>(body->layout());
    auto* bar = stddev::makeBar(QStringLiteral("BMBarDetay"), body);
    auto* back = bar->addAction(QStringLiteral("Geri"));
    back->setObjectName(QStringLiteral("ADgeri"));
    connect(back, &QAction::triggered, this, [this] {
        IgnoreAbort([this] {
            // Only with AP at 2 does going back concern the window itself; with other values it
            // just returns to the list page.
            if (AP != 2) {
                PC->setCurrentWidget(TSG);
            } else if (Modal) {
                done(QDialog::Accepted);
            } else if (stddev::keepInMemory()) {
                HideToKeep();
            } else {
                ModalResult = QDialog::Accepted;
            }
        });
    });
    auto* again = bar->addAction(QStringLiteral("Yenile"));
    again->setObjectName(QStringLiteral("ADYenile"));
    connect(again, &QAction::triggered, this, [this] { IgnoreAbort([this] { TDBD->CloseOpen(); }); });
    l->addWidget(bar);
    auto* grid = new QTableView(body);
    DBD.set(grid);
    grid->setObjectName(QStringLiteral("DBD"));
    grid->verticalHeader()->hide();
    grid->setAlternatingRowColors(true);
    // setModel() does not take ownership, so the grid is made the model's parent and deletes it.
    grid->setModel(new DDSetModel(TDBD, grid));
    // A negative value means no choice was stored and Qt's default triggers stay. Zero is a real
    // choice: it is NoEditTriggers, and turns editing off.
    if (m_detailTriggers >= 0)
        grid->setEditTriggers(QAbstractItemView::EditTriggers(m_detailTriggers));
    // Has to follow setModel(), since the header has no columns to arrange before that.
    m_layouts->applyPendingDetail(grid);
    KeepUntranslated(grid);
    l->addWidget(grid, 1);
    showBody(TSD, body, m_translated);
}

void TFStdDev::makeMenuBar()
{
    auto* bar = new QMenuBar(this);
    StdMenu.set(bar);
    bar->setObjectName(QStringLiteral("StdMenu"));
    bar->setNativeMenuBar(false);
    bar->hide();
    // The window must already have its vertical layout. The layout keeps a menu bar apart from its
    // items, so their indexes do not shift.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

QTableView* TFStdDev::groupView()
{
    if (m_groupView)
        return m_groupView;
    m_groupView = new QTableView(TSG);
    m_groupView->setObjectName(QStringLiteral("DBGGroups"));
    m_groupView->verticalHeader()->hide();
    m_groupView->setMaximumHeight(150);
    m_groupView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_groupView->hide();
    KeepUntranslated(m_groupView);
    // Between the grid and the footer, whatever a descendant put above the grid.
    auto* page = static_cast<QVBoxLayout*>(TSG->layout());
    // DBG must sit directly in this layout. At index 2, for example, the group view goes in at 3
    // and whatever was there moves down.
    page->insertWidget(page->indexOf(DBG) + 1, m_groupView);
    return m_groupView;
}

bool TFStdDev::ensurePages()
{
    // Worked out before the calls below, which would make every part of it false. The result tells
    // the caller whether anything was still missing.
    const bool making = !m_recordMade || !m_detailMade || !m_dateBarMade || !StdMenu.ifMade() || !m_groupView;
    ensureRecordPage();
    ensureDetailPage();
    ensureDateBar();
    StdMenu.get();
    groupView();
    return making;
}

void TFStdDev::pageShown(QWidget* page)
{
    // The page is tested for null first, so that an empty tab widget cannot match a tab pointer
    // that is still null.
    if (page && page == TSR)
        ensureRecordPage();
    else if (page && page == TSD)
        ensureDetailPage();
}

} // namespace morvian
