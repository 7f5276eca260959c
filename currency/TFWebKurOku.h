#pragma once
// "TC Merkez Bankası Kur Oku": the TCMB bulletin of the date box's day in
// four boxes per currency (forex and banknote buying and selling), which the
// desk may correct before the transfer writes them as the day's rates.
#include "BankRateWindow.h"

#include <QHash>

class QLineEdit;

namespace morvian {

class TFWebKurOku : public BankRateWindow {
    Q_OBJECT
public:
    explicit TFWebKurOku(QWidget* parent = nullptr);

    // The box of a currency (USD, EUR, ...) and a figure 1..4; its object
    // name is the currency's letter and the digit ("u1", "e4").
    QLineEdit* box(const QString& code, int figure) const;
    // The code euro rates are stored under.
    QString euroCode() const { return m_euro; }

    void BtnKurokuClick() override;
    void BtnKurAktarClick() override;

protected:
    void prepare() override;

private:
    QHash<QString, QLineEdit*> m_boxes;   // code + digit
    QString m_euro;
    QDate m_readDay;   // the day the boxes were read for (invalid: typed by hand)
};

} // namespace morvian
