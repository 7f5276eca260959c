// Construction of the standard table window: pages, grids, tool bars and
// actions, the design row, rights and showing.
#include "TFStdDev.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdFilterBox.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "WindowOpener.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/Dictionary.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QAction>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QProcess>
#include <QRandomGenerator>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

// The lowest date of the date bar's boxes, which stands for an empty box.
const QDate kNoDate(1899, 12, 30);


QToolBar* makeBar(const QString& name, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

} // namespace

TFStdDev::TFStdDev(QWidget* parent) : TFormML(parent)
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

// ------------------------------------------------------------------ building

void TFStdDev::buildActions()
{
    auto make = [this](const char* name, const QString& text, auto handler, const QKeySequence& key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, handler] { IgnoreAbort([&] { (this->*handler)(); }); });
        addAction(a);
        return a;
    };
    AEkle = make("AEkle", QStringLiteral("&Ekle "), &TFStdDev::AEkleExecute);
    AYenile = make("AYenile", QStringLiteral("&Yenile"), &TFStdDev::AYenileExecute);
    AGor = make("AGor", QStringLiteral("&Göster"), &TFStdDev::AGorExecute);
    ASil = make("ASil", QStringLiteral("&Sil"), &TFStdDev::ASilExecute);
    ASec = make("ASec", QStringLiteral("Se&ç"), &TFStdDev::ASecExecute);
    ACogalt = make("ACogalt", QStringLiteral("Ç&oğalt"), &TFStdDev::ACogaltExecute);
    ADetay = make("ADetay", QStringLiteral("&Detay"), &TFStdDev::ADetayExecute);
    AYazdir = make("AYazdir", QStringLiteral("Ya&zdır"), &TFStdDev::AYazdirExecute);
    AListele = make("AListele", QStringLiteral("&Gönder"), &TFStdDev::AListeleExecute);
    AFilitre = make("AFilitre", QStringLiteral("&Filitrele"), &TFStdDev::AFilitreExecute);
    AKaydet = make("AKaydet", QStringLiteral("&Kaydet"), &TFStdDev::AKaydetExecute);
    AKapat = new QAction(QStringLiteral("Kapa&t"), this);
    AKapat->setObjectName(QStringLiteral("Kapat"));
    connect(AKapat, &QAction::triggered, this, [this] { IgnoreAbort([this] { KapatExecute(); }); });
    auto nav = [this](const char* name, const QString& text, int how) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, how] { IgnoreAbort([&] { Navigate(how); }); });
        return a;
    };
    AIlkKayit = nav("AIlkKayit", QStringLiteral("Ilk Kayit"), 0);
    AOnceki = nav("AOnceki", QStringLiteral("Önceki"), 1);
    ASonraki = nav("ASonraki", QStringLiteral("Sonraki"), 2);
    ASonKayit = nav("ASonKayit", QStringLiteral("Son Kayit"), 3);
    auto toggle = [this](const char* name, const QString& text) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        return a;
    };
    AGruplama = toggle("AGruplama", QStringLiteral("Gruplama"));
    AGrupAltBilgi = toggle("AGrupAltBilgi", QStringLiteral("Grup AltBilgi"));
    AAltBilgi = toggle("AAltBilgi", QStringLiteral("Liste Alt Bilgi"));
    AGFilitre = toggle("AGFilitre", QStringLiteral("Ek Filitre"));
    AHizliMod = toggle("AHizliMod", QStringLiteral("Hızlı Mod Aktif"));
    AAraclar = new QAction(QStringLiteral("&Araçlar"), this);
    AAraclar->setObjectName(QStringLiteral("AAraclar"));
    for (QAction* a : {AEkle, AYenile, ASil, ASec, ACogalt, ADetay, AYazdir, AKaydet, AKapat})
        ApplyFormShortcut(a);
}

