// A member's photo: pictures stored scaled down into the member's first photo
// row (created once, then reused), the photo tab's clipboard, file and camera
// buttons, the guard while the card is new, and the capture window on a fake
// camera: a frozen frame, a selection dragged with the mouse, the selected
// part stored. Both engines; windows offscreen.
#include "core/Messages.h"
#include "members/card/CameraSource.h"
#include "members/card/MemberCardTab.h"
#include "members/card/MemberPhoto.h"
#include "members/card/MemberPhotoPanel.h"
#include "members/card/PictureView.h"
#include "members/card/QtCameraSource.h"
#include "members/card/TFResCek.h"
#include "support/FakeMemberCard.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace morvian;
using namespace morvian::test;

namespace {

// Runs MemberPhoto, the photo panel and the capture window TFResCek against a real test database
// and checks the result by reading the picture back from UYEFOTO. init() builds a new database, a
// fake card for member 7 and the panel before every test and data row, and cleanup() takes them
// down in reverse. Dialog answers and messages pass through the test database's prompt, so no real
// dialog waits for a user. In the capture tests the window owns the FakeCamera while the test
// keeps a plain pointer to push frames in; the usual path is start, feed, freeze, transfer, save.
// The panel's camera factory is shared state, which init() sets anew.
const QString kSaveCardFirst = FakeMemberCard::guardMessage();

// A camera that shows what the test feeds it.
class FakeCamera : public CameraSource {
public:
    explicit FakeCamera(QList<Device> devices = {{QStringLiteral("cam0"), QStringLiteral("Masa Kamerası")}})
        : m_devices(std::move(devices))
    {
    }
    QList<Device> devices() const override { return m_devices; }
    // Records the id even when the start fails, so a test can see what was asked for. An id that
    // is not in the device list leaves the camera inactive, also when it was running before.
    bool start(const QString& id) override
    {
        started << id;
        m_active = std::any_of(m_devices.begin(), m_devices.end(), [&](const Device& d) { return d.id == id; });
        return m_active;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    // Sends the frame whether or not the camera is active. The freeze test needs this to deliver a
    // late frame after stop().
    void feed(const QImage& frame) { emit frameReady(frame); }

    // Ids in the order they were asked for, repeats included.
    QStringList started;

private:
    QList<Device> m_devices;
    bool m_active = false;
};

// Four quarters of plain colours, so that any part of the picture tells
// where it came from.
QImage quarters(int w, int h)
{
    // QImage leaves the pixels of a new image unset, so the four rectangles below must cover it
    // completely.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    // Taking w - w / 2 rather than w / 2 leaves no gap at odd sizes: with w = 5 the left part is 2
    // wide and the right part 3.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::blue);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::green);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return image;
}

// Colours as JPEG gives them back: close, not equal.
bool near(QColor a, QColor b) { return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40; }

// The path comes back with its trailing slash, so callers append the bare file name. mkpath also
// succeeds when the directory is already there.
QString shotsDir()
{
    const QString dir = QDir::temp().filePath(QStringLiteral("morvian-shots"));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/');
}

} // namespace

// QtTest runs the private slots as tests, with a matching _data slot supplying the rows. The
// members above the slots are helpers and must stay outside that section, or they would be taken
// for tests.
class TestMemberPhoto : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Built on the database in t, and the panel in turn is built on this card, so the three have
    // to be released from the panel backwards.
    std::unique_ptr<FakeMemberCard> card;
    std::unique_ptr<MemberPhotoPanel> panel;
    QString chosenFile;   // the file dialog's answer ("": cancelled)
    // The filters of the file choices asked.
    QStringList chosenFilters() const
    {
        QStringList out;
        for (const FileRequest& r : t->prompt().fileRequests)
            out << r.filter;
        return out;
    }
    // A button clicked, a file choice it asks answered with chosenFile.
    void clickAnswering(const QString& button)
    {
        // The answers are replaced, not appended, so one left unused by an earlier click cannot
        // serve a later one.
        t->prompt().fileAnswers = QStringList{chosenFile};
        QTest::mouseClick(panelButton(button), Qt::LeftButton);
    }

