/*
 * Supplies live camera pictures and stores single ones as JPEG. An installed factory goes before
 * the system camera, both when asking for an input and when creating a source. The system camera
 * is opened, started, stopped and closed in that order, and its pictures leave by signal.
 */
#include "platform/camera/FrameSource.h"

#include <QCamera>
#include <QImageWriter>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QSaveFile>
#include <QVideoFrame>
#include <QVideoSink>

namespace tarvik::camera {

namespace {

// Built on first use, so a factory can be installed even during static initialisation.
TFrameSourceFactory& Factory() {
    static TFrameSourceFactory factory;
    return factory;
}

// The system's first video input through Qt Multimedia.
class TSystemCamera : public TFrameSource {
public:
    bool Open() override {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull()) return false;
        FCamera = std::make_unique<QCamera>(device);
        FSession.setCamera(FCamera.get());
        FSession.setVideoSink(&FSink);
        connect(&FSink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            const QImage picture = frame.toImage();
            // A frame that cannot be converted is dropped, so receivers get no null picture.
            if (!picture.isNull()) emit FrameArrived(picture);
        });
        return FCamera->error() == QCamera::NoError;
    }
    void Start() override {
        // Before Open and after Close there is no camera, and the call does nothing.
        if (FCamera) FCamera->start();
    }
    void Stop() override {
        if (FCamera) FCamera->stop();
    }
    void Close() override {
        Stop();
        // The session keeps a plain pointer, so it must let go before the camera is destroyed.
        FSession.setCamera(nullptr);
        FCamera.reset();
    }
    ~TSystemCamera() override { Close(); }

private:
    QMediaCaptureSession FSession;
    QVideoSink FSink;
    std::unique_ptr<QCamera> FCamera;
};

} // namespace

void SetFrameSourceFactory(TFrameSourceFactory AFactory) { Factory() = std::move(AFactory); }

bool HasVideoInput() { return Factory() || !QMediaDevices::videoInputs().isEmpty(); }

std::unique_ptr<TFrameSource> CreateFrameSource() {
    // The first pair of parentheses fetches the stored factory, the second calls it.
    if (Factory()) return Factory()();
    if (QMediaDevices::videoInputs().isEmpty()) return nullptr;
    return std::make_unique<TSystemCamera>();
}

bool SaveJpegFile(const QImage& AFrame, const QString& AFileName, int AQuality, QString* AError) {
    auto fail = [AError](const QString& why) {
        if (AError) *AError = why;
        return false;
    };
    if (AFrame.isNull()) return fail(QStringLiteral("no frame"));
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(AQuality);
    if (!writer.write(AFrame)) {
        // Part of the picture may already be in the temporary file; cancelling keeps it from
        // replacing the old one.
        file.cancelWriting();
        return fail(writer.errorString());
    }
    if (!file.commit()) return fail(file.errorString());
    return true;
}

} // namespace tarvik::camera
