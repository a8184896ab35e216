#pragma once
// Composing a message (发送信息): receiver or everybody, a kept copy, title, body and the files
// to attach. OK checks a receiver, then a title; the caller sends what the dialog holds.

#include "foundation/forms/TBaseModalForm.h"

#include <QStringList>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TKeyComboBox;
class TListView;

class TFrmSendMsg : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmSendMsg(QWidget* parent = nullptr);

    // Columns of the attachment list.
    enum { acFileName = 0, acFullPathName = 1 };

    TKeyComboBox* cboReceiver;
    QCheckBox* chkToAll;       // 群发给所有人
    QCheckBox* chkKeepCopy;    // 保留一封到发件箱
    QLineEdit* edtTitle;
    QPlainTextEdit* MemoBody;
    TListView* lvAttach;
    QToolButton* btnAttach;    // 附件
    QAction* Action_Add;
    QAction* Action_Delete;
    QAction* Action_Open;

    // A reply goes to the given receiver ("id - name" of the list) and to nobody else.
    void PrepareReply(const QString& ATitle, const QString& AReceiverID);
    // The full paths of the listed files.
    QStringList AttachmentPaths() const;
    // The receivers the message goes to: the chosen one, or every operator of the list but
    // the sender when to everybody is ticked.
    QStringList Receivers(int ASenderID) const;

    void BitBtn1Click();
    void chkToAllClick();
    void Action_AddExecute();
    void Action_DeleteExecute();
    void Action_OpenExecute();

    // The files to add (the multi-select open dialog); tests answer in its place.
    std::function<QStringList()> OnChooseFiles;

private:
    void UpdateActions();
};
