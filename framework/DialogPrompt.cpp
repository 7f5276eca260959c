/*
 * Shows the program's prompts as modal Qt windows and keeps the hourglass cursor in step with
 * them. setBusy counts nested busy sections in m_busy, and message, askText and chooseFile read
 * that count to put an arrow over the hourglass while their window is open. Each setBusy(true)
 * needs its own setBusy(false), or the hourglass stays up. Wait notes go straight to TFBekle,
 * while the end of the outermost busy section also closes TFLoadingForm.
 */
#include "DialogPrompt.h"

#include "TFBekle.h"
#include "TFConfirmMsgForm.h"
#include "TFLoadingForm.h"
#include "framework/Desk.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvian {

namespace {

QString applicationTitle()
{
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// A question asked while a statement has the hourglass up gets the arrow
// back for as long as it is open.
class ArrowWhileAsking {
public:
    explicit ArrowWhileAsking(bool busy)
        : m_on(busy)
    {
        // Qt stacks override cursors, so the arrow covers the hourglass and one restore uncovers
        // it again.
        if (m_on)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }

private:
    // Fixed at construction, so the destructor pops exactly when the constructor pushed, even if
    // the busy count changes while the dialog runs its event loop.
    bool m_on;
};

PromptAnswer systemBox(const MessageRequest& r)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), r.text.isEmpty() ? r.originalText : r.text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("SystemMessageBox"));
    // Plain text keeps Qt from reading characters such as "<" in a message as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // The buttons speak the session's language, not the one the program's
    // Qt translations were loaded for.
    const bool foreign = FSDM && FSDM->session.IsForeignLanguage;
    // Without a data module the labels are Turkish, as FSDM is null before start-up.
    box.button(QMessageBox::Yes)->setText(foreign ? QStringLiteral("&Yes") : QStringLiteral("&Evet"));
    box.button(QMessageBox::No)->setText(foreign ? QStringLiteral("&No") : QStringLiteral("&Hayır"));
    box.button(QMessageBox::Cancel)->setText(foreign ? QStringLiteral("&Cancel") : QStringLiteral("İ&ptal"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    // Escape and the window's close button also end here, since Cancel is the box's escape button.
    default:
        return PromptAnswer::Cancel;
    }
}

} // namespace

PromptAnswer DialogPrompt::message(const MessageRequest& request)
{
    ArrowWhileAsking arrow(m_busy > 0);
    if (request.systemBox)
        return systemBox(request);
    return TFConfirmMsgForm::execute(request);
}

// The value is both the starting text and the result. Cancelling leaves it untouched, and
// accepting an empty line returns true with an empty value.
bool DialogPrompt::askText(const QString& caption, const QString& label, QString& value, bool secret)
{
    ArrowWhileAsking arrow(m_busy > 0);
    QDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("AskTextDialog"));
    dlg.setWindowTitle(caption);
    dlg.setWindowFlags(dlg.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(&dlg);
    auto* prompt = new QLabel(label, &dlg);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    auto* edit = new QLineEdit(value, &dlg);
    edit->setObjectName(QStringLiteral("edtValue"));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(&dlg);
    const bool foreign = FSDM && FSDM->session.IsForeignLanguage;
    buttons->addButton(foreign ? QStringLiteral("&OK") : QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(foreign ? QStringLiteral("&Cancel") : QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dlg.setMinimumWidth(360);
    edit->setFocus();
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}

void DialogPrompt::showWait(const QString& text) { TFBekle::ShowWait(text); }
void DialogPrompt::setWaitText(const QString& text) { TFBekle::SetWaitText(text); }
void DialogPrompt::closeWait() { TFBekle::CloseWait(); }

void DialogPrompt::setBusy(bool on)
{
    if (on) {
        // Only the step from 0 to 1 pushes a cursor. Two nested starts give a count of 2 and one
        // hourglass; the first end leaves 1 and changes nothing, the second reaches 0 and restores
        // the cursor.
        if (m_busy++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    if (m_busy == 0)
        return; // an unmatched end; the cursor is already back
    if (--m_busy == 0) {
        QApplication::restoreOverrideCursor();
        TFLoadingForm::CloseWait();
    }
}

bool DialogPrompt::chooseFile(const FileRequest& r, QString& path)
{
    ArrowWhileAsking arrow(m_busy > 0);
    QWidget* parent = QApplication::activeWindow();
    switch (r.kind) {
    case FileChoiceKind::Open:
        path = QFileDialog::getOpenFileName(parent, r.caption, r.start, r.filter);
        break;
    case FileChoiceKind::Save:
        path = QFileDialog::getSaveFileName(parent, r.caption, r.start, r.filter);
        break;
    case FileChoiceKind::Folder:
        path = QFileDialog::getExistingDirectory(parent, r.caption, r.start);
        break;
    }
    // Cancelling gives an empty path, so the caller's earlier path is overwritten even when the
    // result is false.
    return !path.isEmpty();
}

} // namespace morvian
