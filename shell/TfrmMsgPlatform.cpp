/*
 * Shows the signed-in operator's received and sent messages in two lists, with the text and
 * attachments of the current one below. ShowBox serves both boxes: it fills the list from the
 * database and selects the first line, and the selection signal opens that message through
 * OpenMessage. FLoading mutes the signal while lines are rebuilt, sorted or deleted. Each line
 * carries its message ID in its item data, and opening and deleting take it from there. New
 * messages go from Compose through SendToInbox and SendToOutbox to WriteMessage, which stores
 * message and attachments in one transaction.
 */
#include "shell/TfrmMsgPlatform.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/ShellRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TListView.h"
#include "foundation/forms/TImageList.h"
#include "foundation/forms/ThemeIcons.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/AttachmentItems.h"
#include "foundation/lists/DataExchange.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"
#include "shell/TFrmSendMsg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

using tarvik::mysql::TMyConnection;
using tarvik::mysql::TMyQuery;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

// SortByColumn parses the date column with this form, so it has to match the text ListDateText
// produces.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// Kept on column mcImage of a message line. Items of the attachment list use kIdRole too, and
// there it also holds the message's ID.
constexpr int kIdRole = Qt::UserRole;
constexpr int kReadRole = Qt::UserRole + 1;
constexpr int kAttachRole = Qt::UserRole + 2;

// What the server adds around a statement in its packet, kept free below the packet limit.
constexpr qint64 kPacketReserve = 1024;

// MailIcon picks by position, so the order has to agree with the img values that ImageOf returns.
const char* const kImageNames[] = {"unreadedmail", "readedmail", "unreadedmailatt", "readedmailatt"};

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

TListView* MailList(QWidget* parent, const char* name, const QString& who) {
    auto* l = new TListView(parent);
    l->setObjectName(QLatin1String(name));
    l->setHeaderLabels({QString(), who, QStringLiteral("标题"), QStringLiteral("日期")});
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    l->header()->setSectionsClickable(true);
    l->header()->setSortIndicatorShown(false);
    l->setColumnWidth(0, 52);
    l->setColumnWidth(1, 140);
    l->setColumnWidth(2, 320);
    return l;
}

void SetBold(QTreeWidgetItem* AItem, bool ABold) {
    QFont f = AItem->font(0);
    // Column 0 stands for the whole line, since the font is set on all columns together. Returning
    // here spares the list a change notice per column.
    if (f.bold() == ABold) return;
    f.setBold(ABold);
    for (int c = 0; c < AItem->columnCount(); ++c) AItem->setFont(c, f);
}

// A message's moment as the lists show it: the server's own text of a datetime has the list's
// form already; no moment (or the zero date of older rows) shows empty.
QString ListDateText(const tarvik::mysql::TMyValue& AValue) {
    const QString text = AValue.AsString();
    // Cut to 19 characters, a fraction of a second falls away: "2024-03-05 14:07:09.000000"
    // becomes "2024-03-05 14:07:09".
    return text.isEmpty() || text.startsWith(QLatin1String("0000-00-00")) ? QString() : text.left(19);
}

// The four pictures of a message line, drawn once.
const QIcon& MailIcon(int AImage) {
    // Built at the first call, because icons can't be drawn before the application object exists.
    static const std::array<QIcon, 4> icons = [] {
        std::array<QIcon, 4> all;
        for (int i = 0; i < 4; ++i) all[size_t(i)] = ThemeIcon(QLatin1String(kImageNames[i]));
        return all;
    }();
    return icons[size_t(AImage)];
}

int ImageOf(bool ARead, bool AAttachments) {
    if (AAttachments) return ARead ? TfrmMsgPlatform::imgReadAtt : TfrmMsgPlatform::imgUnreadAtt;
    return ARead ? TfrmMsgPlatform::imgRead : TfrmMsgPlatform::imgUnread;
}

