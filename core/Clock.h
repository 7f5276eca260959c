#pragma once
// "Today" and "now" come from one injectable clock; SQL never asks the engine.
#include <QDate>
#include <QDateTime>
#include <memory>

namespace morvian {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }
private:
    QDateTime m_at;
};

Clock& appClock();
void setAppClock(std::shared_ptr<Clock> c);

// Whole days since 30 December 1899 (the desktop platform's day zero); SQL
// gets the same number from Dialect::dayNumberExpr.
qint64 dayNumber(const QDate& d);

} // namespace morvian
