// The frame of the standard table window: its actions, the caption bar,
// the standard and navigation bars, the date bar and the list page.
#include "TFStdDev.h"
#include "DateBoxes.h"

#include "TFStdDevParts.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdFilterBox.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "StdListQuery.h"
#include "WindowOpener.h"
#include "core/Prompt.h"
#include "core/Clock.h"
#include "framework/Desk.h"

#include <QAction>
#include <QAbstractItemView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvian {

// ------------------------------------------------------------------ building

void TFStdDev::buildActions()
{
    // Builds one action named after its member, whose trigger runs the given member function
    // inside IgnoreAbort. The call goes through a member pointer, so a virtual handler such as
    // ADetayExecute reaches a descendant's override. Adding the action to the window as well as to
    // a bar keeps its shortcut working when no visible bar carries it.
    auto make = [this](const char* name, const QString& text, auto handler, const QKeySequence& key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        // The outer lambda copies the handler because it outlives this function; the inner one may
        // hold references because IgnoreAbort is given it while the outer one is still running.
        connect(a, &QAction::triggered, this, [this, handler] { IgnoreAbort([&] { (this->*handler)(); }); });
        addAction(a);
        return a;
    };
    AEkle = make("AEkle", QStringLiteral("&Ekle "), &TFStdDev::AEkleExecute);
    AYenile = make("AYenile", QStringLiteral("&Yenile"), &TFStdDev::AYenileExecute);
    TranslateAs(AYenile, QStringLiteral("&Yenile (kaydı düzelt)"));
    AGor = make("AGor", QStringLiteral("&Göster"), &TFStdDev::AGorExecute);
    ASil = make("ASil", QStringLiteral("&Sil"), &TFStdDev::ASilExecute);
    ASec = make("ASec", QStringLiteral("Se&ç"), &TFStdDev::ASecExecute);
    ACogalt = make("ACogalt", QStringLiteral("Ç&oğalt"), &TFStdDev::ACogaltExecute);
    ADetay = make("ADetay", QStringLiteral("&Detay"), &TFStdDev::ADetayExecute);
    AYazdir = make("AYazdir", QStringLiteral("Ya&zdır"), &TFStdDev::AYazdirExecute);
    AListele = make("AListele", QStringLiteral("&Gönder"), &TFStdDev::AListeleExecute);
    AFilitre = make("AFilitre", QStringLiteral("&Filitrele"), &TFStdDev::AFilitreExecute);
    AKaydet = make("AKaydet", QStringLiteral("&Kaydet"), &TFStdDev::AKaydetExecute);
    // Made by hand rather than through make: it is not added to the window here and gets its place
    // when buildToolBars puts it on the standard bar.
    AKapat = new QAction(QStringLiteral("Kapa&t"), this);
    AKapat->setObjectName(QStringLiteral("Kapat"));
    connect(AKapat, &QAction::triggered, this, [this] { IgnoreAbort([this] { KapatExecute(); }); });
    // The number is bound into each action and handed to Navigate, so one function serves all four
    // buttons; it must keep to Navigate's order of 0 first, 1 previous, 2 next, 3 last.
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
    // The switches get no handler here, because what they act on (the filter box, the footer, the
    // grid) does not exist yet; connectListSwitches connects their toggled signals at the end of
    // buildUi.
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
    // Has no handler of its own: buildToolBars gives it a menu, and a click opens that.
    AAraclar = new QAction(QStringLiteral("&Araçlar"), this);
    AAraclar->setObjectName(QStringLiteral("AAraclar"));
    // Only these actions go through ApplyFormShortcut; Göster, Gönder, Filitrele, the navigation
    // actions and the switches do not.
    for (QAction* a : {AEkle, AYenile, ASil, ASec, ACogalt, ADetay, AYazdir, AKaydet, AKapat})
        ApplyFormShortcut(a);
}