// The tables of one box.
struct TBox {
    QString Messages, Attachments;
};
// One set of statements serves both boxes: only the table names differ, while the attachment
// tables are used with the same columns ID, FileName and FileBody.
const TBox kInbox{QStringLiteral("inbox"), QStringLiteral("attachments_inbox")};
const TBox kOutbox{QStringLiteral("outbox"), QStringLiteral("attachments_outbox")};

struct TAttachment {
    QString Name;
    QByteArray Body;
};

// The files that still exist, read whole; refused before anything is written when one would
// not fit into a statement the server accepts (two hexadecimal digits a byte).
std::vector<TAttachment> ReadAttachments(TMyConnection& AConn, const TBox& ABox, const QStringList& AFiles) {
    std::vector<TAttachment> files;
    // Below zero means not asked yet, so the server is queried once, and only if there is a file
    // to send.
    qint64 limit = -1;
    for (const QString& path : AFiles) {
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile()) continue;
        TAttachment a{info.fileName(), {}};
        if (limit < 0) {
            TMyQuery q(AConn);
            q.Open(QStringLiteral("select @@max_allowed_packet"));
            limit = q.Value(0, 0).AsInteger();
        }
        // Counts the statement WriteMessage will send, with the longest int as ID and the escaped
        // name in UTF-8 bytes. With a limit of 1048576, 1047552 bytes are usable: a file of 500000
        // bytes needs 1000000 digits and passes, one of 600000 needs 1200000 and is refused. The
        // size comes from the file system, so an oversized file is refused without being loaded.
        const qint64 statement = QStringLiteral("insert into %1 (ID,FileName,FileBody) values (2147483647,\"%2\",0x)")
                                     .arg(ABox.Attachments, EscapeSQLStr(a.Name))
                                     .toUtf8()
                                     .size() +
                                 2 * info.size();
        if (statement > limit - kPacketReserve)
            throw EMessageRefused(FormatLangText(GetLangString(QStringLiteral("attachtoolarge")), {info.fileName()}).toStdString());
        if (!ReadWholeFile(path, a.Body))
            throw EMessageRefused(FormatLangText(GetLangString(QStringLiteral("AttachNotRead")), {info.fileName()}).toStdString());
        files.push_back(std::move(a));
    }
    return files;
}

// The message row, then its attachments under the message's number, all or nothing.
void WriteMessage(const TBox& ABox, const QString& AMessageInsert, const std::vector<TAttachment>& AFiles) {
    TMyConnection& conn = DM->dmglobal;
    conn.StartTransaction();
    try {
        TMyQuery q(conn);
        q.ExecSQL(AMessageInsert);
        // Taken before the attachments are inserted, because a later insert on this connection
        // could replace the number.
        const QString id = QString::number(conn.LastInsertId());
        for (const TAttachment& a : AFiles)
            q.ExecSQL(QStringLiteral("insert into %1 (ID,FileName,FileBody) values (%2,\"%3\",0x%4)")
                          .arg(ABox.Attachments, id, EscapeSQLStr(a.Name), QString::fromLatin1(a.Body.toHex().toUpper())));
        conn.Commit();
    } catch (...) {
        // The failure may already have ended the transaction, so it is rolled back only while one
        // is open. The rethrow passes the error up to Compose, which shows it.
        if (conn.InTransaction()) conn.Rollback();
        throw;
    }
}

// An operator's number as the receiver; anything else is refused.
QString ReceiverNumber(const QString& AReceiverID) {
    bool number = false;
    // The parsed value is written out again, so the SQL text gets plain digits: " 007 " gives 7,
    // while "5a", "-1" and an empty text are refused.
    const int id = AReceiverID.trimmed().toInt(&number);
    if (!number || id < 0) throw EMessageRefused(GetLangString(QStringLiteral("plsinputreceiver")).toStdString());
    return QString::number(id);
}

} // namespace

