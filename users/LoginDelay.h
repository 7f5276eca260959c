#pragma once
// The pause before a sign-in attempt after failures. Each user code (typed,
// case aside) keeps its own count on this desk: the first three failures
// cost nothing, each one after that makes the next attempt for that code
// wait twice as long as the one before, from a few seconds up to a cap. A
// success clears the code's count. Unknown codes count like known ones, so
// that the pause tells nothing about which codes exist.
//
// Times come from the application clock; the waiting itself goes through a
// replaceable function, so that tests run it against a fixed clock without
// sleeping.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

namespace morvian {

class LoginDelay {
public:
    static constexpr int kFreeFailures = 3;
    static constexpr qint64 kFirstDelayMs = 2000;
    static constexpr qint64 kMaxDelayMs = 60000;

    // The desk's one instance.
    static LoginDelay& instance();

    // How long an attempt for the code must still wait now (0 = none).
    qint64 waitBefore(const QString& userCode) const;
    // Waits what waitBefore says, through the wait function.
    void waitFor(const QString& userCode);
    void recordFailure(const QString& userCode);
    void recordSuccess(const QString& userCode);
    int failures(const QString& userCode) const;
    void clear();

    // The pause that follows the n-th failure in a row of one code.
    static qint64 delayAfter(int failures);

    // Waits the given milliseconds; by default a local event loop that keeps
    // the window painted but takes no input.
    using WaitFunction = std::function<void(qint64 ms)>;
    static void setWaitFunction(WaitFunction wait);

private:
    struct Entry {
        int failures = 0;
        QDateTime lastFailure;
    };
    static QString keyOf(const QString& userCode);
    QHash<QString, Entry> m_entries;
};

} // namespace morvian