// Builds the window from top to bottom, and the order matters. The actions come first because the
// bars take them by pointer, and buildToolsMenu follows buildToolBars, which creates the menu of
// AAraclar. The pages come before connectListSwitches, which needs PC. tDBG has to point at the
// list dataset before this runs, since buildListPage hands it to the model and the binding.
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
    // The hook is looked up at each key press, so it can be set after the window was built. It is
    // tested first because calling an empty std::function throws.
    connect(calculator, &QAction::triggered, this, [] {
        if (calculatorHook())
            calculatorHook()();
    });
    addAction(calculator);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    // The clerk does not switch pages by tabs; the program brings a page to the front and PCChange
    // follows from the currentChanged signal.
    PC->tabBar()->hide();
    PC->setDocumentMode(true);
    // The order in which the pages are added fixes their numbers, which currentPage reports as 0
    // list, 1 record and 2 detail. QTabWidget emits currentChanged for the first page added, but
    // nothing is connected to it yet, so PCChange does not run on a half-built window.
    buildListPage();
    buildRecordPage();
    buildDetailPage();
    root->addWidget(PC, 1);

    root->addWidget(buildNavBar());
    connectListSwitches();
}

// The navigation bar: the record buttons around the record number, Filitrele,
// the list's switches and the dataset state.
QToolBar* TFStdDev::buildNavBar()
{
    m_navBar = stddev::makeBar(QStringLiteral("BMBarDBNav"), this);
    m_navBar->addAction(AIlkKayit);
    m_navBar->addAction(AOnceki);
    mnuRecInfo = new QLabel(QStringLiteral("0/0"), m_navBar);
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    mnuRecInfo->setMinimumWidth(90);
    mnuRecInfo->setAlignment(Qt::AlignCenter);
    // The label holds figures such as "0/0" set while the program runs, so translation must leave
    // it alone.
    KeepUntranslated(mnuRecInfo);
    m_navBar->addWidget(mnuRecInfo);
    m_navBar->addAction(ASonraki);
    m_navBar->addAction(ASonKayit);
    m_navBar->addSeparator();
    // Reads the list again with the filters as they stand.
    m_navBar->addAction(AFilitre);
    for (QAction* a : {AGruplama, AGrupAltBilgi, AAltBilgi, AGFilitre, AHizliMod})
        m_navBar->addAction(a);
    // An empty widget that takes all the spare width and so pushes the dataset state to the right
    // edge of the bar.
    auto* spacer = new QWidget(m_navBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_navBar->addWidget(spacer);
    // Stays blank while the list is only browsed; fillStateLabel writes a text for the inactive,
    // edit and insert states.
    LDurum = new QLabel(m_navBar);
    LDurum->setObjectName(QStringLiteral("LDurum"));
    m_navBar->addWidget(LDurum);
    return m_navBar;
}

// The page control and the list's switches: filter box, footers, groups,
// group footers and fast mode.
void TFStdDev::connectListSwitches()
{
    // Connected only after all three pages were built, so PCChange first runs for a page change
    // made on the finished window.
    connect(PC, &QTabWidget::currentChanged, this, [this] { IgnoreAbort([this] { PCChange(); }); });
    // A box with conditions causes a new query both when shown and when hidden, since its
    // conditions join or leave the filter. An empty box causes none; when it is opened with
    // nothing under its root, it gets a first condition to fill in.
    connect(AGFilitre, &QAction::toggled, this, [this](bool on) {
        StdFilterBox* box = filterBox();
        box->setVisible(on);
        // What the box holds filters only while it is shown.
        if (!box->isEmpty())
            IgnoreAbort([this] { ApplyGridFilter(); });
        else if (on && box->root()->items().isEmpty())
            box->root()->addCondition();
    });
    // The totals come from SQL, so they are computed when the footer is switched on, and hiding it
    // costs no query.
    connect(AAltBilgi, &QAction::toggled, this, [this](bool on) {
        m_footer->setVisible(on);
        if (on)
            IgnoreAbort([this] { RefreshFooters(); });
    });
    // Switching on groups by the column of the current cell. The index belongs to the proxy, so it
    // is mapped to DDSetModel before its column number is used in columns(): source column 2 gives
    // the third name. Switching off passes an empty name, which removes the groups.
    connect(AGruplama, &QAction::toggled, this, [this](bool on) {
        if (!on)
            SetGroupColumn(QString());
        else if (DBG->currentIndex().isValid())
            SetGroupColumn(m_model->columns().value(m_proxy->mapToSource(DBG->currentIndex()).column()));
    });
    // The group grid is made on first use, so the pointer may still be null here. The grid shows
    // only when both hold: the switch is on and the list is grouped by a column.
    connect(AGrupAltBilgi, &QAction::toggled, this, [this](bool on) {
        if (m_groupView)
            m_groupView->setVisible(on && !groupColumn().isEmpty());
    });
    // Grid mode off: every row is read at once.
    connect(AHizliMod, &QAction::toggled, this, [this](bool on) {
        if (on && tGrid->isActive())
            tGrid->fetchAll();
    });
}

// Stacks the caption bar, the branch warning, the standard bar and the date bar in that order. The
// warning and the date bar start hidden and take no room until they are needed.
void TFStdDev::buildToolBars(QLayout* top)
{
    top->addWidget(buildCaptionBar());
    // Why the list is empty when the branch box refuses every code.
    m_branchWarning = new QLabel(this);
    m_branchWarning->setObjectName(QStringLiteral("LSubeUyari"));
    m_branchWarning->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; padding: 2px; }"));
    m_branchWarning->setWordWrap(true);
    m_branchWarning->hide();
    KeepUntranslated(m_branchWarning);
    top->addWidget(m_branchWarning);

    // The standard bar.
    auto* bar = stddev::makeBar(QStringLiteral("BMBarSmlStd"), this);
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
    // The menu is still empty here; buildToolsMenu runs right after this function in buildUi.
    auto* tools = new QMenu(this);
    tools->setObjectName(QStringLiteral("pMnuAraclar"));
    AAraclar->setMenu(tools);
    bar->addAction(AAraclar);
    // AAraclar does nothing when triggered, so the button must open its menu on a plain click. The
    // cast covers the case that the bar has no tool button for the action.
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(AAraclar)))
        b->setPopupMode(QToolButton::InstantPopup);
    bar->addSeparator();
    bar->addAction(AKaydet);
    bar->addAction(AKapat);
    top->addWidget(bar);
    // Called once both the caption bar and the standard bar exist, as the colour belongs to the
    // two of them.
    applyBarColour();

    // The date bar: what it holds is made when the design row turns it on
    // or its dates are used.
    PStdT = new QWidget(this);
    PStdT->setObjectName(QStringLiteral("PStdT"));
    // Hidden and without a layout for now; ensureDateBar fills this same widget, so the bar keeps
    // its place between the standard bar and the pages however late it is made.
    PStdT->hide();
    top->addWidget(PStdT);
}

