#pragma once
// "Taksit Tanımları": the instalment plans (UYETAKSIT) a contract names.
#include "framework/TFStdDev.h"

namespace morvian {

class TFSpaTaksit : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSpaTaksit(QWidget* parent = nullptr);
};

} // namespace morvian
