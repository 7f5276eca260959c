// The main window's menu and tool bar. Every entry of the module is listed;
// an entry whose window is not part of this build yet is shown disabled, and
// is enabled by registering its window class under the name given here.
#include "TFMain.h"

#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/StdTools.h"
#include "framework/WindowOpener.h"
#include "currency/CurrencyWindows.h"
#include "members/MembersWindows.h"
#include "spa/SpaWindows.h"
#include "users/UsersWindows.h"
#include "reports/MenuReportRun.h"
#include "reports/ReportsRegistration.h"
#include "reports/menu/MenuReports.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QStyle>
#include <QToolBar>

namespace morvian {

namespace {


// Menu path ("Sistem/Kuruluş İşlemleri"), caption, shortcut, and the window
// class it opens ("" for entries handled in code, by caption).
struct MenuEntry {
    // Levels are separated by "/", and the text is also the key under which buildMenu finds a menu
    // again. Entries of one menu must therefore spell it alike, ampersand included: "Sistem"
    // beside "&Sistem" would make a second menu.
    const char* path;
    const char* caption;
    // Read as a QKeySequence, such as "Ctrl+F2"; empty gives the item no shortcut.
    const char* shortcut;
    // "-" lists the item permanently disabled. Empty means a report of menuReports() or one of the
    // captions compared in buildMenu. Other text is looked up as a registered class name.
    const char* windowClass;
};

// The order here is the order on screen, as buildMenu appends row by row; a submenu appears where
// its first row stands. Captions and paths are also used as keys, by buildMenu for the rows
// without a class and by buildToolBar for its buttons, so a changed text must be changed there
// too.
const MenuEntry kMenu[] = {
    {"&Sistem", "Sisteme Giriş", "", "TFLogin2"},
    {"&Sistem", "Sistemden Çıkış", "", "TFLogin2"},
    {"&Sistem", "Kur Girişi", "", "TFKurGir2"},
    {"&Sistem", "Web Sitesine Git", "", "-"},
    {"&Sistem", "Eğitim Videosu", "", "-"},
    {"&Sistem/Kuruluş İşlemleri", "Database Seç ", "", "TFDYSec"},
    {"&Sistem/Kuruluş İşlemleri", "Otel Veritabanı Seç", "", "TFSubeTanim"},
    {"&Sistem/Kuruluş İşlemleri", "Çalışma Parametreleri", "", ""},
    {"&Sistem/Kuruluş İşlemleri", "Terminal Paremetreleri", "", ""},
    {"&Sistem/Kuruluş İşlemleri", "Döviz Tanımları", "", "TFDoviz"},
    {"&Sistem/Kuruluş İşlemleri", "Genel Bakım", "Ctrl+Alt+H", ""},
    {"&Sistem/Kuruluş İşlemleri", "SQL Göster", "", ""},
    {"&Sistem", "Kullanıcı Grupları ve Yetkileri", "", "TFUserGrup"},
    {"&Sistem", "Kullanıcı Tanımları", "", "TFUserSimple"},
    {"&Sistem", "Log Listesi", "", "TFLog"},
    {"&Sistem", "Şifre Değiştirme", "", "TFSifreD"},
    {"&Sistem", "Rapor Tasarım", "", "TFRaporTas"},
    {"&Sistem", "Raporlama", "", "-"},
    {"&Sistem", "Tanıtım ve Destek", "", "-"},
    {"&Sistem", "Çıkış", "", ""},
    {"Üye İş&lem", "Üye Kimlik Kartları", "F3", "TFUyeKart"},
    {"Üye İş&lem", "Sözleşme Listesi", "", "TFSpaUyeUyelik"},
    {"Üye İş&lem", "Sözleşmesi Bitmiş Aktif Üye Kartları", "", ""},
    {"Üye İş&lem", "Üyelik Dondurma", "", "TFSpaUyelikDondurma"},
    {"Üye İş&lem", "Fatura ve Ödeme Takip", "", "TFUYEFATURA"},
    {"Üye İş&lem", "Üye Misafir Listesi", "", "TFUYEMISAFIR"},
    {"Üye İş&lem", "Üye Giriş - Çıkış Formu", "F4", "TFGiris"},
    {"Üye İş&lem", "Üye Giriş Çıkış Listeleri", "", "TFUyeGirisCikis"},
    {"Üye İş&lem", "Üye İşlem Sepetleri", "", "TFUYEBONUS"},
    {"Üye İş&lem", "Üye Harcama Ödeme Girişi", "F5", "TFISLEMGIR"},
    {"Üye İş&lem", "Toplu İşlem Listesi", "", "TFTIslem"},
    {"Üye İş&lem", "Üyeliği Bitenleri Pasife Al", "", ""},
    {"Üye İş&lem", "İşlem Tanımları", "Ctrl+F2", "TFISLEMTANIM"},
    {"Üye İş&lem", "Üyelik Tipleri", "", "TFUYELIKTIP"},
    {"Üye İş&lem", "Üyelik Tipleri Giriş İzinleri", "", "TFUyeGirisIzin"},
    {"Üye İş&lem", "Egzersiz Tanımları", "", "TFEgzersizTanim"},
    {"Üye İş&lem", "İndirim Tanımları", "", "TFUYEINDIRIM"},
    {"Üye İş&lem", "Taksit Tanımları", "", "TFSpaTaksit"},
    {"&Rezervasyon Sistemi", "Rezervasyon Listesi", "", "TFUyeRez"},
    {"&Rezervasyon Sistemi", "Ajanda", "", "TFAjanda5"},
    // The agenda's "Tanımlar" tab, reachable from here until the agenda has it.
    {"&Rezervasyon Sistemi/Tanımlar", "Genel Mekanlar", "", "TFGMekan"},
    {"&Rezervasyon Sistemi/Tanımlar", "Mekanlar", "", "TFMekan"},
    {"&Rezervasyon Sistemi/Tanımlar", "Görevli", "", "TFGorevli"},
    {"&Rezervasyon Sistemi/Tanımlar", "Hizmet Grupları", "", "TFKRHizmetGrup"},
    {"&Rezervasyon Sistemi/Tanımlar", "Hizmetler", "", "TFHizmet"},
    {"&Rezervasyon Sistemi/Tanımlar", "Stoklar", "", "TFStok"},
    {"&Rezervasyon Sistemi/Tanımlar", "Aletler", "", "TFAlet"},
    {"&Rezervasyon Sistemi/Tanımlar", "Eşlenimler", "", "TFEsleme"},
    {"&Rezervasyon Sistemi/Tanımlar", "Satış Temsilcisi", "", "TFSatici"},
    {"&Rezervasyon Sistemi/Tanımlar/Kapalı Zamanlar", "Mekan", "", "TFMekanOff"},
    {"&Rezervasyon Sistemi/Tanımlar/Kapalı Zamanlar", "Görevli", "", "TFGrvlOff"},
    {"&Rezervasyon Sistemi/Tanımlar/Kapalı Zamanlar", "Hizmet", "", "TFHizmetOff"},
    {"&Rezervasyon Sistemi/Tanımlar/Kapalı Zamanlar", "Alet", "", "TFAletOff"},
    {"&Rezervasyon Sistemi/Tanımlar/Shift Tanımları", "Personel İzin Tanımları", "", "TFSpaShiftTanim"},
    {"&Rezervasyon Sistemi", "Stok İşlem", "", "TFStokIslem"},
    {"R&aporlar", "Üye Listesi", "", ""},
    {"R&aporlar", "Üye Adres Listesi", "", ""},
    {"R&aporlar", "Üye Yaş Günü Listesi", "", ""},
    {"R&aporlar", "Üye Evlilik Yıldönümü Listesi", "", ""},
    {"R&aporlar", "Üyelik Yenileme Tarihleri", "", ""},
    {"R&aporlar", "Üye Süre Takip ", "", ""},
    {"R&aporlar", "Üye Giriş ÇıkışRaporu", "", ""},
    {"R&aporlar", "Borçlu Üye Listesi", "", ""},
    {"R&aporlar", "Üyeliği Dolacak Olanlar", "", ""},
    {"R&aporlar", "Üyeliği Dolmuş Olanlar", "", ""},
    {"R&aporlar/Üyelik İstatistikleri", "Sürelerine Göre Üyelerin Dağılımları", "", ""},
    {"R&aporlar/Üyelik İstatistikleri", "Üyelik Tiplerine Göre Dağılımları", "", ""},
    {"R&aporlar/Üyelik İstatistikleri", "Cinsiyete Göre Dağılımları", "", ""},
    {"R&aporlar/Üye Devam İstatistikleri", "Üye Günlük Geliş Sayıları", "", "-"},
    {"R&aporlar/Üye Devam İstatistikleri", "Aylık Geliş Toplamları", "", "-"},
    {"R&aporlar/Üye Devam İstatistikleri", "Üye Devam Durumları", "", "-"},
    {"R&aporlar", "SPA Paket Satış Raporu", "", "-"},
    {"R&aporlar", "Özel Rapor 1", "", "-"},
    {"R&aporlar", "Özel Rapor 2", "", "-"},
    {"R&aporlar", "Özel Rapor 3", "", "-"},
};

// Gives the text without its mnemonic marks, for names and comparisons: "Üye İş&lem" becomes "Üye
// İşlem". The argument is taken by value, so the caller's string keeps its ampersand.
QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }

} // namespace

