#pragma once
// The message window behind ShowMsg, ShowWarning, ShowError and Confirm.
#include "core/Prompt.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace morvian {

class TFConfirmMsgForm : public QDialog {
    Q_OBJECT
public:
    // Without a parent the window attaches to the active window so that it
    // stays off the task list.
    explicit TFConfirmMsgForm(QWidget* parent = nullptr);

    // Fills the text, buttons, picture and edges for the request. The look
    // for the session (button names, size, position) is settled on showing.
    void setMessage(const MessageRequest& request);

    // The answer the user gave; Cancel until a button is pressed (closing
    // the window counts as Cancel).
    PromptAnswer answer() const { return m_answer; }
    MessageKind kind() const { return m_kind; }

    // Puts the message on the clipboard: the untranslated text, followed by
    // the shown one when a translation was used.
    void copyToClipboard() const;

    // Builds, shows modally and frees a message window.
    static PromptAnswer execute(const MessageRequest& request, QWidget* parent = nullptr);

    QString OrgMsg; // the untranslated text

    QLabel* lblmsg = nullptr;
    QScrollArea* sbMsg = nullptr;
    QPushButton* BtnPost = nullptr;
    QPushButton* btnNo = nullptr;
    QPushButton* btnCancel = nullptr;
    QToolButton* btnCopy = nullptr;
    QLabel* Image1 = nullptr; // question
    QLabel* Image2 = nullptr; // information
    QLabel* Image3 = nullptr; // error
    QLabel* Image4 = nullptr; // warning
    QFrame* pLeft = nullptr;
    QFrame* pRight = nullptr;
    QFrame* pTop = nullptr;
    QFrame* pBottom = nullptr;

    void setVisible(bool visible) override;

private:
    void prepareToShow();
    void fitToText();
    void finish(PromptAnswer answer);

    MessageKind m_kind = MessageKind::Info;
    PromptAnswer m_answer = PromptAnswer::Cancel;
    bool m_prepared = false;
};

} // namespace morvian
