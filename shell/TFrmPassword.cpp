/*
 * Builds the modal lock dialog and releases it along one path: the button handler hands the typed
 * text to the data module, and a match ends the dialog as Accepted. A mismatch leaves it up with a
 * balloon at the field. closeEvent looks at the dialog's result, so a close request before that
 * match has no effect.
 */
#include "shell/TFrmPassword.h"

#include "datamodule/DM.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/language/Language.h"
#include "foundation/forms/ShowBalloonTip.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPassword::TFrmPassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPassword"));
    setWindowTitle(QStringLiteral("系统锁定"));
    // A dialog without system menu: no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("请输入当前登录用户密码"), this);
    label->setObjectName(QStringLiteral("Label1"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    auto* note = new QLabel(QStringLiteral("注：请在[系统设置]中设置锁定时间"), this);
    note->setObjectName(QStringLiteral("Label2"));
    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // As default button it is also pressed by Enter in the password field.
    OKBtn->setDefault(true);
    layout->addWidget(label);
    layout->addWidget(edtPassword);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    (new TMultilanguage(this, QStringLiteral("TFrmPassword")))->SetActive(true);
}

void TFrmPassword::OKBtnClick() {
    // Without a data module the check counts as failed and the screen stays locked.
    const bool ok = DM && DM->CheckCurrentUserPassWord(edtPassword->text());
    if (ok) {
        accept();
        return;
    }
    edtPassword->setFocus();
    ShowBalloonTip(edtPassword, GetLangString("InvalidPassWord"), "MTError", TBalloonIcon::Error);
}

// result() turns Accepted through accept() in OKBtnClick; a close request before that, such as
// Alt+F4, is ignored.
void TFrmPassword::closeEvent(QCloseEvent* e) {
    if (result() != QDialog::Accepted) e->ignore();
}
