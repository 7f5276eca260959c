#pragma once
// The main window: caption "Morvian SPA", the status bar SB that carries the
// session texts, and the SQL trace. The process ends when it closes.
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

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

private:
    QList<QLabel*> m_panels;
    SqlTracePanel* m_trace;
};

} // namespace morvian
