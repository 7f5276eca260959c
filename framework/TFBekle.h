#pragma once
// The wait window: a small note that stays up while a long step runs. It does
// not block; the step itself keeps the desk busy. It closes itself when the
// event loop next waits for input.
#include <QPointer>
#include <QWidget>

class QLabel;

namespace morvian {

class TFBekle : public QWidget {
    Q_OBJECT
public:
    explicit TFBekle(QWidget* parent = nullptr);

    void setText(const QString& text);

    // Creates the window when absent, shows it and puts the text in (the
    // text arrives already translated).
    static void ShowWait(const QString& text);
    // Changes the text of an open window; does nothing when none is open.
    static void SetWaitText(const QString& text);
    // Closes and frees the window.
    static void CloseWait();

    QLabel* Lmsg = nullptr;

private:
    void fitToText();
    void closeWhenIdle();
};

// The open wait window, null when none is open.
extern QPointer<TFBekle> FBekle;

} // namespace morvian
