#pragma once
// Brings the login back after a long time without keyboard or mouse input,
// when "Login"/"Uzun Sure Kullanilmadiginda LOGIN ekrani gelsin" is "1".
#include <QObject>
#include <QTimer>
#include <functional>

namespace morvian {

class IdleLogin : public QObject {
    Q_OBJECT
public:
    explicit IdleLogin(QObject* parent = nullptr);
    // Reads the switch and the minutes; starts or stops the timer.
    void configure();
    void stop() { m_timer.stop(); }
    bool active() const { return m_timer.isActive(); }
    int intervalMs() const { return m_timer.interval(); }
    // Runs the login; false when the user gave up (the program ends).
    std::function<bool()> signIn;
    std::function<void()> quit;
    // What the timer's time-out does.
    void onTimeout();
    // The login now, whatever the switch says (the database changed under
    // the session); leaving it ends the program.
    void signInAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
    bool m_enabled = false;
};

} // namespace morvian