// Creates the widgets and menus first and connects them afterwards. No message is read here; the
// first load comes with FormShow.
TfrmMsgPlatform::TfrmMsgPlatform(QWidget* parent) : TBaseMDIChildForm(parent) {
    setWindowTitle(QStringLiteral("广播信息平台"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    btnInbox = ToolButton(this, "btnInbox", QStringLiteral("收件箱"));
    btnOutbox = ToolButton(this, "btnOutbox", QStringLiteral("发件箱"));
    btnSend = ToolButton(this, "btnSend", QStringLiteral("发送"));
    btnClose = ToolButton(this, "btnClose", QStringLiteral("退出"));
    btnSelectAll = ToolButton(this, "btnSelectAll", QStringLiteral("全选(&A)"));
    btnDelete = ToolButton(this, "btnDelete", QStringLiteral("删除(&D)"));
    // The glyphs before the layout measures the buttons.
    const std::pair<QToolButton*, const char*> glyphs[] = {
        {btnInbox, "inbox"}, {btnOutbox, "outbox"}, {btnSend, "send"}, {btnClose, "close"}};
    for (const auto& [button, name] : glyphs) button->setIcon(ThemeIcon(QLatin1String(name)));
    for (QToolButton* b : {btnInbox, btnOutbox}) b->setCheckable(true);
    auto* group = new QButtonGroup(this);
    // The group keeps exactly one of the two box buttons checked. Clicking the checked one still
    // emits clicked, so it reloads the box on show.
    group->setExclusive(true);
    group->addButton(btnInbox);
    group->addButton(btnOutbox);
    btnInbox->setChecked(true);
    for (QToolButton* b : {btnInbox, btnOutbox, btnSend, btnClose}) tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(btnSelectAll);
    tools->addWidget(btnDelete);
    layout->addLayout(tools);

    SplitterAttach = new QSplitter(Qt::Vertical, this);
    SplitterAttach->setObjectName(QStringLiteral("SplitterAttach"));
    Lists = new QStackedWidget(SplitterAttach);
    lstInBox = MailList(Lists, "lstInBox", QStringLiteral("发件人"));
    lstOutBox = MailList(Lists, "lstOutBox", QStringLiteral("收件人"));
    Lists->addWidget(lstInBox);
    Lists->addWidget(lstOutBox);
    MemoMsgView = new QPlainTextEdit(SplitterAttach);
    MemoMsgView->setObjectName(QStringLiteral("MemoMsgView"));
    MemoMsgView->setReadOnly(true);
    PanelAttach = new QWidget(SplitterAttach);
    PanelAttach->setObjectName(QStringLiteral("PanelAttach"));
    auto* attach = new QVBoxLayout(PanelAttach);
    attach->setContentsMargins(0, 0, 0, 0);
    lblAttachHeader = new QLabel(PanelAttach);
    lblAttachHeader->setObjectName(QStringLiteral("lblAttachHeader"));
    lvAttachments = new QListWidget(PanelAttach);
    lvAttachments->setObjectName(QStringLiteral("lvAttachments"));
    lvAttachments->setViewMode(QListView::IconMode);
    lvAttachments->setFlow(QListView::LeftToRight);
    lvAttachments->setWrapping(true);
    lvAttachments->setResizeMode(QListView::Adjust);
    lvAttachments->setIconSize(QSize(32, 32));
    lvAttachments->setContextMenuPolicy(Qt::CustomContextMenu);
    attach->addWidget(lblAttachHeader);
    attach->addWidget(lvAttachments, 1);
    SplitterAttach->setStretchFactor(0, 3);
    SplitterAttach->setStretchFactor(1, 2);
    SplitterAttach->setStretchFactor(2, 1);
    PanelAttach->hide();
    layout->addWidget(SplitterAttach, 1);

    PopupInbox = new QMenu(this);
    PopupInbox->setObjectName(QStringLiteral("PopupInbox"));
    N_Reply = NamedAction(PopupInbox, "N_Reply", QStringLiteral("回复发件人..."));
    N_ExportIn = NamedAction(PopupInbox, "N_ExportIn", QStringLiteral("导出Excel"));
    PopupInbox->addActions({N_Reply, N_ExportIn});
    PopupOutbox = new QMenu(this);
    PopupOutbox->setObjectName(QStringLiteral("PopupOutbox"));
    N_ExportOut = NamedAction(PopupOutbox, "N_ExportOut", QStringLiteral("导出"));
    PopupOutbox->addAction(N_ExportOut);
    PopupAttach = new QMenu(this);
    PopupAttach->setObjectName(QStringLiteral("PopupAttach"));
    N_OpenAttach = NamedAction(PopupAttach, "N_OpenAttach", QStringLiteral("打开附件"));
    N_SaveAttachAs = NamedAction(PopupAttach, "N_SaveAttachAs", QStringLiteral("另存为"));
    PopupAttach->addActions({N_OpenAttach, N_SaveAttachAs});

    connect(btnInbox, &QToolButton::clicked, this, [this] { LoadInBox(); });
    connect(btnOutbox, &QToolButton::clicked, this, [this] { LoadOutBox(); });
    connect(btnSend, &QToolButton::clicked, this, [this] { btnSendClick(); });
    connect(btnClose, &QToolButton::clicked, this, [this] { close(); });
    connect(btnSelectAll, &QToolButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { btnDeleteClick(); });
    connect(N_Reply, &QAction::triggered, this, [this] { ReplyClick(); });
    connect(N_ExportIn, &QAction::triggered, this, [this] { ExportList(lstInBox); });
    connect(N_ExportOut, &QAction::triggered, this, [this] { ExportList(lstOutBox); });
    connect(N_OpenAttach, &QAction::triggered, this, [this] { OpenAttachment(); });
    connect(N_SaveAttachAs, &QAction::triggered, this, [this] { SaveAttachmentAs(); });
    for (TListView* list : {lstInBox, lstOutBox}) {
        connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
            // The current line also changes while lines are taken out and put back. Without this
            // test a refill or a sort would open messages on its own and mark them as read.
            if (!FLoading) OpenMessage(current);
        });
        connect(list->header(), &QHeaderView::sectionClicked, this, [this, list](int column) { SortByColumn(list, column); });
    }
    connect(lstInBox, &QTreeWidget::itemDoubleClicked, this, [this] { ReplyClick(); });
    connect(lstInBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Checked each time the menu opens, so the entry appears only while an export function is
        // set.
        N_ExportIn->setVisible(bool(DataExchange().ExportGridsToFile));
        N_Reply->setEnabled(lstInBox->currentItem() != nullptr);
        PopupInbox->popup(lstInBox->viewport()->mapToGlobal(p));
    });
    connect(lstOutBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Export is the only entry of this menu, so without an export function no menu opens at
        // all.
        if (!DataExchange().ExportGridsToFile) return;
        PopupOutbox->popup(lstOutBox->viewport()->mapToGlobal(p));
    });
    // The press that starts the click has already made the item current, which is why
    // OpenAttachment can work from currentItem.
    connect(lvAttachments, &QListWidget::itemClicked, this, [this] { OpenAttachment(); });
    connect(lvAttachments, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (lvAttachments->currentItem()) PopupAttach->popup(lvAttachments->viewport()->mapToGlobal(p));
    });

    // Returns the chosen path, or an empty string when the dialog is cancelled, which
    // SaveAttachmentAs takes as "do nothing".
    OnChooseSaveName = [this](const QString& AProposed) {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(AProposed);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    OnConfirmLaunch = AskBeforeRunningAttachment(this);
    FormCreate();
}