void TFStdDev::buildUi()
{
    setObjectName(QStringLiteral("FStdDev"));
    buildActions();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 2, 4, 2);
    root->setSpacing(2);

    buildToolBars(root);
    buildToolsMenu();
    // Shift+Ctrl+F11 the phone book, Shift+Ctrl+F12 the calculator.
    auto* phoneBook = new QAction(this);
    phoneBook->setObjectName(QStringLiteral("ARehber"));
    phoneBook->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F11));
    connect(phoneBook, &QAction::triggered, this, [this] { IgnoreAbort([this] { OpenPhoneBook(); }); });
    addAction(phoneBook);
    auto* calculator = new QAction(this);
    calculator->setObjectName(QStringLiteral("AHesapMakinesi"));
    calculator->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F12));
    connect(calculator, &QAction::triggered, this, [] {
        if (calculatorHook())
            calculatorHook()();
    });
    addAction(calculator);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    PC->tabBar()->hide();
    PC->setDocumentMode(true);
    buildListPage();
    buildRecordPage();
    buildDetailPage();
    root->addWidget(PC, 1);

    m_navBar = makeBar(QStringLiteral("BMBarDBNav"), this);
    m_navBar->addAction(AIlkKayit);
    m_navBar->addAction(AOnceki);
    mnuRecInfo = new QLabel(QStringLiteral("0/0"), m_navBar);
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    mnuRecInfo->setMinimumWidth(90);
    mnuRecInfo->setAlignment(Qt::AlignCenter);
    KeepUntranslated(mnuRecInfo);
    m_navBar->addWidget(mnuRecInfo);
    m_navBar->addAction(ASonraki);
    m_navBar->addAction(ASonKayit);
    m_navBar->addSeparator();
    // Reads the list again with the filters as they stand.
    m_navBar->addAction(AFilitre);
    for (QAction* a : {AGruplama, AGrupAltBilgi, AAltBilgi, AGFilitre, AHizliMod})
        m_navBar->addAction(a);
    auto* spacer = new QWidget(m_navBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_navBar->addWidget(spacer);
    LDurum = new QLabel(m_navBar);
    LDurum->setObjectName(QStringLiteral("LDurum"));
    m_navBar->addWidget(LDurum);
    root->addWidget(m_navBar);

    connect(PC, &QTabWidget::currentChanged, this, [this] { IgnoreAbort([this] { PCChange(); }); });
    connect(AGFilitre, &QAction::toggled, this, [this](bool on) {
        StdFilterBox* box = filterBox();
        box->setVisible(on);
        // What the box holds filters only while it is shown.
        if (!box->isEmpty())
            IgnoreAbort([this] { ApplyGridFilter(); });
        else if (on && box->root()->items().isEmpty())
            box->root()->addCondition();
    });
    connect(AAltBilgi, &QAction::toggled, this, [this](bool on) {
        m_footer->setVisible(on);
        if (on)
            IgnoreAbort([this] { RefreshFooters(); });
    });
    connect(AGruplama, &QAction::toggled, this, [this](bool on) {
        if (!on)
            SetGroupColumn(QString());
        else if (DBG->currentIndex().isValid())
            SetGroupColumn(m_model->columns().value(m_proxy->mapToSource(DBG->currentIndex()).column()));
    });
    connect(AGrupAltBilgi, &QAction::toggled, this, [this](bool on) {
        if (m_groupView)
            m_groupView->setVisible(on && !m_groupColumn.isEmpty());
    });
    // Grid mode off: every row is read at once.
    connect(AHizliMod, &QAction::toggled, this, [this](bool on) {
        if (on && tGrid->isActive())
            tGrid->fetchAll();
    });
}

