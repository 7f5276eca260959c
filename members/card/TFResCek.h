#pragma once
// "Resim Çekme İşlemi": takes a member's photo from a camera. The live
// picture is frozen, a part of it is selected with the mouse, and that part
// (or the whole picture) is put into the member's photo, which "&KAYDET"
// stores. The window works on any CameraSource; without a camera it says so
// and keeps its live buttons off.
#include "framework/TFormML.h"

#include <QImage>
#include <QVariant>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace morvian {

class CameraSource;
class PictureView;
class TMorvianDB;

class TFResCek : public TFormML {
    Q_OBJECT
public:
    TFResCek(TMorvianDB& db, const QVariant& memberId, std::unique_ptr<CameraSource> source,
             QWidget* parent = nullptr);
    ~TFResCek() override;

    QComboBox* cbSurucu = nullptr;      // the cameras
    QPushButton* btnBasla = nullptr;    // "&BAŞLA": live video on and off
    QPushButton* btnDondur = nullptr;   // "&DONDUR"
    QPushButton* btnAktar = nullptr;    // "&AKTAR"
    QPushButton* btnKes = nullptr;      // "KE&S"
    QPushButton* btnKaydet = nullptr;   // "&KAYDET"
    QLabel* lblBoyut = nullptr;         // the video size, width "x" height
    QLabel* lblKameraYok = nullptr;     // shown when there is no camera
    PictureView* vwVideo = nullptr;     // live or frozen picture, selection
    PictureView* imgFoto = nullptr;     // the member's photo as it will be stored

    CameraSource& source() const { return *m_source; }
    bool frozen() const { return m_frozen; }
    // The photo put in by "&AKTAR" or "KE&S", not stored yet.
    const QImage& pendingPhoto() const { return m_pending; }

    void Basla(bool on);
    void Dondur();
    void Aktar();
    void Kes();
    void Kaydet();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillDevices();
    void showFrame(const QImage& frame);
    void updateButtons();

    TMorvianDB& m_db;
    QVariant m_memberId;
    std::unique_ptr<CameraSource> m_source;
    QImage m_pending;
    bool m_frozen = false;
    bool m_noCameraTold = false;
};

} // namespace morvian
