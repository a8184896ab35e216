/*
 * Asks whether to leave the program and lets the operator decide if the question should come
 * again. The constructor sets the check box from bAskExit; OK stores it in stock.ini and accepts,
 * while Cancel rejects and drops a changed tick.
 */
#include "shell/TFrmAskExit.h"

#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFrmAskExit::TFrmAskExit(QWidget* parent) : TBaseForm(parent) {
    setWindowTitle(QStringLiteral("确认退出"));
    setStyleSheet(QStringLiteral("TFrmAskExit { background: white; }"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setWordWrap(true);
    top->addWidget(Image1);
    top->addWidget(lbInfo, 1);
    layout->addLayout(top);
    chkDontAskAgain = new QCheckBox(QStringLiteral("当我尝试退出系统时发出警告"), this);
    chkDontAskAgain->setObjectName(QStringLiteral("chkDontAskAgain"));
    layout->addWidget(chkDontAskAgain);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter therefore confirms leaving.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(ES&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 150);
    FormCreate();
    chkDontAskAgain->setChecked(bAskExit);
}

// Saved before accept, so the setting is written by the time the caller gets its answer. Only the
// file changes here; bAskExit keeps its value in memory.
void TFrmAskExit::btnOKClick() {
    IniWriteBool(StockIniFileName(), "switch", "bAskExit", chkDontAskAgain->isChecked());
    accept();
}