// The caption bar: the tools SQL, Yetkiler and Kayıt Geçmişi, the window's
// own operations (İşlemler), its title and the branch box.
QWidget* TFStdDev::buildCaptionBar()
{
    auto* captionBar = new QWidget(this);
    captionBar->setObjectName(QStringLiteral("BMBarCaption"));
    auto* cl = new QHBoxLayout(captionBar);
    cl->setContentsMargins(2, 0, 2, 0);
    mnuFormCaption = new QLabel(captionBar);
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    QFont f = mnuFormCaption->font();
    f.setBold(true);
    // Enlarged in proportion to the desktop's font: 10 points become 11.5.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    mnuFormCaption->setFont(f);
    // SQL, rights, record history and the window's own operations; each
    // runs the tool of the same name.
    auto captionButton = [&](const char* name, const QString& text, const char* actionName) {
        // Makes a button that triggers another action by name. The name is looked up at each
        // click, not now, because the caption bar is built before the tools menu; a name that is
        // not found makes the click do nothing. The connected lambda copies the name since it
        // outlives this function.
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
    // This action sits on no bar or menu, and a Qt shortcut works only through a widget that holds
    // the action, so the window itself must hold it.
    addAction(rightsKey);
    m_islemlerButton = new QToolButton(captionBar);
    m_islemlerButton->setObjectName(QStringLiteral("bbislem"));
    m_islemlerButton->setText(QStringLiteral("İş&lemler"));
    m_islemlerButton->setAutoRaise(true);
    m_islemlerButton->setPopupMode(QToolButton::InstantPopup);
    // The menu exists from the start, so a descendant can add items through IslemlerMenu() as soon
    // as the window is built, while the button stays hidden.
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
    // The codes are not typed; they are picked with the "..." button beside the box, which runs
    // PickBranchBox.
    BESubeler->setReadOnly(true);
    KeepUntranslated(BESubeler);
    auto* subeButton = new QToolButton(captionBar);
    subeButton->setObjectName(QStringLiteral("BESubelerButton"));
    subeButton->setText(QStringLiteral("..."));
    connect(subeButton, &QToolButton::clicked, this, [this] { IgnoreAbort([this] { PickBranchBox(); }); });
    cl->addWidget(subeLabel);
    cl->addWidget(BESubeler);
    cl->addWidget(subeButton);
    // Hidden explicitly, so that showing the window does not bring them up with their parent. The
    // list's type is spelled out because the three pointers differ in type and could not be
    // deduced otherwise.
    for (QWidget* w : std::initializer_list<QWidget*>{subeLabel, BESubeler, subeButton})
        w->setVisible(false);
    return captionBar;
}

// Fills the empty date bar once, on the first use of SDTP1 or SDTP2 or on a direct call. Period
// dates noted earlier are put in at the end, and a bar made after the window was shown is made
// visible and translated here, because the window's own passes are already over.
void TFStdDev::ensureDateBar()
{
    if (m_dateBarMade)
        return;
    // Set before anything is built: using SDTP1 or SDTP2 on the way can lead back into this
    // function, and that inner call must return at once instead of laying out a second bar.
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
    // Captions and periods are paired by position, so both lists must keep the same order. The
    // loop stops at the shorter one, so a missing caption drops its period instead of reading past
    // the end.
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
        auto* d = new DateBox(PStdT);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The lowest date stands for an empty box.
        d->setMinimumDate(stddev::kNoDate);
        // Qt shows this text while the box stands at its minimum date. It has to be a space,
        // because Qt takes an empty text to mean that there is no special value and would show the
        // date itself.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(d->minimumDate());
        return d;
    };
    QDateEdit* first = makeDate("SDTP1");
    QDateEdit* last = makeDate("SDTP2");
    // Both boxes are handed over before the connection below is made, since its handler reaches
    // them through SDTP1 and SDTP2.
    SDTP1.set(first);
    SDTP2.set(last);
    // Moves the last day along when the first one changes, but only while neither box is empty, so
    // clearing the first day leaves the last as it is and an empty last day stays empty.
    connect(first, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != SDTP1->minimumDate() && SDTP2->date() != SDTP2->minimumDate())
            SDTP2->setDate(LastDateAfterFirstChanged(d, SDTP2->date()));
    });
    auto* filterButton = new QToolButton(PStdT);
    filterButton->setObjectName(QStringLiteral("dxbbFilter"));
    // The button takes its text and its enabled state from AFilitre, so it follows whatever is
    // done to that action.
    filterButton->setDefaultAction(AFilitre);
    auto* dash = new QLabel(QStringLiteral("-"), PStdT);
    const QList<QWidget*> parts{periods, buAy, buHafta, first, dash, last, filterButton};
    for (QWidget* w : parts)
        dl->addWidget(w);
    dl->addStretch(1);
    // The dates the design row's period gave before the bar was made.
    if (m_periodDates) {
        // The first day must be set before the last. With 01.03 to 31.03, the handler above sees
        // the last box still empty and does nothing, and then 31.03 goes in unchanged. The other
        // way round, setting the first day would send the last through LastDateAfterFirstChanged.
        first->setDate(m_periodDates->first);
        last->setDate(m_periodDates->second);
    }
    // Widgets created under a parent that is already on screen do not appear with it by
    // themselves; under a hidden bar they come up when the bar does.
    if (PStdT->isVisible())
        for (QWidget* w : parts)
            w->show();
    // A bar made before the window's translation is covered by that pass; one made later has to be
    // translated on its own.
    if (m_translated)
        TranslateForm(PStdT);
}