void TfrmMsgPlatform::FormShow() {
    TBaseMDIChildForm::FormShow();
    // The button is checked already, but click() emits clicked all the same and so runs LoadInBox.
    // A handler on toggled would stay silent here.
    btnInbox->click();
}

// The page on top of the stack is what tells which box is shown; attachments, deletion and replies
// all go by it.
bool TfrmMsgPlatform::InboxShown() const { return Lists->currentWidget() == lstInBox; }

TListView* TfrmMsgPlatform::ShownList() const { return InboxShown() ? lstInBox : lstOutBox; }

void TfrmMsgPlatform::ClearMessage() {
    MemoMsgView->clear();
    lvAttachments->clear();
    PanelAttach->hide();
}

void TfrmMsgPlatform::ShowBox(bool AInbox) {
    TListView* list = AInbox ? lstInBox : lstOutBox;
    (AInbox ? btnInbox : btnOutbox)->setChecked(true);
    // Switched before a line is selected, because from then on InboxShown has to name the box
    // whose message is open.
    Lists->setCurrentWidget(list);
    // The refill is muted and clears nothing itself, so an empty box would otherwise go on showing
    // the last message of the other one.
    ClearMessage();
    FillList(list, AInbox);
    // The first line is selected, which opens (and so reads) it.
    if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
}

