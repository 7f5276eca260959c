/*
 * Adapts Qt Multimedia's camera classes to the CameraSource interface, so a window can work with a
 * device list, start, stop and an active state without touching Qt's capture classes itself.
 */
#pragma once
// The platform's cameras through Qt Multimedia.
#include "CameraSource.h"

#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoSink>
#include <memory>

class QCamera;

namespace morvian {

class QtCameraSource : public CameraSource {
    Q_OBJECT
public:
    explicit QtCameraSource(QObject* parent = nullptr);
    ~QtCameraSource() override;

    QList<Device> devices() const override;
    bool start(const QString& deviceId) override;
    void stop() override;
    bool isActive() const override;

private:
    QMediaDevices m_devices;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    // Declared last, so it is destroyed before the session and the sink.
    std::unique_ptr<QCamera> m_camera;
};

} // namespace morvian