// Puts the list together as a chain: the dataset feeds DDSetModel, StdGridProxy adds colours and
// lookups, and DBG shows the proxy. An index taken from DBG therefore belongs to the proxy and
// must be mapped before it is used on m_model. Clicks, sorting and filter input are turned into
// calls on the window, which queries again.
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
    // The day comes from the program's clock rather than from the system directly, so the filter
    // row agrees with the rest of the program about what today is.
    m_header->today = [] { return appClock().today(); };
    // A column counts as a date only when its field is known, is a DateTime, shows no lookup and
    // is not displayed as a time. "dd.MM.yyyy" passes; "hh:mm" does not, since the format is
    // trimmed and compared with "HH" regardless of case.
    m_header->isDateColumn = [this](int logical) {
        const auto info = m_query->fieldInfo(m_model->columns().value(logical));
        return info && info->kind == schema::FieldKind::DateTime && info->lookupTable.isEmpty()
            && !info->displayFormat.trimmed().startsWith(QLatin1String("HH"), Qt::CaseInsensitive);
    };
    DBG->setHorizontalHeader(m_header);
    m_model = new DDSetModel(tDBG, DBG);
    m_proxy = new StdGridProxy(DBG);
    m_proxy->setSourceModel(m_model);
    // Asked through a lambda each time a colour is needed, so the virtual call reaches the
    // descendant's RowColor, which would not yet be in force while the base is being constructed.
    m_proxy->rowColor = [this](int row) { return RowColor(row); };
    DBG->setModel(m_proxy);
    // The list's current row is the dataset's, both ways: the row the user
    // clicked is the one Göster, Yenile, Seç and Çoğalt act on.
    (new DDSetBinding(tDBG, DBG))->bindGrid(DBG);
    DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells do not open for editing on a click or key by default; the double click is left free
    // for the record actions connected below.
    DBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG->setAlternatingRowColors(true);
    DBG->verticalHeader()->hide();
    DBG->verticalHeader()->setDefaultSectionSize(22);
    // Qt's own sorting would order only the rows held in memory. A click on a heading goes to
    // sortRequested instead.
    DBG->setSortingEnabled(false);
    DBG->setWordWrap(false);
    KeepUntranslated(DBG);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QHeaderView::customContextMenuRequested, this, &TFStdDev::showColumnMenu);
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        IgnoreAbort([&] { sortRequested(logical); });
    });
    connect(m_header, &StdGridHeader::filterChanged, this, [this] { IgnoreAbort([this] { ApplyGridFilter(); }); });
    // The filter row's editors are placed by the header, so they must be placed again whenever the
    // grid scrolls sideways, or they would stand over the wrong columns.
    connect(DBG->horizontalScrollBar(), &QScrollBar::valueChanged, m_header, &StdGridHeader::placeEditors);
    // The order of the tests decides what a double click does: picking wins in selection mode,
    // whatever the rights. Otherwise the ukModify bit of tGrid's allowed updates chooses between
    // read-only display and editing.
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

    // The footer is given the header, whose columns its totals stand under, and stays hidden until
    // AAltBilgi is switched on.
    m_footer = new StdFooterBar(m_header, TSG);
    m_footer->hide();
    l->addWidget(m_footer);

    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    TabG->setShape(QTabBar::RoundedSouth);
    TabG->hide();
    KeepUntranslated(TabG);
    // QTabBar also emits currentChanged when its first tab is added, so filling the empty bar
    // later can call TabChanged(0) without a click.
    connect(TabG, &QTabBar::currentChanged, this, [this](int i) { IgnoreAbort([&] { TabChanged(i); }); });
    l->addWidget(TabG);
    // Must be the first page added, as page number 0 means the list.
    PC->addTab(TSG, QStringLiteral("Liste"));
}

} // namespace morvian
