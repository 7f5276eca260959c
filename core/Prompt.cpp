/*
 * Holds the one prompt and the one translator the program shares, each in a function-local static
 * made on first use. Until setPrompt installs another, SilentPrompt answers at once, so code that
 * asks does not wait.
 */
#include "Prompt.h"

namespace morvian {
namespace {

class SilentPrompt : public Prompt {
public:
    PromptAnswer message(const MessageRequest& r) override
    {
        return r.kind == MessageKind::Question ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
    bool askText(const QString&, const QString&, QString&, bool) override { return false; }
    void showWait(const QString&) override {}
    void setWaitText(const QString&) override {}
    void closeWait() override {}
};

std::shared_ptr<Prompt>& current()
{
    static std::shared_ptr<Prompt> p = std::make_shared<SilentPrompt>();
    return p;
}

MessageTranslator& translator()
{
    static MessageTranslator t;
    return t;
}

} // namespace

Prompt& prompt() { return *current(); }

void setPrompt(std::shared_ptr<Prompt> p)
{
    // A null pointer brings the silent prompt back, so prompt() can dereference without a check.
    current() = p ? std::move(p) : std::make_shared<SilentPrompt>();
}

void setMessageTranslator(MessageTranslator t) { translator() = std::move(t); }

QString translateMessage(const QString& text)
{
    return translator() ? translator()(text) : text;
}

} // namespace morvian
