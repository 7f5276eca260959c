/*
 * Shows a member's photo and offers four ways to move pictures in and out of it. Pasting and
 * loading from a file end in store, which writes through MemberPhoto and then reads the photo back
 * with showMember; the camera window gets the database and the member's id itself, and the panel
 * reloads after it closes. Each button action first asks the card whether it has been saved.
 */
#include "MemberPhotoPanel.h"

#include "MemberPhoto.h"
#include "PictureView.h"
#include "QtCameraSource.h"
#include "TFResCek.h"
#include "core/Dictionary.h"
#include "core/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvian {

// The factory is one static object handed out by reference, so assigning to it changes the camera
// source of every panel's later Kamera calls. The default makes a new QtCameraSource for each
// call.
MemberPhotoPanel::CameraFactory& MemberPhotoPanel::cameraFactory()
{
    static CameraFactory factory = [] { return std::unique_ptr<CameraSource>(new QtCameraSource); };
    return factory;
}

MemberPhotoPanel::MemberPhotoPanel(MemberCardContext& card, QWidget* parent) : MemberCardTab(card, parent)
{
    setObjectName(QStringLiteral("pnlFoto"));
    imgFoto = new PictureView(this);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));

    auto* bar = new QHBoxLayout;
    auto add = [&](const char* name, const char* text, void (MemberPhotoPanel::*action)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Otherwise Enter pressed in a dialog could click one of these buttons.
        b->setAutoDefault(false);
        // The action is captured by value because the connection outlives this lambda's
        // parameters. Each click runs inside IgnoreAbort.
        connect(b, &QPushButton::clicked, this, [this, action] { IgnoreAbort([&] { (this->*action)(); }); });
        bar->addWidget(b);
        return b;
    };
    btnKopyala = add("btnKopyala", "Kopyala", &MemberPhotoPanel::Kopyala);
    btnYapistir = add("btnYapistir", "Yapıştır", &MemberPhotoPanel::Yapistir);
    btnDosyadan = add("btnDosyadan", "Dosyadan", &MemberPhotoPanel::Dosyadan);
    btnKamera = add("btnKamera", "Kamera", &MemberPhotoPanel::Kamera);
    bar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgFoto, 1);
    layout->addLayout(bar);
}

void MemberPhotoPanel::showMember()
{
    // Without a database the view is emptied, so the photo of a member shown before does not stay.
    imgFoto->setPicture(card().database() ? MemberPhoto(*card().database()).read(card().memberId()) : QImage());
    // Either right is enough to change the photo. Copying changes nothing, so its button is left
    // as it is.
    const bool change = card().canInsert() || card().canModify();
    btnYapistir->setEnabled(change);
    btnDosyadan->setEnabled(change);
    btnKamera->setEnabled(change);
}

void MemberPhotoPanel::store(const QImage& picture)
{
    QString error;
    if (!MemberPhoto(*card().database()).store(card().memberId(), picture, &error))
        ShowError(error);
    // Reading back shows the picture as stored, scaled down and compressed, rather than the one
    // handed in.
    showMember();
}

void MemberPhotoPanel::Kopyala()
{
    if (!card().requireSavedCard())
        return;
    if (!imgFoto->picture().isNull())
        QApplication::clipboard()->setImage(imgFoto->picture());
}

void MemberPhotoPanel::Yapistir()
{
    if (!card().requireSavedCard())
        return;
    const QImage picture = QApplication::clipboard()->image();
    // A clipboard without an image gives a null picture, and the stored photo is left alone.
    if (!picture.isNull())
        store(picture);
}

void MemberPhotoPanel::Dosyadan()
{
    if (!card().requireSavedCard())
        return;
    // The filter follows the image formats Qt can read at run time: bmp and png, for example, give
    // "Resim Dosyaları (*.bmp *.png)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QString file;
    if (!prompt().chooseFile({FileChoiceKind::Open, TranslateText(QStringLiteral("Dosyadan")),
                              QStringLiteral("Resim Dosyaları (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'),
                              QString()},
                             file))
        return;
    const QImage picture(file);
    if (picture.isNull())
        ShowError(QStringLiteral("Resim okunamadı : ") + file);
    store(picture);
}

void MemberPhotoPanel::Kamera()
{
    if (!card().requireSavedCard())
        return;
    ShowMsg(QStringLiteral("Lütfen Kamerayı Bilgisayarına Bağlayıp, Açınız"));
    // The first pair of parentheses fetches the factory, the second calls it, so each window gets
    // its own camera source.
    TFResCek window(*card().database(), card().memberId(), cameraFactory()(), this);
    window.ml().freeOnClose = false;   // lives on this stack
    window.exec();
    showMember();
}

} // namespace morvian
