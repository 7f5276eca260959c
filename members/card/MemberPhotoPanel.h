#pragma once
// The member card's photo: the picture as large as the tab allows, and the
// buttons that copy it, paste one, load one from a file or take one with
// the camera. Nothing is stored before the card itself exists.
#include "MemberCardTab.h"

#include <functional>
#include <memory>

class QPushButton;

namespace morvian {

class CameraSource;
class PictureView;

class MemberPhotoPanel : public MemberCardTab {
    Q_OBJECT
public:
    explicit MemberPhotoPanel(MemberCardContext& card, QWidget* parent = nullptr);

    // The image open dialog; tests answer with a path ("" = cancelled).
    // The camera the capture window uses; tests give a fake one.
    using CameraFactory = std::function<std::unique_ptr<CameraSource>()>;
    static CameraFactory& cameraFactory();

    PictureView* imgFoto = nullptr;
    QPushButton* btnKopyala = nullptr;
    QPushButton* btnYapistir = nullptr;
    QPushButton* btnDosyadan = nullptr;
    QPushButton* btnKamera = nullptr;

    void showMember() override;

    void Kopyala();
    void Yapistir();
    void Dosyadan();
    void Kamera();

private:
    void store(const QImage& picture);
};

} // namespace morvian
