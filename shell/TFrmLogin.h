#pragma once
// The sign-in dialog: chooses the operator, checks his password against the database, sets
// the business date and time, and prepares the main window for him.

#include "foundation/forms/TBaseModalForm.h"

#include <exception>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QTimer;

class TFrmLogin : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget* parent = nullptr);

    QLabel* LbTitle;
    QComboBox* cboUserName;
    QLineEdit* EdtPassWord;
    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QTimer* TimerD;
    QTimer* TimerT;

    void FormShow() override;
    void BitBtn1Click();
    void btnHelpClick() override;

protected:
    bool FormKeyDown(QWidget* AControl, QKeyEvent* e) override;

private:
    void SignedIn(bool AFirst);
    // A database error of the sign-in, translated, in an error box.
    void ShowError(const std::exception& e);
};

// The names the sign-in dialog offers are read again at its next showing (an operator was
// added, renamed or deleted).
void ForgetSignInNames();
