#pragma once
// The message platform (广播信息平台): operators send one another short messages with file
// attachments through the account set's tables inbox, outbox, attachments_inbox and
// attachments_outbox. The window lists the operator's inbox or outbox, shows a message with
// its attachments, composes, replies, deletes and exports.
//
// A message and its attachments are written in one transaction; an attachment whose statement
// would exceed the server's packet limit is refused before anything of the message is written.
// Attachments are opened from the program's cache folder under their plain base name, through
// the desktop opener, which asks before a file that would run.

#include "foundation/forms/TBaseMDIChildForm.h"

#include <QStringList>
#include <functional>
#include <stdexcept>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;
class TListView;

// A message that cannot be sent as it stands (an attachment above the server's packet
// limit, a receiver that is not an operator's number); the text is the operator's message.
class EMessageRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TListViewSort {
    int ColumnIdx = -1;
    bool ASC_OR_DSC = true;  // ascending
};

class TfrmMsgPlatform : public TBaseMDIChildForm {
    Q_OBJECT
public:
    explicit TfrmMsgPlatform(QWidget* parent = nullptr);

    // Images of a message line.
    enum TMailImage { imgUnread = 0, imgRead = 1, imgUnreadAtt = 2, imgReadAtt = 3 };
    // Columns of both lists: the picture, the other operator, the title, the date.
    enum TMailColumn { mcImage = 0, mcOperator = 1, mcTitle = 2, mcDate = 3 };

    QToolButton* btnInbox;
    QToolButton* btnOutbox;
    QToolButton* btnSend;
    QToolButton* btnClose;
    QToolButton* btnSelectAll;
    QToolButton* btnDelete;
    QStackedWidget* Lists;
    TListView* lstInBox;
    TListView* lstOutBox;
    QPlainTextEdit* MemoMsgView;
    QWidget* PanelAttach;
    QLabel* lblAttachHeader;
    QListWidget* lvAttachments;
    QSplitter* SplitterAttach;
    QMenu* PopupInbox;
    QMenu* PopupOutbox;
    QMenu* PopupAttach;
    QAction* N_Reply;
    QAction* N_ExportIn;
    QAction* N_ExportOut;
    QAction* N_OpenAttach;
    QAction* N_SaveAttachAs;

    void FormShow() override;

    void LoadInBox();
    void LoadOutBox();
    bool InboxShown() const;
    TListView* ShownList() const;

    // One message to one receiver, with its attachments, in one transaction on the program's
    // connection. The receiver is an operator's number (anything else is refused); title and
    // body are stored as typed. Paths of files that no longer exist are skipped. Throws
    // EMessageRefused before writing anything when an attachment is too large for one
    // statement; database errors propagate (nothing of the message stays).
    static void SendToInbox(const QString& AReceiverID, const QString& ATitle, const QStringList& AFiles,
                            const QString& ABody);
    // The sender's kept copy in the outbox.
    static void SendToOutbox(const QString& AReceiverID, const QString& ATitle, const QStringList& AFiles,
                             const QString& ABody);

    // Compose ("发送"); a reply presets the title and the sender of the selected inbox line.
    void btnSendClick();
    void ReplyClick();
    void btnSelectAllClick();
    void btnDeleteClick();
    void OpenAttachment();
    void SaveAttachmentAs();
    void SortByColumn(TListView* AList, int AColumn);

    // Where the attachments are written before the desktop opens them, and where "另存为"
    // writes; tests answer in place of the file dialog.
    std::function<QString(const QString& AProposed)> OnChooseSaveName;
    // Asked before an attachment that would run is handed to the desktop.
    std::function<bool(const QString& AFileName)> OnConfirmLaunch;

signals:
    // A message of the inbox was read or deleted: the count of unread messages changed.
    void UnreadChanged();

private:
    void ShowBox(bool AInbox);
    void OpenMessage(QTreeWidgetItem* AItem);
    void ClearMessage();
    void FillList(TListView* AList, bool AInbox);
    QByteArray AttachmentBytes(QListWidgetItem* AItem) const;
    void ExportList(TListView* AList);
    void Compose(bool AReply);

    TListViewSort ListViewSort;
    bool FLoading = false;
};
