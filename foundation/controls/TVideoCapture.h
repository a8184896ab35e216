#pragma once
// The live picture of the camera in a black panel: open the camera, start and stop the
// picture, grab the current frame and save it as a JPEG file. The picture follows the
// panel's size. Without a camera the panel stays black and saving reports that there is no
// frame.

#include <QImage>
#include <QWidget>

#include <memory>

namespace tarvik::camera {
class TFrameSource;
}

class TVideoCapture : public QWidget {
    Q_OBJECT
public:
    explicit TVideoCapture(QWidget* parent = nullptr);
    ~TVideoCapture() override;

    // False when there is no camera or it cannot be opened.
    bool OpenVideo();
    void CloseVideo();
    bool Opened() const { return FSource != nullptr; }
    void StartVideo();
    void StopVideo();
    // Keeps the frame shown now as the one to save; false when none has arrived.
    bool GrabFrame();
    bool HasFrame() const { return !FFrame.isNull(); }
    // The grabbed frame, else the one shown now, as a JPEG file of that quality; false with
    // the reason (no frame, a file that cannot be written).
    bool SaveJpeg(const QString& AFileName, int compressibility, QString* AError = nullptr);

    QSize sizeHint() const override { return {320, 240}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::unique_ptr<tarvik::camera::TFrameSource> FSource;
    QImage FFrame;    // the newest frame
    QImage FGrabbed;  // the frame kept by GrabFrame
};
