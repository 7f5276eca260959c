#pragma once
// The loading window: a borderless note with a turning indicator, shared by
// the whole process. Nested callers count their shows so that the window
// stays up until the outermost one is done.
#include <QFrame>
#include <QPointer>

class QLabel;
class QTimer;

namespace morvian {

class TFLoadingForm : public QFrame {
    Q_OBJECT
public:
    // Opens the window when none is open (count 0), shows the translated
    // text and, when counted, raises the count.
    static void ShowWait(const QString& text, bool counted = false);
    // Lowers the count when above 0; at 0 the window closes.
    static void CloseWait();

    // The open window, null when none is open.
    static TFLoadingForm* instance();
    static int count();

    QLabel* lblMessage = nullptr;
    QWidget* aniIndicator = nullptr;
    QTimer* Timer1 = nullptr; // closes the window once the desk has been idle for a while

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TFLoadingForm();
    ~TFLoadingForm() override;
    static void closeNow();
    void onIdle();
};

} // namespace morvian
