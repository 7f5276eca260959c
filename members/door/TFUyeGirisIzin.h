#pragma once
// "Üyelik Tipleri Giriş İzinleri Tablosu": every entry permission row
// (KRUYEGIRIS_IZIN) with its type's name, edited on the record page with
// the weekday check list and the hour editors.
#include "framework/TFStdDev.h"

namespace morvian {

class TFUyeGirisIzin : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUyeGirisIzin(QWidget* parent = nullptr);

protected:
    void AfterShowList() override;
};

} // namespace morvian