void TfrmMsgPlatform::LoadInBox() { ShowBox(true); }

void TfrmMsgPlatform::LoadOutBox() { ShowBox(false); }

void TfrmMsgPlatform::FillList(TListView* AList, bool AInbox) {
    FLoading = true;
    AList->setUpdatesEnabled(false);
    // The lines of the last fill are taken out in one step and filled again: out of the list
    // no value change is announced, and a refresh allocates and frees no line it can reuse.
    QList<QTreeWidgetItem*> spare = AList->invisibleRootItem()->takeChildren();
    const QString me = QString::number(CurrentUser.ID);
    // Each line's attachment flag comes with it: no statement per line.
    const QString sql =
        AInbox ? QStringLiteral("select inbox.ID,inbox.`read`,concat(inbox.SenderID,\" - \",user.username) as username,inbox.title,"
                                "inbox.datetime,exists(select 1 from attachments_inbox a where a.ID=inbox.ID) as hasAtch "
                                "from inbox force index (OwnerID),user where inbox.SenderID=user.id and OwnerID=%1 order by inbox.ID")
                     .arg(me)
               : QStringLiteral("select outbox.ID,1,concat(outbox.ReceiverID,\" - \",user.username) as username,outbox.title,"
                                "outbox.datetime,exists(select 1 from attachments_outbox a where a.ID=outbox.ID) as hasAtch "
                                "from outbox force index (OwnerID),user where outbox.ReceiverID=user.id and OwnerID=%1 order by outbox.ID")
                     .arg(me);
    TMyQuery q(DM->dmglobal);
    // Both statements deliver ID, read flag, other party, title, date and attachment flag in this
    // order, so one loop fills either list. The outbox has a constant 1 as read flag, so its lines
    // are never bold. The join leaves out a message whose other party has no row in the user
    // table.
    q.Open(sql);
    QList<QTreeWidgetItem*> items;
    items.reserve(q.RecordCount());
    // An unread line is bold in every column: one font shared by all of them.
    QFont bold = AList->font();
    bold.setBold(true);
    for (int r = 0; r < q.RecordCount(); ++r) {
        const bool read = q.Value(r, 1).AsInteger() != 0;
        const bool attachments = q.Value(r, 5).AsInteger() != 0;
        // With 10 old lines and 12 messages, the first 10 are reused and two are created; with 7
        // messages, the last three old lines are left over.
        const bool reused = r < spare.size();
        QTreeWidgetItem* item = reused ? spare[r] : new QTreeWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A reused line may still carry a tick, which would then count for a different message at
        // the next delete.
        item->setCheckState(mcImage, Qt::Unchecked);
        item->setData(mcImage, kIdRole, q.Value(r, 0).AsInteger());
        item->setData(mcImage, kReadRole, read);
        item->setData(mcImage, kAttachRole, attachments);
        item->setIcon(mcImage, MailIcon(ImageOf(read, attachments)));
        item->setText(mcOperator, q.Value(r, 2).AsString());
        item->setText(mcTitle, q.Value(r, 3).AsString());
        item->setText(mcDate, ListDateText(q.Value(r, 4)));
        // Comes after the texts, because a new item has only as many columns as have been given
        // data. A reused line may be bold from the last fill, so its font is removed; a new one
        // has none to remove.
        if (!read)
            for (int c = 0; c < item->columnCount(); ++c) item->setFont(c, bold);
        else if (reused)
            for (int c = 0; c < item->columnCount(); ++c) item->setData(c, Qt::FontRole, QVariant());
        items << item;
    }
    // takeChildren handed the old lines over to this method, so those not put back have to be
    // deleted here.
    if (spare.size() > items.size()) qDeleteAll(spare.begin() + items.size(), spare.end());
    AList->addTopLevelItems(items);
    // Every date has the same form: one measured text gives the column its width, in bold.
    AList->setColumnWidth(mcDate, QFontMetrics(bold).horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16);
    AList->setUpdatesEnabled(true);
    // Cleared before ShowBox selects the first line, because that selection has to get through to
    // OpenMessage.
    FLoading = false;
}