    TMorvianDB& db() { return t->db(); }
    int photoRows(const QVariant& member)
    {
        return db().exec(QStringLiteral("SELECT COUNT(*) FROM UYEFOTO WHERE UYEID = ?"), {member}).first().toInt();
    }
    // Reads through a new MemberPhoto each time, so the checks see what the database holds and not
    // what a widget shows. Gives a null image when the member has no photo.
    QImage stored(const QVariant& member = 7) { return MemberPhoto(db()).read(member); }
    // Writes past MemberPhoto on purpose: an unscaled PNG under FOTONO 2, always as a new row.
    // That gives tests a row which store() did not make.
    void addRawPhoto(const QVariant& member, const QImage& picture)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const SqlResult r =
            db().exec(QStringLiteral("INSERT INTO UYEFOTO (UYEID, FOTONO, HFOTO) VALUES (?, 2, ?)"), {member, bytes});
        // A failing QVERIFY2 leaves only this helper; the test is marked failed, but its caller
        // goes on.
        QVERIFY2(r.ok(), qPrintable(r.error.message));
    }
    QPushButton* panelButton(const QString& name) { return panel->findChild<QPushButton*>(name); }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        card = std::make_unique<FakeMemberCard>(db(), 7);
        panel = std::make_unique<MemberPhotoPanel>(*card);
        panel->resize(360, 420);
        panel->show();
        panel->showMember();
        chosenFile.clear();
        // Set again for every test because a test may install a factory of its own whose lambda
        // refers to local variables. Those are gone once that test returns, so its factory must
        // not be used afterwards.
        MemberPhotoPanel::cameraFactory() = [] { return std::unique_ptr<CameraSource>(new FakeCamera); };
    }
    void cleanup()
    {
        // The panel uses the card and the card uses the database, so they go in this order.
        panel.reset();
        card.reset();
        t.reset();
    }

    // ------------------------------------------------------------ service

    void storedPictureFitsTheCard_data()
    {
        QTest::addColumn<QSize>("given");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("camera portrait") << QSize(2400, 3200) << QSize(480, 640);
        // The expected sizes bring the longer side down to 640 and keep the proportions: 4000 /
        // 640 = 6.25, and 3000 / 6.25 = 480.
        QTest::newRow("camera landscape") << QSize(4000, 3000) << QSize(640, 480);
        // 2000 / 640 = 3.125 and 300 / 3.125 = 96, so the height alone decides the scale here.
        QTest::newRow("tall scan") << QSize(300, 2000) << QSize(96, 640);
        QTest::newRow("small stays small") << QSize(200, 100) << QSize(200, 100);
        QTest::newRow("exactly the box") << QSize(480, 640) << QSize(480, 640);
    }
    void storedPictureFitsTheCard()
    {
        QFETCH(QSize, given);
        QFETCH(QSize, kept);
        MemberPhoto photo(db());
        QString error;
        QVERIFY2(photo.store(7, quarters(given.width(), given.height()), &error), qPrintable(error));
        const QByteArray bytes = photo.readBytes(7);
        QVERIFY(bytes.startsWith("\xFF\xD8"));   // a JPEG
        // The limit is on the encoded bytes, which the size comparison below would not notice.
        QVERIFY2(bytes.size() < 100 * 1024, qPrintable(QString::number(bytes.size())));
        const QImage back = photo.read(7);
        QCOMPARE(back.size(), kept);
        // Scaled, not cropped: the quarters are where they were.
        QVERIFY(near(back.pixelColor(kept.width() / 4, kept.height() / 4), Qt::red));
        // Samples the middle of the opposite quarter, (360, 480) in a 480x640 picture. Together
        // with the red check this tells a scaled picture from one cut down to a corner.
        QVERIFY(near(back.pixelColor(kept.width() * 3 / 4, kept.height() * 3 / 4), Qt::yellow));
    }

    void photoRowCreatedOnceThenReused()
    {
        MemberPhoto photo(db());
        QVERIFY(photo.photoId(7).isNull());
        QVERIFY(photo.read(7).isNull());
        addRawPhoto(8, quarters(20, 20));   // another member's photo stays his

        QImage red(100, 100, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(photo.store(7, red));
        QCOMPARE(photoRows(7), 1);
        const QVariant id = photo.photoId(7);
        QVERIFY(!id.isNull());
        // The row made by store() carries FOTONO 1, which sets it apart from the rows addRawPhoto
        // writes with 2.
        QCOMPARE(db().exec(QStringLiteral("SELECT FOTONO FROM UYEFOTO WHERE FOTOID = ?"), {id}).first().toInt(), 1);

        QImage blue(100, 100, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(photo.store(7, blue));
        QCOMPARE(photoRows(7), 1);
        // The same id, and not just the same row count, shows that the row was updated in place
        // rather than deleted and inserted again.
        QCOMPARE(photo.photoId(7), id);
        QVERIFY(near(photo.read(7).pixelColor(50, 50), Qt::blue));

        // A later row of the member is not the card's photo.
        addRawPhoto(7, red);
        QCOMPARE(photo.photoId(7), id);
        QVERIFY(near(photo.read(7).pixelColor(50, 50), Qt::blue));
        QCOMPARE(photoRows(8), 1);
        QCOMPARE(photo.read(8).size(), QSize(20, 20));

        // Without a member nothing is stored.
        QString error;
        // The service refuses a null member by itself, with the same text the panel's guard shows,
        // so it does not depend on the caller having checked.
        QVERIFY(!photo.store(QVariant(), blue, &error));
        QCOMPARE(error, kSaveCardFirst);
    }

    // ------------------------------------------------------------ the tab

    void pasteCopyAndFile()
    {
        // "Yapıştır": the clipboard's picture becomes the photo, shown.
        QApplication::clipboard()->setImage(quarters(1200, 1600));
        QTest::mouseClick(panelButton(QStringLiteral("btnYapistir")), Qt::LeftButton);
        // 1200x1600 is divided by 2.5, so this size also shows that a pasted picture goes through
        // the same scaling.
        QCOMPARE(stored().size(), QSize(480, 640));
        QCOMPARE(panel->imgFoto->picture().size(), QSize(480, 640));

        // "Kopyala": the stored photo goes to the clipboard.
        QApplication::clipboard()->clear();
        // The clipboard was emptied just before, so a picture found there can only come from this
        // click and not from the paste above.
        QTest::mouseClick(panelButton(QStringLiteral("btnKopyala")), Qt::LeftButton);
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(480, 640));
        QVERIFY(near(copied.pixelColor(360, 480), Qt::yellow));

        // "Dosyadan": the chosen file is stored; the dialog offers pictures.
        QTemporaryDir dir;
        chosenFile = dir.filePath(QStringLiteral("vesikalik.png"));
        QImage green(300, 400, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(chosenFile));
        clickAnswering(QStringLiteral("btnDosyadan"));
        QCOMPARE(chosenFilters().size(), 1);
        QVERIFY(chosenFilters()[0].contains(QStringLiteral("*.jpg")) && chosenFilters()[0].contains(QStringLiteral("*.png")));
        QCOMPARE(t->prompt().fileRequests[0].kind, FileChoiceKind::Open);
        // 300x400 is below the limit and keeps its size, which also tells it from the 480x640
        // picture pasted earlier.
        QCOMPARE(stored().size(), QSize(300, 400));
        QVERIFY(near(stored().pixelColor(150, 200), Qt::green));
        QCOMPARE(photoRows(7), 1);

        // Cancelled dialog: nothing changes; a file that is no picture: said.
        chosenFile.clear();
        clickAnswering(QStringLiteral("btnDosyadan"));
        QVERIFY(near(stored().pixelColor(150, 200), Qt::green));
        chosenFile = dir.filePath(QStringLiteral("notlar.png"));
        QFile text(chosenFile);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        // Closed before the click so that the text is written out when the panel reads the file.
        text.close();
        clickAnswering(QStringLiteral("btnDosyadan"));
        // The whole list is compared, so this also proves that the paste, the copy, the good file
        // and the cancelled dialog said nothing.
        QCOMPARE(t->prompt().texts(), QStringList{QStringLiteral("Resim okunamadı : ") + chosenFile});
        QVERIFY(near(stored().pixelColor(150, 200), Qt::green));
    }

    void nothingBeforeTheCardIsSaved_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Kopyala") << "btnKopyala";
        QTest::newRow("Yapıştır") << "btnYapistir";
        QTest::newRow("Dosyadan") << "btnDosyadan";
        QTest::newRow("Kamera") << "btnKamera";
    }
    void nothingBeforeTheCardIsSaved()
    {
        QFETCH(QString, button);
        card->startNewCard();
        // The panel is told to show the member again after the card has changed to a new one.
        panel->showMember();
        QApplication::clipboard()->setImage(quarters(40, 40));
        chosenFile = QStringLiteral("/nonexistent/picture.png");
        bool cameraOpened = false;
        MemberPhotoPanel::cameraFactory() = [&] {
            cameraOpened = true;
            return std::unique_ptr<CameraSource>(new FakeCamera);
        };
        clickAnswering(button);
        QCOMPARE(t->prompt().texts(), QStringList{kSaveCardFirst});
        // No file was asked for, so the guard comes before the dialog and not after a choice has
        // been made.
        QVERIFY(chosenFilters().isEmpty());
        QVERIFY(!cameraOpened);
        // Counts the whole table instead of one member's rows, so a row written without a member
        // id would be caught too.
        QCOMPARE(db().exec(QStringLiteral("SELECT COUNT(*) FROM UYEFOTO")).first().toInt(), 0);
    }

    void cameraButtonOpensTheCaptureWindow()
    {
        // The capture window takes a picture and stores it while it is open.
        QPointer<TFResCek> seen;
        QString title;
        // The click on btnKamera does not return while the modal window is open. The steps are
        // therefore queued first and run inside that window's event loop.
        QTimer::singleShot(0, this, [&] {
            seen = qobject_cast<TFResCek*>(QApplication::activeModalWidget());
            if (!seen) {
                // An unexpected modal window is closed, since otherwise the click below would wait
                // forever instead of the test failing.
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            title = seen->windowTitle();
            // The cast holds because init() installed a factory that makes a FakeCamera.
            auto* camera = static_cast<FakeCamera*>(&seen->source());
            QTest::mouseClick(seen->btnBasla, Qt::LeftButton);
            camera->feed(quarters(320, 240));
            QTest::mouseClick(seen->btnDondur, Qt::LeftButton);
            QTest::mouseClick(seen->btnAktar, Qt::LeftButton);
            // Saving closes the window, which ends the modal loop and lets the click on btnKamera
            // return.
            QTest::mouseClick(seen->btnKaydet, Qt::LeftButton);
        });
        QTest::mouseClick(panelButton(QStringLiteral("btnKamera")), Qt::LeftButton);
        QCOMPARE(t->prompt().texts(), QStringList{QStringLiteral("Lütfen Kamerayı Bilgisayarına Bağlayıp, Açınız")});
        QCOMPARE(title, QStringLiteral("Resim Çekme İşlemi"));
        QVERIFY(seen.isNull());   // freed when it closed
        QCOMPARE(stored().size(), QSize(320, 240));
        // The tab shows the new photo.
        QCOMPARE(panel->imgFoto->picture().size(), QSize(320, 240));
    }

    // ------------------------------------------------------ capture window

    void selectionOfTheFrozenFrameIsStored_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("AKTAR") << false;
        QTest::newRow("KES") << true;
    }
    void selectionOfTheFrozenFrameIsStored()
    {
        QFETCH(bool, cut);
        // A 10x10 photo is put in first so that its size tells, later on, whether the new picture
        // has been stored yet.
        QVERIFY(MemberPhoto(db()).store(7, quarters(10, 10)));
        // The window takes ownership; this pointer stays valid only as long as w lives.
        auto* camera = new FakeCamera;
        TFResCek w(db(), 7, std::unique_ptr<CameraSource>(camera));
        // The window is a local variable here, so it must not delete itself when it closes.
        w.ml().freeOnClose = false;
        w.resize(900, 560);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.cbSurucu->currentText(), QStringLiteral("Masa Kamerası"));
        QVERIFY(!w.lblKameraYok->isVisible());
        QVERIFY(w.btnBasla->isEnabled());
        QVERIFY(!w.btnDondur->isEnabled());
        QCOMPARE(w.imgFoto->picture().size(), QSize(10, 10));   // the photo so far

        // Live: the frames show, with their size.
        QTest::mouseClick(w.btnBasla, Qt::LeftButton);
        QVERIFY(w.btnBasla->isChecked());
        QCOMPARE(camera->started, QStringList{QStringLiteral("cam0")});
        QVERIFY(camera->isActive());
        camera->feed(quarters(640, 480));
        QCOMPARE(w.lblBoyut->text(), QStringLiteral("640x480"));
        QCOMPARE(w.vwVideo->picture().size(), QSize(640, 480));
        QVERIFY(w.btnDondur->isEnabled());

        // Frozen: the camera rests, later frames are not shown.
        QTest::mouseClick(w.btnDondur, Qt::LeftButton);
        QVERIFY(w.frozen());
        QVERIFY(!camera->isActive());
        QVERIFY(!w.btnBasla->isChecked());
        camera->feed(QImage(640, 480, QImage::Format_RGB32));
        QVERIFY(near(w.vwVideo->picture().pixelColor(10, 10), Qt::red));

        // A rectangle dragged inside the blue quarter (picture 400..600 x 40..200).
        const QRect area = w.vwVideo->pictureArea();
        // Turns a point of the 640x480 picture into a point of the widget. With an area 320 wide,
        // x = 400 lands 200 from its left edge. The whole-number division loses a little, hence
        // the tolerances below.
        auto at = [&](int x, int y) {
            return QPoint(area.x() + x * area.width() / 640, area.y() + y * area.height() / 480);
        };
        QTest::mousePress(w.vwVideo, Qt::LeftButton, {}, at(400, 40));
        QTest::mouseMove(w.vwVideo, at(500, 120));
        QTest::mouseMove(w.vwVideo, at(600, 200));
        QTest::mouseRelease(w.vwVideo, Qt::LeftButton, {}, at(600, 200));
        const QRect selected = w.vwVideo->selection();
        // The right and bottom edges get one pixel more because QRect::right() is left + width -
        // 1, not the far edge itself.
        QVERIFY2(qAbs(selected.left() - 400) <= 2 && qAbs(selected.right() - 600) <= 3, qPrintable(QString::number(selected.left())));
        QVERIFY(qAbs(selected.top() - 40) <= 2 && qAbs(selected.bottom() - 200) <= 3);

        QTest::mouseClick(cut ? w.btnKes : w.btnAktar, Qt::LeftButton);
        // About 200x160, well under the storing limit, so the same size can be expected again
        // after the save.
        QCOMPARE(w.pendingPhoto().size(), selected.size());
        QCOMPARE(w.imgFoto->picture().size(), selected.size());
        if (cut) {
            // The cut part is gone from the frame, the rest stays.
            QVERIFY(w.vwVideo->selection().isEmpty());
            // Compared exactly, since the frame in the view has not been through JPEG. The point
            // (500, 120) lies inside the cut; (620, 120) lies right of it but still in the blue
            // quarter.
            QCOMPARE(w.vwVideo->picture().pixelColor(500, 120), QColor(Qt::white));
            QCOMPARE(w.vwVideo->picture().pixelColor(620, 120), QColor(Qt::blue));
        }
        // Nothing is stored before "&KAYDET".
        QCOMPARE(stored().size(), QSize(10, 10));

        const QString file = shotsDir() + QStringLiteral("TFResCek-%1.png").arg(cut ? "kes" : "aktar");
        QVERIFY(w.grab().save(file));

        QTest::mouseClick(w.btnKaydet, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QVERIFY(!camera->isActive());
        const QImage photo = stored();
        QCOMPARE(photo.size(), selected.size());
        QVERIFY(near(photo.pixelColor(photo.width() / 2, photo.height() / 2), Qt::blue));
        // Blue starts at x = 320 in the frame, so a blue corner as well as a blue centre shows
        // that the part was taken from the right place.
        QVERIFY(near(photo.pixelColor(2, 2), Qt::blue));
        QCOMPARE(photoRows(7), 1);
    }

    void withoutSelectionTheWholeFrameIsStored()
    {
        auto* camera = new FakeCamera;
        TFResCek w(db(), 7, std::unique_ptr<CameraSource>(camera));
        w.ml().freeOnClose = false;
        w.show();
        QTest::mouseClick(w.btnBasla, Qt::LeftButton);
        camera->feed(quarters(1280, 720));
        QTest::mouseClick(w.btnDondur, Qt::LeftButton);
        QTest::mouseClick(w.btnAktar, Qt::LeftButton);
        QTest::mouseClick(w.btnKaydet, Qt::LeftButton);
        // 1280 / 640 = 2, so 720 becomes 360. The window's pictures are scaled on storing like the
        // panel's.
        QCOMPARE(stored().size(), QSize(640, 360));
        QVERIFY(near(stored().pixelColor(480, 270), Qt::yellow));
        QVERIFY(t->prompt().texts().isEmpty());
    }

    void chosenDeviceIsStarted()
    {
        auto* camera = new FakeCamera({{QStringLiteral("a"), QStringLiteral("Kamera A")},
                                       {QStringLiteral("b"), QStringLiteral("Kamera B")}});
        TFResCek w(db(), 7, std::unique_ptr<CameraSource>(camera));
        w.ml().freeOnClose = false;
        w.show();
        QCOMPARE(w.cbSurucu->count(), 2);
        QTest::mouseClick(w.btnBasla, Qt::LeftButton);
        // Choosing the other camera while live switches to it.
        w.cbSurucu->setCurrentIndex(1);
        // setCurrentIndex does not emit activated(), which Qt keeps for a choice made by the user,
        // so the test sends it itself.
        emit w.cbSurucu->activated(1);
        QCOMPARE(camera->started, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(camera->isActive());
        // Closing the window without saving stores nothing and stops the camera.
        camera->feed(quarters(64, 48));
        QTest::mouseClick(w.btnAktar, Qt::LeftButton);
        w.close();
        QVERIFY(!camera->isActive());
        // Member 7 starts this test without a photo, so a null image means that closing wrote
        // none, although a transfer had been clicked.
        QVERIFY(stored().isNull());
    }

    void noCameraIsSaidPlainly()
    {
        TFResCek w(db(), 7, std::make_unique<FakeCamera>(QList<CameraSource::Device>{}));
        w.ml().freeOnClose = false;
        w.show();
        // Retried for a while because the message may arrive only once the event loop runs after
        // show().
        QTRY_COMPARE(t->prompt().texts(), QStringList{QStringLiteral("Bilgisayara bağlı kamera bulunamadı.")});
        QVERIFY(w.lblKameraYok->isVisible());
        QCOMPARE(w.lblKameraYok->text(), QStringLiteral("Bilgisayara bağlı kamera bulunamadı."));
        QVERIFY(!w.btnBasla->isEnabled());
        QVERIFY(!w.btnDondur->isEnabled());
        QVERIFY(!w.cbSurucu->isEnabled());
        QVERIFY(!w.btnAktar->isEnabled());
        QVERIFY(w.btnKaydet->isEnabled());
        QVERIFY(w.grab().save(shotsDir() + QStringLiteral("TFResCek-nocamera.png")));
    }

    void platformCamerasWithoutACamera()
    {
        // Whatever the machine has: an unknown device never starts, and the
        // window's notice follows the list.
        QtCameraSource platform;
        const bool any = platform.hasCamera();
        QVERIFY(!platform.start(QStringLiteral("no-such-camera")));
        QVERIFY(!platform.isActive());
        // The window gets a second source of its own; the checks below compare what it shows with
        // the list from the first.
        TFResCek w(db(), 7, std::make_unique<QtCameraSource>());
        w.ml().freeOnClose = false;
        w.show();
        QCOMPARE(w.lblKameraYok->isVisible(), !any);
        QCOMPARE(w.btnBasla->isEnabled(), any);
        QCOMPARE(w.cbSurucu->count(), int(platform.devices().size()));
    }

    void panelPicture()
    {
        QVERIFY(MemberPhoto(db()).store(7, quarters(900, 1200)));
        panel->showMember();
        QCOMPARE(panel->imgFoto->picture().size(), QSize(480, 640));
        // Proportions kept: the shown area is 3:4 inside the view.
        const QRect area = panel->imgFoto->pictureArea();
        // For 3:4 the difference is 0. Rounding each side by one pixel adds at most 4 + 3 = 7, so
        // 8 allows for that and no more.
        QVERIFY(qAbs(area.width() * 4 - area.height() * 3) <= 8);
        QVERIFY(panel->grab().save(shotsDir() + QStringLiteral("MemberPhotoPanel.png")));
    }
};

// Makes the QApplication that the widgets and the clipboard need and runs the slots. The moc
// include after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMemberPhoto)
#include "test_member_photo.moc"
