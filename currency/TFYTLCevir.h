#pragma once
// "TL-YTL Dönüsüm": converts between old and new Turkish lira in memory.
// Enter in a box, or the convert button, converts from the box that had
// the focus last.
#include "framework/TFormML.h"

class QLineEdit;
class QPushButton;

namespace morvian {

class TFYTLCevir : public TFormML {
    Q_OBJECT
public:
    explicit TFYTLCevir(QWidget* parent = nullptr);

    QLineEdit* ETL = nullptr;     // "TL"
    QLineEdit* EYTL = nullptr;    // "YTL"
    QPushButton* BtnCevir = nullptr;
    QPushButton* BtnKapat = nullptr;

    // Converts from the given box into the other; an unreadable amount
    // leaves the other box empty.
    void ConvertFrom(QLineEdit* source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_last = nullptr;
};

} // namespace morvian
