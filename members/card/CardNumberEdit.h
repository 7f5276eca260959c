#pragma once
// The card number box of the cards on file. It shows the number masked to
// its last four digits; only while the user is in it to edit does it show
// the whole number, opened from its seal. What is typed is checked and
// written to the row sealed (see CardOnFile).
#include <QLineEdit>

namespace morvian {

class TDDSet;

class CardNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CardNumberEdit(TDDSet* cards, QWidget* parent = nullptr);
    // Shows the current row's number masked (not while it is being edited).
    void reload();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void take();
    TDDSet* m_cards;
    QString m_opened;     // the number as opened when editing began
    bool m_editing = false;
};

} // namespace morvian
