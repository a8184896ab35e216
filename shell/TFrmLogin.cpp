/*
 * Signs an operator in and prepares the program for him. The dialog fills its name list through
 * the data module's cache, lets two one-second timers run the date and time pickers until the
 * operator changes them, and hands name and password to DM->Login on confirmation. A success goes
 * through SignedIn, which loads the settings, refreshes the main window and remembers the name,
 * before the dialog is accepted. A refusal keeps the dialog open for another try, while a database
 * error offers the update program. The data module must exist before the dialog is shown.
 */
#include "shell/TFrmLogin.h"

#include "datamodule/DM.h"
#include "datamodule/LoadDBSettings.h"
#include "shell/ConnectionRecovery.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "platform/os/Processes.h"
#include "shell/ActionRegistry.h"
#include "shell/BusinessClock.h"
#include "platform/ui/MessageBox.h"
#include "foundation/forms/LanguageLocale.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "shell/TFrmMain.h"
#include "shell/UpdateProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {
const QString kUserListCache = QStringLiteral("user.username");

// The operators' names, read once per run through the data module's value cache.
QStringList UserNames() {
    if (QStringList* cached = DM->Cache.Get(kUserListCache)) return *cached;
    auto names = std::make_unique<QStringList>();
    auto rows = DM->DataFrom("select username from user order by username");
    for (rows->First(); !rows->Eof(); rows->Next()) *names << rows->Fields(0).AsString();
    // The copy is taken before the list moves into the cache, because names is empty after
    // std::move and could not be returned.
    const QStringList copy = *names;
    DM->Cache.Put(kUserListCache, std::move(names));
    return copy;
}
} // namespace

void ForgetSignInNames() {
    // Without a data module there is no cache to empty, so the call does nothing.
    if (DM) DM->Cache.Remove(kUserListCache);
}

TFrmLogin::TFrmLogin(QWidget* parent) : TBaseModalForm(parent) {
    setWindowTitle(QStringLiteral("用户登录"));
    setProperty("HelpContext", 1);
    auto* layout = new QVBoxLayout(this);
    LbTitle = new QLabel(this);
    LbTitle->setObjectName(QStringLiteral("LbTitle"));
    QFont big = LbTitle->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    LbTitle->setFont(big);
    layout->addWidget(LbTitle);
    auto* form = new QFormLayout;
    cboUserName = new QComboBox(this);
    cboUserName->setObjectName(QStringLiteral("cboUserName"));
    EdtPassWord = new QLineEdit(this);
    EdtPassWord->setObjectName(QStringLiteral("EdtPassWord"));
    EdtPassWord->setEchoMode(QLineEdit::Password);
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    UseDateDisplayFormat(dtpDate);
    dtpTime = new QTimeEdit(this);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    const char* labels[][2] = {{"Label1", "用户名："}, {"Label2", "口令："}, {"Label3", "业务日期："}, {"Label4", "业务时间："}};
    QWidget* fields[] = {cboUserName, EdtPassWord, dtpDate, dtpTime};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i][1]), this);
        l->setObjectName(QLatin1String(labels[i][0]));
        form->addRow(l, fields[i]);
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnHelp->setText(QStringLiteral("多帐套(&M)"));
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // With accept still connected, a click would close the dialog before the password was checked.
    // BitBtn1Click calls accept itself once the sign-in has succeeded.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    TimerD = new QTimer(this);
    TimerT = new QTimer(this);
    for (QTimer* t : {TimerD, TimerT}) t->setInterval(1000);
    connect(TimerD, &QTimer::timeout, this, [this] {
        // Without the blocker the timer's own setDate would emit dateChanged, which is connected
        // to the timer's stop, and the clock would halt at its first change of date. The time
        // picker needs the same, or it would halt after one second.
        const QSignalBlocker block(dtpDate);
        dtpDate->setDate(QDate::currentDate());
    });
    connect(TimerT, &QTimer::timeout, this, [this] {
        const QSignalBlocker block(dtpTime);
        dtpTime->setTime(QTime::currentTime());
    });
    // A change by the operator stops that picker's clock for good.
    connect(dtpDate, &QDateEdit::dateChanged, TimerD, &QTimer::stop);
    connect(dtpTime, &QTimeEdit::timeChanged, TimerT, &QTimer::stop);
    TimerD->start();
    TimerT->start();
    FormCreate();
}

void TFrmLogin::FormShow() {
    // The title is part of what the dialog sizes itself to.
    LbTitle->setText(QApplication::applicationName());
    TBaseModalForm::FormShow();
    {
        const QSignalBlocker d(dtpDate), t(dtpTime);
        dtpDate->setDate(QDate::currentDate());
        dtpTime->setTime(QTime::currentTime());
    }
    cboUserName->clear();
    try {
        // A failed read leaves the name list empty but the dialog open, with the error shown to
        // the operator.
        cboUserName->addItems(UserNames());
    } catch (const std::exception& e) {
        ShowError(e);
    }
    const QString last = IniReadString(StockIniFileName(), "style", "lastloginuser", QString());
    // The match ignores case. A remembered name that is no longer in the list gives -1, and the
    // first name is selected instead.
    const int index = cboUserName->findText(last, Qt::MatchFixedString);
    cboUserName->setCurrentIndex(index >= 0 ? index : 0);
    // The focus skips to the password only when the remembered name was found; otherwise the
    // operator still has a name to choose.
    if (!last.isEmpty() && index >= 0) EdtPassWord->setFocus();
}

