#pragma once
// "Üye İndirim Sebepleri": the discount reasons (KRUYEINDIRIM) a contract
// names, with their rate and the authorisation level kept with them.
#include "framework/TFStdDev.h"

namespace morvian {

class TFUYEINDIRIM : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUYEINDIRIM(QWidget* parent = nullptr);
};

} // namespace morvian
