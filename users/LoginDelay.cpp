/*
 * Turns repeated failed sign-ins into a growing pause, using a failure count and last failure time
 * kept in memory per user code. An attempt calls waitFor first, then recordFailure or
 * recordSuccess once the password has been judged, because the pause is worked out from what those
 * two left behind. Time already passed since the last failure is taken off it.
 */
#include "LoginDelay.h"

#include "core/Clock.h"
#include "core/TurkishText.h"

#include <QEventLoop>
#include <QTimer>

namespace morvian {

namespace {

void waitInEventLoop(qint64 ms)
{
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    // Keys and clicks stay queued while this loop runs; timers and repaints go on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

LoginDelay::WaitFunction& waitFunction()
{
    static LoginDelay::WaitFunction wait = waitInEventLoop;
    return wait;
}

} // namespace

LoginDelay& LoginDelay::instance()
{
    static LoginDelay delay;
    return delay;
}

QString LoginDelay::keyOf(const QString& userCode) { return turkishUpper(userCode.trimmed()); }

qint64 LoginDelay::delayAfter(int failures)
{
    if (failures < kFreeFailures)
        return 0;
    qint64 ms = kFirstDelayMs;
    // The third failure gives 2000 ms, the fourth 4000, the seventh 32000; the eighth reaches
    // 64000, which qMin cuts to 60000. Stopping at the cap also keeps a large count from
    // overflowing.
    for (int n = kFreeFailures; n < failures && ms < kMaxDelayMs; ++n)
        ms *= 2;
    return qMin(ms, kMaxDelayMs);
}

qint64 LoginDelay::waitBefore(const QString& userCode) const
{
    const auto it = m_entries.constFind(keyOf(userCode));
    if (it == m_entries.constEnd())
        return 0;
    const qint64 delay = delayAfter(it->failures);
    if (delay == 0)
        return 0;
    const qint64 passed = it->lastFailure.msecsTo(appClock().now());
    // A clock set back does not shorten the pause.
    return passed < 0 ? delay : qMax<qint64>(0, delay - passed);
}

void LoginDelay::waitFor(const QString& userCode)
{
    const qint64 ms = waitBefore(userCode);
    if (ms > 0)
        waitFunction()(ms);
}

void LoginDelay::recordFailure(const QString& userCode)
{
    Entry& e = m_entries[keyOf(userCode)];
    ++e.failures;
    e.lastFailure = appClock().now();
}

void LoginDelay::recordSuccess(const QString& userCode) { m_entries.remove(keyOf(userCode)); }

int LoginDelay::failures(const QString& userCode) const { return m_entries.value(keyOf(userCode)).failures; }

void LoginDelay::clear() { m_entries.clear(); }

void LoginDelay::setWaitFunction(WaitFunction wait) { waitFunction() = wait ? std::move(wait) : waitInEventLoop; }

} // namespace morvian
