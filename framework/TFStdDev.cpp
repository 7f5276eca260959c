// The standard table window itself: making it, wiring its list dataset,
// and showing it (start page, rights, page titles, the record child list).
#include "TFStdDev.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdActionControl.h"
#include "StdColumnLayouts.h"
#include "StdDesignRow.h"
#include "StdListQuery.h"
#include "StdRecordFlows.h"
#include "StdFilterBox.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "WindowOpener.h"
#include "core/Prompt.h"
#include "core/DataFolder.h"
#include "core/Dictionary.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QLineEdit>
#include <QLabel>
#include <QAction>
#include <QFile>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

} // namespace

TFStdDev::TFStdDev(QWidget* parent) : TFormML(parent), m_designRow(std::make_unique<StdDesignRow>(*this)),
      m_actions(std::make_unique<StdActionControl>(*this)),
      m_layouts(std::make_unique<StdColumnLayouts>(*this)),
      m_flows(std::make_unique<StdRecordFlows>(*this, *m_actions)),
      m_query(std::make_unique<StdListQuery>(*this))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    tDBG = new TDDSet(this, FSDM ? &FSDM->DB : nullptr);
    tDBG->setObjectName(QStringLiteral("tDBG"));
    tGrid = tDBG;
    TDBD = new TDDSet(this, FSDM ? &FSDM->DB : nullptr);
    TDBD->setObjectName(QStringLiteral("TDBD"));
    tDetay = TDBD;
    buildUi();
    wireDataset();
    RouteStdComboKeys();
    DBG->viewport()->installEventFilter(this);
    // The translator's word collection (Ctrl+Alt+L) reads every page.
    for (QShortcut* s : QObject::findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        if (s->key() == QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L))
            s->installEventFilter(this);
}

TFStdDev::~TFStdDev()
{
    // A filter cell that loses the focus while the window goes must not
    // filter a window half taken down.
    if (m_header)
        m_header->disconnect(this);
}

QAction* TFStdDev::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QString TFStdDev::sourceCaption() const
{
    const QString c = SourceCaption(this);
    return c.isEmpty() ? windowTitle() : c;
}

void TFStdDev::wireDataset()
{
    connect(tDBG, &TDDSet::currentChanged, this, [this] {
        if (!m_loading)
            RecordNoShow();
        UpdateActions();
    });
    connect(tDBG, &TDDSet::stateChanged, this, [this] {
        fillStateLabel();
        UpdateActions();
    });
    connect(tDBG, &TDDSet::opened, this, [this] { UpdateActions(); });
    connect(tDBG, &TDDSet::rowsFetched, this, [this] { RecordNoShow(); });
    tDBG->OnPostError = [this](TDDSet& ds, const SqlError& e) { return m_flows->postErrorText(ds, e); };
    tDBG->BeforePost = [this](TDDSet& ds) {
        m_flows->checkRequired();
        BeforeListPost(ds);
    };
    tDBG->AfterCancel = [this](TDDSet&) { CancelBatch_DigerDetayTablolar(); };
}

// ------------------------------------------------------------------ showing

int TFStdDev::currentPage() const
{
    QWidget* w = PC->currentWidget();
    return w == TSR ? 1 : w == TSD ? 2 : 0;
}

