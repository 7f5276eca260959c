#pragma once
// "İşlem Girişi": a sale, an expense or a payment entered at the desk for a
// member. The member is found by card number, by the key of the member's
// visit or from the card list; the member's account balance and bonus
// show as soon as it is known. The rules (checks, the question, the rows
// written together) are DeskEntry's; the balances are MemberBalances'.
#include "DeskEntry.h"
#include "framework/TFSimple.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace morvian {

class TMorvianDB;

inline const QString kMemberInvoiceReport = QStringLiteral("UYEFAT.FR3");

class TFISLEMGIR : public TFSimple {
    Q_OBJECT
public:
    explicit TFISLEMGIR(QWidget* parent = nullptr);

    // Opens the dialog (through the opener, so the right to it is checked)
    // on the member, as the door and the card inspection open it.
    static void OpenFor(int uyeId, QWidget* parent = nullptr);

    QLineEdit* EKartNo = nullptr;       // "Kart No": looked up on every key
    QLineEdit* EAnahtar = nullptr;      // "Anahtar": looked up on Enter
    QPushButton* BtnAdiSoyadi = nullptr;// "Adı Soyadı": picks from the card list
    QLineEdit* EAdiSoyadi = nullptr;
    QLabel* LBakiye = nullptr;          // "Bakiye Borç : ..."
    QLabel* LBonus = nullptr;           // the member's bonus total
    QLabel* LEvrakNo = nullptr;
    QDateEdit* ETarih = nullptr;
    QWidget* PIslem = nullptr;          // the kind's row, hidden for a payment only
    QComboBox* CBIslem = nullptr;       // "Satış": GELIR and GIDER kinds
    QToolButton* BtnIslemSec = nullptr; // picks from the kinds window
    QLineEdit* ETutar = nullptr;        // GELIR
    QLineEdit* EBonus = nullptr;        // BONUS
    QLineEdit* EAciklama = nullptr;
    QRadioButton* RBExtra = nullptr;    // "İşlem Tipi": 0
    QRadioButton* RBUyelik = nullptr;   //               1
    QCheckBox* CBSadeceOdeme = nullptr;
    QComboBox* CBOdeme = nullptr;       // YAPILMADI and the TAHSILAT kinds
    QCheckBox* CBGercek = nullptr;      // "Gerçekleşti"
    QPushButton* BtnFatura = nullptr;   // "Fatura Ya&z"

    // The member shown (null when none) and the entry as the controls hold it.
    QVariant memberId() const { return m_uyeId; }
    void setMember(const QVariant& uyeId);
    DeskEntry entry() const;
    // The rows the last save wrote.
    const DeskEntryWritten& lastWritten() const { return m_written; }

public slots:
    void accept() override;   // "Kaydet"
    void reject() override;   // "Vazgeç"
    void BtnFaturaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMorvianDB& db() const;
    void buildBody();
    void fillLists();
    void fillKinds();
    void startRow();
    void showMember();
    void kindChosen();
    void amountChanged();
    void pickMember();
    void pickKind();
    void findByKey();
    // Checks, asks and writes; false when nothing was written.
    bool saveEntry();
    void printInvoice();

    QVariant m_uyeId;
    QVariant m_forMember;     // given by OpenFor
    QString m_memberName;
    bool m_started = false;
    DeskEntryWritten m_written;
};

} // namespace morvian
