/*
 * Lists the attachments of one record and moves files between the disk, the file service and the
 * database. The list rows themselves carry the state: a row with an empty ID is not stored yet,
 * and its digest column then holds the path of the local file. Remember keeps the owner's table
 * and key, which the later statements use, so an owner must be accepted before a save can write.
 * Adding touches only the list, SaveAttachmentList stores the rows without an ID, and deleting
 * works on the database at once.
 */
#include "foundation/lists/TFrameAttachs.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "datamodule/files/HttpFileRoutines.h"
#include "datamodule/files/ShellRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/controls/TListView.h"
#include "foundation/language/Language.h"
#include "foundation/lists/AttachmentItems.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <exception>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

// Files kept in the database go into the statement as hexadecimal text, twice their size:
// from this size on they are refused there.
constexpr double kDatabaseLimitKB = 50;

// The file server's copy of an upload that no row names is not wanted there.
void DeleteUnusedUpload(const QString& AAddress) {
    // A failure is only logged: by now the row is deleted or was never inserted, so a file left on
    // the server changes nothing for the operator.
    try {
        DeleteUploadedFile(AAddress);
    } catch (const std::exception& e) {
        WriteLog(QStringLiteral("The file service kept %1: %2").arg(AAddress, QString::fromUtf8(e.what())));
    }
}

} // namespace

