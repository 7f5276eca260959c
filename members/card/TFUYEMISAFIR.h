#pragma once
// "Üye Misafirleri": the guests members bring (UYEMISAFIR). Opened for one
// member (the filter "UYEID=0" and the id) from the visit list or the member
// card, or for every member from the menu. A new guest row is dated today
// and belongs to the member the window was opened for, if any.
#include "framework/TFStdDev.h"

namespace morvian {

class TFUYEMISAFIR : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUYEMISAFIR(QWidget* parent = nullptr);
    // The member whose guests are being added (UYEID as text); empty for
    // the list of every member, where a new guest has no member until one
    // is chosen.
    static QString& PendingMemberId();
    // Opens the guest list of one member, or of everyone with 0.
    static void OpenFor(int uyeId);
};

} // namespace morvian
