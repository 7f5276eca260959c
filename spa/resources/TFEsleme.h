#pragma once
// "Eşleme Tanımları": which resources go together. The first kind's
// resources on the left, the second kind's not yet paired with the focused
// one on the right, and its pairings below; "Oluştur" pairs the selected
// right-hand rows, "Geri Al" removes the selected pairings. Only the six
// pairings of the fixed list can be chosen.
#include "framework/TFormML.h"
#include "spa/resources/SpaPairings.h"

#include <QHash>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace morvian {

class TFEsleme : public TFormML {
    Q_OBJECT
public:
    explicit TFEsleme(QWidget* parent = nullptr);

    QComboBox* CB1 = nullptr;          // "1. Tablo"
    QComboBox* CB2 = nullptr;          // "2. Tablo"
    QLineEdit* EAra = nullptr;         // narrows the first list by name
    QTableWidget* DBG1 = nullptr;      // the first kind's resources
    QTableWidget* DBG2 = nullptr;      // the second kind's, not paired yet
    QTableWidget* DBG3 = nullptr;      // the focused resource's pairings
    QPushButton* BtnOlustur = nullptr;
    QPushButton* BtnGeriAl = nullptr;
    QPushButton* BtnTamam = nullptr;
    QPushButton* BtnKapat = nullptr;

    void FirstKindChosen();
    void SecondKindChosen();
    void FirstMoved();
    void Olustur();
    void GeriAl();
    // The focused first resource (0 when the list is empty).
    int firstId() const;

protected:
    void accept() override;

private:
    void fillFirst();
    void refreshRight();
    void refreshLower();
    void postPending();
    void showChangeError(const spa::PairingChange& change);

    std::optional<spa::Pairing> m_pairing;
    QHash<int, bool> m_pendingSuitable;   // RECID -> UYGUN not posted yet
    bool m_filling = false;
};

} // namespace morvian
