#pragma once
// "KKTC Merkez Bankası Kur Oku": the Northern Cyprus bank's bulletin of the
// date box's day listed in a grid; the transfer adds the currencies that
// have no rate of that day yet, and the window stays open.
#include "BankRateWindow.h"
#include "BulletinParser.h"

class QTableWidget;

namespace morvian {

class TFWebKurOkuKKTC : public BankRateWindow {
    Q_OBJECT
public:
    explicit TFWebKurOkuKKTC(QWidget* parent = nullptr);

    QTableWidget* DBGrid = nullptr;   // the rates read

    void BtnKurokuClick() override;
    void BtnKurAktarClick() override;

private:
    QList<CurrencyFigures> m_rates;   // the listed bulletin
};

} // namespace morvian