TFrameAttachs::TFrameAttachs(QWidget* AOwner) : QWidget(AOwner) {
    setObjectName(QStringLiteral("FrameAttachs1"));
    setProperty("langClass", QStringLiteral("Frame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lvAttachments = new TListView(this);
    lvAttachments->setObjectName(QStringLiteral("lvAttachments"));
    lvAttachments->setColumnCount(4);
    lvAttachments->setHeaderLabels({QStringLiteral("FileName"), QStringLiteral("ID"), QStringLiteral("FullPathName"),
                                    QStringLiteral("FileURL")});
    lvAttachments->SetColumnWidth(atcFileName, 200);
    lvAttachments->SetColumnWidth(atcID, 30);
    lvAttachments->SetColumnWidth(atcFileMd5, 300);
    // The address is kept for btnAtDeleteClick, not for reading, so the column gets no width.
    lvAttachments->SetColumnWidth(atcFileURL, 0);
    lvAttachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvAttachments->setIconSize(QSize(32, 32));
    // Room for the visible columns at their widths.
    lvAttachments->setMinimumWidth(lvAttachments->header()->length() + 2 * lvAttachments->frameWidth());
    layout->addWidget(lvAttachments, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // In a dialog an auto-default button would answer the Enter key.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAtAdd = button("btnAtAdd", QStringLiteral("增加(&A)..."));
    btnAtDelete = button("btnAtDelete", QStringLiteral("删除(&D)"));
    btnAtOpen = button("btnAtOpen", QStringLiteral("打开(&O)..."));
    btnAtSaveAs = button("btnAtSaveAs", QStringLiteral("另存为..."));
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(btnAtAdd, &QPushButton::clicked, this, &TFrameAttachs::btnAtAddClick);
    connect(btnAtDelete, &QPushButton::clicked, this, &TFrameAttachs::btnAtDeleteClick);
    connect(btnAtOpen, &QPushButton::clicked, this, &TFrameAttachs::btnAtOpenClick);
    connect(btnAtSaveAs, &QPushButton::clicked, this, &TFrameAttachs::btnAtSaveAsClick);
    connect(lvAttachments, &QTreeWidget::itemDoubleClicked, this, &TFrameAttachs::btnAtOpenClick);

    // The dialogs sit behind replaceable functions, and a cancelled one gives an empty result,
    // which the click handlers take as nothing to do.
    OnChooseFiles = [this] {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("OpenDialog1"));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    };
    OnChooseSaveName = [this](const QString& AProposed) {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(AProposed);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    RestLanguage();
}

void TFrameAttachs::RestLanguage() {
    const auto caption = [](QPushButton* AButton, const QString& AText) {
        // A missing text leaves the caption set in the constructor.
        if (!AText.isEmpty()) AButton->setText(AText);
    };
    caption(btnAtAdd, GetLangString(QStringLiteral("FrameAttachs.btnAtAdd.Caption")));
    caption(btnAtDelete, GetLangString(QStringLiteral("FrameAttachs.btnAtDelete.Caption")));
    caption(btnAtOpen, GetLangString(QStringLiteral("FrameAttachs.btnAtOpen.Caption")));
    caption(btnAtSaveAs, GetLangString(QStringLiteral("FrameAttachs.btnAtSaveAs.Caption")));
    const QStringList titles = LangColumnTitles(QStringLiteral("attachcolumn"), lvAttachments->columnCount());
    if (!titles.join(QString()).isEmpty()) lvAttachments->setHeaderLabels(titles);
}

int TFrameAttachs::Count() const { return lvAttachments->topLevelItemCount(); }

int TFrameAttachs::StoredCount() const {
    int stored = 0;
    for (int i = 0; i < Count(); ++i) stored += lvAttachments->topLevelItem(i)->text(atcID).isEmpty() ? 0 : 1;
    return stored;
}

QTreeWidgetItem* TFrameAttachs::AddItem(const QString& AName, const QString& AID, const QString& AMd5OrPath,
                                        const QString& AUrl) {
    return AddAttachmentItem(lvAttachments, AName, AID, AMd5OrPath, AUrl);
}

// Table and key column become part of statements: only the attachment tables and plain
// column names are taken.
bool TFrameAttachs::Remember(const QString& ATable, const QString& AKeyField, TVoucherType AVoucherType,
                             const QString& AKeyValue) {
    // Names cannot be escaped like quoted values, so the pattern admits letters, digits and
    // underscores only, with no digit in front.
    static const QRegularExpression column(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const bool known = AttachmentTableOf(ATable) && column.match(AKeyField).hasMatch();
    // A refused owner empties the table name, and SaveAttachmentList then returns false instead of
    // writing for the previous owner.
    FTable = known ? ATable : QString();
    FKeyField = known ? AKeyField : QString();
    FVoucherType = AVoucherType;
    FKeyValue = AKeyValue;
    if (!known) WriteLog(QStringLiteral("No attachment table: %1.%2").arg(ATable, AKeyField));
    return known;
}

void TFrameAttachs::ShowError(const QString& AText) {
    MessageBox(this, AText, TMsgCaption::Error, TMsgIcon::Error);
}

void TFrameAttachs::GetAttachmentList(const QString& ATable, const QString& AKeyField, TVoucherType AVoucherType,
                                      const QString& AKeyValue) {
    lvAttachments->clear();
    // The owner is remembered before DM is tested, so it is set even without a data module. The
    // list is already cleared: a refused owner shows no rows of the one before.
    if (!Remember(ATable, AKeyField, AVoucherType, AKeyValue) || !DM) return;
    // All values go into one arg call, which fills the markers in a single pass; with chained
    // calls a key value holding "%1" would itself be filled in. Rows of documents are narrowed by
    // TableName as well as by the key.
    const QString sql =
        FVoucherType == vtNoType
            ? QStringLiteral("select ID,FileName,FileMd5,FileURL from %1 where %2=\"%3\"")
                  .arg(FTable, FKeyField, EscapeSQLStr(FKeyValue))
            : QStringLiteral("select ID,FileName,FileMd5,FileURL from %1 where TableName=\"%2\" and %3=\"%4\"")
                  .arg(FTable, EscapeSQLStr(GetVoucherHzTable(FVoucherType)), FKeyField, EscapeSQLStr(FKeyValue));
    try {
        const auto rows = DM->DataFrom(sql);
        for (rows->First(); !rows->Eof(); rows->Next())
            AddItem(rows->Fields(1).AsString(), rows->Fields(0).AsString(), rows->Fields(2).AsString(),
                    rows->Fields(3).AsString());
    } catch (const std::exception& e) {
        ShowError(DM->ShowDbError(e));
    }
}

// AValues is pasted in as it comes, so callers quote and escape it and keep it in the order of
// AColumns. The single arg call matters here too, as a file name may contain a percent sign and a
// digit.
QString TFrameAttachs::InsertSQL(const QString& AColumns, const QString& AValues) const {
    if (FVoucherType == vtNoType)
        return QStringLiteral("insert into %1 (%2,%3) values (\"%4\",%5)")
            .arg(FTable, FKeyField, AColumns, EscapeSQLStr(FKeyValue), AValues);
    return QStringLiteral("insert into %1 (TableName,%2,%3) values (\"%4\",\"%5\",%6)")
        .arg(FTable, FKeyField, AColumns, EscapeSQLStr(GetVoucherHzTable(FVoucherType)), EscapeSQLStr(FKeyValue),
             AValues);
}

bool TFrameAttachs::SaveAttachmentList(const QString& ATable, const QString& AKeyField, TVoucherType AVoucherType,
                                       const QString& AKeyValue) {
    // Items that already have an ID are not written again for the new owner; only the new ones go
    // to it.
    if (!Remember(ATable, AKeyField, AVoucherType, AKeyValue)) return false;
    return SaveAttachmentList();
}

bool TFrameAttachs::SaveAttachmentList() {
    if (!DM || FTable.isEmpty()) return false;
    // Tested before the transaction, so a list without new items succeeds even inside one.
    if (StoredCount() == Count()) return true;
    // Each file is stored in a transaction of its own, after the caller's record was committed.
    if (DM->dmglobal.InTransaction()) {
        ShowError(GetLangString(QStringLiteral("InTransaction")));
        return false;
    }
    const bool service = !UploadUrl().isEmpty();
    bool all = true;
    bool stop = false;
    for (int i = 0; i < Count() && !stop; ++i) {
        QTreeWidgetItem* item = lvAttachments->topLevelItem(i);
        if (!item->text(atcID).isEmpty()) continue;
        // Called before the result is joined to all, so one refused item does not keep the next
        // ones from being tried; only stop ends the loop.
        const bool stored = service ? StoreOnService(item, stop) : StoreInDatabase(item, true);
        all = all && stored;
    }
    return all && !stop;
}

bool TFrameAttachs::StoreOnService(QTreeWidgetItem* AItem, bool& AStop) {
    const QString path = AItem->text(atcFileMd5);
    const qint64 size = GetFileSize64(path);
    const double megabytes = double(size) / 1024 / 1024;
    const int limit = UploadLimitMB();
    // The limit itself is refused: with 10 MB, 10485760 bytes give exactly 10 and fail, one byte
    // less passes. AStop stays unset, since the next file may be small enough.
    if (megabytes >= limit) {
        MessageBox(this, FormatLangText(GetLangString(QStringLiteral("BigPicUpload")), {megabytes, limit}), path,
                   TMsgIcon::Warning);
        return false;
    }
    QString address;
    try {
        address = GetJSONValue(HttpUploadFile(UploadUrl(), path), QStringLiteral("cFileUrl"));
    } catch (const std::exception& e) {
        // The service is out of reach: the files after this one would fail the same way.
        ShowError(QString::fromUtf8(e.what()));
        AStop = true;
        return false;
    }
    // An answer without an address sends the file to the database without the 50 KB limit; the
    // service's own limit has been checked above.
    if (address.isEmpty()) return StoreInDatabase(AItem, false);
    QString error;
    const QString values = QStringLiteral("\"%1\",\"%2\",%3")
                               .arg(EscapeSQLStr(AItem->text(atcFileName)), EscapeSQLStr(address), QString::number(size));
    // The upload comes first because the row needs its address. If the insert fails, no row names
    // the copy and its removal is requested.
    if (!DM->ExecSQL(InsertSQL(QStringLiteral("FileName,FileURL,FileSize"), values), error, false)) {
        ShowError(error);
        DeleteUnusedUpload(address);
        return false;
    }
    // The ID marks the item as stored, and it has to be read before another insert on this
    // connection replaces it. The path is cleared because the column means a digest once there is
    // an ID.
    AItem->setText(atcID, QString::number(DM->dmglobal.LastInsertId()));
    AItem->setText(atcFileMd5, QString());
    AItem->setText(atcFileURL, address);
    return true;
}

bool TFrameAttachs::StoreInDatabase(QTreeWidgetItem* AItem, bool ALimited) {
    const QString path = AItem->text(atcFileMd5);
    QByteArray bytes;
    // Read in full before the size test, so the limit is measured on the very bytes that go into
    // the statement.
    if (!ReadWholeFile(path, bytes)) {
        ShowError(FormatLangText(GetLangString(QStringLiteral("AttachNotRead")), {path}));
        return false;
    }
    const double kilobytes = double(bytes.size()) / 1024;
    // 51200 bytes are exactly 50 KB and are refused, 51199 pass.
    if (ALimited && kilobytes >= kDatabaseLimitKB) {
        MessageBox(this, FormatLangText(GetLangString(QStringLiteral("BigPic")), {kilobytes, int(kDatabaseLimitKB)}),
                   TMsgCaption::Information, TMsgIcon::Warning);
        return false;
    }
    // An empty file has no hexadecimal literal ("0x" alone is no value).
    const QString body = bytes.isEmpty() ? QStringLiteral("\"\"")
                                         : QStringLiteral("0x") + QString::fromLatin1(bytes.toHex().toUpper());
    // The digest is the server's, of the row just inserted on this connection.
    const QString sql =
        InsertSQL(QStringLiteral("FileName,FileBody"), QStringLiteral("\"%1\",%2").arg(EscapeSQLStr(AItem->text(atcFileName)), body)) +
        QStringLiteral(";update %1 set FileMd5=md5(FileBody) where ID=LAST_INSERT_ID()").arg(FTable);
    QString error;
    // Insert and update go out in one call, so LAST_INSERT_ID() in the update names the row just
    // inserted.
    if (!DM->ExecSQL(sql, error, false)) {
        ShowError(error);
        return false;
    }
    try {
        // The update leaves LAST_INSERT_ID() as it was, and the value belongs to the connection,
        // so inserts by other users do not disturb it.
        const auto row = DM->DataFrom(QStringLiteral("select ID,FileMd5 from %1 where ID=LAST_INSERT_ID()").arg(FTable));
        if (row->IsEmpty()) return false;
        AItem->setText(atcID, row->Fields(0).AsString());
        AItem->setText(atcFileMd5, row->Fields(1).AsString());
        AItem->setText(atcFileURL, QString());
        return true;
    } catch (const std::exception& e) {
        ShowError(DM->ShowDbError(e));
        return false;
    }
}

QTreeWidgetItem* TFrameAttachs::SelectedItem() const {
    QTreeWidgetItem* item = lvAttachments->currentItem();
    // In extended selection the current item can be unselected, for instance after a Ctrl+click on
    // it; then the first selected one counts, or null when there is none.
    return item && item->isSelected() ? item : lvAttachments->selectedItems().value(0);
}

QString TFrameAttachs::GetLocalFile() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return {};
    if (item->text(atcID).isEmpty()) return item->text(atcFileMd5);
    return LocalFileOfItem(item, FTable);
}

void TFrameAttachs::btnAtAddClick() {
    for (const QString& file : OnChooseFiles ? OnChooseFiles() : QStringList()) {
        const QFileInfo info(file);
        // The empty ID marks the item as new, and the absolute path stays valid when the working
        // directory changes.
        AddItem(info.fileName(), QString(), info.absoluteFilePath(), QString());
    }
}

// At once and without a question, from the last selected item to the first: the row by its
// ID, then the file server's copy; an item not yet saved only leaves the list.
void TFrameAttachs::btnAtDeleteClick() {
    // Deleting an item shifts the ones after it, so the loop runs backwards to keep the remaining
    // indexes right.
    for (int i = Count() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = lvAttachments->topLevelItem(i);
        if (!item->isSelected()) continue;
        bool number = false;
        // An empty ID does not convert, so number stays false and no statement is sent for an
        // unsaved item.
        const qlonglong id = item->text(atcID).toLongLong(&number);
        // The server's copy goes only with its row: a row that stays keeps its file.
        if (number && DM && DM->ExecSQL(QStringLiteral("delete from %1 where id=%2").arg(FTable, QString::number(id)), false))
            DeleteUnusedUpload(item->text(atcFileURL));
        delete item;
    }
}

void TFrameAttachs::btnAtOpenClick() {
    const QString file = GetLocalFile();
    if (file.isEmpty()) return;
    OpenStoredFile(file, AskBeforeRunningAttachment(this));
}

void TFrameAttachs::btnAtSaveAsClick() {
    QTreeWidgetItem* item = SelectedItem();
    const QString file = GetLocalFile();
    if (file.isEmpty() || !item || !OnChooseSaveName) return;
    const QString target = OnChooseSaveName(item->text(atcFileName));
    // Choosing the source itself must end here, as the removal below would delete the file before
    // it is copied.
    if (target.isEmpty() || QFileInfo(target) == QFileInfo(file)) return;
    // The operator agreed to replace a file of that name.
    if (QFileInfo::exists(target)) QFile::remove(target);
    // QFile::copy does not overwrite, so a target that could not be removed ends in this message
    // as well.
    if (!QFile::copy(file, target))
        ShowError(FormatLangText(GetLangString(QStringLiteral("AttachCopyFailed")), {target}));
}