bool TFrmLogin::FormKeyDown(QWidget* AControl, QKeyEvent* e) {
    // Return and the keypad's Enter count alike. In the password box they confirm the sign-in, in
    // the name box they move on to the password, and elsewhere the base form decides.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && AControl == EdtPassWord) {
        BitBtn1Click();
        return true;
    }
    if (enter && AControl == cboUserName && EdtPassWord->isEnabled() && EdtPassWord->isVisible()) {
        EdtPassWord->setFocus();
        return true;
    }
    return TBaseModalForm::FormKeyDown(AControl, e);
}

void TFrmLogin::BitBtn1Click() {
    // Both timers must still run: a change to either picker stops its timer, and one stopped timer
    // is enough to make this false.
    DateFollowsClock = TimerD->isActive() && TimerT->isActive();
    BusinessDateTime = QDateTime(dtpDate->date(), dtpTime->time());
    // Read before Login, so that it tells how the rights table stood before this sign-in. SignedIn
    // uses the answer to tell the run's first operator from a later one.
    const bool first = DM->RightHash.ValueOf(QStringLiteral("TFrmGfdw")) == -1;
    if (!DM->dmglobal.Connected()) {
        // The server was lost: each confirmation tries it again, so the operator goes on once it is back.
        try {
            ReopenIfLost(DM->dmglobal);
        } catch (const std::exception& e) {
            ShowError(e);
            return;
        }
    }
    QString ErrorMessage, exceptMessage;
    const bool ok = DM->Login(cboUserName->currentText(), EdtPassWord->text(), ErrorMessage, exceptMessage);
    // The password is cleared whatever the result, so another try begins with an empty box.
    EdtPassWord->clear();
    if (ok) {
        SignedIn(first);
        accept();
        return;
    }
    // A filled ErrorMessage means the sign-in was refused: the balloon points at the password box
    // and the dialog waits. An empty one leads to the question below, which quotes exceptMessage.
    if (!ErrorMessage.isEmpty()) {
        EdtPassWord->setFocus();
        ShowBalloonTip(EdtPassWord, ErrorMessage, "MTError", TBalloonIcon::Error);
        return;
    }
    // A database error rather than a refusal, as with a database older than the program: the
    // update program can upgrade it. Yes ends this program (the caller sees Cancel).
    const QString question = GetLangString(QStringLiteral("needupd")) + QStringLiteral(" (") + exceptMessage +
                             QStringLiteral(")");
    if (MessageBox(nullptr, question, TMsgCaption::Information, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The dialog closes only if the update program was started; otherwise it stays open for
    // another try.
    if (StartUpdateProgramOrSay(this)) reject();
}

void TFrmLogin::ShowError(const std::exception& e) {
    MessageBox(nullptr, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
}

void TFrmLogin::SignedIn(bool AFirst) {
    try {
        LoadDBSettings();
    } catch (const std::exception& e) {
        // The operator is signed in on the local settings; the failure is the operator's to know.
        ShowError(e);
    }
    if (FrmMain) {
        FrmMain->HideMenu();
        FrmMain->RefreshMessagePlatform();
    }
    // FormShow reads this entry at the next showing to select the name in advance.
    IniWriteString(StockIniFileName(), "style", "lastloginuser", CurrentUser.UserName);
    // The first sign-in opens the navigation page unless the setting is 0; a missing setting
    // counts as 1. A later sign-in goes through the windows still open instead: a class with the
    // value 0 in RightHash is closed, while any other value, such as the -1 tested in
    // BitBtn1Click, leaves its window alone.
    if (AFirst) {
        if (IniReadInteger(StockIniFileName(), "style", "Navigation", 1) != 0 && FrmMain)
            FrmMain->ExecuteAction(QStringLiteral("Navigation"));
    } else if (FrmMain) {
        // Windows the new operator has no right for close; classes outside the table stay.
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (QWidget* w = sub->widget();
                w && DM->RightHash.ValueOf(QString::fromLatin1(w->metaObject()->className())) == 0)
                w->close();
    }
    if (FrmMain) FrmMain->ShowSignedIn();
}

void TFrmLogin::btnHelpClick() {
    // The setting is written before the new process starts, so that process can already find it.
    // This dialog then ends as cancelled.
    IniWriteInteger(StockIniFileName(), "Database", "MoreConnections", 1);
    StartDetached(QApplication::applicationFilePath());
    reject();
}
