#pragma once
// Tells the windows of this desk that a member's account has changed (a
// sale or payment at the desk, a row of the card's account tab, claims
// realised, a monthly batch), so that every balance on screen is read again
// at once instead of showing what it read before.
#include <QObject>

namespace morvian {

class AccountChanges : public QObject {
    Q_OBJECT
public:
    static AccountChanges& instance();
    // After the change is committed. 0: the accounts of any members.
    static void announce(int uyeId);
    // Whether a change announced for `changed` concerns the member `shown`.
    static bool concerns(int changed, int shown) { return changed == 0 || changed == shown; }

signals:
    void changed(int uyeId);
};

} // namespace morvian
