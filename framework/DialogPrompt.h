#pragma once
// The desk's prompt: real windows for messages, questions, input boxes,
// file choices and the wait notes.
#include "core/Prompt.h"

namespace morvian {

class DialogPrompt : public Prompt {
public:
    PromptAnswer message(const MessageRequest& request) override;
    bool askText(const QString& caption, const QString& label, QString& value, bool secret) override;
    bool chooseFile(const FileRequest& request, QString& path) override;
    void showWait(const QString& text) override;
    void setWaitText(const QString& text) override;
    void closeWait() override;
    void setBusy(bool on) override;

    int busyDepth() const { return m_busy; }

private:
    int m_busy = 0;
};

} // namespace morvian