void TFStdDev::buildToolBars(QLayout* top)
{
    // Caption bar: window title, branch box.
    auto* captionBar = new QWidget(this);
    captionBar->setObjectName(QStringLiteral("BMBarCaption"));
    auto* cl = new QHBoxLayout(captionBar);
    cl->setContentsMargins(2, 0, 2, 0);
    mnuFormCaption = new QLabel(captionBar);
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    QFont f = mnuFormCaption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    mnuFormCaption->setFont(f);
    // SQL, rights, record history and the window's own operations; each
    // runs the tool of the same name.
    auto captionButton = [&](const char* name, const QString& text, const char* actionName) {
        auto* b = new QToolButton(captionBar);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setAutoRaise(true);
        const QString target = QLatin1String(actionName);
        connect(b, &QToolButton::clicked, this, [this, target] {
            if (QAction* a = action(target))
                a->trigger();
        });
        cl->addWidget(b);
        return b;
    };
    captionButton("mnuSQL", QStringLiteral("SQL"), "AShowSQL")->setToolTip(QStringLiteral("SQL Göster"));
    captionButton("mnuYetkiler2", QStringLiteral("Yetkiler"), "AYetkiler")->setToolTip(QStringLiteral("Form Yetki Tanımları (Ctrl+Alt+Y)"));
    captionButton("mnuKayitGecmisi2", QStringLiteral("Kayıt Geçmişi"), "AKayitGecmisi");
    auto* rightsKey = new QAction(this);
    rightsKey->setObjectName(QStringLiteral("AYetkiler2"));
    rightsKey->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
    connect(rightsKey, &QAction::triggered, this, [this] {
        if (QAction* a = action(QStringLiteral("AYetkiler")))
            a->trigger();
    });
    addAction(rightsKey);
    m_islemlerButton = new QToolButton(captionBar);
    m_islemlerButton->setObjectName(QStringLiteral("bbislem"));
    m_islemlerButton->setText(QStringLiteral("İş&lemler"));
    m_islemlerButton->setAutoRaise(true);
    m_islemlerButton->setPopupMode(QToolButton::InstantPopup);
    m_islemler = new QMenu(m_islemlerButton);
    m_islemler->setObjectName(QStringLiteral("mnuIslemler"));
    m_islemler->installEventFilter(this);   // shown once it holds an item
    m_islemlerButton->setMenu(m_islemler);
    m_islemlerButton->hide();
    cl->addWidget(m_islemlerButton);
    cl->addSpacing(8);
    cl->addWidget(mnuFormCaption);
    cl->addStretch(1);
    auto* subeLabel = new QLabel(QStringLiteral("Şubeler"), captionBar);
    subeLabel->setObjectName(QStringLiteral("LBESubeler"));
    BESubeler = new QLineEdit(captionBar);
    BESubeler->setObjectName(QStringLiteral("BESubeler"));
    BESubeler->setFixedWidth(220);
    BESubeler->setReadOnly(true);
    KeepUntranslated(BESubeler);
    auto* subeButton = new QToolButton(captionBar);
    subeButton->setObjectName(QStringLiteral("BESubelerButton"));
    subeButton->setText(QStringLiteral("..."));
    connect(subeButton, &QToolButton::clicked, this, [this] { IgnoreAbort([this] { PickBranchBox(); }); });
    cl->addWidget(subeLabel);
    cl->addWidget(BESubeler);
    cl->addWidget(subeButton);
    for (QWidget* w : std::initializer_list<QWidget*>{subeLabel, BESubeler, subeButton})
        w->setVisible(false);
    top->addWidget(captionBar);
    // Why the list is empty when the branch box refuses every code.
    m_branchWarning = new QLabel(this);
    m_branchWarning->setObjectName(QStringLiteral("LSubeUyari"));
    m_branchWarning->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; padding: 2px; }"));
    m_branchWarning->setWordWrap(true);
    m_branchWarning->hide();
    KeepUntranslated(m_branchWarning);
    top->addWidget(m_branchWarning);

    // The standard bar.
    auto* bar = makeBar(QStringLiteral("BMBarSmlStd"), this);
    bar->addAction(AEkle);
    bar->addAction(AYenile);
    bar->addAction(AGor);
    bar->addAction(ASil);
    bar->addSeparator();
    bar->addAction(ASec);
    bar->addSeparator();
    bar->addAction(ACogalt);
    bar->addAction(ADetay);
    bar->addAction(AYazdir);
    bar->addAction(AListele);
    bar->addSeparator();
    auto* tools = new QMenu(this);
    tools->setObjectName(QStringLiteral("pMnuAraclar"));
    AAraclar->setMenu(tools);
    bar->addAction(AAraclar);
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(AAraclar)))
        b->setPopupMode(QToolButton::InstantPopup);
    bar->addSeparator();
    bar->addAction(AKaydet);
    bar->addAction(AKapat);
    top->addWidget(bar);
    applyBarColour();

    // The date bar: what it holds is made when the design row turns it on
    // or its dates are used.
    PStdT = new QWidget(this);
    PStdT->setObjectName(QStringLiteral("PStdT"));
    PStdT->hide();
    top->addWidget(PStdT);
}

