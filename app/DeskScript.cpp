/*
 * Watches the paint and hide events of the whole application and turns them into the steps of a
 * stored script. InstallDeskScript must run before the application object is built, because Qt
 * calls installPending once, while constructing it. Until m_main is set, paints lead to the login
 * and password steps; afterwards each paint goes to paintedAfterSignIn.
 */
#include "DeskScript.h"

#include "app/TFMain.h"
#include "users/TFLogin.h"
#include "users/TFSifreD.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace morvian {

namespace {

DeskScript& pending()
{
    static DeskScript script;
    return script;
}
bool g_wanted = false;

class ScriptFilter : public QObject {
public:
    ScriptFilter(DeskScript script, QObject* parent) : QObject(parent), m_script(std::move(script)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            if (m_main) {
                if (m_script.paintedAfterSignIn)
                    m_script.paintedAfterSignIn(watched);
            } else if (auto* login = qobject_cast<TFLogin*>(watched); login && !m_loginSeen) {
                m_loginSeen = true;
                // The zero timer runs the step from the event loop, after this paint is finished.
                // With the login as context, the call is dropped if the window is destroyed first.
                if (m_script.login)
                    QTimer::singleShot(0, login, [this, login] { m_script.login(login); });
            } else if (auto* change = qobject_cast<TFSifreD*>(watched); change && !m_changeSeen) {
                m_changeSeen = true;
                if (m_script.newPassword)
                    QTimer::singleShot(0, change, [this, change] { m_script.newPassword(change); });
            }
        } else if (event->type() == QEvent::Hide && qobject_cast<TFLogin*>(watched) && !m_hidden) {
            m_hidden = true;
            // Looks for the main window a turn later, once the code that hid the login has gone
            // on.
            QTimer::singleShot(0, qApp, [this] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* main = qobject_cast<TFMain*>(w))
                        m_main = main;
                if (m_script.signedIn)
                    m_script.signedIn(m_main);
            });
        }
        // The script only observes; each event still reaches its receiver.
        return false;
    }

private:
    DeskScript m_script;
    bool m_loginSeen = false, m_changeSeen = false, m_hidden = false;
    TFMain* m_main = nullptr;
};

void installPending()
{
    if (g_wanted)
        qApp->installEventFilter(new ScriptFilter(pending(), qApp));
}
Q_COREAPP_STARTUP_FUNCTION(installPending)

} // namespace

void InstallDeskScript(DeskScript script)
{
    pending() = std::move(script);
    g_wanted = true;
}

} // namespace morvian
