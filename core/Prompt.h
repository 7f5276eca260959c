#pragma once
// Every message, question, input box and file choice of the program goes
// through one prompt interface: the desk gets dialogs, tests get scripted
// answers.
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace morvian {

// Thrown to abandon the current user action silently. Caught where the event
// loop dispatches (see app/), so the rest of the handler does not run.
class AbortFlowException : public std::exception {
public:
    const char* what() const noexcept override { return "abort flow"; }
};

enum class MessageKind { Info, Warning, Error, Question };
enum class PromptAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    MessageKind kind = MessageKind::Info;
    QString text;            // as shown (translated when a translation exists)
    QString originalText;    // untranslated text, kept for copying and translating again
    bool withNo = false;     // "&Hayır" shown (questions)
    bool withCancel = false; // "&Vazgeç" shown
    bool systemBox = false;  // plain Yes/No/Cancel system box (AskYesNoCancel)
};

// A file or folder to choose: one to read, a name to write to, or a folder.
enum class FileChoiceKind { Open, Save, Folder };
struct FileRequest {
    FileChoiceKind kind = FileChoiceKind::Open;
    QString caption;   // as shown (translated when a translation exists)
    QString filter;    // "Resimler (*.png *.jpg);;Metin (*.txt)"; none for a folder
    QString start;     // the folder or file proposed; empty: wherever the last choice was
};

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual PromptAnswer message(const MessageRequest& request) = 0;
    // Returns false when the user cancelled.
    virtual bool askText(const QString& caption, const QString& label, QString& value, bool secret) = 0;
    // The path chosen; false when the user cancelled (a prompt with nobody
    // to ask chooses nothing).
    virtual bool chooseFile(const FileRequest& request, QString& path)
    {
        (void)request;
        (void)path;
        return false;
    }
    // Wait window: non-blocking, text shown until closed.
    virtual void showWait(const QString& text) = 0;
    virtual void setWaitText(const QString& text) = 0;
    virtual void closeWait() = 0;
    // Hourglass cursor while a statement runs; leaving it also closes the
    // loading window.
    virtual void setBusy(bool) {}
};

// The prompt in force; the application installs the dialog prompt at start,
// tests install a scripted one. Never null: a silent default answers Ok/Yes.
Prompt& prompt();

// Runs a handler; an abandoned action ends silently here, so that it never
// unwinds through the event loop.
template <class F>
void IgnoreAbort(F&& f)
{
    try {
        f();
    } catch (const AbortFlowException&) {
    }
}
void setPrompt(std::shared_ptr<Prompt> p);

// Translation hook for message texts (filled by the dictionary layer). Returns
// the text unchanged when no translation is known.
using MessageTranslator = std::function<QString(const QString&)>;
void setMessageTranslator(MessageTranslator t);
QString translateMessage(const QString& text);

} // namespace morvian