void TFStdDev::ensureDateBar()
{
    if (m_dateBarMade)
        return;
    m_dateBarMade = true;
    auto* dl = new QHBoxLayout(PStdT);
    dl->setContentsMargins(2, 0, 2, 0);
    auto* periods = new QToolButton(PStdT);
    periods->setObjectName(QStringLiteral("mnuDateSetter"));
    periods->setText(QStringLiteral("Tarih  Aralığı"));
    periods->setPopupMode(QToolButton::InstantPopup);
    auto* periodMenu = new QMenu(periods);
    periodMenu->setObjectName(QStringLiteral("mnuDatePeriods"));
    const QList<DatePeriod> all{DatePeriod::Today, DatePeriod::ThisWeek, DatePeriod::ThisMonth, DatePeriod::LastMonth,
                                DatePeriod::ThisYear};
    const QStringList captions = DatePeriodCaptions();
    for (int i = 0; i < all.size() && i < captions.size(); ++i) {
        const DatePeriod p = all[i];
        periodMenu->addAction(captions[i], this, [this, p] { IgnoreAbort([&] { SetDatePeriod(p); }); });
    }
    periods->setMenu(periodMenu);
    auto* buAy = new QToolButton(PStdT);
    buAy->setObjectName(QStringLiteral("BBBuay"));
    buAy->setText(QStringLiteral("Bu Ay"));
    connect(buAy, &QToolButton::clicked, this, [this] { IgnoreAbort([this] { SetDatePeriod(DatePeriod::ThisMonth); }); });
    auto* buHafta = new QToolButton(PStdT);
    buHafta->setObjectName(QStringLiteral("bbOncekGun"));
    buHafta->setText(QStringLiteral("Bu Hafta"));
    connect(buHafta, &QToolButton::clicked, this, [this] { IgnoreAbort([this] { SetDatePeriod(DatePeriod::ThisWeek); }); });
    auto makeDate = [this](const char* name) {
        auto* d = new QDateEdit(PStdT);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The lowest date stands for an empty box.
        d->setMinimumDate(kNoDate);
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(d->minimumDate());
        return d;
    };
    QDateEdit* first = makeDate("SDTP1");
    QDateEdit* last = makeDate("SDTP2");
    SDTP1.set(first);
    SDTP2.set(last);
    connect(first, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != SDTP1->minimumDate() && SDTP2->date() != SDTP2->minimumDate())
            SDTP2->setDate(LastDateAfterFirstChanged(d, SDTP2->date()));
    });
    auto* filterButton = new QToolButton(PStdT);
    filterButton->setObjectName(QStringLiteral("dxbbFilter"));
    filterButton->setDefaultAction(AFilitre);
    auto* dash = new QLabel(QStringLiteral("-"), PStdT);
    const QList<QWidget*> parts{periods, buAy, buHafta, first, dash, last, filterButton};
    for (QWidget* w : parts)
        dl->addWidget(w);
    dl->addStretch(1);
    // The dates the design row's period gave before the bar was made.
    if (m_periodDates) {
        first->setDate(m_periodDates->first);
        last->setDate(m_periodDates->second);
    }
    if (PStdT->isVisible())
        for (QWidget* w : parts)
            w->show();
    if (m_translated)
        TranslateForm(PStdT);
}

