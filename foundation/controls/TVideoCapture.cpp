/*
 * Shows the frames that a camera source signals: each one replaces the last and asks for a
 * repaint, which scales it into the middle of the panel. The source exists only from an open to
 * the next close, so starting or stopping without one does nothing. The newest and the grabbed
 * frame both outlive the close.
 */
#include "foundation/controls/TVideoCapture.h"

#include "platform/camera/FrameSource.h"

#include <QPainter>

TVideoCapture::TVideoCapture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VideoCapture"));
    // paintEvent fills the whole panel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

TVideoCapture::~TVideoCapture() { CloseVideo(); }

bool TVideoCapture::OpenVideo() {
    if (FSource) return true;
    FSource = tarvik::camera::CreateFrameSource();
    if (!FSource) return false;
    // Connected before the source is opened, so a frame signalled during the open is not missed.
    connect(FSource.get(), &tarvik::camera::TFrameSource::FrameArrived, this, [this](const QImage& frame) {
        FFrame = frame;
        update();
    });
    if (!FSource->Open()) {
        FSource.reset();
        return false;
    }
    return true;
}

void TVideoCapture::CloseVideo() {
    if (!FSource) return;
    FSource->Close();
    FSource.reset();
}

void TVideoCapture::StartVideo() {
    if (FSource) FSource->Start();
}

void TVideoCapture::StopVideo() {
    if (FSource) FSource->Stop();
}

bool TVideoCapture::GrabFrame() {
    if (FFrame.isNull()) return false;
    FGrabbed = FFrame;
    return true;
}

bool TVideoCapture::SaveJpeg(const QString& AFileName, int compressibility, QString* AError) {
    // A grabbed frame goes before the live one until another grab replaces it.
    return tarvik::camera::SaveJpegFile(FGrabbed.isNull() ? FFrame : FGrabbed, AFileName, compressibility, AError);
}

void TVideoCapture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (FFrame.isNull()) return;
    const QImage shown = FFrame.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown);
}
