#pragma once
// The screen lock: only the signed-in operator's password closes it (no close box, no
// Escape). It checks against the hash kept from sign-in, so it works while the connection is
// down.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFrmPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPassword(QWidget* parent = nullptr);

    QLineEdit* edtPassword;
    QPushButton* OKBtn;

    void OKBtnClick();

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;
};
