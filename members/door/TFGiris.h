#pragma once
// "Giriş Çıkış Formu" (F4), the card inspection window: a card is read (or
// a member picked from the list), the member's card, type, balances, this
// month's visit days against the type's limit and the latest visit are
// shown; "Tamamla" checks the key ("Bu Anahtar Kullanılmakta ") and lets the
// member in through the door service: the only contract that allows an
// entry is entered at once, several open the card check-in window to choose.
#include "DoorService.h"
#include "framework/TFSimple.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace morvian {

class PictureView;
class TMorvianDB;

class TFGiris : public TFSimple {
    Q_OBJECT
public:
    explicit TFGiris(QWidget* parent = nullptr);
    TFGiris(TMorvianDB& db, QWidget* parent = nullptr);

    QLineEdit* EKartNo = nullptr;      // "Kartı Okutunuz :"
    QComboBox* CBUye = nullptr;        // "veya Listeden Seçiniz :"
    QLineEdit* EAno = nullptr;         // "Anahtar No :"
    QPushButton* BtnTamamla = nullptr; // "Tamamla"
    QPushButton* BtnIslemGir = nullptr;// "&İşlem Gir"
    QPushButton* BtnCik = nullptr;     // "&Çık"
    QTabWidget* PCYon = nullptr;       // the direction page: "Giriş"
    PictureView* imgFoto = nullptr;
    QLabel *lblAdi = nullptr, *lblSoyadi = nullptr, *lblTarihAraligi = nullptr, *lblUyelik = nullptr,
           *lblUyeTipi = nullptr,
           *lblSaatAraligi = nullptr, *lblBakiye = nullptr, *lblEkstra = nullptr, *lblMesaj = nullptr,
           *lblToplamKontur = nullptr, *lblKullanilanKontur = nullptr, *lblKisiTip = nullptr,
           *lblOncekiTarih = nullptr, *lblOncekiSaat = nullptr, *lblOncekiAnahtar = nullptr, *lblOncekiTip = nullptr;

    // Reading: the card box's number (or the member picked in the list). A
    // card that is not found ends it without a message; a used-up monthly
    // limit is shown and ends it.
    void Read();
    // Completion after a successful reading.
    void Tamamla();
    int memberId() const { return m_uyeId; }
    bool readDone() const { return m_read; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void clearMember();
    void readMember(int uyeId);
    void showBalances();
    TMorvianDB& m_db;
    int m_uyeId = 0;
    bool m_read = false;
    MemberBalances m_balances;
};

} // namespace morvian
