#pragma once
// "Gunluk Kur Girisi": the daily rates (DOVIZISL), newest day first, with
// the date bar on TARIH (today when the window opens). Its operations copy
// a day's rates to today (F2), read them from the central bank (F3) and
// copy the first day of the bar to the day after (F4).
#include "framework/TFStdDev.h"

class QAction;

namespace morvian {

class TFKurGir2 : public TFStdDev {
    Q_OBJECT
public:
    explicit TFKurGir2(QWidget* parent = nullptr);

    QAction* ABuguneKopyala = nullptr;   // F2
    QAction* AMerkezBankasi = nullptr;   // F3
    QAction* AYarinaKopyala = nullptr;   // F4

    void CopyToToday();
    void ReadFromBank();
    void CopyToNextDay();
};

} // namespace morvian
