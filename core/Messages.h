#pragma once
// Message windows and the wait window, through the prompt interface.
#include "Prompt.h"

#include <QStringList>

namespace morvian {

void ShowMsg(const QString& text);
void ShowWarning(const QString& text);
// Shows the error and abandons the current action (throws AbortFlowException).
[[noreturn]] void ShowError(const QString& text);
// True for "&Evet". With canCancel, "&Vazgeç" abandons the current action.
bool Confirm(const QString& text, bool canCancel = false);
[[noreturn]] void AbortFlow(const QString& text = QString());
// The dictionary key is the format before its arguments are filled in
// ("%s" and "%d" take the arguments in order).
[[noreturn]] void AbortFlowFmt(const QString& format, const QStringList& args);
QString FormatMessage(const QString& format, const QStringList& args);
// System box with Yes/No/Cancel; true only for Yes.
bool AskYesNoCancel(const QString& text);

void ShowWait(const QString& text);
void SetWaitText(const QString& text);
void CloseWait();

} // namespace morvian