void TfrmMsgPlatform::OpenMessage(QTreeWidgetItem* AItem) {
    ClearMessage();
    if (!AItem) return;
    // The line's own list decides which tables are read.
    const bool inbox = AItem->treeWidget() == lstInBox;
    const TBox& box = inbox ? kInbox : kOutbox;
    const QString id = QString::number(AItem->data(mcImage, kIdRole).toLongLong());
    const bool wasUnread = inbox && !AItem->data(mcImage, kReadRole).toBool();
    TMyQuery q(DM->dmglobal);
    if (inbox) q.ExecSQL(QStringLiteral("update inbox set `read`=1 where id=%1").arg(id));
    // Sent after the update, so a receiver that counts again finds the new state, and only if the
    // line was unread, not at each reopening.
    if (wasUnread) emit UnreadChanged();
    q.Open(QStringLiteral("select body from %1 where id=%2").arg(box.Messages, id));
    // A message that is gone from the table leaves the text empty.
    if (q.RecordCount() > 0) MemoMsgView->setPlainText(q.Value(0, 0).AsString());
    q.Open(QStringLiteral("select ID,FileName from %1 where id=%2 order by RowID").arg(box.Attachments, id));
    const int count = q.RecordCount();
    AItem->setData(mcImage, kReadRole, true);
    // Uses the number of attachments just read, so the picture is corrected if it differs from the
    // flag of the last fill.
    AItem->setIcon(mcImage, MailIcon(ImageOf(true, count > 0)));
    SetBold(AItem, false);
    for (int r = 0; r < count; ++r) {
        const QString name = q.Value(r, 1).AsString();
        auto* item = new QListWidgetItem(FileTypeIcon(name), name, lvAttachments);
        // This is the message's ID, the same for all its attachments. AttachmentBytes finds the
        // row by this ID together with the file name shown.
        item->setData(kIdRole, q.Value(r, 0).AsInteger());
    }
    if (count == 0) return;
    lblAttachHeader->setText(FormatLangText(GetLangString(QStringLiteral("attach")), {QString::number(count)}));
    PanelAttach->show();
    // A panel shown for the first time gets its share of the height.
    QList<int> sizes = SplitterAttach->sizes();
    // With heights 300, 200 and 0 the total is 500, split into 250, 150 and 100. Once the panel
    // has a height, the operator's own division is left alone.
    if (sizes.value(2) == 0) {
        const int total = sizes.value(0) + sizes.value(1);
        SplitterAttach->setSizes({total / 2, total * 3 / 10, total / 5});
    }
}

// The body is fetched only when an attachment is opened or saved; the list holds just names. The
// box shown is also the one the attachment list was filled from, since ShowBox clears that list on
// every switch. A missing row gives an empty array.
QByteArray TfrmMsgPlatform::AttachmentBytes(QListWidgetItem* AItem) const {
    const TBox& box = InboxShown() ? kInbox : kOutbox;
    TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("select FileBody from %1 where ID=%2 and FileName=\"%3\" limit 1")
               .arg(box.Attachments, QString::number(AItem->data(kIdRole).toLongLong()), EscapeSQLStr(AItem->text())));
    return q.RecordCount() > 0 ? q.Value(0, 0).AsBytes() : QByteArray();
}

