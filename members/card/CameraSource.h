#pragma once
// A source of live pictures for the capture window: the cameras it knows,
// one of them running at a time, each picture handed on as it comes. The
// desk uses the platform's cameras; tests feed pictures themselves.
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

namespace morvian {

class CameraSource : public QObject {
    Q_OBJECT
public:
    struct Device {
        QString id;     // what start() takes
        QString name;   // what the user sees
    };

    using QObject::QObject;

    virtual QList<Device> devices() const = 0;
    bool hasCamera() const { return !devices().isEmpty(); }
    // Starts the pictures of a device (stops the one running first); false
    // when the device is unknown or refuses.
    virtual bool start(const QString& deviceId) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void frameReady(const QImage& frame);
    // A camera was plugged in or out.
    void devicesChanged();
    // The running device stopped with an error; the text is the platform's.
    void failed(const QString& text);
};

} // namespace morvian
