#pragma once
// The card check-in window: finds the member by card number or name, shows
// one tile per contract valid today (at most four) with its state, and
// records the entry or exit of the tile clicked. Every decision and every
// write is the door service's (DoorService.h); the window paints, asks and
// shows. A one-second timer keeps the clock and decides the tiles again
// when the minute changes, so permission hours take effect without a new
// search. Touch and keyboard: tiles are clicked or numbered 1-4, Enter
// takes the only tile that may be clicked, the key box and the search
// field have a numeric keypad.
#include "DoorService.h"
#include "framework/TFormML.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace morvian {

class PictureView;
class TMorvianDB;
class TFGirisCikis;

// The tiles' paint box: 100 pixels a tile, stacked from the top.
class TileBox : public QWidget {
    Q_OBJECT
public:
    explicit TileBox(TFGirisCikis& owner, QWidget* parent);
    static constexpr int kTileHeight = 100;
    QRect tileRect(int index) const;
    int tileAt(const QPoint& p) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void paintTile(QPainter& p, int index);
    TFGirisCikis& m_owner;
    int m_hot = -1;
    int m_pressed = -1;
};

// The numeric keypad that drops down under a field.
class DoorKeypad : public QFrame {
    Q_OBJECT
public:
    explicit DoorKeypad(QWidget* parent);
    void openFor(QLineEdit* field);
    QLineEdit* field() const { return m_field; }
    void press(const QString& key);   // "0".."9", "Sil", "Kapat"
signals:
    void posted(QLineEdit* field);

private:
    QPointer<QLineEdit> m_field;
};

class TFGirisCikis : public TFormML {
    Q_OBJECT
public:
    TFGirisCikis(TMorvianDB& db, QWidget* parent = nullptr);
    ~TFGirisCikis() override;

    // Opens the window, modal, for a search text or (with an empty text) a
    // member; the result is QDialog's (Accepted after a pass).
    static int ShowForm(TMorvianDB& db, const QString& searchText, int uyeId = 0);
    // The window being shown, if any.
    static TFGirisCikis* FGirisCikis();

    QLineEdit* txtArama = nullptr;     // "Üye Kart No veya Üye Adını Soyadı Girin..."
    QPushButton* btnBul = nullptr;     // "Bul"
    QPushButton* btnAramaTus = nullptr;
    QLabel* lblSaat = nullptr;         // the clock
    QLabel* lblAdiSoyadi = nullptr;
    QLabel* lblMesaj = nullptr;        // GIRISMESAJ
    QLabel* lblEkstra = nullptr;       // "Ekstra Bakiyeniz :" value
    QLabel* lblBakiye = nullptr;       // "Toplam Bakiyeniz :" value
    PictureView* imgFoto = nullptr;
    QLineEdit* txtAnahtar = nullptr;   // "Anahtar No :"
    QPushButton* btnAnahtarTus = nullptr;
    DoorKeypad* keypad = nullptr;
    TileBox* pBox = nullptr;
    QPushButton* btnKapat = nullptr;   // "Kapat", also Esc

    // Step 1: a search by text (card number or name); empty lists by name.
    // Finds the member by card or name and shows their tiles; false, after
    // telling so, when no member has the card or name.
    bool Search(const QString& text);
    // The member by id.
    void ShowMember(int uyeId);
    // A tile clicked (or chosen by digit or Enter).
    void TileClick(int index);
    // Enter: the only tile that may be clicked, if there is one.
    void EnterOnOnlyTile();
    // The minute timer's work, also called by tests with a moment.
    void Tick(const QDateTime& now);

    const DoorState& state() const { return m_state; }
    // A tile may be clicked: an allowed pass, or an entry at its monthly
    // limit (the click says so and writes nothing but the refusal's trace).
    bool tileClickable(int index) const;
    int clickableCount() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The constructor's steps, in order.
    QHBoxLayout* buildSearchRow();
    QWidget* buildMemberPanel();
    QHBoxLayout* buildCloseRow();
    void connectControls();
    void startClock();
    void load(int uyeId);
    void showState();
    TMorvianDB& m_db;
    DoorState m_state;
    QTimer* m_timer = nullptr;
    int m_minute = -1;
};

// "Üye Seç": the found members; OK takes the chosen one.
class TFGirisCikisUyeSec : public TFormML {
    Q_OBJECT
public:
    TFGirisCikisUyeSec(const QList<DoorMatch>& matches, QWidget* parent = nullptr);
    QTableWidget* grid = nullptr;
    QPushButton* btnTamam = nullptr;
    QPushButton* btnVazgec = nullptr;
    // The chosen row (the first when none is chosen).
    int chosen() const;
    // Runs the dialog; the index chosen, or -1 on cancel.
    static int Choose(const QList<DoorMatch>& matches, QWidget* parent);
};

} // namespace morvian
