#pragma once
// A prompt that tests script: answers are taken in order, every message is
// recorded.
#include "core/Prompt.h"

#include <QList>
#include <QStringList>

namespace morvian::test {

class ScriptedPrompt : public Prompt {
public:
    QList<MessageRequest> messages;
    QList<PromptAnswer> answers;     // consumed in order; default Ok/Yes
    QStringList textAnswers;         // for askText; empty list = cancelled
    QStringList fileAnswers;         // for chooseFile, in order; empty list or "" = cancelled
    QList<FileRequest> fileRequests; // every file choice asked
    QStringList waitTexts;
    bool waitOpen = false;
    int busyDepth = 0;

    PromptAnswer message(const MessageRequest& r) override
    {
        messages << r;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return r.kind == MessageKind::Question ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
    bool askText(const QString&, const QString&, QString& value, bool) override
    {
        if (textAnswers.isEmpty())
            return false;
        value = textAnswers.takeFirst();
        return true;
    }
    bool chooseFile(const FileRequest& r, QString& path) override
    {
        fileRequests << r;
        path = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        return !path.isEmpty();
    }
    void showWait(const QString& t) override { waitOpen = true; waitTexts << t; }
    void setWaitText(const QString& t) override { waitTexts << t; }
    void closeWait() override { waitOpen = false; }
    void setBusy(bool on) override { busyDepth += on ? 1 : -1; }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : messages)
            out << m.originalText;
        return out;
    }
};

} // namespace morvian::test
