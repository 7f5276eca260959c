#pragma once
// "Döviz Listesi": the currencies (DOVIZ). An empty list gets its first
// four currencies when the window opens.
#include "framework/TFStdDev.h"

namespace morvian {

class TFDoviz : public TFStdDev {
    Q_OBJECT
public:
    explicit TFDoviz(QWidget* parent = nullptr);
};

} // namespace morvian
