/*
 * Shows a live camera picture in the client area of an input dialog and grabs a frame when OK goes
 * down. FormShow starts the video only if it could be opened, and the destructor closes it.
 */
#include "foundation/forms/TFrmCamera.h"

#include "foundation/controls/TVideoCapture.h"
#include "platform/camera/FrameSource.h"

#include <QPushButton>
#include <QVBoxLayout>

TFrmCamera::TFrmCamera(QWidget* AOwner) : TBaseModalInputForm(AOwner) {
    setObjectName(QStringLiteral("FrmCamera"));
    setWindowTitle(QStringLiteral("摄像头拍照 beta"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    RaCameraEye1 = new TVideoCapture(PanelClient);
    RaCameraEye1->setObjectName(QStringLiteral("RaCameraEye1"));
    layout->addWidget(RaCameraEye1, 1);
    // The frame on the screen when OK is pressed is the picture taken.
    connect(BitBtn1, &QPushButton::pressed, RaCameraEye1, &TVideoCapture::GrabFrame);
    FormCreate();
}

// The child widgets are deleted only after this body, so RaCameraEye1 still exists here.
TFrmCamera::~TFrmCamera() { RaCameraEye1->CloseVideo(); }

bool TFrmCamera::HasCamera() { return tarvik::camera::HasVideoInput(); }

void TFrmCamera::FormShow() {
    TBaseModalInputForm::FormShow();
    if (RaCameraEye1->OpenVideo()) RaCameraEye1->StartVideo();
}
