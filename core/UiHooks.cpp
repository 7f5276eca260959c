/*
 * Keeps one shared set of callbacks for the whole process and forwards trace lines and status
 * texts to those that are set.
 */
#include "UiHooks.h"
#include "Clock.h"
#include "Secrets.h"

#include <QTime>

namespace morvian {

UiHooks& uiHooks()
{
    static UiHooks h;
    return h;
}

void TraceSql(const QString& text, bool isError)
{
    UiHooks& h = uiHooks();
    if (!h.traceOn || !h.traceLine)
        return;
    h.traceLine(appClock().now().time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + maskSecrets(text),
                isError);
}

void ShowStatusText(const QString& text, int panel)
{
    // An exception from the callback ends here, so a status text cannot interrupt the work that
    // reports it.
    try {
        UiHooks& h = uiHooks();
        if (!h.statusText)
            return;
        h.statusText(text, panel);
    } catch (...) {
    }
}

} // namespace morvian
