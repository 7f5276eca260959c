#pragma once
// "Toplu İşlem Listesi": the desk's sales, expenses and payments outside
// the membership (ISLEMTIPI 0), listed by date with what is left to pay.
#include "framework/TFStdDev.h"

namespace morvian {

class TFTIslem : public TFStdDev {
    Q_OBJECT
public:
    explicit TFTIslem(QWidget* parent = nullptr);
};

} // namespace morvian
