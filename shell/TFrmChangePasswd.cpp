/*
 * Runs the dialog for changing a password, together with the functions that judge the stored value
 * and replace it. The caller fills OldPasswd before the form is shown; FormShow uses it to decide
 * whether the old password is asked for, and BitBtn1Click checks the typed fields against it and
 * against each other. Accepting the dialog writes nothing: the caller then hands the new password
 * to StoreNewPassWord, which hashes it and updates the user table.
 */
#include "shell/TFrmChangePasswd.h"

#include "datamodule/DM.h"
#include "datamodule/PassWordHash.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "foundation/forms/ShowBalloonTip.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A non-empty value that is not a hash is a legacy password in clear, so it counts as set and
// never reaches VerifyPassWordHash.
bool IsEmptyPassWord(const QString& AStored) {
    return AStored.isEmpty() || (IsPassWordHash(AStored) && VerifyPassWordHash(AStored, QString()));
}

void StoreNewPassWord(int AUserID, const QString& ANewPassWord) {
    const QString hash = HashPassWord(ANewPassWord);
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.ExecSQL(QStringLiteral("update user set PassWord=\"%1\" where ID=%2").arg(EscapeSQLStr(hash), QString::number(AUserID)));
    // The copy in memory follows the database: when ExecSQL throws, this line is not reached and
    // CurrentUser keeps its old value.
    if (AUserID == CurrentUser.ID) CurrentUser.PassWord = hash;
}

namespace {
bool MatchesStored(const QString& AStored, const QString& ATyped) {
    if (IsPassWordHash(AStored)) return VerifyPassWordHash(AStored, ATyped);
    return AStored == ATyped;  // a legacy value kept in clear
}

QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}
} // namespace

TFrmChangePasswd::TFrmChangePasswd(QWidget* parent) : TBaseModalForm(parent) {
    setWindowTitle(QStringLiteral("更改口令"));
    setProperty("HelpContext", 108);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EdtOldPasswd = PasswordEdit(this, "EdtOldPasswd");
    EdtNewPasswd = PasswordEdit(this, "EdtNewPasswd");
    EdtConfirmNewPasswd = PasswordEdit(this, "EdtConfirmNewPasswd");
    lbOldPasswd = new QLabel(QStringLiteral("旧口令："), this);
    lbOldPasswd->setObjectName(QStringLiteral("lbOldPasswd"));
    auto* lbNew = new QLabel(QStringLiteral("新口令："), this);
    lbNew->setObjectName(QStringLiteral("lbNewPasswd"));
    auto* lbConfirm = new QLabel(QStringLiteral("确认新口令："), this);
    lbConfirm->setObjectName(QStringLiteral("lbConfirmNewPasswd"));
    form->addRow(lbOldPasswd, EdtOldPasswd);
    form->addRow(lbNew, EdtNewPasswd);
    form->addRow(lbConfirm, EdtConfirmNewPasswd);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    btnHelp->hide();
    layout->addLayout(buttons);
    // The direct connection to accept has to go, or the dialog would close even when a check in
    // BitBtn1Click fails.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    resize(320, 160);
    FormCreate();
}

void TFrmChangePasswd::FormShow() {
    TBaseModalForm::FormShow();
    const bool ask = !IsEmptyPassWord(OldPasswd);
    lbOldPasswd->setVisible(ask);
    EdtOldPasswd->setVisible(ask);
}

void TFrmChangePasswd::BitBtn1Click() {
    // With an empty stored password the old-password field is hidden, so there is nothing typed to
    // compare and the check is skipped.
    if (!IsEmptyPassWord(OldPasswd) && !MatchesStored(OldPasswd, EdtOldPasswd->text())) {
        EdtOldPasswd->setFocus();
        ShowBalloonTip(EdtOldPasswd, GetLangString("incorrectOldPassword"), "MTInformation", TBalloonIcon::Info);
        return;
    }
    if (EdtNewPasswd->text() != EdtConfirmNewPasswd->text()) {
        EdtConfirmNewPasswd->setFocus();
        ShowBalloonTip(EdtConfirmNewPasswd, GetLangString("incorrectNewPassword"), "MTInformation",
                       TBalloonIcon::Info);
        return;
    }
    // Two empty fields are equal and pass the comparison above, so an empty new password is caught
    // here.
    if (EdtNewPasswd->text().isEmpty()) {
        EdtNewPasswd->setFocus();
        ShowBalloonTip(EdtNewPasswd, GetLangString("shouldsetpasswd"), "MTInformation", TBalloonIcon::Info);
        return;
    }
    accept();
}