// Registers the window classes, then walks kMenu once, making menus as their paths first occur and
// giving each item its handler. It has to run before buildToolBar, whose buttons look up the items
// made here.
void TFMain::buildMenu()
{
    // The windows of this build that the menu opens by name.
    registerWindowClass<TFLog>(QStringLiteral("TFLog"));
    // Registration comes before the loop because the loop asks findWindowClass once per item to
    // decide whether it is enabled. A class registered after that would leave its item grey.
    registerUsersWindows();
    registerCurrencyWindows();
    registerMembersWindows();
    registerSpaWindows();
    registerReportsWindows();
    // The start-up check of ended contracts (quiet: its window shows only
    // when it finds cards).
    // A stand-in set before (a test's) is kept.
    if (!contractCheck())
        contractCheck() = [self = QPointer<TFMain>(this)](bool quiet) { CheckEndedContracts(!quiet, self.data()); };
    // Menus made so far, by full path with ampersands, so that rows sharing a path land in the
    // same menu.
    QHash<QString, QMenu*> menus;
    // Returns the menu of a path, making missing parents first by calling itself: "&Sistem/Kuruluş
    // İşlemleri" asks for "&Sistem" and adds "Kuruluş İşlemleri" to it. It is a std::function
    // because a lambda held in auto could not name itself.
    std::function<QMenu*(const QString&)> menuOf = [&](const QString& path) -> QMenu* {
        if (QMenu* m = menus.value(path))
            return m;
        // For a top-level path this is -1, so the mid(slash + 1) calls below start at 0 and take
        // the whole text.
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        QMenu* m = slash < 0 ? menuBar()->addMenu(path) : menuOf(path.left(slash))->addMenu(path.mid(slash + 1));
        // Named after the last level alone, without ampersand and spaces: "&Sistem/Kuruluş
        // İşlemleri" gives "mnuKuruluşİşlemleri".
        m->setObjectName(QStringLiteral("mnu") + plain(path.mid(slash + 1)).remove(QLatin1Char(' ')));
        menus.insert(path, m);
        return m;
    };
    for (const MenuEntry& e : kMenu) {
        const QString caption = QString::fromUtf8(e.caption);
        QAction* a = menuOf(QString::fromUtf8(e.path))->addAction(caption);
        // This name is what menuAction searches for, for example "mnu_Üye İşlem/Üye Kimlik
        // Kartları". The path keeps equal captions apart, such as "Görevli" under "Tanımlar" and
        // under "Kapalı Zamanlar". Trimming drops the end space of captions like "Database Seç ".
        a->setObjectName(QStringLiteral("mnu_") + plain(QString::fromUtf8(e.path)) + QLatin1Char('/') + caption.trimmed());
        // Tests the first character, which is the terminating zero for an empty text.
        if (*e.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        const QString cls = QString::fromLatin1(e.windowClass);
        // Such an item gets its name and its place in the menu but no handler.
        if (cls == QLatin1String("-")) {
            // Reports, web pages and videos come with their own issues.
            a->setEnabled(false);
            continue;
        }
        if (!cls.isEmpty()) {
            // The class name is captured by value, since the handler runs long after this loop's
            // variables are gone.
            connect(a, &QAction::triggered, this, [this, cls] {
                IgnoreAbort([&] {
                    // Looked up again at the click instead of keeping a pointer from build time;
                    // if nothing is found, nothing opens.
                    if (const WindowClass* c = findWindowClass(cls)) {
                        // Local and null at each click, so this handler itself keeps no hold on a
                        // window opened earlier.
                        QPointer<QWidget> w;
                        OpenStdWindow(c->className, w, 0, {}, false, this);
                    }
                });
            });
            // Decided once, here; tool bar buttons that stand for this item copy the state when
            // they are built.
            a->setEnabled(findWindowClass(cls) != nullptr);
            continue;
        }
        // Without ampersands and outer spaces, so the comparisons further down do not depend on
        // either.
        const QString key = plain(caption).trimmed();
        // The menu's reports: a design run over the data the menu gives it.
        const QString menuPath = plain(QString::fromUtf8(e.path));
        // A report has to match on both the plain menu path, such as "Raporlar/Üyelik
        // İstatistikleri", and the caption. The caption is compared untrimmed, so "Üye Süre Takip
        // " needs its end space in menuReports() as well.
        const auto report = std::find_if(menuReports().begin(), menuReports().end(), [&](const MenuReport& r) {
            return r.menu == menuPath && r.caption == caption;
        });
        if (report != menuReports().end()) {
            // The design is copied into the handler, which then does not depend on the iterator.
            connect(a, &QAction::triggered, this, [design = report->design] { IgnoreAbort([&] { RunMenuReport(design); }); });
            continue;
        }
        // The remaining items are told apart by caption. A new row with an empty class needs
        // either a report or a branch here; with neither, the item would be enabled and do
        // nothing.
        if (key == QStringLiteral("Çalışma Parametreleri"))
            connect(a, &QAction::triggered, this, [] { IgnoreAbort([] { ShowConfigWindow(false); }); });
        else if (key == QStringLiteral("Terminal Paremetreleri"))
            connect(a, &QAction::triggered, this, [] { IgnoreAbort([] { ShowConfigWindow(true); }); });
        else if (key == QStringLiteral("Genel Bakım"))
            connect(a, &QAction::triggered, this, [] {
                IgnoreAbort([] {
                    // An exception from the maintenance skips the next line, so the completion
                    // message appears only after a normal return.
                    GeneralMaintenance();
                    ShowMsg(QStringLiteral("Genel Bakım tamamlandı."));
                });
            });
        else if (key == QStringLiteral("Sözleşmesi Bitmiş Aktif Üye Kartları"))
            connect(a, &QAction::triggered, this, [this] { IgnoreAbort([this] { CheckEndedContracts(true, this); }); });
        else if (key == QStringLiteral("Üyeliği Bitenleri Pasife Al"))
            connect(a, &QAction::triggered, this, [] { IgnoreAbort([] { PassivateEndedMemberships(); }); });
        else if (key == QStringLiteral("SQL Göster")) {
            // The check mark holds the state of the trace. The handler is tied to toggled, which
            // also fires when code changes the mark, so page and mark stay together.
            a->setCheckable(true);
            // Kept so that StartUp can read the mark without searching for the item.
            mnuSQLGoster = a;
            connect(a, &QAction::toggled, this, [this](bool on) { ShowSqlPage(on); });
        } else if (key == QStringLiteral("Çıkış"))
            connect(a, &QAction::triggered, this, &QWidget::close);
    }
}

// Builds the buttons, most of which stand for a menu item found by its path, so buildMenu must
// have run. The settings are applied at the end.
void TFMain::buildToolBar()
{
    ToolBar = new QToolBar(QStringLiteral("Araçlar"), this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    // Makes a button without a handler. The object name matters: ApplyToolBarSettings looks for
    // "tbIslem" and StartUp for "tbSPA".
    auto add = [this](const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        QAction* a = ToolBar->addAction(style()->standardIcon(icon), caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    // Makes a button that triggers the menu item of the given path, so both run the same handler.
    // The path is written as menuAction expects it, without ampersands: "Üye İşlem/...", not "Üye
    // İş&lem/...".
    auto button = [&](const char* name, const QString& caption, QStyle::StandardPixmap icon, const QString& menuPath) {
        QAction* a = add(name, caption, icon);
        if (QAction* target = menuAction(menuPath)) {
            // A copy taken at build time; enabling the menu item later does not enable the button.
            a->setEnabled(target->isEnabled());
            connect(a, &QAction::triggered, target, &QAction::trigger);
        } else {
            // An unknown or empty path leaves the button visible but disabled.
            a->setEnabled(false);
        }
        return a;
    };
    button("tbUyeler", QStringLiteral("Üyeler"), QStyle::SP_FileDialogContentsView,
           QStringLiteral("Üye İşlem/Üye Kimlik Kartları"));
    button("tbSozlesme", QStringLiteral("Sözleşme"), QStyle::SP_FileDialogDetailedView,
           QStringLiteral("Üye İşlem/Sözleşme Listesi"));
    // Built with add and not tied to the menu's TFGiris item, because it goes through OpenCheckIn,
    // which also reads the visit list again afterwards.
    QAction* door = add("tbGirisCikis", QStringLiteral("Giriş-Çıkış"), QStyle::SP_ArrowRight);
    // The door window starts on an empty search: the clerk reads a card or
    // types a name there.
    connect(door, &QAction::triggered, this, [this] {
        IgnoreAbort([this] { OpenCheckIn(QString(), 0); });
    });
    button("tbIslem", QStringLiteral("İşlem/Ödeme"), QStyle::SP_DialogApplyButton,
           QStringLiteral("Üye İşlem/Üye Harcama Ödeme Girişi"));
    button("tbSPA", QStringLiteral("SPA"), QStyle::SP_FileDialogListView, QStringLiteral("Rezervasyon Sistemi/Ajanda"));
    QAction* exercise = add("tbEgz", QStringLiteral("Egz. Programı"), QStyle::SP_FileDialogInfoView);
    // No row of kMenu opens this class, so there is no item to forward to, and the class is looked
    // up directly.
    exercise->setEnabled(findWindowClass(QStringLiteral("TFEgzProg")) != nullptr);
    connect(exercise, &QAction::triggered, this, [this] {
        IgnoreAbort([this] {
            if (const WindowClass* c = findWindowClass(QStringLiteral("TFEgzProg"))) {
                QPointer<QWidget> w;
                OpenStdWindow(c->className, w, 0, {}, false, this);
            }
        });
    });
    // The empty path makes menuAction return null, which keeps this button disabled.
    button("tbDestek", QStringLiteral("Online Destek"), QStyle::SP_MessageBoxQuestion, QString());
    QAction* quit = add("tbCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    // Goes through close(), like the menu's "Çıkış", so closeEvent asks its question here too.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    // Last, because it sizes and hides the buttons that exist at this moment.
    ApplyToolBarSettings();
}

// Runs when the bar is built and again in StartUp, so it has to set both outcomes of each setting
// and not merely the change from the default.
void TFMain::ApplyToolBarSettings()
{
    const QString section = QStringLiteral("Gorunum");
    // Pictures are on unless the setting is exactly "0", while the two switches below are on only
    // for exactly "1". A stored "2" would show the pictures, keep the bar on top and hide the
    // payment button.
    const bool images = ReadConfigStr(section, QStringLiteral("ToolBar Resimleri Gorunsun"), QStringLiteral("1"))
        != QLatin1String("0");
    const bool left = ReadConfigStr(section, QStringLiteral("ToolBar Solda"), QStringLiteral("0")) == QLatin1String("1");
    const bool payment = ReadConfigStr(section, QStringLiteral("Odeme Resmi Gorunsun"), QStringLiteral("1"))
        == QLatin1String("1");
    UyeFotoGenislik = ReadConfigInt(section, QStringLiteral("Ekrandaki UyeFoto Genisligi"), 100);

    ToolBar->setToolButtonStyle(images ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextOnly);
    ToolBar->setIconSize(QSize(32, 32));
    // Adding a bar the window already has moves it, so this is done only when the wanted side
    // differs from the present one.
    if (toolBarArea(ToolBar) != (left ? Qt::LeftToolBarArea : Qt::TopToolBarArea))
        addToolBar(left ? Qt::LeftToolBarArea : Qt::TopToolBarArea, ToolBar);
    ToolBar->setOrientation(left ? Qt::Vertical : Qt::Horizontal);
    for (QAction* a : ToolBar->actions()) {
        // Hides the payment button alone; its menu item stays reachable.
        if (a->objectName() == QLatin1String("tbIslem"))
            a->setVisible(payment);
        // The desk's big buttons, captions under the pictures; a longer
        // caption widens its button rather than being cut.
        if (QWidget* w = ToolBar->widgetForAction(a)) {
            if (images) {
                // At least 77 wide and exactly 76 high, since the minimum and maximum heights
                // agree.
                w->setMinimumSize(77, 76);
                w->setMaximumSize(QWIDGETSIZE_MAX, 76);
            } else {
                // Takes back the limits of the picture mode; otherwise a switch to captions alone
                // would keep the 76 pixel height.
                w->setMinimumSize(0, 0);
                w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            }
        }
    }
}

// Searches the actions below this window for the name given in buildMenu. "Sistem/Log Listesi"
// finds "mnu_Sistem/Log Listesi"; the match is exact, including case and Turkish letters, and the
// path carries no ampersand.
QAction* TFMain::menuAction(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    for (QAction* a : findChildren<QAction*>()) {
        const QString name = a->objectName();
        // Skips the four characters of "mnu_".
        if (name.startsWith(QLatin1String("mnu_")) && name.mid(4) == path)
            return a;
    }
    return nullptr;
}

// Shows or hides the trace page and switches the tracing with it, so lines are not collected for a
// hidden page. Used by the menu's check mark and by StartUp.
void TFMain::ShowSqlPage(bool on)
{
    PCMain->setTabVisible(PCMain->indexOf(TSSQL), on);
    setTraceOn(on);
}

void TFMain::closeEvent(QCloseEvent* e)
{
    // Starts as no, so a question that is abandoned before it gives an answer keeps the program
    // open.
    bool yes = false;
    IgnoreAbort([&] { yes = Confirm(QStringLiteral("Program Kapanacaktır; Emin misiniz ?")); });
    if (!yes) {
        // An ignored close event leaves the window open.
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

} // namespace morvian
