/*
 * Puts messages and questions to the user through prompt() and turns the answers into a bool or an
 * AbortFlowException. Most calls go through show, which hands over both the original and the
 * translated text. Errors are shown first and thrown afterwards, so the caller's remaining steps
 * are skipped. The wait window calls swallow whatever the prompt throws, so a failing wait window
 * does not stop the work it accompanies.
 */
#include "Messages.h"

namespace morvian {

static PromptAnswer show(MessageKind kind, const QString& text, bool withNo, bool withCancel, bool systemBox = false)
{
    MessageRequest r;
    r.kind = kind;
    r.originalText = text;
    r.text = translateMessage(text);
    r.withNo = withNo;
    r.withCancel = withCancel;
    r.systemBox = systemBox;
    return prompt().message(r);
}

void ShowMsg(const QString& text) { show(MessageKind::Info, text, false, false); }
void ShowWarning(const QString& text) { show(MessageKind::Warning, text, false, false); }

void ShowError(const QString& text)
{
    show(MessageKind::Error, text, false, false);
    throw AbortFlowException();
}

bool Confirm(const QString& text, bool canCancel)
{
    const PromptAnswer a = show(MessageKind::Question, text, true, canCancel);
    // Without canCancel a Cancel answer does not throw; it falls through and counts as no.
    if (a == PromptAnswer::Cancel && canCancel)
        throw AbortFlowException();
    return a == PromptAnswer::Yes || a == PromptAnswer::Ok;
}

void AbortFlow(const QString& text)
{
    ShowError(text.isEmpty() ? QStringLiteral("Program Akışı Durduruldu") : text);
}

QString FormatMessage(const QString& format, const QStringList& args)
{
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar c = format[i + 1];
            if (c == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if (c == QLatin1Char('s') || c == QLatin1Char('d') || c == QLatin1Char('f') || c == QLatin1Char('n')) {
                // A placeholder without an argument becomes empty text, and surplus arguments are
                // ignored: "%s: %d%%" with "A" and "5" gives "A: 5%".
                out += next < args.size() ? args[next] : QString();
                ++next;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

void AbortFlowFmt(const QString& format, const QStringList& args)
{
    MessageRequest r;
    r.kind = MessageKind::Error;
    r.originalText = FormatMessage(format, args);
    // Arguments are filled in by position, so a translated format must keep the placeholders in
    // the original order.
    r.text = FormatMessage(translateMessage(format), args);
    prompt().message(r);
    throw AbortFlowException();
}

bool AskYesNoCancel(const QString& text)
{
    // Cancel gives false here, the same as No; nothing is thrown.
    return show(MessageKind::Question, text, true, true, true) == PromptAnswer::Yes;
}

void ShowWait(const QString& text)
{
    try {
        prompt().showWait(translateMessage(text));
    } catch (...) {
    }
}

void SetWaitText(const QString& text)
{
    try {
        // Unlike ShowWait, this passes the text on untranslated.
        prompt().setWaitText(text);
    } catch (...) {
    }
}

void CloseWait()
{
    try {
        prompt().closeWait();
    } catch (...) {
    }
}

} // namespace morvian