void TFStdDev::showEvent(QShowEvent* e)
{
    const bool first = !m_shownOnce;
    m_shownOnce = true;
    // A design row that says so opens the window maximized.
    if (first && design().windowState == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    // The branch box shows for a declaration that asks for it, with the
    // session's branches the first time.
    const bool branchBox = m_decl.branchBox;
    for (const char* n : {"LBESubeler", "BESubeler", "BESubelerButton"})
        if (auto* w = findChild<QWidget*>(QLatin1String(n)))
            w->setVisible(branchBox);
    if (branchBox && first)
        BESubeler->setText(session().DefaultBranchList);
    // The list is read when it is not open yet.
    if (!tGrid->isActive())
        IgnoreAbort([this] { showList(); });
    // The start page the opener asked for; the list with its first row otherwise.
    Secildi = false;
    const bool recordPage = hasRecordPage();
    if (AP == 1 && recordPage) {
        ensureRecordPage();
        PC->setCurrentWidget(TSR);
    } else if (AP == 2) {
        ensureDetailPage();
        PC->setCurrentWidget(TSD);
    } else {
        PC->setCurrentWidget(TSG);
        DBG->setFocus();
        if (m_proxy->rowCount() > 0 && !DBG->currentIndex().isValid())
            DBG->setCurrentIndex(m_proxy->index(0, 0));
    }
    // The rights, then the translated show; the grid is kept out of the
    // translation (its cells are data), its filter row's hint is not.
    m_header->setPlaceholder(QStringLiteral("Filtrelemek için burayi kullaniniz"));
    ApplyRights();
    IgnoreAbort([this] { PCChange(); });
    TFormML::showEvent(e);
    m_translated = true;
    setPageTitle();
    AfterShowList();
    if (session().CaptionSaveMode)
        noteCaption();
}

void TFStdDev::noteCaption()
{
    // Caption-collecting mode: each window's caption is noted once in Users.Cfg.
    QFile f(DataFolder::path(QStringLiteral("Users.Cfg")));
    QStringList lines;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    if (!lines.contains(sourceCaption()) && f.open(QIODevice::Append | QIODevice::Text))
        f.write((sourceCaption() + QLatin1Char('\n')).toUtf8());
}

void TFStdDev::showList()
{
    if (tGrid->eTableName.isEmpty() && tGrid->sqlText().isEmpty())
        return;
    tGrid->setFiltered(false);
    tGrid->setFilterText(QString());
    m_loading = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{m_loading};
    Filitrele();
    const StdGridHeader::PlacementHold hold(m_header);
    if (m_header->count() > 0 && m_decl.columns.size() == m_model->columnCount()) {
        for (int i = 0; i < m_decl.columns.size(); ++i) {
            const StdColumn& c = m_decl.columns[i];
            m_header->setSectionHidden(i, !c.visible);
            if (c.width > 0)
                m_header->resizeSection(i, c.width);
        }
    }
    m_header->setStretchLastSection(true);
    RestoreColumnLayout();
}

void TFStdDev::setPageTitle()
{
    const int page = currentPage();
    QString title = CTSG;
    if (page != 0) {
        title = CTSR;
        if (!CTSD.isEmpty() && tDBG->field(CTSD) && !tDBG->value(CTSD).toString().trimmed().isEmpty())
            title = tDBG->value(CTSD).toString();
    }
    mnuFormCaption->setText(title);
    // The window's own page titles are captions; a record's value is data.
    if (title == CTSG || title == CTSR)
        TranslateForm(mnuFormCaption);
}

QString TFStdDev::ListTitle() const
{
    return CTSG;
}

void TFStdDev::PCChange()
{
    const int page = currentPage();
    // Only Göster shows a record without letting it be edited.
    if (page != 1 && m_binding)
        m_binding->setAutoEdit(true);
    for (QAction* a : {AGruplama, AAltBilgi, AGrupAltBilgi, AGFilitre})
        a->setVisible(page == 0);
    PStdT->setVisible(TarihFiltresiAktif && page != 1);
    if (page == 2) {
        if (!DETAYTABLO.isEmpty()) {
            TDBD->close();
            if (!TDBD->open())
                AddMissingColumnsFor(TDBD);
            TDBD->last();
        }
    } else if (TDBD->isActive() && !DETAYTABLO.isEmpty()) {
        TDBD->close();
    }
    if (m_tRec) {
        if (page == 1 && !m_tRec->isActive())
            m_tRec->open();
        else if (page != 1 && m_tRec->isActive() && m_tRec->state() == DataSetState::Browse)
            m_tRec->close();
    }
    setPageTitle();
    UpdateActions();
}

void TFStdDev::setTRec(TDDSet* ds)
{
    m_tRec = ds;
    if (!ds) {
        if (QTableView* grid = RDBD.ifMade())
            grid->hide();
        return;
    }
    RDBD->setModel(new DDSetModel(ds, RDBD));
    RDBD->show();
    ds->setMaster(tDBG);
    // A child row of a new record needs the record's key: post it first.
    auto before = ds->BeforeInsert;
    ds->BeforeInsert = [this, before](TDDSet& child) {
        if (tDBG->state() == DataSetState::Insert)
            tDBG->post();
        if (before)
            before(child);
    };
}

} // namespace morvian
