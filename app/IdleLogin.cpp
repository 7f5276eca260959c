/*
 * Restarts a one-shot timer on key, mouse and wheel input anywhere in the application, and asks
 * for a new login through signIn when it runs out. The timer first runs after configure(), which
 * is called again after each successful login. Giving up the login calls quit.
 */
#include "IdleLogin.h"
#include "framework/Desk.h"

#include <QCoreApplication>
#include <QEvent>

namespace morvian {

IdleLogin::IdleLogin(QObject* parent) : QObject(parent)
{
    m_timer.setObjectName(QStringLiteral("TimerIdle"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &IdleLogin::onTimeout);
    QCoreApplication::instance()->installEventFilter(this);
}

void IdleLogin::configure()
{
    m_enabled = ReadConfigStr(QStringLiteral("Login"), QStringLiteral("Uzun Sure Kullanilmadiginda LOGIN ekrani gelsin"),
                              QStringLiteral("0"))
        == QLatin1String("1");
    // A zero or negative setting becomes one minute; the default of 30 gives 1,800,000 ms.
    const int minutes = qMax(1, ReadConfigInt(QStringLiteral("Login"),
                                              QStringLiteral("Kullanilmadiginda LOGIN ekrani icin sure (dk)"), 30));
    m_timer.setInterval(minutes * 60 * 1000);
    if (m_enabled)
        m_timer.start();
    else
        m_timer.stop();
}

bool IdleLogin::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: case QEvent::MouseButtonPress: case QEvent::MouseMove: case QEvent::Wheel:
        // Input only prolongs a running timer; it must not start one that is switched off or
        // stopped for the login.
        if (m_timer.isActive())
            m_timer.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void IdleLogin::onTimeout()
{
    m_timer.stop();
    if (!m_enabled)
        return;
    signInAgain();
}

void IdleLogin::signInAgain()
{
    m_timer.stop();
    if (!signIn)
        return;
    if (!signIn()) {
        if (quit)
            quit();
        return;
    }
    configure();
}

} // namespace morvian
