#pragma once
// The output question of a report run: "&Ekranda Göster" (default),
// "&Yazdır", "E-&Mail", "&Dizayn", "&Vazgeç". The current report's name is
// the hint of the design button.
#include "ReportRunner.h"
#include "framework/TFormML.h"

class QPushButton;

namespace morvian {

class TFRSor : public TFormML {
    Q_OBJECT
public:
    explicit TFRSor(QWidget* parent = nullptr);
    ReportChoice choice() const { return m_choice; }
    QPushButton *BtnEkran, *BtnYazdir, *BtnMail, *BtnDizayn, *BtnVazgec;
    // Shows the question modally; Escape is Vazgeç.
    static ReportChoice ask();

private:
    ReportChoice m_choice = ReportChoice::Cancel;
};

} // namespace morvian
