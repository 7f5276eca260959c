/*
 * Builds the main window and plugs it into the program-wide UiHooks and the window opener. Status
 * texts and trace lines arrive through hooks that hold a pointer to this window, and the opener
 * hands over its tab bar for the layout. The constructor installs these links after creating the
 * widgets they use; the destructor removes them.
 */
#include "TFMain.h"
#include "core/UiHooks.h"
#include "framework/SqlTracePanel.h"
#include "framework/WindowOpener.h"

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
    // Panel 0 takes the spare width (stretch 1, at least 320 pixels); the others have stretch 0
    // and at least 120. Their order in the list is the index statusPanel looks up.
    for (int i = 0; i < StatusPanels; ++i) {
        auto* l = new QLabel(SB);
        l->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        l->setMinimumWidth(i == 0 ? 320 : 120);
        l->setFrameShape(QFrame::StyledPanel);
        SB->addWidget(l, i == 0 ? 1 : 0);
        m_panels << l;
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
    m_trace = new SqlTracePanel(pages);
    auto* home = new QLabel(QStringLiteral("Morvian SPA"), pages);
    home->setAlignment(Qt::AlignCenter);
    home->setStyleSheet(QStringLiteral("font-size: 28pt; color: palette(mid);"));
    pages->addTab(home, QStringLiteral("Ana Sayfa"));
    pages->addTab(m_trace, QStringLiteral("SQL İzleme"));
    centralLayout->addWidget(pages, 1);
    setCentralWidget(central);

    auto* system = menuBar()->addMenu(QStringLiteral("&Sistem"));
    auto* traceAction = system->addAction(QStringLiteral("SQL İzleme"));
    traceAction->setCheckable(true);
    connect(traceAction, &QAction::toggled, this, &TFMain::setTraceOn);
    system->addSeparator();
    system->addAction(QStringLiteral("Çıkış"), this, &QWidget::close);

    UiHooks& h = uiHooks();
    h.statusText = [this](const QString& text, int panel) {
        if (QLabel* l = statusPanel(panel))
            l->setText(text);
        // Paints at once, so that the text also shows while long work keeps the event loop
        // waiting.
        SB->repaint();
    };
    h.traceLine = [this](const QString& line, bool isError) { m_trace->addLine(line, isError); };

    // Windows opened without a modal run belong to this window and are listed
    // in its window tabs.
    setWindowHost(this, [centralLayout](QTabBar* tabs) { centralLayout->addWidget(tabs, 0); });
}

TFMain::~TFMain()
{
    // The host and both hooks refer to this window; left in place, a later status text or trace
    // line would reach a destroyed object.
    clearWindowHost(this);
    UiHooks& h = uiHooks();
    h.statusText = nullptr;
    h.traceLine = nullptr;
    h.traceOn = false;
}

QTabBar* TFMain::windowTabs() const { return WindowTabs(); }

QLabel* TFMain::statusPanel(int index) const
{
    // With the five panels, 0 to 4 give a label; -1 or 5 gives null, and the status hook then sets
    // no text.
    return index >= 0 && index < m_panels.size() ? m_panels[index] : nullptr;
}

void TFMain::setTraceOn(bool on) { uiHooks().traceOn = on; }

} // namespace morvian
