#pragma once
// The password change: the old password is checked against the stored hash, the new one is
// typed twice and must not be empty. The caller stores the new password's hash
// (StoreNewPassWord); the old-password field is asked only when a password is set.

#include "foundation/forms/TBaseModalForm.h"

class QLabel;
class QLineEdit;

class TFrmChangePasswd : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmChangePasswd(QWidget* parent = nullptr);

    QLabel* lbOldPasswd;
    QLineEdit* EdtOldPasswd;
    QLineEdit* EdtNewPasswd;
    QLineEdit* EdtConfirmNewPasswd;
    // The operator's stored password (a hash, or a legacy value kept in clear, or empty).
    QString OldPasswd;

    void FormShow() override;
    void BitBtn1Click();
};

// The stored value guards nothing: empty, or the hash of an empty password.
bool IsEmptyPassWord(const QString& AStored);
// Stores the hash of the new password for the operator; when he is the signed-in operator,
// the screen lock accepts the new password from now on. Errors propagate.
void StoreNewPassWord(int AUserID, const QString& ANewPassWord);
