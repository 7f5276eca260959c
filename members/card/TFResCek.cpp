/*
 * Takes a photo for one member: showFrame puts frames from the camera source into vwVideo, Dondur
 * freezes the last one, Aktar or Kes copies the selected part to m_pending and previews it in
 * imgFoto, and Kaydet stores it. The checked state of btnBasla is the switch for live video: code
 * that wants it on or off toggles the button, and the toggled signal runs Basla, which starts or
 * stops the source. updateButtons works out which controls are usable from the camera list, the
 * picture on show and m_frozen, so it has to run after a change to one of these.
 */
#include "TFResCek.h"

#include "CameraSource.h"
#include "MemberPhoto.h"
#include "PictureView.h"
#include "core/Messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace morvian {

namespace {

const char* const kNoCamera = "Bilgisayara bağlı kamera bulunamadı.";

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Otherwise Enter in the dialog could press one of these buttons.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFResCek::TFResCek(TMorvianDB& db, const QVariant& memberId, std::unique_ptr<CameraSource> source, QWidget* parent)
    : TFormML(parent), m_db(db), m_memberId(memberId), m_source(std::move(source))
{
    setObjectName(QStringLiteral("FResCek"));
    setWindowTitle(QStringLiteral("Resim Çekme İşlemi"));

    vwVideo = new PictureView(this);
    vwVideo->setObjectName(QStringLiteral("vwVideo"));
    vwVideo->setMinimumSize(320, 240);

    auto* side = new QWidget(this);
    auto* grid = new QGridLayout(side);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* lblSurucu = new QLabel(QStringLiteral("Sürücü"), side);
    cbSurucu = new QComboBox(side);
    cbSurucu->setObjectName(QStringLiteral("cbSurucu"));
    cbSurucu->setMinimumWidth(180);
    KeepUntranslated(cbSurucu);   // the cameras' own names
    lblSurucu->setBuddy(cbSurucu);
    auto* lblVideo = new QLabel(QStringLiteral("Video Boyutu"), side);
    lblBoyut = new QLabel(side);
    lblBoyut->setObjectName(QStringLiteral("lblBoyut"));
    KeepUntranslated(lblBoyut);
    lblKameraYok = new QLabel(QString::fromUtf8(kNoCamera), side);
    lblKameraYok->setObjectName(QStringLiteral("lblKameraYok"));
    lblKameraYok->setWordWrap(true);
    lblKameraYok->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    grid->addWidget(lblSurucu, 0, 0);
    grid->addWidget(cbSurucu, 0, 1);
    grid->addWidget(lblVideo, 1, 0);
    grid->addWidget(lblBoyut, 1, 1);
    grid->addWidget(lblKameraYok, 2, 0, 1, 2);

    btnBasla = button(QStringLiteral("btnBasla"), QStringLiteral("&BAŞLA"), side);
    btnBasla->setCheckable(true);
    btnDondur = button(QStringLiteral("btnDondur"), QStringLiteral("&DONDUR"), side);
    btnAktar = button(QStringLiteral("btnAktar"), QStringLiteral("&AKTAR"), side);
    btnKes = button(QStringLiteral("btnKes"), QStringLiteral("KE&S"), side);
    btnKaydet = button(QStringLiteral("btnKaydet"), QStringLiteral("&KAYDET"), side);
    grid->addWidget(btnBasla, 3, 0);
    grid->addWidget(btnDondur, 3, 1);
    grid->addWidget(btnAktar, 4, 0);
    grid->addWidget(btnKes, 4, 1);

    auto* lblFoto = new QLabel(QStringLiteral("Üye Fotoğrafı"), side);
    imgFoto = new PictureView(side);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setMinimumSize(150, 200);
    grid->addWidget(lblFoto, 5, 0, 1, 2);
    grid->addWidget(imgFoto, 6, 0, 1, 2);
    grid->addWidget(btnKaydet, 7, 0, 1, 2);
    grid->setRowStretch(6, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(vwVideo, 1);
    layout->addWidget(side);

    // Only the preview is filled; m_pending stays null, so saving without a transfer writes
    // nothing.
    imgFoto->setPicture(MemberPhoto(m_db).read(m_memberId));

    // Connected to toggled and not clicked, because setChecked from code has to run Basla as well.
    connect(btnBasla, &QPushButton::toggled, this, [this](bool on) { IgnoreAbort([&] { Basla(on); }); });
    connect(btnDondur, &QPushButton::clicked, this, [this] { IgnoreAbort([&] { Dondur(); }); });
    connect(btnAktar, &QPushButton::clicked, this, [this] { IgnoreAbort([&] { Aktar(); }); });
    connect(btnKes, &QPushButton::clicked, this, [this] { IgnoreAbort([&] { Kes(); }); });
    connect(btnKaydet, &QPushButton::clicked, this, [this] { IgnoreAbort([&] { Kaydet(); }); });
    // The activated signal comes from the user's choice alone, so rebuilding the list in
    // fillDevices does not restart the camera.
    connect(cbSurucu, &QComboBox::activated, this, [this] {
        // Another camera: the live picture comes from it from now on.
        if (btnBasla->isChecked())
            IgnoreAbort([&] { Basla(true); });
    });
    connect(m_source.get(), &CameraSource::frameReady, this, &TFResCek::showFrame);
    connect(m_source.get(), &CameraSource::devicesChanged, this, &TFResCek::fillDevices);
    connect(m_source.get(), &CameraSource::failed, this, [this](const QString& text) {
        // Unchecking runs Basla(false), which stops the source and refreshes the buttons before
        // the warning opens.
        btnBasla->setChecked(false);
        ShowWarning(QStringLiteral("Kamera açılamadı : ") + text);
    });
    fillDevices();
}

TFResCek::~TFResCek()
{
    if (m_source)
        m_source->stop();
}

void TFResCek::fillDevices()
{
    // Clearing the box loses the selection, so the device id is kept and looked up again
    // afterwards. If that camera is gone, findData gives -1 and the box stays on the first camera
    // added.
    const QString current = cbSurucu->currentData().toString();
    cbSurucu->clear();
    for (const CameraSource::Device& d : m_source->devices())
        cbSurucu->addItem(d.name, d.id);
    const int again = cbSurucu->findData(current);
    if (again >= 0)
        cbSurucu->setCurrentIndex(again);
    if (!m_source->hasCamera() && btnBasla->isChecked())
        btnBasla->setChecked(false);
    updateButtons();
}

void TFResCek::updateButtons()
{
    const bool camera = m_source->hasCamera();
    lblKameraYok->setVisible(!camera);
    cbSurucu->setEnabled(camera);
    btnBasla->setEnabled(camera);
    btnDondur->setEnabled(camera && btnBasla->isChecked());
    // Aktar needs only a picture. Kes also needs it frozen, because the next live frame would
    // replace the whitened picture.
    const bool picture = !vwVideo->picture().isNull();
    btnAktar->setEnabled(picture);
    btnKes->setEnabled(picture && m_frozen);
}

void TFResCek::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    // Show events can come repeatedly; the flag limits the message to once per window.
    if (m_source->hasCamera() || m_noCameraTold)
        return;
    m_noCameraTold = true;
    // Told once the window is on the screen, so the message sits over it.
    QTimer::singleShot(0, this, [] { ShowWarning(QString::fromUtf8(kNoCamera)); });
}

void TFResCek::closeEvent(QCloseEvent* event)
{
    m_source->stop();
    TFormML::closeEvent(event);
}

void TFResCek::Basla(bool on)
{
    // When the button disagrees with the request, the nested call made by toggled does the work
    // and this one returns, so the source is started once and not twice.
    if (btnBasla->isChecked() != on) {
        btnBasla->setChecked(on);   // comes back here through toggled
        return;
    }
    if (on) {
        // Cleared before the start, because showFrame drops frames while the flag is set.
        m_frozen = false;
        vwVideo->setSelecting(false);
        // Choosing another camera during live video gets here with no stop in between, so start
        // has to cope with a source that is already running.
        if (!m_source->start(cbSurucu->currentData().toString())) {
            btnBasla->setChecked(false);
            ShowWarning(QStringLiteral("Kamera açılamadı : ") + cbSurucu->currentText());
        }
    } else {
        m_source->stop();
    }
    updateButtons();
}

void TFResCek::Dondur()
{
    if (vwVideo->picture().isNull())
        return;
    // The picture on the screen stays; the camera rests until "&BAŞLA".
    m_frozen = true;
    // m_frozen is already set, so a frame that arrives while the source stops cannot replace the
    // picture. Basla(false) leaves the flag alone.
    btnBasla->setChecked(false);
    vwVideo->setSelecting(true);
    updateButtons();
}

void TFResCek::showFrame(const QImage& frame)
{
    // Frames can still arrive after a freeze or a stop; they are dropped here.
    if (m_frozen || !btnBasla->isChecked())
        return;
    vwVideo->setPicture(frame);
    lblBoyut->setText(QString::number(frame.width()) + QStringLiteral("x") + QString::number(frame.height()));
    updateButtons();
}

void TFResCek::Aktar()
{
    const QImage part = vwVideo->selectedPart();
    if (part.isNull())
        return;
    // The part is kept as it was cut; only the preview goes through fitForStoring.
    m_pending = part;
    imgFoto->setPicture(MemberPhoto::fitForStoring(part));
}

void TFResCek::Kes()
{
    if (!m_frozen)
        return;
    // Copies the part before it is painted white and before the selection is cleared; in another
    // order the photo would be blank or the wrong area.
    Aktar();
    QImage rest = vwVideo->picture();
    // With no selection the whole picture is cut: a 640x480 picture becomes white in full.
    const QRect area = vwVideo->selection().isEmpty() ? rest.rect() : vwVideo->selection();
    // The painter is a temporary that ends with this statement, so the image is finished before
    // the view gets it. Painting detaches this copy from other users of the same image data.
    QPainter(&rest).fillRect(area, Qt::white);
    vwVideo->clearSelection();
    vwVideo->setPicture(rest);
}

void TFResCek::Kaydet()
{
    if (!m_pending.isNull()) {
        QString error;
        if (!MemberPhoto(m_db).store(m_memberId, m_pending, &error))
            ShowError(error);
        m_pending = QImage();
    }
    m_source->stop();
    btnBasla->setChecked(false);
    accept();
}

} // namespace morvian
