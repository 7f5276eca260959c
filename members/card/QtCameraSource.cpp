/*
 * Delivers images from a camera chosen by its id. Frames run from the camera through the session
 * into the sink, and each one that converts to an image goes out as frameReady. The session and
 * sink stay for the object's life, while start makes a new camera and stop destroys it.
 */
#include "QtCameraSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QVideoFrame>

namespace morvian {

QtCameraSource::QtCameraSource(QObject* parent) : CameraSource(parent)
{
    m_session.setVideoSink(&m_sink);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        if (!image.isNull())
            emit frameReady(image);
    });
    connect(&m_devices, &QMediaDevices::videoInputsChanged, this, &CameraSource::devicesChanged);
}

QtCameraSource::~QtCameraSource() { stop(); }

QList<CameraSource::Device> QtCameraSource::devices() const
{
    QList<Device> out;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        out << Device{QString::fromUtf8(d.id()), d.description()};
    return out;
}

bool QtCameraSource::start(const QString& deviceId)
{
    // The running camera is stopped even if the new id is then not found and false is returned.
    stop();
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(d.id()) != deviceId)
            continue;
        m_camera = std::make_unique<QCamera>(d);
        // Connected before the camera starts, so an error during start is also reported through
        // failed.
        connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
            if (error != QCamera::NoError)
                emit failed(text);
        });
        m_session.setCamera(m_camera.get());
        m_camera->start();
        return m_camera->error() == QCamera::NoError;
    }
    return false;
}

void QtCameraSource::stop()
{
    if (!m_camera)
        return;
    m_camera->stop();
    // The session lets go of the camera before it is destroyed.
    m_session.setCamera(nullptr);
    m_camera.reset();
}

bool QtCameraSource::isActive() const { return m_camera && m_camera->isActive(); }

} // namespace morvian
