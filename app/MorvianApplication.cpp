/*
 * Catches what event handlers throw: an AbortFlowException ends the event silently, another
 * std::exception is logged and then shown.
 */
#include "MorvianApplication.h"
#include "core/Messages.h"
#include "framework/Desk.h"

namespace morvian {

bool MorvianApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AbortFlowException&) {
        return false;
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        WriteErrorLog(text);
        // A failure while showing the message is swallowed, so it cannot escape from the event
        // loop.
        try {
            ShowMsg(text);
        } catch (...) {
        }
        return false;
    }
}

} // namespace morvian