// The stored name came from another workstation: only its base name is used, in the cache
// folder, and the desktop opens the file (asking first for one that would run).
void TfrmMsgPlatform::OpenAttachment() {
    QListWidgetItem* item = lvAttachments->currentItem();
    if (!item) return;
    QString name = SafeCacheName(item->text());
    // If nothing usable is left of the stored name, the message's ID serves as the file name.
    if (name.isEmpty()) name = QString::number(item->data(kIdRole).toLongLong());
    const QString file = GetCachePath() + name;
    try {
        if (!WriteWholeFile(file, AttachmentBytes(item))) return;
    } catch (const std::exception& e) {
        MessageBox(this, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    OpenStoredFile(file, OnConfirmLaunch);
}

void TfrmMsgPlatform::SaveAttachmentAs() {
    QListWidgetItem* item = lvAttachments->currentItem();
    if (!item || !OnChooseSaveName) return;
    const QString target = OnChooseSaveName(item->text());
    if (target.isEmpty()) return;
    // The bytes are fetched before WriteWholeFile starts, so a failed query leaves the target
    // untouched. Such an error is not caught here and goes on to the application's exception
    // handler.
    if (!WriteWholeFile(target, AttachmentBytes(item)))
        MessageBox(this, FormatLangText(GetLangString(QStringLiteral("AttachCopyFailed")), {target}), TMsgCaption::Error,
                   TMsgIcon::Error);
}

void TfrmMsgPlatform::btnSelectAllClick() {
    TListView* list = ShownList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setCheckState(mcImage, Qt::Checked);
}

// Ticked lines, last to first: each message with its attachments in one transaction.
void TfrmMsgPlatform::btnDeleteClick() {
    TListView* list = ShownList();
    const TBox& box = InboxShown() ? kInbox : kOutbox;
    // Deleting a line moves up only the lines below it, which have been dealt with already, so no
    // index is skipped.
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->checkState(mcImage) != Qt::Checked) continue;
        const QString id = QString::number(item->data(mcImage, kIdRole).toLongLong());
        // The attachments go first, then the message they belong to. If the statement fails, the
        // line stays in the list and the loop goes on with the next ticked one.
        if (!DM->ExecSQL(QStringLiteral("delete from %1 where ID=%2;delete from %3 where ID=%2").arg(box.Attachments, id, box.Messages),
                         false))
            continue;
        if (list->currentItem() == item) ClearMessage();
        // Deleting the current line makes another one current. Unmuted, that neighbour would be
        // opened and marked as read though nobody chose it.
        FLoading = true;
        delete item;
        FLoading = false;
    }
    // Unread messages may be among the deleted ones, so the count has to be taken again.
    if (list == lstInBox) emit UnreadChanged();
}

void TfrmMsgPlatform::SortByColumn(TListView* AList, int AColumn) {
    if (AColumn == mcImage) return;
    // A second click on the same column turns the order round, another column starts ascending:
    // title, title, date gives ascending, descending, ascending. Both lists share this one record.
    ListViewSort.ASC_OR_DSC = ListViewSort.ColumnIdx == AColumn ? !ListViewSort.ASC_OR_DSC : true;
    ListViewSort.ColumnIdx = AColumn;
    FLoading = true;
    // Remembered now, because taking the lines out changes the current one. It is set again while
    // still muted, so the open message is not loaded a second time.
    QTreeWidgetItem* current = AList->currentItem();
    QList<QTreeWidgetItem*> items;
    while (AList->topLevelItemCount() > 0) items << AList->takeTopLevelItem(0);
    const bool asc = ListViewSort.ASC_OR_DSC;
    // The sort is stable: after sorting by date and then by sender, each sender's messages are
    // still in date order. Descending swaps the comparison instead of reversing the result, so
    // equal lines keep their order there too.
    std::stable_sort(items.begin(), items.end(), [AColumn, asc](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        int c = 0;
        if (AColumn == mcDate) {
            const QDateTime x = QDateTime::fromString(a->text(mcDate), kDateFormat);
            const QDateTime y = QDateTime::fromString(b->text(mcDate), kDateFormat);
            c = x < y ? -1 : (y < x ? 1 : 0);
        } else {
            // IDs in front of a name compare as text, so "10 - ..." comes before "9 - ...".
            c = a->text(AColumn).compare(b->text(AColumn), Qt::CaseInsensitive);
        }
        return asc ? c < 0 : c > 0;
    });
    AList->addTopLevelItems(items);
    if (current) AList->setCurrentItem(current);
    FLoading = false;
}

