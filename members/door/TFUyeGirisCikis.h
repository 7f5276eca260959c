#pragma once
// "Giriş Çıkış Formu": every visit row (UYEGELIS) as a standard list, newest
// first; editing follows the window's rights.
#include "framework/TFStdDev.h"

namespace morvian {

class TFUyeGirisCikis : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUyeGirisCikis(QWidget* parent = nullptr);
};

} // namespace morvian
