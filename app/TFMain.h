#pragma once
// The main window: caption "Morvian SPA", the status bar SB that carries the
// session texts, the SQL trace, and along the bottom the window tabs
// "PCForms" of the windows opened without a modal run (framework/
// WindowOpener.h). The process ends when it closes.
#include "core/BoundFilter.h"

#include <QDate>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTabBar;
class QTabWidget;
class QTableView;
class QToolBar;

namespace morvian {

class SqlTracePanel;
class StdGridHeader;
class StdGridProxy;
class DDSetModel;
class TDDSet;

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMain(QWidget* parent = nullptr);
    ~TFMain() override;

    static constexpr int StatusPanels = 5;
    QStatusBar* SB;
    QLabel* statusPanel(int index) const;
    SqlTracePanel* trace() const { return m_trace; }
    // Starts or stops the SQL trace.
    void setTraceOn(bool on);
    // The window tabs; null until the first window needs them.
    QTabBar* windowTabs() const;
    // A hint balloon near the lower right corner, hidden after 10 seconds.
    void showBalloon(const QString& caption, const QString& text);
    QWidget* balloon() const { return m_balloon; }
    // The login after a long idle time.
    class IdleLogin* idleLogin() const { return m_idle; }

    // ---- pages
    QTabWidget* PCMain = nullptr;
    QWidget *TSAnaSayfa = nullptr, *TSGirisCikis = nullptr, *TSOnemliGunler = nullptr, *TSAyarlar = nullptr,
            *TSSQL = nullptr;
    QLineEdit* EKartNo = nullptr;     // the card box
    TDDSet* tDBG = nullptr;           // open visits
    TDDSet* tDBG2 = nullptr;          // important days
    QTableView* DBGGiris = nullptr;
    QTableView* DBGOnemli = nullptr;
    QComboBox* CBOnemli = nullptr;
    QLabel* LOnemliNot = nullptr;     // says when the contracts view is not there yet
    QComboBox* CBTema = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* mnuSQLGoster = nullptr;
    // Who signed in and when, at the right of the status bar.
    QLabel* LBLGirisKullanici = nullptr;
    QLabel* LBLLoginSaati = nullptr;
    // The visit list's filter row and pop-up menu.
    StdGridHeader* DBGGirisHeader = nullptr;
    QMenu* PMGiris = nullptr;

    // The member chosen on the visit list for a sale (UYEID as text); the
    // transaction window reads it when it opens.
    static QString& SelectedMemberId();

    // The card check-in window, filled by the door's window; the search text
    // is the typed card number, or empty with a member id.
    using CheckInOpener = std::function<void(const QString& searchText, int uyeId)>;
    static CheckInOpener& checkInWindow();
    // The check of contracts that ended on cards still active, filled by the
    // passivation window; quiet: its window shows only when it finds cards.
    using ContractCheck = std::function<void(bool quiet)>;
    static ContractCheck& contractCheck();
    // The check-in window on a card number or a member, then the visit list
    // again; says so when the door's window is not installed.
    void OpenCheckIn(const QString& searchText, int uyeId);
    // The card box's Enter and "Oku".
    void CardBoxEnter();
    // Double click on a visit: the member's exit through the check-in window.
    void VisitExit(int row);
    void OpenVisits();
    // The condition the visit list's filter row stands for; the columns whose
    // text cannot be read are marked on their cell and left out.
    BoundFilter VisitFilter();
    // Enables the pop-up menu's entries for the visit list's current row.
    void UpdateVisitMenu();
    // The visit list's current row, -1 when none.
    int CurrentVisitRow() const;
    // Shows the signed-in user and the time of the sign-in.
    void ShowSignedInUser();
    void OpenImportantDays(int line);   // 0 all, 1.. the lines of the combo
    // MAX(HOTELCONNSTR) of SUBELER: the hotel database's connection string.
    static QString OtelConStr();
    // The menu item of a caption path ("Sistem/Log Listesi"); null when none.
    QAction* menuAction(const QString& path) const;
    // The work done when the window is first shown, before the login.
    void StartUp();
    void ApplyTheme(const QString& skin);
    // The "Gorunum" settings of the tool bar: images, side, payment button.
    void ApplyToolBarSettings();
    // The home page's picture: AnaResim.JPG of the data folder, else the
    // built-in one, which is saved under that name for the desk to replace.
    void LoadHomePicture();
    static QImage BuiltInHomePicture();
    // Card width of the member photo view ("Ekrandaki UyeFoto Genisligi").
    int UyeFotoGenislik = 100;
    void ShowSqlPage(bool on);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildPages(QTabWidget* pages);
    void buildHomePage(QTabWidget* pages);
    void buildCheckInPage(QTabWidget* pages);
    void buildVisitList();
    void buildImportantDaysPage(QTabWidget* pages);
    void buildSettingsPage(QTabWidget* pages);
    void openListsWithTheirPages(QTabWidget* pages);
    void buildVisitGrid();
    void openMemberWindow(const QString& className, bool withFilter);
    void buildMenu();
    void buildToolBar();
    QList<QLabel*> m_panels;
    SqlTracePanel* m_trace;
    QWidget* m_balloon = nullptr;
    class IdleLogin* m_idle = nullptr;
};

} // namespace morvian