void TfrmMsgPlatform::ExportList(TListView* AList) {
    if (DataExchange().ExportGridsToFile) DataExchange().ExportGridsToFile({AList}, nullptr);
}

void TfrmMsgPlatform::btnSendClick() { Compose(false); }

void TfrmMsgPlatform::ReplyClick() {
    // A double click or the menu can get here; without a current inbox line there is nobody to
    // reply to.
    if (InboxShown() && lstInBox->currentItem()) Compose(true);
}

void TfrmMsgPlatform::Compose(bool AReply) {
    TFrmSendMsg dialog(this);
    if (AReply) {
        QTreeWidgetItem* item = lstInBox->currentItem();
        // FillList built this column as "ID - name", so the part before the first separator is the
        // sender's number: "12 - Li" gives "12". A separator inside the name does no harm.
        dialog.PrepareReply(item->text(mcTitle), item->text(mcOperator).section(QStringLiteral(" - "), 0, 0));
    }
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList files = dialog.AttachmentPaths();
    const QString title = dialog.edtTitle->text();
    const QString body = dialog.MemoBody->toPlainText();
    const bool toAll = dialog.chkToAll->isChecked();
    // No outbox copies are written for a message to everybody, even if the box is ticked.
    const bool keepCopy = !toAll && dialog.chkKeepCopy->isChecked();
    // To everybody stops at the first failure; the messages sent before it stay.
    try {
        // Each call has its own transaction and reads the files again. If the outbox copy fails,
        // the message already put in the receiver's inbox therefore stays.
        for (const QString& receiver : dialog.Receivers(CurrentUser.ID)) {
            SendToInbox(receiver, title, files, body);
            if (keepCopy) SendToOutbox(receiver, title, files, body);
        }
    } catch (const EMessageRefused& e) {
        // A refusal carries a finished text for the operator; any other error first goes through
        // the data module's translation.
        MessageBox(this, QString::fromStdString(e.what()), TMsgCaption::Information, TMsgIcon::Warning);
    } catch (const std::exception& e) {
        MessageBox(this, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
    }
    // Runs after a failure too, since some messages may have been stored by then.
    ShowBox(InboxShown());
}

void TfrmMsgPlatform::SendToInbox(const QString& AReceiverID, const QString& ATitle, const QStringList& AFiles,
                                  const QString& ABody) {
    // Checked first, so a bad receiver is refused before any file is read or a transaction
    // started.
    const QString receiver = ReceiverNumber(AReceiverID);
    const std::vector<TAttachment> files = ReadAttachments(DM->dmglobal, kInbox, AFiles);
    // The row belongs to the receiver and starts unread, with the server's time. All values go in
    // through one arg call: in chained calls, a title containing "%4" would have the body put in
    // its place.
    WriteMessage(kInbox,
                 QStringLiteral("insert into inbox (OwnerID,senderid,title,datetime,`read`,body) values (%1,%2,\"%3\",now(),0,\"%4\")")
                     .arg(receiver, QString::number(CurrentUser.ID), EscapeSQLStr(ATitle), EscapeSQLStr(ABody)),
                 files);
}

void TfrmMsgPlatform::SendToOutbox(const QString& AReceiverID, const QString& ATitle, const QStringList& AFiles,
                                   const QString& ABody) {
    const QString receiver = ReceiverNumber(AReceiverID);
    const std::vector<TAttachment> files = ReadAttachments(DM->dmglobal, kOutbox, AFiles);
    // The roles are turned round here: the sender owns the row and the receiver is the other
    // party, which is what FillList selects by.
    WriteMessage(kOutbox,
                 QStringLiteral("insert into outbox (OwnerID,ReceiverID,title,datetime,body) values (%1,%2,\"%3\",now(),\"%4\")")
                     .arg(QString::number(CurrentUser.ID), receiver, EscapeSQLStr(ATitle), EscapeSQLStr(ABody)),
                 files);
}
