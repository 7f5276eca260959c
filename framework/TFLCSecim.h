#pragma once
// The check list "Liste": items to tick, OK and Cancel. Each item stands for
// a code, its text up to the first blank ("A Merkez" is the code "A").
#include "TFormML.h"

#include <functional>

class QListWidget;
class QPushButton;

namespace morvian {

class TFLCSecim : public TFormML {
    Q_OBJECT
public:
    explicit TFLCSecim(QWidget* parent = nullptr);

    QListWidget* CLB = nullptr;          // the check list
    QPushButton* BtnPost = nullptr;      // "&Tamam", result OK
    QPushButton* BtnVazgec = nullptr;    // "&Vazgeç", result Cancel, Escape

    // Fills the list; an item is ticked when ",code," occurs in the codes.
    void setItems(const QStringList& texts, const QString& currentCodes);
    // Codes of the ticked items, in list order.
    QStringList checkedCodes() const;
    // Ticks or unticks the item of a code; false when there is none.
    bool setChecked(const QString& code, bool on);

    static QString codeOfItem(const QString& text);

    // Called with each dialog of this kind once it is shown, from the event
    // loop of its exec(); tests tick and close it here.
    static std::function<void(TFLCSecim*)>& shownHook();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace morvian
