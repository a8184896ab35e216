/*
 * Lets the operator compose a message and holds the input until the caller reads it back; nothing
 * is sent here. The constructor builds the controls and fills the receiver list from the user
 * table, and a caller may then preset a reply. The OK button runs the checks and accepts the
 * dialog. After that Receivers and AttachmentPaths turn the controls' state into plain lists.
 * Three actions, shared by the button menu and the list's context menu, maintain the attachment
 * rows, and UpdateActions keeps two of them in step with the selection.
 */
#include "shell/TFrmSendMsg.h"

#include "datamodule/DM.h"
#include "datamodule/DMValueLists.h"
#include "datamodule/files/ShellRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TListView.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/forms/ThemeIcons.h"
#include "foundation/lists/AttachmentItems.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

TFrmSendMsg::TFrmSendMsg(QWidget* parent) : TBaseModalForm(parent) {
    setWindowTitle(QStringLiteral("发送信息"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    auto* lblReceiver = new QLabel(QStringLiteral("收件人"), this);
    lblReceiver->setObjectName(QStringLiteral("lblReceiver"));
    cboReceiver = new TKeyComboBox(this);
    cboReceiver->setObjectName(QStringLiteral("cboReceiver"));
    chkToAll = new QCheckBox(QStringLiteral("群发给所有人"), this);
    chkToAll->setObjectName(QStringLiteral("chkToAll"));
    chkKeepCopy = new QCheckBox(QStringLiteral("保留一封到发件箱"), this);
    chkKeepCopy->setObjectName(QStringLiteral("chkKeepCopy"));
    auto* lblTitle = new QLabel(QStringLiteral("标题"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    edtTitle = new QLineEdit(this);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    head->addWidget(lblReceiver, 0, 0);
    head->addWidget(cboReceiver, 0, 1);
    head->addWidget(chkToAll, 0, 2);
    head->addWidget(chkKeepCopy, 0, 3);
    head->addWidget(lblTitle, 1, 0);
    head->addWidget(edtTitle, 1, 1, 1, 3);
    head->setColumnStretch(1, 1);
    layout->addLayout(head);

    MemoBody = new QPlainTextEdit(this);
    MemoBody->setObjectName(QStringLiteral("MemoBody"));
    MemoBody->setMinimumSize(420, 160);
    layout->addWidget(MemoBody, 3);

    Action_Add = NamedAction(this, "Action_Add", QStringLiteral("增加(&A)..."));
    Action_Delete = NamedAction(this, "Action_Delete", QStringLiteral("删除(&D)"));
    // The key acts while the focus is in a widget that carries the action, such as the attachment
    // list. In the title and the body Delete goes on editing text.
    Action_Delete->setShortcut(QKeySequence::Delete);
    Action_Delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Action_Open = NamedAction(this, "Action_Open", QStringLiteral("打开(&O)..."));
    auto* attachRow = new QHBoxLayout;
    btnAttach = new QToolButton(this);
    btnAttach->setObjectName(QStringLiteral("btnAttach"));
    btnAttach->setText(QStringLiteral("附件"));
    btnAttach->setIcon(ThemeIcon(QStringLiteral("attachment")));
    btnAttach->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has two parts: a click on its face adds files at once, the arrow beside it opens
    // the menu with all three actions.
    btnAttach->setPopupMode(QToolButton::MenuButtonPopup);
    auto* attachMenu = new QMenu(btnAttach);
    attachMenu->addActions({Action_Add, Action_Delete, Action_Open});
    btnAttach->setMenu(attachMenu);
    connect(btnAttach, &QToolButton::clicked, this, [this] { Action_AddExecute(); });
    attachRow->addWidget(btnAttach);
    attachRow->addStretch();
    layout->addLayout(attachRow);

    lvAttach = new TListView(this);
    lvAttach->setObjectName(QStringLiteral("lvAttach"));
    lvAttach->setHeaderLabels({QStringLiteral("FileName"), QStringLiteral("FullPathName")});
    lvAttach->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvAttach->setRootIsDecorated(false);
    lvAttach->setContextMenuPolicy(Qt::ActionsContextMenu);
    lvAttach->addActions({Action_Add, Action_Delete, Action_Open});
    lvAttach->setMinimumHeight(80);
    layout->addWidget(lvAttach, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    btnHelp->hide();
    layout->addLayout(buttons);

    // Takes away the direct way from the button to accept(). With it in place a click would close
    // the dialog even when a check in BitBtn1Click fails.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(chkToAll, &QCheckBox::clicked, this, [this] { chkToAllClick(); });
    connect(Action_Add, &QAction::triggered, this, [this] { Action_AddExecute(); });
    connect(Action_Delete, &QAction::triggered, this, [this] { Action_DeleteExecute(); });
    connect(Action_Open, &QAction::triggered, this, [this] { Action_OpenExecute(); });
    connect(lvAttach, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });

    // The default chooser. A cancelled dialog gives an empty list, so adding then changes nothing.
    OnChooseFiles = [this] {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("OpenDialog1"));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    };

    QStringList receivers;
    if (DM) GetFieldCodeValueList(*DM, receivers, QStringLiteral("user"), QStringLiteral("id"), QStringLiteral("username"), QString());
    cboReceiver->addItems(receivers);
    // No receiver is preselected, so that BitBtn1Click can insist on a deliberate choice instead
    // of passing the first entry of the list.
    cboReceiver->setCurrentIndex(-1);
    UpdateActions();
    FormCreate();
}

// Deleting and opening need a selected row. Called on selection changes and after rows were added
// or deleted.
void TFrmSendMsg::UpdateActions() {
    const bool selected = !lvAttach->selectedItems().isEmpty();
    Action_Delete->setEnabled(selected);
    Action_Open->setEnabled(selected);
}

// The title "Order" becomes "Re:Order", and replying to that gives "Re:Re:Order". setChecked does
// not emit clicked, so chkToAllClick does not run here; the receiver and copy boxes stay enabled
// or disabled as they were.
void TFrmSendMsg::PrepareReply(const QString& ATitle, const QString& AReceiverID) {
    edtTitle->setText(QStringLiteral("Re:") + ATitle);
    cboReceiver->SetKeyText(AReceiverID);
    chkToAll->setChecked(false);
    chkToAll->setEnabled(false);
}

QStringList TFrmSendMsg::AttachmentPaths() const {
    QStringList paths;
    for (int i = 0; i < lvAttach->topLevelItemCount(); ++i) paths << lvAttach->topLevelItem(i)->text(acFullPathName);
    return paths;
}

// For a single receiver the list has one entry, taken as it stands. It is non-empty once
// BitBtn1Click has accepted the dialog.
QStringList TFrmSendMsg::Receivers(int ASenderID) const {
    if (!chkToAll->isChecked()) return {cboReceiver->KeyText()};
    QStringList all;
    for (int i = 0; i < cboReceiver->count(); ++i) {
        // The part before the first " - " is the id: "12 - Stock - East" gives "12". The sender is
        // left out by comparing ids as text.
        const QString id = cboReceiver->itemText(i).section(QStringLiteral(" - "), 0, 0).trimmed();
        if (id != QString::number(ASenderID)) all << id;
    }
    return all;
}

void TFrmSendMsg::BitBtn1Click() {
    if (!chkToAll->isChecked() && cboReceiver->KeyText().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("plsinputreceiver")), TMsgCaption::Information, TMsgIcon::Information);
        cboReceiver->setFocus();
        return;
    }
    // A title of spaces counts as empty. The body is not examined, so a message without text
    // passes.
    if (edtTitle->text().trimmed().isEmpty()) {
        ShowBalloonTip(edtTitle, GetLangString(QStringLiteral("plsinputtitle")), QStringLiteral("MTInformation"),
                       TBalloonIcon::Info);
        edtTitle->setFocus();
        return;
    }
    accept();
}

// Sending to everybody clears the chosen receiver and the kept copy and locks both boxes.
// Unticking unlocks them but brings neither the receiver nor the tick back.
void TFrmSendMsg::chkToAllClick() {
    const bool all = chkToAll->isChecked();
    if (all) {
        cboReceiver->setCurrentIndex(-1);
        chkKeepCopy->setChecked(false);
    }
    cboReceiver->setEnabled(!all);
    chkKeepCopy->setEnabled(!all);
}

// Runs for the button, the menus and the context menu. An empty OnChooseFiles is tested first
// because calling it would throw. The list is not searched for duplicates: a file chosen twice
// gets two rows.
void TFrmSendMsg::Action_AddExecute() {
    for (const QString& file : OnChooseFiles ? OnChooseFiles() : QStringList()) {
        const QFileInfo info(file);
        // The absolute path is kept beside the name, so opening or attaching later does not depend
        // on the current directory.
        auto* item = new QTreeWidgetItem(lvAttach, {info.fileName(), info.absoluteFilePath()});
        item->setIcon(acFileName, FileTypeIcon(info.fileName()));
    }
    UpdateActions();
}

// Deleting an item also takes it out of its tree. selectedItems() returns a list of its own, so it
// stays valid while the rows go; the files on disk are untouched.
void TFrmSendMsg::Action_DeleteExecute() {
    qDeleteAll(lvAttach->selectedItems());
    UpdateActions();
}

// Opens the selected rows one after another, by the full path and not by the shown name.
void TFrmSendMsg::Action_OpenExecute() {
    for (QTreeWidgetItem* item : lvAttach->selectedItems())
        OpenStoredFile(item->text(acFullPathName), AskBeforeRunningAttachment(this));
}
