#pragma once
// The camera of the machine, as far as the program uses one: open the first video input,
// start and stop its live picture, close it. Frames arrive as pictures; a test installs a
// source of its own that feeds them. Saving a frame writes a JPEG file through a temporary
// file in the same folder that is renamed at the end, so a failed save leaves no partial file
// and no temporary one behind.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace tarvik::camera {

class TFrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the device cannot be opened.
    virtual bool Open() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;

signals:
    void FrameArrived(const QImage& AFrame);
};

using TFrameSourceFactory = std::function<std::unique_ptr<TFrameSource>()>;

// The installed factory's source, else the system's first video input; nullptr when the
// system lists none.
std::unique_ptr<TFrameSource> CreateFrameSource();
// A factory is installed, or the system lists a video input.
bool HasVideoInput();
// Tests feed frames through a factory of their own; an empty one returns to the system.
void SetFrameSourceFactory(TFrameSourceFactory AFactory);

// Writes the frame as a JPEG file of that quality (0 to 100); false with the reason.
bool SaveJpegFile(const QImage& AFrame, const QString& AFileName, int AQuality, QString* AError = nullptr);

} // namespace tarvik::camera
