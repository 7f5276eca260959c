/*
 * Builds the main window and ties it to the rest of the program. The constructor makes the status
 * bar, pages, menu and tool bar, then puts callbacks that use the window into uiHooks and FDM; the
 * destructor takes them out again so that none reaches a destroyed window. Status texts, trace
 * lines, hints and sign-in changes arrive through those callbacks.
 */
#include "TFMain.h"
#include "framework/Desk.h"
#include "IdleLogin.h"

#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>
#include "core/Messages.h"
#include "core/Session.h"
#include "app/TFDM.h"
#include "core/UiHooks.h"
#include "framework/SqlTracePanel.h"
#include "framework/TFormML.h"
#include "framework/WindowOpener.h"
#include "users/UsersWindows.h"

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvian {

TFMain::TFMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Morvian SPA"));
    resize(1100, 720);

    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    setStatusBar(SB);
    for (int i = 0; i < StatusPanels; ++i) {
        auto* l = new QLabel(SB);
        l->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        l->setMinimumWidth(120);
        l->setFrameShape(QFrame::StyledPanel);
        // The session text of panel 1 is the longest: it gets the room.
        SB->addWidget(l, i == 1 ? 3 : i == 0 ? 1 : 0);
        // The position in this list is the panel number that statusPanel and the statusText hook
        // use.
        m_panels << l;
    }
    LBLGirisKullanici = new QLabel(SB);
    LBLGirisKullanici->setObjectName(QStringLiteral("LBLGirisKullanici"));
    LBLLoginSaati = new QLabel(SB);
    LBLLoginSaati->setObjectName(QStringLiteral("LBLLoginSaati"));
    for (QLabel* l : {LBLGirisKullanici, LBLLoginSaati}) {
        l->setContentsMargins(8, 0, 8, 0);
        // Filled in the session's language; the window's translation passes them by.
        KeepUntranslated(l);
        // Permanent widgets sit at the right end and are not covered by temporary status messages.
        SB->addPermanentWidget(l);
    }

    // The central area: the home and trace pages above, the window tabs
    // (created by the opener on first need) along the bottom.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    auto* pages = new QTabWidget(central);
    pages->setObjectName(QStringLiteral("PCMain"));
    PCMain = pages;
    // Has to exist before buildPages, which adds it as the SQL tab.
    m_trace = new SqlTracePanel(pages);
    buildPages(pages);
    centralLayout->addWidget(pages, 1);
    setCentralWidget(central);
    // Menu before tool bar: the buttons look up the menu's items.
    buildMenu();
    buildToolBar();

    UiHooks& h = uiHooks();
    h.statusText = [this](const QString& text, int panel) {
        // The first panel's texts are Turkish; a session in another language
        // leaves it empty.
        if (QLabel* l = statusPanel(panel))
            l->setText(panel == 0 && CurrentSession().IsForeignLanguage ? QString() : text);
        // Draws at once, so a text set during long work is seen before control returns to the
        // event loop.
        SB->repaint();
    };
    h.traceLine = [this](const QString& line, bool isError) { m_trace->addLine(line, isError); };
    h.balloon = [this](const QString& caption, const QString& text) { showBalloon(caption, text); };
    h.sessionChanged = [this] { ShowSignedInUser(); };
    // The hotel front-office connection takes this window's string.
    if (FDM)
        FDM->hotelConnectionString = &TFMain::OtelConStr;
    m_idle = new IdleLogin(this);

    // Windows opened without a modal run belong to this window and are listed
    // in its window tabs.
    setWindowHost(this, [centralLayout](QTabBar* tabs) { centralLayout->addWidget(tabs, 0); });
    // Ctrl+Alt+Y and "Form Yetki Tanımları" open the rights window.
    SetRightsWindowHook(true);
}

TFMain::~TFMain()
{
    clearWindowHost(this);
    SetRightsWindowHook(false);
    UiHooks& h = uiHooks();
    h.statusText = nullptr;
    h.traceLine = nullptr;
    h.balloon = nullptr;
    h.sessionChanged = nullptr;
    h.traceOn = false;
    if (FDM)
        FDM->hotelConnectionString = nullptr;
}

void TFMain::ShowSignedInUser()
{
    const Session& s = CurrentSession();
    // Needs both a user code and a valid sign-in time; if either is missing, both labels are
    // emptied.
    const bool in = !s.UserCode.isEmpty() && s.SignedInAt.isValid();
    LBLGirisKullanici->setText(in ? translateMessage(QStringLiteral("Kullanıcı : ")) + s.UserCode : QString());
    LBLLoginSaati->setText(in ? translateMessage(QStringLiteral("Login Saati : "))
                                    + s.SignedInAt.time().toString(QStringLiteral("HH:mm:ss"))
                              : QString());
}

void TFMain::showBalloon(const QString& caption, const QString& text)
{
    // The balloon is built at the first hint and reused afterwards; its parts are found again by
    // their object names.
    if (!m_balloon) {
        m_balloon = new QFrame(this);
        m_balloon->setObjectName(QStringLiteral("HintBalloon"));
        m_balloon->setStyleSheet(QStringLiteral("#HintBalloon { background: #fffbe0; border: 1px solid #b8a64a; "
                                                "border-radius: 6px; }"));
        auto* l = new QVBoxLayout(m_balloon);
        auto* title = new QLabel(m_balloon);
        title->setObjectName(QStringLiteral("HintCaption"));
        title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto* body = new QLabel(m_balloon);
        body->setObjectName(QStringLiteral("HintText"));
        body->setWordWrap(true);
        l->addWidget(title);
        l->addWidget(body);
        auto* timer = new QTimer(m_balloon);
        timer->setObjectName(QStringLiteral("HintTimer"));
        timer->setSingleShot(true);
        timer->setInterval(10000);
        connect(timer, &QTimer::timeout, m_balloon, &QWidget::hide);
    }
    m_balloon->findChild<QLabel*>(QStringLiteral("HintCaption"))->setText(caption);
    m_balloon->findChild<QLabel*>(QStringLiteral("HintText"))->setText(text);
    // The width is fixed before adjustSize, so the height comes out right for text wrapped at 200
    // pixels.
    m_balloon->setFixedWidth(200);
    m_balloon->adjustSize();
    // Leaves 20 pixels at the right and centres the balloon 100 pixels above the bottom. In a
    // window of 1100 by 720, a balloon 80 high goes to 880, 580.
    m_balloon->move(width() - 220, height() - 100 - m_balloon->height() / 2);
    m_balloon->raise();
    m_balloon->show();
    // Starting a running timer restarts it, so a new hint gets its full ten seconds.
    m_balloon->findChild<QTimer*>(QStringLiteral("HintTimer"))->start();
}

QTabBar* TFMain::windowTabs() const { return WindowTabs(); }

QLabel* TFMain::statusPanel(int index) const
{
    // Null for a number outside the panels; the statusText hook relies on this to drop such texts.
    return index >= 0 && index < m_panels.size() ? m_panels[index] : nullptr;
}

void TFMain::setTraceOn(bool on) { uiHooks().traceOn = on; }

} // namespace morvian
