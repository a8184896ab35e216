#pragma once
// The camera dialog of the goods and staff cards: the live picture of the camera; OK keeps
// the frame shown at that moment, which the card then saves through RaCameraEye1 before it
// frees the dialog. Without a camera there is nothing to show (HasCamera), and the card says
// so instead of opening the dialog.

#include "foundation/forms/TBaseModalInputForm.h"

class TVideoCapture;

class TFrmCamera : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmCamera(QWidget* AOwner = nullptr);
    ~TFrmCamera() override;

    TVideoCapture* RaCameraEye1;

    static bool HasCamera();
    void FormShow() override;
};
