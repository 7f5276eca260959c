#pragma once
// The main window: caption "Morvian SPA", the status bar SB that carries the
// session texts, the SQL trace, and along the bottom the window tabs
// "PCForms" of the windows opened without a modal run (framework/
// WindowOpener.h). The process ends when it closes.
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

class QTabBar;

namespace morvian {

class SqlTracePanel;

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

private:
    QList<QLabel*> m_panels;
    SqlTracePanel* m_trace;
    QWidget* m_balloon = nullptr;
    class IdleLogin* m_idle = nullptr;
};

} // namespace morvian