void TFStdDev::buildListPage()
{
    TSG = new QWidget(PC);
    TSG->setObjectName(QStringLiteral("TSG"));
    auto* l = new QVBoxLayout(TSG);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    DBG = new QTableView(TSG);
    DBG->setObjectName(QStringLiteral("DBG"));
    m_header = new StdGridHeader(DBG);
    m_header->setObjectName(QStringLiteral("DBGHeader"));
    m_header->setPlaceholder(QStringLiteral("Filtrelemek için burayi kullaniniz"));
    m_header->today = [] { return appClock().today(); };
    m_header->isDateColumn = [this](int logical) {
        const auto info = filterFieldInfo(m_model->columns().value(logical));
        return info && info->kind == schema::FieldKind::DateTime && info->lookupTable.isEmpty()
            && !info->displayFormat.trimmed().startsWith(QLatin1String("HH"), Qt::CaseInsensitive);
    };
    DBG->setHorizontalHeader(m_header);
    m_model = new DDSetModel(tDBG, DBG);
    m_proxy = new StdGridProxy(DBG);
    m_proxy->setSourceModel(m_model);
    m_proxy->rowColor = [this](int row) { return RowColor(row); };
    DBG->setModel(m_proxy);
    // The list's current row is the dataset's, both ways: the row the user
    // clicked is the one Göster, Yenile, Seç and Çoğalt act on.
    (new DDSetBinding(tDBG, DBG))->bindGrid(DBG);
    DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG->setAlternatingRowColors(true);
    DBG->verticalHeader()->hide();
    DBG->verticalHeader()->setDefaultSectionSize(22);
    DBG->setSortingEnabled(false);
    DBG->setWordWrap(false);
    KeepUntranslated(DBG);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QHeaderView::customContextMenuRequested, this, &TFStdDev::showColumnMenu);
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        IgnoreAbort([&] { sortRequested(logical); });
    });
    connect(m_header, &StdGridHeader::filterChanged, this, [this] { IgnoreAbort([this] { ApplyGridFilter(); }); });
    connect(DBG->horizontalScrollBar(), &QScrollBar::valueChanged, m_header, &StdGridHeader::placeEditors);
    connect(DBG, &QTableView::doubleClicked, this, [this] {
        IgnoreAbort([this] {
            // A list the user may not change opens read-only.
            if (SecModu)
                ASecExecute();
            else if (!(tGrid->eAllowedUpdateKinds & ukModify))
                AGorExecute();
            else
                AYenileExecute();
        });
    });
    DBG->installEventFilter(this);
    l->addWidget(DBG, 1);

    m_footer = new StdFooterBar(m_header, TSG);
    m_footer->hide();
    l->addWidget(m_footer);

    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    TabG->setShape(QTabBar::RoundedSouth);
    TabG->hide();
    KeepUntranslated(TabG);
    connect(TabG, &QTabBar::currentChanged, this, [this](int i) { IgnoreAbort([&] { TabChanged(i); }); });
    l->addWidget(TabG);
    PC->addTab(TSG, QStringLiteral("Liste"));
}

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
    scroll->setWidget(LC);
    l->addWidget(scroll, 1);
    auto* grid = new QTableView(body);
    RDBD.set(grid);
    grid->setObjectName(QStringLiteral("RDBD"));
    grid->verticalHeader()->hide();
    grid->hide();
    KeepUntranslated(grid);
    connect(grid, &QTableView::doubleClicked, this, [this] {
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
    m_binding = new DDSetBinding(tDBG, this);
    if (m_declared)
        addDeclaredEditors();
    showBody(TSR, body, m_translated);
}

DDSetBinding* TFStdDev::recordBinding() const
{
    const_cast<TFStdDev*>(this)->ensureRecordPage();
    return m_binding;
}

void TFStdDev::buildDetailPage()
{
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
    auto* bar = makeBar(QStringLiteral("BMBarDetay"), body);
    auto* back = bar->addAction(QStringLiteral("Geri"));
    back->setObjectName(QStringLiteral("ADgeri"));
    connect(back, &QAction::triggered, this, [this] {
        IgnoreAbort([this] {
            if (AP != 2) {
                PC->setCurrentWidget(TSG);
            } else if (Modal) {
                done(QDialog::Accepted);
            } else if (ReadConfigStr(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                                     QStringLiteral("1"))
                       == QLatin1String("1")) {
                hide();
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
    grid->setModel(new DDSetModel(TDBD, grid));
    if (m_detailTriggers >= 0)
        grid->setEditTriggers(QAbstractItemView::EditTriggers(m_detailTriggers));
    if (!m_detailLayout.isEmpty())
        grid->horizontalHeader()->restoreState(m_detailLayout);   // errors ignored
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
    // Between the grid and the footer.
    static_cast<QVBoxLayout*>(TSG->layout())->insertWidget(1, m_groupView);
    return m_groupView;
}

bool TFStdDev::ensurePages()
{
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
    if (page && page == TSR)
        ensureRecordPage();
    else if (page && page == TSD)
        ensureDetailPage();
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
    tDBG->OnPostError = [this](TDDSet& ds, const SqlError& e) { return postErrorText(ds, e); };
    tDBG->BeforePost = [this](TDDSet& ds) {
        checkRequired();
        BeforeListPost(ds);
    };
    tDBG->AfterCancel = [this](TDDSet&) { CancelBatch_DigerDetayTablolar(); };
}

// ------------------------------------------------------------------ declaration

void TFStdDev::declare(const StdListDeclaration& decl)
{
    m_decl = decl;
    m_declared = true;
    if (objectName() == QLatin1String("FStdDev")) {
        const QString cls = QString::fromLatin1(metaObject()->className()).section(QLatin1String("::"), -1);
        setObjectName(cls.startsWith(QLatin1Char('T')) ? cls.mid(1) : cls);
    }
    setWindowTitle(decl.caption);
    if (decl.connection) {
        tDBG->setConnection(decl.connection);
        TDBD->setConnection(decl.connection);
    }
    tDBG->eTableName = decl.table;
    tDBG->eFilter = decl.filter;
    tDBG->eFilterParams = decl.filterParams;
    tDBG->eOrder = decl.order;
    tDBG->eColumns = decl.columnsSql;
    m_baseUpdateKinds = decl.allowedUpdateKinds;
    tDBG->eAllowedUpdateKinds = decl.allowedUpdateKinds;
    if (!decl.fields.name.isEmpty())
        tDBG->declareFields(decl.fields);
    else if (const schema::TableDecl* t = schema::findDeclaredTable(decl.table))
        tDBG->declareFields(*t);
    buildFromDeclaration();
    resize(decl.size);
    readDesign();
}

void TFStdDev::buildFromDeclaration()
{
    QStringList names;
    QStringList flags;
    for (const StdColumn& c : m_decl.columns) {
        names << c.field.toUpper();
        if (TField* f = tDBG->fieldMutable(c.field)) {
            if (!c.label.isEmpty())
                f->label = c.label;
            if (!c.format.isEmpty())
                f->displayFormat = c.format;
            if (c.readOnly)
                f->readOnly = true;
        } else {
            TField nf;
            nf.name = c.field.toUpper();
            nf.label = c.label;
            nf.displayFormat = c.format;
            nf.readOnly = c.readOnly;
            tDBG->declareField(nf);
        }
        if (c.editor == StdEditor::Check)
            flags << c.field.toUpper();
    }
    m_model->setColumns(names);
    m_model->setFlagFields(flags);
    for (int i = 0; i < m_decl.columns.size(); ++i) {
        const StdColumn& c = m_decl.columns[i];
        if (!c.lookupTable.isEmpty() && tDBG->connection())
            m_proxy->setLookup(i, *tDBG->connection(), c.lookupTable, c.lookupKey, c.lookupResult);
    }
    if (m_recordMade)
        addDeclaredEditors();
}

bool TFStdDev::declaresEditors() const
{
    if (!m_decl.recordPage)
        return false;
    for (const StdColumn& c : m_decl.columns)
        if (c.onRecordPage && c.editor != StdEditor::None)
            return true;
    return false;
}

void TFStdDev::addDeclaredEditors()
{
    if (!m_decl.recordPage)
        return;
    for (const StdColumn& c : m_decl.columns) {
        if (!c.onRecordPage)
            continue;
        const TField* f = tDBG->field(c.field);
        StdEditor kind = c.editor;
        if (kind == StdEditor::Auto) {
            if (!c.values.isEmpty())
                kind = StdEditor::Combo;
            else if (!f)
                kind = StdEditor::Line;
            else if (f->kind == schema::FieldKind::LongText)
                kind = StdEditor::Memo;
            else if (f->kind == schema::FieldKind::DateTime)
                kind = c.format.contains(QLatin1String("HH")) ? StdEditor::DateTime : StdEditor::Date;
            else
                kind = StdEditor::Line;
        }
        QWidget* editor = nullptr;
        switch (kind) {
        case StdEditor::Memo: {
            auto* m = new QPlainTextEdit(LC);
            m->setMinimumHeight(90);
            editor = m;
            break;
        }
        case StdEditor::Check: editor = new QCheckBox(LC); break;
        case StdEditor::Date: {
            auto* d = new QDateEdit(LC);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            editor = d;
            break;
        }
        case StdEditor::DateTime: {
            auto* d = new QDateTimeEdit(LC);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
            editor = d;
            break;
        }
        case StdEditor::Time: {
            auto* t = new QTimeEdit(LC);
            t->setDisplayFormat(QStringLiteral("HH:mm"));
            editor = t;
            break;
        }
        case StdEditor::Combo: {
            auto* cb = new QComboBox(LC);
            DDSetBinding::setValueList(cb, c.values, c.valueData);
            editor = cb;
            break;
        }
        case StdEditor::None: continue;
        default: editor = new QLineEdit(LC); break;
        }
        editor->setObjectName(QStringLiteral("ed") + c.field.toUpper());
        auto* label = new QLabel((c.label.isEmpty() ? c.field : c.label) + QLatin1Char(':'), LC);
        label->setObjectName(QStringLiteral("lbl") + c.field.toUpper());
        label->setBuddy(editor);
        m_recordForm->addRow(label, editor);
        m_binding->bind(editor, c.field.toUpper());
    }
}

bool TFStdDev::hasRecordPage() const
{
    return KayitSayfasiAktif || m_tRec || (m_recordMade ? m_recordForm->rowCount() > 0 : declaresEditors());
}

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
    const QPair<QDate, QDate> dates = range ? *range : qMakePair(kNoDate, kNoDate);
    if (!m_dateBarMade) {
        m_periodDates = dates;   // the bar takes them when it is made
        return;
    }
    SDTP1->setDate(dates.first);
    SDTP2->setDate(dates.second);
}

// ------------------------------------------------------------------ rights

void TFStdDev::ApplyRights()
{
    const QString group = session().GroupCode;
    const QString caption = sourceCaption();
    auto has = [&](char digit) { return HasRight(group, caption, QLatin1Char(digit)); };
    m_rights.ekle = has(RightAdd);
    m_rights.yenile = has(RightChange);
    m_rights.sil = has(RightDelete);
    m_rights.sec = has(RightSelect);
    m_rights.cogalt = has(RightCopy);
    m_rights.yazdir = has(RightPrint);
    m_rights.listele = has(RightReport);
    m_rights.detay = has(RightDetail);
    // The window's own menu: item i by digit i of "<caption> MENU".
    const QString menuForm = caption + QStringLiteral(" MENU");
    const QList<QAction*> items = StdMenu.ifMade() ? StdMenu->actions() : QList<QAction*>();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setEnabled(HasRight(group, menuForm, QChar(QLatin1Char('1' + qMin(i, 8)))));
    // What the buttons forbid, the dataset refuses too: no key, double click
    // or paste gets round it.
    int kinds = m_baseUpdateKinds;
    if (!m_rights.ekle)
        kinds &= ~ukInsert;
    if (!m_rights.yenile)
        kinds &= ~ukModify;
    if (!m_rights.sil)
        kinds &= ~ukDelete;
    tDBG->eAllowedUpdateKinds = kinds;
    UpdateActions();
}

void TFStdDev::UpdateActions()
{
    if (!AEkle)
        return;
    StdActionInput in;
    in.rights = m_rights;
    in.page = currentPage();
    in.recordDetailShown = m_tRec && RDBD->isVisibleTo(TSR);
    in.hasRecord = tGrid->isActive() && !tGrid->isEmpty() && tGrid->recNo() >= 0;
    in.browsing = tGrid->state() == DataSetState::Browse || tGrid->state() == DataSetState::Inactive;
    in.canInsert = tGrid->eAllowedUpdateKinds & ukInsert;
    in.canModify = tGrid->eAllowedUpdateKinds & ukModify;
    in.canDelete = tGrid->eAllowedUpdateKinds & ukDelete;
    in.batchUpdates = tGrid->eTransaction() != nullptr;
    in.atStart = tGrid->recNo() <= 0;
    in.atEnd = tGrid->recNo() < 0 || (tGrid->recNo() >= tGrid->recordCount() - 1 && !tGrid->canFetchMore());
    const StdActionStates s = ComputeActionStates(in);
    AEkle->setEnabled(s.ekle);
    AYenile->setEnabled(s.yenile);
    ASil->setEnabled(s.sil);
    ASec->setEnabled(s.sec);
    ACogalt->setEnabled(s.cogalt);
    ADetay->setEnabled(s.detay);
    AYazdir->setEnabled(s.yazdir);
    AListele->setEnabled(s.listele);
    AKaydet->setEnabled(s.kaydet);
    AIlkKayit->setEnabled(s.ilk);
    AOnceki->setEnabled(s.onceki);
    ASonraki->setEnabled(s.sonraki);
    ASonKayit->setEnabled(s.son);
    // In-grid editing without a record page follows the rights too.
    if (!hasRecordPage() && m_design.listEditing)
        m_model->setReadOnly(!(m_rights.yenile || m_rights.ekle));
}

void TFStdDev::fillStateLabel()
{
    switch (tDBG->state()) {
    case DataSetState::Inactive: LDurum->setText(translateMessage(QStringLiteral("Aktif Değil"))); break;
    case DataSetState::Browse: LDurum->clear(); break;
    case DataSetState::Edit: LDurum->setText(translateMessage(QStringLiteral("Düzelt"))); break;
    case DataSetState::Insert: LDurum->setText(translateMessage(QStringLiteral("Yeni Kayıt"))); break;
    }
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
    // 2. size
    if (first && m_design.windowState == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    // 3. branch box
    const bool branchBox = m_decl.branchBox;
    for (const char* n : {"LBESubeler", "BESubeler", "BESubelerButton"})
        if (auto* w = findChild<QWidget*>(QLatin1String(n)))
            w->setVisible(branchBox);
    if (branchBox && first)
        BESubeler->setText(session().DefaultBranchList);
    // 4. the list
    if (!tGrid->isActive())
        IgnoreAbort([this] { showList(); });
    // 6. start page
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
    // 10. rights, then the translated show; the grid is kept out of the
    // translation (its cells are data), its filter row's hint is not.
    m_header->setPlaceholder(TranslateText(QStringLiteral("Filtrelemek için burayi kullaniniz")));
    ApplyRights();
    IgnoreAbort([this] { PCChange(); });
    TFormML::showEvent(e);
    m_translated = true;
    setPageTitle();
    AfterShowList();
    // 11.
    if (session().CaptionSaveMode) {
        QFile f(DataFolder::path(QStringLiteral("Users.Cfg")));
        QStringList lines;
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        if (!lines.contains(sourceCaption()) && f.open(QIODevice::Append | QIODevice::Text))
            f.write((sourceCaption() + QLatin1Char('\n')).toUtf8());
    }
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

// ------------------------------------------------------------------ placement, colour, keys

namespace {

bool settingOn(const char* section, const char* key, const char* fallback)
{
    if (!FSDM)
        return QLatin1String(fallback) == QLatin1String("1");
    return ReadConfigStr(QLatin1String(section), QString::fromUtf8(key), QLatin1String(fallback)) == QLatin1String("1");
}

// The main window shows its background picture: the windows then open
// below its tool bar, clear of it.
bool hostShowsPicture(QWidget* host)
{
    if (!host)
        return false;
    auto* picture = host->findChild<QWidget*>(QStringLiteral("MainImage"));
    return picture && !picture->isHidden();
}

} // namespace

const QList<QColor>& TFStdDev::RunColours()
{
    static const QList<QColor> colours{
        QColor(255, 230, 230), QColor(255, 255, 217), QColor(224, 224, 255), QColor(255, 128, 128),
        QColor(255, 255, 128), QColor(128, 255, 255), QColor(255, 106, 106), QColor(213, 255, 213),
        QColor(0, 251, 0),     QColor(),              QColor(108, 217, 117), QColor(255, 232, 98),
        QColor(255, 158, 70),  QColor(255, 102, 255), QColor(255, 70, 74)};
    return colours;
}

QColor TFStdDev::RunColour()
{
    static const int index = int(QRandomGenerator::global()->bounded(RunColours().size()));
    const QColor c = RunColours().at(index);
    // The tenth is the system's colour of grey text.
    return c.isValid() ? c : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

void TFStdDev::applyBarColour()
{
    if (!settingOn("Genel", "Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor", "0"))
        return;
    const QColor c = RunColour();
    for (const char* name : {"BMBarCaption", "BMBarSmlStd"})
        if (auto* bar = QObject::findChild<QWidget*>(QLatin1String(name))) {
            QPalette p = bar->palette();
            p.setColor(QPalette::Window, c);
            p.setColor(QPalette::Button, c);
            bar->setPalette(p);
            bar->setAutoFillBackground(true);
        }
}

void TFStdDev::placeUnderToolBar()
{
    QWidget* host = windowHost();
    if (host == this || !hostShowsPicture(host)
        || !settingOn("Sistem", "Ana Ekranda Formlar ToolBar Altinda Kalsın", "1"))
        return;
    move(host->mapToGlobal(QPoint(50, 150)));
}

void TFStdDev::growToMainWindow()
{
    QWidget* host = windowHost();
    if (m_growing || !host || host == this || !host->isVisible() || isMaximized() || isFullScreen() || Modal
        || !settingOn("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "1"))
        return;
    const int minWidth = host->width() * 70 / 100, minHeight = host->height() * 70 / 100;
    const int maxHeight = host->height() - 110;
    int w = qMax(width(), minWidth);
    int h = qMin(qMax(height(), minHeight), qMax(maxHeight, 100));
    if (w == width() && h == height())
        return;
    // A window too small to work in grows and moves near the main window's
    // corner; one the user made larger is left where it is.
    m_growing = true;
    resize(w, h);
    move(host->mapToGlobal(QPoint(10, 100)));
    m_growing = false;
}

void TFStdDev::resizeEvent(QResizeEvent* e)
{
    TFormML::resizeEvent(e);
    growToMainWindow();
}

std::function<void()>& TFStdDev::calculatorHook()
{
    static std::function<void()> hook = [] {
        // The desktop's own calculator, started with no shell in between.
        for (const char* program : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
            const QString path = QStandardPaths::findExecutable(QLatin1String(program));
            if (!path.isEmpty() && QProcess::startDetached(path, {}))
                return;
        }
        ShowMsg(QStringLiteral("Hesap makinesi bulunamadı."));
    };
    return hook;
}

void TFStdDev::OpenPhoneBook()
{
    if (!findWindowClass(QStringLiteral("TFRehber")))
        AbortFlow(QStringLiteral("Rehber penceresi bu kurulumda yok."));
    QPointer<QWidget> phoneBook;
    OpenStdWindow(QStringLiteral("TFRehber"), phoneBook, 0, {}, !session().MdiDefault);
}

bool TFStdDev::ComboKey(QComboBox* combo, QKeyEvent* key)
{
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    if (key->key() == Qt::Key_Delete) {
        const QString field = m_binding ? m_binding->fieldOf(combo) : QString();
        if (!field.isEmpty()) {
            // The field is emptied (a lookup's key), the row going into edit
            // by the dataset's own rules.
            if (m_binding->canWrite(field))
                IgnoreAbort([&] { tDBG->setValue(field, QVariant()); });
            return true;
        }
        if (combo->isEditable())
            combo->clearEditText();
        combo->setCurrentIndex(-1);
        combo->showPopup();
        return true;
    }
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !combo->view()->isVisible()) {
        combo->showPopup();
        return true;
    }
    return false;
}

} // namespace morvian
