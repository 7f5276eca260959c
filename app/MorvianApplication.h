#pragma once
#include <QApplication>

namespace morvian {

// Abandoning the current action is a silent exception; it ends here, where
// the event loop dispatches, so the rest of the handler does not run and the
// program goes on. Other exceptions are filed and shown.
class MorvianApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace morvian
